// DOS's memory as DOSBox keeps it against the simulated DOS: the same free
// memory gives the same answers to each allocation and resize, one paragraph
// short of each block and exactly enough for it; and a file cut short of
// what its header says runs as it does under DOS.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <ostream>
#include <string>
#include <vector>

#include "dosbox.h"
#include "run_folder.h"
#include "sim/screen_file_run.h"
#include "sim/video/config.h"
#include "support/viewer_runs.h"
#include "writer/screen_file.h"
#include "reader/screen_file_reader.h"

namespace dos_tests {
namespace {

constexpr u16 WORK_BLOCK = 0x0940, PALETTE_BLOCK = 0x0033, FONT_BLOCK = 0x0202;

// A VGA saves the entry palette, and a stored font asks for a block of its own.
std::vector<u8> file_with_font() {
    writer::StoredScreen screen = testing_support::patterned_text_screen();
    writer::FontSets fonts;
    fonts.height = 16;
    for (std::size_t i = 0; i < 256u * 16; ++i) fonts.set0.push_back(static_cast<u8>(i * 7 + 3));
    screen.block = writer::FontPaletteBlock{writer::PaletteImage{}, fonts};
    return writer::build_screen_file(screen);
}

u16 program_block(const std::vector<u8>& file) { return static_cast<u16>((file[4] | file[5] << 8) * 32 + 64); }

struct Threshold {
    const char* name;
    u16 blocks;  // the blocks given: program, work, palette, font
    int less;    // paragraphs short of them
};

void PrintTo(const Threshold& t, std::ostream* out) { *out << t.name; }

// The free memory that holds the first `blocks` blocks, each after the
// first with its header paragraph.
u16 free_for(const std::vector<u8>& file, const Threshold& t) {
    const u16 sizes[] = {program_block(file), static_cast<u16>(1 + WORK_BLOCK), static_cast<u16>(1 + PALETTE_BLOCK),
                         static_cast<u16>(1 + FONT_BLOCK)};
    int free = 0;
    for (u16 i = 0; i < t.blocks; ++i) free += sizes[i];
    return static_cast<u16>(free - t.less);
}

// A call and DOS's answer, its segments counted from the PSP. The largest
// free block of a refusal is left out: DOSBox keeps a small one of its own
// below the harness, which it names when nothing is left behind the blocks.
std::string answer(u16 function_ax, u16 bx, bool carry, u16 ax_out, u16 psp) {
    if (carry) return fmt::format("{:02X}h bx={:04X} refused: ax={}", function_ax >> 8, bx, ax_out);
    if ((function_ax >> 8) == 0x48) return fmt::format("48h bx={:04X} -> PSP+{:04X}", bx, u16(ax_out - psp));
    return fmt::format("4Ah bx={:04X} done", bx);
}

std::vector<std::string> dosbox_answers(const HarnessDump& dump) {
    std::vector<std::string> answers;
    const u16 psp = dump.memory_calls.empty() ? 0 : dump.memory_calls.front().es;
    for (const MemoryCall& c : dump.memory_calls) answers.push_back(answer(c.ax, c.bx, c.carry, c.ax_out, psp));
    return answers;
}

std::vector<std::string> simulated_answers(const sim::RunShown& run, u16 psp) {
    std::vector<std::string> answers;
    for (const sim::TraceEvent& e : run.trace.events()) {
        const u8 function = high_byte(e.in.ax);
        if (e.kind != sim::TraceEvent::Kind::interrupt || e.number != 0x21 || (function != 0x48 && function != 0x4A))
            continue;
        answers.push_back(answer(e.in.ax, e.in.bx, e.out.carry, e.out.ax, psp));
    }
    return answers;
}

sim::RunShown simulated_run(const std::vector<u8>& file, std::optional<u16> free) {
    sim::ScreenFileRun run;
    run.file = file;
    run.build = sim::ViewerBuild::image;
    run.command_tail = " /N";
    run.program_path = std::string("C:\\") + SCREEN_FILE_NAME;
    run.machine.video = sim::video_preset("vga");
    if (free) run.machine.dos.free_paragraphs = *free;
    return sim::run_screen_file(run);
}

class MemoryInDosbox : public InRunFolder<Threshold> {};

TEST_P(MemoryInDosbox, AnswersAsTheSimulatedDos) {
    const std::vector<u8> file = file_with_font();
    const u16 free = free_for(file, GetParam());
    DosboxJob job{"vgaonly", file, " /N", {}};
    job.free_paragraphs = free;
    const DosboxRun dosbox = run_in_dosbox(job, folder_);
    ASSERT_EQ(dosbox.dump.exec_error, 0);
    ASSERT_FALSE(dosbox.dump.memory_calls.empty());
    EXPECT_EQ(dosbox.dump.memory_calls.front().es_block, free) << "the block DOSBox gave the screen file";

    const sim::RunShown simulated = simulated_run(file, free);
    EXPECT_EQ(simulated_answers(simulated, sim::Dos::PSP_SEGMENT), dosbox_answers(dosbox.dump)) << "free " << free;
    EXPECT_EQ(simulated.exit_code, dosbox.dump.exit_code());
    EXPECT_EQ(simulated.console, dosbox.output);
}

INSTANTIATE_TEST_SUITE_P(Blocks, MemoryInDosbox, ::testing::Values(
    Threshold{"program_block_short", 1, 1}, Threshold{"program_block_exact", 1, 0},
    Threshold{"work_block_short", 2, 1}, Threshold{"work_block_exact", 2, 0},
    Threshold{"palette_block_short", 3, 1}, Threshold{"palette_block_exact", 3, 0},
    Threshold{"font_block_short", 4, 1}, Threshold{"font_block_exact", 4, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A screen whose codes end with a literal: the last row's last attribute.
constexpr u8 LAST_ATTRIBUTE = 0x2F;
constexpr std::size_t LAST_ATTRIBUTE_AT = 24 * 160 + 159;  // in video memory

std::vector<u8> file_cut_in_its_last_code() {
    writer::StoredScreen screen = testing_support::patterned_text_screen();
    const std::size_t last_row_attributes = 24 * 160 + 80;
    screen.rows_data[last_row_attributes + 77] = 0x1A;
    screen.rows_data[last_row_attributes + 78] = 0x1E;
    screen.rows_data[last_row_attributes + 79] = LAST_ATTRIBUTE;
    std::vector<u8> file = writer::build_screen_file(screen);
    file.pop_back();
    return file;
}

struct ShortFile {
    const char* name;
};

void PrintTo(const ShortFile& f, std::ostream* out) { *out << f.name; }

class ShortFileInDosbox : public InRunFolder<ShortFile> {};

// DOS loads what the file has; the viewer reads its last code from the
// memory as it was, and the rest of the screen is the file's.
TEST_P(ShortFileInDosbox, RunsAsUnderDos) {
    const std::vector<u8> file = file_cut_in_its_last_code();
    EXPECT_THROW(reader::read_screen_file(file), reader::ScreenFileError);
    const DosboxRun dosbox = run_in_dosbox({"vgaonly", file, " /N", {}}, folder_);
    ASSERT_EQ(dosbox.dump.exec_error, 0);
    const sim::RunShown simulated = simulated_run(file, std::nullopt);
    EXPECT_EQ(simulated.exit_code, dosbox.dump.exit_code());
    EXPECT_EQ(simulated.console, dosbox.output);
    std::vector<u8> shown = simulated.after.video, dosbox_shown = dosbox.dump.after.video;
    EXPECT_EQ(shown[LAST_ATTRIBUTE_AT], sim::Dos::FRESH_MEMORY);
    EXPECT_NE(dosbox_shown[LAST_ATTRIBUTE_AT], LAST_ATTRIBUTE);
    shown[LAST_ATTRIBUTE_AT] = dosbox_shown[LAST_ATTRIBUTE_AT] = 0;
    EXPECT_TRUE(shown == dosbox_shown) << "the screen differs from DOSBox's elsewhere";
}

INSTANTIATE_TEST_SUITE_P(Files, ShortFileInDosbox, ::testing::Values(ShortFile{"cut_in_its_last_code"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dos_tests
