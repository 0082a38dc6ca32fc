// Every platform service of the DOS build, used once by the platform probe
// under emulation: what the probe saw is what the simulated PC did.

#include <gtest/gtest.h>

#include <span>

#include "dos_screen_file.h"
#include "sim/emulated_run.h"
#include "support/viewer_runs.h"
#include "tests/dos_image/probe/probe_layout.h"
#include "writer/screen_file.h"

namespace testing_support {
std::span<const u8> platform_probe_stub();
std::span<const u8> platform_probe_code();
}  // namespace testing_support

using namespace testing_support;

namespace {

class PlatformProbe : public ::testing::Test {
protected:
    void SetUp() override {
        sim::MachineConfig config;
        config.resident_tool = {true, 0x42, 0xBEEF, 0xCAFE};
        std::vector<u8> file = with_dos_viewer(writer::build_screen_file(patterned_text_screen()),
                                               platform_probe_stub(), platform_probe_code());
        machine = loaded_machine(file, "", config);
        result = sim::run_emulated(*machine);
        ASSERT_EQ(machine->dos().allocated_blocks().size(), 1u);
        block = machine->dos().allocated_blocks()[0].segment;
    }

    u8 byte(u16 seg, u16 off) { return machine->memory().get(sim::linear_address(seg, off)); }
    u16 word(u16 seg, u16 off) { return machine->memory().get16(sim::linear_address(seg, off)); }
    std::vector<u8> bytes(u16 seg, u16 off, u16 count) {
        std::vector<u8> out;
        for (u16 i = 0; i < count; ++i) out.push_back(byte(seg, static_cast<u16>(off + i)));
        return out;
    }
    sim::TraceEvent last_call(u8 number, u16 ax) {
        auto found = calls(*machine, number, ax);
        EXPECT_FALSE(found.empty());
        return found.empty() ? sim::TraceEvent{} : found.back();
    }

    std::unique_ptr<sim::Machine> machine;
    sim::RunResult result;
    u16 block = 0;
};

TEST_F(PlatformProbe, TerminatesWithItsCode) { EXPECT_EQ(result.exit_code, probe::EXIT_CODE); }

TEST_F(PlatformProbe, InterruptGetsEveryRegisterAndReturnsTheMachinesAnswer) {
    sim::TraceEvent query = last_call(0x16, probe::TOOL_QUERY);
    EXPECT_EQ(query.in.bx, 0x1111);
    EXPECT_EQ(query.in.cx, 0x2222);
    EXPECT_EQ(query.in.dx, 0x33FF);
    EXPECT_EQ(query.in.si, 0x4444);
    EXPECT_EQ(query.in.di, 0x5555);
    EXPECT_EQ(query.in.bp, 0x6666);
    EXPECT_EQ(query.in.ds, 0x7777);
    EXPECT_EQ(query.in.es, 0x8888);
    EXPECT_TRUE(query.in.carry);
    EXPECT_EQ(word(block, probe::TOOL_BX), 0xBEEF);
    EXPECT_EQ(word(block, probe::TOOL_CX), 0xCAFE);
    EXPECT_EQ(word(block, probe::TOOL_DX), 0x3342);
    EXPECT_EQ(word(block, probe::TOOL_BP), 0x6666);
    EXPECT_EQ(word(block, probe::TOOL_DS), 0x7777);
    EXPECT_EQ(word(block, probe::TOOL_ES), 0x8888);
    EXPECT_EQ(byte(block, probe::TOOL_CARRY), 1);
}

TEST_F(PlatformProbe, RefusedCallReturnsCarryAndTheErrorRegisters) {
    sim::TraceEvent refused = last_call(0x21, 0x4800);
    ASSERT_EQ(refused.in.bx, 0xFFFF);
    ASSERT_TRUE(refused.out.carry);
    EXPECT_EQ(word(block, probe::REFUSED_AX), refused.out.ax);
    EXPECT_EQ(word(block, probe::REFUSED_BX), refused.out.bx);
    EXPECT_EQ(byte(block, probe::REFUSED_CARRY), 1);
}

TEST_F(PlatformProbe, PeeksPokesFillsAndMovesInAnotherSegment) {
    u8 fresh = byte(block, 0x0500);  // never written
    std::vector<u8> expected_bytes{0x12, 0x34, 0x56, 0x46, 0x56, fresh};
    EXPECT_EQ(bytes(block, probe::BYTES, 6), expected_bytes);
    EXPECT_EQ(bytes(block, probe::FILLED, 7), (std::vector<u8>{0xC3, 0xA5, 0xC3, 0xA5, 0xC3, 0xA5, fresh}));
    EXPECT_EQ(bytes(block, probe::MOVED, 7), (std::vector<u8>{0x12, 0x34, 0x56, 0x46, 0x56, fresh, fresh}));
}

TEST_F(PlatformProbe, CompilersOwnFillAndCopyWorkInTheViewersSegment) {
    u16 seg = machine->viewer_segment();
    std::vector<u8> filled(0x12, 0x5A);
    filled.push_back(0);
    EXPECT_EQ(bytes(seg, probe::DS_FILLED, 0x13), filled);
    EXPECT_EQ(bytes(seg, probe::DS_COPIED, 0x12), bytes(seg, 0, 0x12));
    EXPECT_EQ(byte(seg, probe::DS_COPIED + 0x12), 0);
    EXPECT_EQ(word(block, probe::VIEWER_SEGMENT), seg);
}

TEST_F(PlatformProbe, WritesPortsByteByByteAndReadsThem) {
    std::vector<std::pair<u16, u8>> writes;
    for (const auto& event : machine->trace().events())
        if (event.kind == sim::TraceEvent::Kind::port_write) writes.emplace_back(event.port, event.value);
    EXPECT_EQ(writes, (std::vector<std::pair<u16, u8>>{{0x3C8, 0x07}, {0x3C4, 0x02}, {0x3C5, 0x0F}}));
    EXPECT_EQ(byte(block, probe::PORT_READ), machine->port_in(0x3CC));
}

}  // namespace
