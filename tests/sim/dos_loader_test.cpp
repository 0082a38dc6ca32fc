// DOS loads an MZ program as its header describes it: the load image is the
// pages less the header, the last page as full as it says, and the memory it
// needs is that image and the PSP, whatever the file's length.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "sim/machine.h"
#include "sim/run_error.h"
#include "support/viewer_runs.h"

using namespace testing_support;

namespace {

u16 word_at(const std::vector<u8>& file, std::size_t at) { return static_cast<u16>(file[at] | file[at + 1] << 8); }

void set_word(std::vector<u8>& file, std::size_t at, u16 value) {
    file[at] = low_byte(value);
    file[at + 1] = high_byte(value);
}

// Paragraphs of the PSP and the image that the header gives.
u32 needed(const std::vector<u8>& file) {
    const u32 last = word_at(file, 2), pages = word_at(file, 4), header = word_at(file, 8) * 16u;
    const u32 image = pages * 512 - (last ? 512 - last : 0) - header;
    return 0x10 + (image + 15) / 16 + word_at(file, 0x0A);
}

sim::Machine& loaded(std::unique_ptr<sim::Machine>& machine, const std::vector<u8>& file, u32 free) {
    sim::MachineConfig config;
    config.dos.free_paragraphs = static_cast<u16>(free);
    machine = std::make_unique<sim::Machine>(config);
    machine->load(file, "");
    return *machine;
}

TEST(DosLoader, SizesTheProgramFromItsHeader) {
    const std::vector<u8> file = text_screen_file();
    ASSERT_GT(needed(file), 0x10 + (file.size() - 48 + 15) / 16) << "the header's image is longer than the file";
    std::unique_ptr<sim::Machine> machine;
    EXPECT_NO_THROW(loaded(machine, file, needed(file)));
    try {
        loaded(machine, file, needed(file) - 1);
        FAIL() << "DOS loaded a program for which the memory is short";
    } catch (const sim::RunError& e) {
        EXPECT_EQ(e.what(), fmt::format("DOS cannot load the program: it needs {} paragraphs and {} are free",
                                        needed(file), needed(file) - 1));
    }
}

// The last page: 0 is a whole page; bytes past the image are not loaded.
TEST(DosLoader, LoadsTheImageAndNotWhatFollowsIt) {
    std::vector<u8> file = text_screen_file();
    const std::size_t image_end = file.size();
    file.resize(image_end + 1024, 0x5A);
    set_word(file, 4, static_cast<u16>((image_end + 511) / 512));
    set_word(file, 2, static_cast<u16>(image_end % 512));
    std::unique_ptr<sim::Machine> machine;
    sim::Machine& m = loaded(machine, file, 0x9900);
    const u32 image = sim::linear_address(m.start().psp, 0x100);
    EXPECT_EQ(m.memory().get(image + static_cast<u32>(image_end - 48) - 1), file[image_end - 1]);
    EXPECT_NE(m.memory().get(image + static_cast<u32>(image_end - 48)), 0x5A) << "a byte past the image was loaded";

    set_word(file, 2, 0);
    set_word(file, 4, static_cast<u16>(image_end / 512));
    EXPECT_EQ(needed(file), 0x10 + (image_end / 512 * 512 - 48 + 15) / 16);
    EXPECT_NO_THROW(loaded(machine, file, needed(file)));
    EXPECT_THROW(loaded(machine, file, needed(file) - 1), sim::RunError);
}

// A header longer than the file: DOS reads nothing of the file into the
// image, which is the memory as it was, and starts it all the same.
TEST(DosLoader, LoadsNothingOfAFileThatItsHeaderOutruns) {
    std::vector<u8> file = text_screen_file();
    const u16 header_paragraphs = static_cast<u16>(file.size() / 16 + 1);
    set_word(file, 8, header_paragraphs);
    set_word(file, 4, static_cast<u16>(header_paragraphs * 16 / 512 + 2));
    set_word(file, 2, 0);
    std::unique_ptr<sim::Machine> machine;
    sim::Machine& m = loaded(machine, file, 0x9900);
    const u32 image = sim::linear_address(m.start().psp, 0x100);
    for (u32 i = 0; i < 512; ++i) ASSERT_EQ(m.memory().get(image + i), sim::Dos::FRESH_MEMORY) << "image byte " << i;
}

}  // namespace
