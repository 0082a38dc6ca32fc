// The simulated DOS opens, seeks in, reads and closes the program's own
// file, the one file it has, and fails as DOS does: a name it does not find,
// a handle it did not give, a seek method it lacks, and the failures a
// machine may be given.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "sim/machine.h"
#include "support/viewer_runs.h"

using namespace testing_support;

namespace {

constexpr u16 NAME_SEGMENT = 0x9000, BUFFER_SEGMENT = 0x9100;
const std::string PATH = "C:\\SCREEN.EXE";

class DosFiles : public ::testing::Test {
protected:
    void start(const sim::DosConfig& dos = {}) {
        sim::MachineConfig config;
        config.dos = dos;
        machine_ = std::make_unique<sim::Machine>(config);
        machine_->load(file_, "", PATH);
    }

    platform::Regs call(u16 ax, u16 bx = 0, u16 cx = 0, u16 dx = 0) {
        platform::Regs r;
        r.ax = ax;
        r.bx = bx;
        r.cx = cx;
        r.dx = dx;
        r.ds = ax == 0x3D00 ? NAME_SEGMENT : BUFFER_SEGMENT;
        machine_->dos().int21(r);
        return r;
    }

    platform::Regs open(const std::string& name) {
        for (std::size_t i = 0; i <= name.size(); ++i)
            machine_->memory().set(sim::linear_address(NAME_SEGMENT, static_cast<u16>(i)), i < name.size() ? u8(name[i]) : 0);
        return call(0x3D00);
    }

    u8 buffer(u16 at) { return machine_->memory().get(sim::linear_address(BUFFER_SEGMENT, at)); }

    const std::vector<u8> file_ = text_screen_file();
    std::unique_ptr<sim::Machine> machine_;
};

TEST_F(DosFiles, ReadsTheProgramsFileFromWhereItSeeks) {
    start();
    platform::Regs r = open("c:\\screen.exe");
    ASSERT_FALSE(r.carry);
    const u16 handle = r.ax;
    EXPECT_EQ(handle, 5);
    EXPECT_EQ(open(PATH).ax, 6) << "a second handle";
    EXPECT_EQ(machine_->dos().open_files(), 2u);

    r = call(0x4200, handle, 0, 0x1070);
    EXPECT_FALSE(r.carry);
    EXPECT_EQ(r.ax, 0x1070);
    EXPECT_EQ(r.dx, 0);
    r = call(0x3F00, handle, 10, 0);
    EXPECT_FALSE(r.carry);
    EXPECT_EQ(r.ax, 10);
    for (u16 i = 0; i < 10; ++i) EXPECT_EQ(buffer(i), file_[0x1070 + i]) << i;
    EXPECT_EQ(call(0x4201, handle, 0, 6).ax, 0x1070 + 16) << "from where the read left it";
    r = call(0x4202, handle, 0xFFFF, 0xFFFE);
    EXPECT_EQ(u32(r.dx) << 16 | r.ax, file_.size() - 2) << "from the end";
    EXPECT_EQ(call(0x3F00, handle, 10, 0).ax, 2) << "the bytes that are left";
    EXPECT_EQ(call(0x3F00, handle, 10, 0).ax, 0);

    EXPECT_FALSE(call(0x3E00, handle).carry);
    EXPECT_FALSE(call(0x3E00, 6).carry);
    EXPECT_EQ(machine_->dos().open_files(), 0u);
}

TEST_F(DosFiles, FailsAsDosDoes) {
    start();
    const u16 handle = open(PATH).ax;
    const struct {
        const char* what;
        platform::Regs r;
        u16 error;
    } cases[] = {
        {"another name", open("C:\\OTHER.EXE"), 2},
        {"a seek method past 2", call(0x4203, handle), 1},
        {"a seek of no handle", call(0x4200, 7), 6},
        {"a read of no handle", call(0x3F00, 7, 1), 6},
        {"a close of no handle", call(0x3E00, 7), 6},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(c.r.carry) << c.what;
        EXPECT_EQ(c.r.ax, c.error) << c.what;
    }
}

TEST_F(DosFiles, TheMachinesFailuresAndAFileThatChanged) {
    sim::DosConfig gone;
    gone.program_file_found = false;
    start(gone);
    EXPECT_EQ(open(PATH).ax, 2);

    sim::DosConfig failing;
    failing.file_reads_fail = true;
    failing.file_seeks_fail = true;
    start(failing);
    u16 handle = open(PATH).ax;
    EXPECT_EQ(call(0x4200, handle).ax, 1);
    EXPECT_EQ(call(0x3F00, handle, 1).ax, 5);
    EXPECT_TRUE(call(0x3F00, handle, 1).carry);

    sim::DosConfig changed;
    changed.file_after_start = {'M', 'Z', 0x42};
    start(changed);
    handle = open(PATH).ax;
    EXPECT_EQ(call(0x3F00, handle, 8).ax, 3);
    EXPECT_EQ(buffer(2), 0x42);
}

}  // namespace
