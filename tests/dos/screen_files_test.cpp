// Screen files run under DOS: Debian's DOSBox on its machine types, driven by
// HARNESS.COM, which types the keys and dumps the display the run left.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "dosbox.h"
#include "support/stored_screens.h"
#include "run_folder.h"
#include "support/viewer_runs.h"
#include "writer/screen_file.h"

namespace dos_tests {
namespace {

namespace fs = std::filesystem;

enum class Screen { text, mono_text, text_80x50, text_132x25, text_132x43, cga, hercules, palette_and_font };
enum class Outcome { restored, left_showing, refused };

constexpr u16 KEY_X = 0x2D78;
constexpr u16 KEY_N = 0x316E;
// Well past every drawing path (the longest waits 18 ticks for a Hercules
// card) and the first tick of waiting, after which the key wait empties
// type-ahead.
constexpr u16 KEY_TICK = 40;

writer::PaletteImage distinct_palette() {
    writer::PaletteImage palette;
    for (u8 i = 0; i < 16; ++i) palette.attribute[i] = static_cast<u8>(0xC0 | (i * 3));  // the viewer keeps 6 bits
    palette.overscan = 0x05;
    for (std::size_t i = 0; i < palette.dac.size(); ++i) palette.dac[i] = static_cast<u8>((i * 5 + 1) % 64);
    return palette;
}

writer::FontSets distinct_font() {
    writer::FontSets fonts;
    fonts.height = 16;
    for (std::size_t i = 0; i < 256u * 16; ++i) fonts.set0.push_back(static_cast<u8>(i * 13 + 5));
    return fonts;
}

writer::StoredScreen stored(Screen screen) {
    using testing_support::patterned_text_screen;
    switch (screen) {
    case Screen::text: return patterned_text_screen();
    case Screen::mono_text: return patterned_text_screen(80, 25, 7);
    case Screen::text_80x50: return patterned_text_screen(80, 50);
    case Screen::text_132x25: {
        // DOSBox's S3 BIOS has no VBE text modes, but mode 55h is 132 x 25.
        writer::StoredScreen s = patterned_text_screen(132, 25, 0x55);
        s.vesa_mode = 0x109;
        return s;
    }
    case Screen::text_132x43: {
        writer::StoredScreen s = patterned_text_screen(132, 43, 0x54);
        s.vesa_mode = 0x10A;
        return s;
    }
    case Screen::cga: return testing_support::cga_screen(4, 0x23);  // background 3, palette 1
    case Screen::hercules: return testing_support::hercules_screen();
    case Screen::palette_and_font: {
        writer::StoredScreen s = patterned_text_screen();
        s.block = writer::FontPaletteBlock{distinct_palette(), distinct_font()};
        return s;
    }
    }
    return {};
}

struct Case {
    const char* name;
    const char* machine;
    Screen screen;
    const char* tail;
    std::vector<ScheduledKey> keys;
    u8 exit_code;
    Outcome outcome;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// Where each stored row lies in video memory: graphics rows are interleaved
// over two (CGA) or four (Hercules) banks of 2000h bytes.
std::size_t row_offset(const writer::StoredScreen& s, std::size_t row) {
    switch (s.screen_type) {
    case viewer::SCREEN_CGA: return (row & 1) * 0x2000 + (row >> 1) * s.row_bytes;
    case viewer::SCREEN_HERCULES: return (row & 3) * 0x2000 + (row >> 2) * s.row_bytes;
    default: return row * 2u * s.row_bytes;
    }
}

// The first video byte that differs from the stored screen, or "".
std::string video_difference(const std::vector<u8>& video, const writer::StoredScreen& s) {
    const bool text = s.screen_type == viewer::SCREEN_TEXT;
    const std::size_t length = text ? 2u * s.row_bytes : s.row_bytes;
    for (std::size_t row = 0; row < s.rows; ++row) {
        const u8* stored_row = s.rows_data.data() + row * length;
        for (std::size_t i = 0; i < length; ++i) {
            // A text row is stored as characters then attributes; video memory interleaves them.
            const std::size_t at = row_offset(s, row) + (text ? (i % s.row_bytes) * 2 + i / s.row_bytes : i);
            if (video.at(at) != stored_row[i])
                return fmt::format("row {} byte {}: video {:02X}h at {:04X}h, stored {:02X}h", row, i, video[at], at,
                                   stored_row[i]);
        }
    }
    return "";
}

std::string cleared_difference(const std::vector<u8>& video, std::size_t cells) {
    for (std::size_t cell = 0; cell < cells; ++cell)
        if (video.at(2 * cell) != ' ' || video.at(2 * cell + 1) != 0x07)
            return fmt::format("cell {}: {:02X}h {:02X}h", cell, video[2 * cell], video[2 * cell + 1]);
    return "";
}

void expect_same_registers(const Display& after, const Display& before) {
    EXPECT_EQ(after.attributes, before.attributes);
    EXPECT_EQ(after.dac, before.dac);
    EXPECT_TRUE(after.font_plane == before.font_plane) << "font plane differs";
}

void expect_entry_display_back(const HarnessDump& dump) {
    const Display& before = dump.before;
    const Display& after = dump.after;
    EXPECT_EQ(after.mode(), before.mode());
    EXPECT_EQ(after.columns(), before.columns());
    EXPECT_EQ(after.bios_word(0x63), before.bios_word(0x63)) << "CRT controller port";
    EXPECT_EQ(after.bios_word(0x60), before.bios_word(0x60)) << "cursor shape";
    EXPECT_EQ(after.bios_byte(0x66), before.bios_byte(0x66)) << "colour select";
    const u8 rows = dump.ega_or_vga ? static_cast<u8>(before.last_row() + 1) : 25;
    if (dump.ega_or_vga) {
        EXPECT_EQ(after.last_row(), before.last_row());
        EXPECT_EQ(after.bios_word(0x85), before.bios_word(0x85)) << "character height";
    }
    EXPECT_EQ(after.cursor_row(), rows - 2);
    EXPECT_EQ(after.cursor_column(), 0);
    EXPECT_EQ(cleared_difference(after.video, std::size_t{before.columns()} * rows), "");
    expect_same_registers(after, before);
}

void expect_untouched(const HarnessDump& dump) {
    const Display& before = dump.before;
    const Display& after = dump.after;
    EXPECT_EQ(after.mode(), before.mode());
    EXPECT_EQ(after.columns(), before.columns());
    EXPECT_EQ(after.bios_word(0x50), before.bios_word(0x50)) << "cursor position";
    EXPECT_EQ(after.bios_word(0x60), before.bios_word(0x60)) << "cursor shape";
    EXPECT_TRUE(after.video == before.video) << "video memory differs";
    expect_same_registers(after, before);
}

void expect_stored_palette(const Display& after, const writer::PaletteImage& palette) {
    // The overscan register is not compared: the colour select applied after
    // the palette sets the border colour, which on an EGA/VGA is that register.
    for (std::size_t i = 0; i < 16; ++i) EXPECT_EQ(after.attributes.at(i), palette.attribute[i] & 0x3F) << "palette " << i;
    EXPECT_TRUE(std::equal(palette.dac.begin(), palette.dac.end(), after.dac.begin())) << "DAC differs";
}

// Character c's pattern lies in the first height bytes of its 32-byte slot.
void expect_stored_font(const Display& after, const writer::FontSets& fonts) {
    for (std::size_t c = 0; c < 256; ++c)
        for (std::size_t line = 0; line < fonts.height; ++line)
            ASSERT_EQ(after.font_plane.at(c * 32 + line), fonts.set0[c * fonts.height + line])
                << "character " << c << " line " << line;
}

void expect_screen_showing(const HarnessDump& dump, const writer::StoredScreen& s) {
    const Display& after = dump.after;
    EXPECT_EQ(video_difference(after.video, s), "");
    switch (s.screen_type) {
    case viewer::SCREEN_HERCULES: EXPECT_EQ(after.bios_byte(0x65), 0x0A) << "mode control: graphics, video on"; break;
    case viewer::SCREEN_CGA:
        EXPECT_EQ(after.mode(), s.screen_mode);
        EXPECT_EQ(after.bios_byte(0x66), s.colour_select);
        break;
    default:
        EXPECT_EQ(after.mode(), s.screen_mode);
        EXPECT_EQ(after.columns(), s.columns);
        if (dump.ega_or_vga) {
            EXPECT_EQ(after.last_row() + 1, s.rows);
        }
    }
    if (!s.block) {
        // The text palette of every mode: no call may have taken it for a CGA one.
        if (dump.vga && s.screen_type == viewer::SCREEN_TEXT) {
            EXPECT_TRUE(std::equal(after.attributes.begin(), after.attributes.begin() + 16, dump.before.attributes.begin()))
                << "attribute registers 0-15 differ from the entry's";
        }
        return;
    }
    expect_stored_palette(after, *s.block->palette);
    expect_stored_font(after, *s.block->fonts);
}

std::string expected_output(const Case& c) {
    if (c.outcome != Outcome::refused) return "";
    return fmt::format("\r{}: Screen requires a Monochrome Graphics Adapter.", SCREEN_FILE_NAME);
}

class ScreenFileInDosbox : public InRunFolder<Case> {};

TEST_P(ScreenFileInDosbox, LeavesTheExpectedDisplay) {
    const Case& c = GetParam();
    const writer::StoredScreen screen = stored(c.screen);
    const DosboxRun run = run_in_dosbox({c.machine, writer::build_screen_file(screen), c.tail, c.keys}, folder_);
    const HarnessDump& dump = run.dump;

    ASSERT_EQ(dump.exec_error, 0);
    const std::string machine = c.machine;
    EXPECT_EQ(dump.ega_or_vga, machine == "ega" || machine == "vgaonly" || machine == "svga_s3");
    EXPECT_EQ(dump.vga, machine == "vgaonly" || machine == "svga_s3");
    EXPECT_EQ(dump.termination_type(), 0);
    EXPECT_EQ(dump.exit_code(), c.exit_code);
    EXPECT_EQ(dump.keys_delivered, c.keys.size());
    EXPECT_EQ(dump.free_after, dump.free_before) << "paragraphs DOS has free";
    EXPECT_EQ(run.output, expected_output(c));
    switch (c.outcome) {
    case Outcome::restored: expect_entry_display_back(dump); break;
    case Outcome::left_showing: expect_screen_showing(dump, screen); break;
    case Outcome::refused: expect_untouched(dump); break;
    }
}

const std::vector<ScheduledKey> ANY_KEY = {{KEY_TICK, KEY_X}};

INSTANTIATE_TEST_SUITE_P(
    Machines, ScreenFileInDosbox,
    ::testing::Values(
        Case{"text_any_key_vgaonly", "vgaonly", Screen::text, "", ANY_KEY, 0, Outcome::restored},
        Case{"text_any_key_svga_s3", "svga_s3", Screen::text, "", ANY_KEY, 0, Outcome::restored},
        Case{"text_any_key_ega", "ega", Screen::text, "", ANY_KEY, 0, Outcome::restored},
        Case{"text_any_key_cga", "cga", Screen::text, "", ANY_KEY, 0, Outcome::restored},
        Case{"mono_text_any_key_hercules", "hercules", Screen::mono_text, "", ANY_KEY, 0, Outcome::restored},
        Case{"key_list_second_entry", "vgaonly", Screen::text, " /KYN", {{KEY_TICK, KEY_X}, {KEY_TICK + 4, KEY_N}},
             2, Outcome::restored},
        Case{"timer_one_second", "vgaonly", Screen::text, " /T1", {}, 0, Outcome::restored},
        Case{"text_80x50_left_showing_vgaonly", "vgaonly", Screen::text_80x50, " /N", {}, 0, Outcome::left_showing},
        Case{"text_80x50_any_key_vgaonly", "vgaonly", Screen::text_80x50, "", ANY_KEY, 0, Outcome::restored},
        Case{"text_132x25_left_showing_svga_s3", "svga_s3", Screen::text_132x25, " /N", {}, 0,
             Outcome::left_showing},
        Case{"text_132x25_left_showing_vgaonly", "vgaonly", Screen::text_132x25, " /N", {}, 0,
             Outcome::left_showing},
        Case{"text_132x43_left_showing_svga_s3", "svga_s3", Screen::text_132x43, " /N", {}, 0,
             Outcome::left_showing},
        Case{"text_132x25_any_key_svga_s3", "svga_s3", Screen::text_132x25, "", ANY_KEY, 0, Outcome::restored},
        Case{"cga_left_showing_cga", "cga", Screen::cga, " /N", {}, 0, Outcome::left_showing},
        Case{"cga_any_key_cga", "cga", Screen::cga, "", ANY_KEY, 0, Outcome::restored},
        Case{"hercules_left_showing_hercules", "hercules", Screen::hercules, " /N", {}, 0, Outcome::left_showing},
        Case{"hercules_any_key_hercules", "hercules", Screen::hercules, "", ANY_KEY, 0, Outcome::restored},
        Case{"hercules_refused_vgaonly", "vgaonly", Screen::hercules, "", {}, 255, Outcome::refused},
        Case{"palette_and_font_left_showing_vgaonly", "vgaonly", Screen::palette_and_font, " /N", {}, 0,
             Outcome::left_showing},
        Case{"palette_and_font_any_key_vgaonly", "vgaonly", Screen::palette_and_font, "", ANY_KEY, 0,
             Outcome::restored}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dos_tests
