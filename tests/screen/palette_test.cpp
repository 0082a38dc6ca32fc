// The stored and the entry palette: which adapters save one, how the stored
// one is written, a refused block, and a palette part shorter than an image.

#include <gtest/gtest.h>

#include "sim/key_feeder.h"
#include "support/scenarios.h"
#include "support/stored_screens.h"
#include "support/trace_steps.h"
#include "support/viewer_runs.h"
#include "writer/compressor.h"

using namespace testing_support;
using namespace trace_steps;

namespace {

constexpr u16 ALLOCATE = 0x4800;
constexpr u16 PALETTE_PARAGRAPHS = 0x0033;
constexpr u16 KEY_WAIT = 0x0C07;
constexpr std::size_t ATTRIBUTE_WRITES = 2 * 17 + 1;  // index and value for 16 registers and the overscan, then 20h

bool is_port_write(const sim::TraceEvent& e, u16 port) {
    return e.kind == sim::TraceEvent::Kind::port_write && e.port == port;
}

std::size_t count_port_writes(const std::vector<sim::TraceEvent>& events, u16 port) {
    std::size_t count = 0;
    for (const auto& e : events) count += is_port_write(e, port);
    return count;
}

// The port writes of the stored palette: the last DAC index write before
// the key wait, and the attribute writes before it.
std::vector<sim::TraceEvent> stored_palette_writes(const std::vector<sim::TraceEvent>& events, std::size_t dac_bytes) {
    std::size_t key_wait = find_next(events, call(0x21, KEY_WAIT));
    std::size_t dac_index = key_wait;
    while (dac_index > 0 && !is_port_write(events[dac_index], 0x3C8)) --dac_index;
    if (dac_index < ATTRIBUTE_WRITES || dac_index + dac_bytes >= events.size()) return {};
    return {events.begin() + static_cast<long>(dac_index - ATTRIBUTE_WRITES),
            events.begin() + static_cast<long>(dac_index + 1 + dac_bytes)};
}

// 16 palette values masked to six bits, the overscan as stored, the palette
// given back to the display.
void expect_attribute_writes(const std::vector<sim::TraceEvent>& writes, const writer::PaletteImage& palette) {
    ASSERT_GE(writes.size(), ATTRIBUTE_WRITES);
    for (u8 i = 0; i < 16; ++i) {
        EXPECT_EQ(writes[2 * i].value, i);
        EXPECT_EQ(writes[2 * i + 1].value, palette.attribute[i] & 0x3F) << "palette register " << int(i);
    }
    EXPECT_EQ(writes[32].value, 0x11);
    EXPECT_EQ(writes[33].value, palette.overscan);
    EXPECT_EQ(writes[34].value, 0x20);
}

TEST(StoredPalette, OnAnEgaIsWrittenWithoutItsDacAndNoEntryPaletteIsSaved) {
    writer::StoredScreen screen = with_palette(patterned_text_screen(80, 43));
    ScenarioRun run = run_scenario(key_run("ega", screen));
    const auto& events = run.trace.events();
    EXPECT_EQ(find_next(events, call(0x21, ALLOCATE, PALETTE_PARAGRAPHS)), events.size()) << "a palette block";
    EXPECT_EQ(count_port_writes(events, 0x3C8) + count_port_writes(events, 0x3C9), 0u) << "DAC writes";
    std::size_t key_wait = find_next(events, call(0x21, KEY_WAIT));
    std::size_t overscan = key_wait;
    while (overscan > 0 && !port_write(0x3C0, 0x11).matches(events[overscan])) --overscan;
    ASSERT_GE(overscan, 32u);
    std::vector<sim::TraceEvent> writes(events.begin() + static_cast<long>(overscan - 32),
                                        events.begin() + static_cast<long>(overscan + 3));
    expect_attribute_writes(writes, *screen.block->palette);
    ASSERT_TRUE(run.waiting);
    for (std::size_t i = 0; i < 16; ++i)
        EXPECT_EQ(run.waiting->screen.attribute_palette[i], screen.block->palette->attribute[i] & 0x3F);
    EXPECT_EQ(run.after.screen.attribute_palette, run.entry.screen.attribute_palette)
        << "the restore's mode set brings the BIOS palette";
}

TEST(StoredPalette, OnAnEgaStaysAfterARestoreThatSetsNoMode) {
    writer::StoredScreen screen = with_palette(patterned_text_screen(80, 25));
    ScenarioRun run = run_scenario(key_run("ega", screen));
    for (std::size_t i = 0; i < 16; ++i)
        EXPECT_EQ(run.after.screen.attribute_palette[i], screen.block->palette->attribute[i] & 0x3F) << i;
}

TEST(StoredPalette, OnAVgaIsWrittenWholeWithValuesMaskedAndOverscanAsStored) {
    writer::StoredScreen screen = with_palette(patterned_text_screen(80, 25));
    const writer::PaletteImage& palette = *screen.block->palette;
    ASSERT_EQ(palette.attribute[7], 0xC7);
    ASSERT_EQ(palette.overscan, 0xC7);
    ScenarioRun run = run_scenario(key_run("vga", screen));
    std::vector<sim::TraceEvent> writes = stored_palette_writes(run.trace.events(), 768);
    ASSERT_EQ(writes.size(), ATTRIBUTE_WRITES + 1 + 768);
    expect_attribute_writes(writes, palette);
    EXPECT_EQ(writes[15].value, 0x07) << "C7h written as 07h";
    EXPECT_EQ(writes[33].value, 0xC7) << "the overscan C7h as C7h";
    EXPECT_EQ(writes[ATTRIBUTE_WRITES].value, 0x00) << "DAC write index 0";
    for (std::size_t i = 0; i < 768; ++i) {
        ASSERT_TRUE(is_port_write(writes[ATTRIBUTE_WRITES + 1 + i], 0x3C9));
        ASSERT_EQ(writes[ATTRIBUTE_WRITES + 1 + i].value, palette.dac[i]) << "DAC byte " << i;
    }
    ASSERT_TRUE(run.waiting);
    EXPECT_TRUE(std::equal(palette.dac.begin(), palette.dac.end(), run.waiting->screen.dac.begin()));
}

// A palette part of 17 bytes: the DAC takes the 768 bytes that follow it in
// the block, the font size word, the font pair and the font, as they are.
TEST(StoredPalette, ShorterThanAnImageTakesTheFollowingBytesIntoTheDac) {
    writer::StoredScreen screen = patterned_text_screen(80, 25);
    writer::PaletteImage palette = patterned_palette();
    writer::FontSets font = patterned_fonts(8, false);
    std::vector<u8> block = {0x00, 0xAA, 17, 0x00};
    block.insert(block.end(), palette.attribute.begin(), palette.attribute.end());
    block.push_back(palette.overscan);
    std::vector<u8> following = {0x00, 0x08, 0x00, 0x00};
    following.insert(following.end(), font.set0.begin(), font.set0.end());
    block.insert(block.end(), following.begin(), following.end());
    writer::CompressedData data = writer::compress_screen_data(screen);
    block.insert(block.end(), data.bytes.begin(), data.bytes.end());

    sim::MachineConfig config;
    config.video = sim::video_preset("vga");
    auto machine = loaded_machine(with_compressed_data(screen_file(screen), block), "", config);
    std::optional<sim::Snapshot> waiting;
    sim::feed_keys(*machine, sim::parse_key_script("x"), [&] { waiting = machine->video().snapshot(); });
    machine->run();
    std::vector<sim::TraceEvent> writes = stored_palette_writes(machine->trace().events(), 768);
    ASSERT_EQ(writes.size(), ATTRIBUTE_WRITES + 1 + 768);
    for (std::size_t i = 0; i < 768; ++i)
        ASSERT_EQ(writes[ATTRIBUTE_WRITES + 1 + i].value, following[i]) << "DAC byte " << i;
    ASSERT_TRUE(waiting);
    for (std::size_t i = 0; i < 768; ++i) ASSERT_EQ(waiting->dac[i], following[i] & 0x3F) << "DAC register byte " << i;
}

struct RefusedBlock {
    const char* name;
    u16 free_beyond_work_block;  // paragraphs left once the work block is allocated, headers included
    bool palette_saved;
};

class RefusedAllocation : public ::testing::TestWithParam<RefusedBlock> {};

// Nothing is reported. Without a palette block no font save is tried, and
// without a font block the stored font is not shown.
TEST_P(RefusedAllocation, SkipsTheSavesAfterItSilently) {
    writer::StoredScreen screen = with_fonts(patterned_text_screen(80, 43), 8);
    std::vector<u8> file = screen_file(screen);
    u16 program = static_cast<u16>((file[4] | file[5] << 8) * 32 + 64);
    Scenario s = key_run("vga", screen);
    s.config.dos.free_paragraphs = static_cast<u16>(program + 1 + 0x940 + GetParam().free_beyond_work_block);
    ScenarioRun run = run_scenario(s);
    const auto& events = run.trace.events();
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.console, "");
    std::size_t font_block_asked = find_next(events, call(0x21, ALLOCATE, 0x0202));
    EXPECT_EQ(font_block_asked < events.size(), GetParam().palette_saved) << "the font block is asked for";
    EXPECT_EQ(find_next(events, call(0x10, 0x1110)), events.size()) << "a font was loaded";
    EXPECT_EQ(find_next(events, call(0x10, 0x1103)), events.size()) << "a character map was selected";
    std::size_t key_wait = find_next(events, call(0x21, KEY_WAIT));
    bool restore_keeps_palette = find_next(events, call(0x10, 0x1201, 0x0031), key_wait) < events.size();
    EXPECT_EQ(restore_keeps_palette, GetParam().palette_saved) << "default palette loading off for the restore";
    EXPECT_TRUE(run.after.screen.dac == run.entry.screen.dac);
}

INSTANTIATE_TEST_SUITE_P(Blocks, RefusedAllocation,
                         ::testing::Values(RefusedBlock{"palette_block", 1 + 0x33 - 1, false},
                                           RefusedBlock{"font_block", 1 + 0x33 + 1 + 0x202 - 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
