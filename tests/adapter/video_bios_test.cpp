/*
 * Puts simulated display adapters through INT 10h calls and port accesses, then checks the outcome
 * in three places: the registers a call returns, the BIOS data area bytes and the snapshot of the
 * video state. Most cases build a fresh machine from a preset name, so no state passes from one
 * preset to the next. Inside a case the order of calls matters, because a mode set picks up
 * choices made before it and undoes changes made to the old mode. The preset cases at the end need
 * no machine and check that a bad configuration is refused with an exact message.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include "adapter_machines.h"
#include "sim/video/rom_fonts.h"

namespace {

using namespace adapter_tests;

// One font load and the text geometry it must leave: rows is the number of whole character cells
// of the given height that fit into the scan lines in force.
struct FontLoadCase {
    const char* preset;
    u16 scan_lines;  // AX of the scan-line selection, 0 for none
    u16 font_call;
    u8 rows, height;
};

class FontLoad : public testing::TestWithParam<FontLoadCase> {};

TEST_P(FontLoad, RecomputesRowsAndTheCell) {
    const FontLoadCase& c = GetParam();
    auto machine = preset_machine(c.preset);
    // The scan-line choice (BL = 30h) takes effect at the next mode set, so it has to come before
    // mode 03h. The font load comes last, since a mode set loads the mode's own font again.
    if (c.scan_lines != 0) video_call(*machine, c.scan_lines, 0x0030);
    video_call(*machine, 0x0003);
    video_call(*machine, c.font_call);
    // The BIOS data area holds the last row's number, not the row count, so 43 rows are stored as
    // 42. Function 1130h returns the same number in DL.
    EXPECT_EQ(bios_byte(*machine, 0x84), c.rows - 1);
    EXPECT_EQ(bios_byte(*machine, 0x85), c.height);
    sim::Snapshot s = machine->video().snapshot();
    EXPECT_EQ(s.rows, c.rows);
    EXPECT_EQ(s.char_height, c.height);
    EXPECT_EQ(video_call(*machine, 0x1130).dx & 0xFF, c.rows - 1);
}

// The rows are scan lines divided by cell height, rounded down: 350 / 8 gives 43, 400 / 8 gives 50
// and 400 / 14 gives 28. The EGA stays at 350 lines even when asked for 400 (AX = 1202h), so it
// still gets 43 rows of 8 lines, or 25 of 14.
INSTANTIATE_TEST_SUITE_P(Fonts, FontLoad,
                         testing::Values(FontLoadCase{"vga", 0x1201, 0x1112, 43, 8}, FontLoadCase{"vga", 0x1202, 0x1112, 50, 8},
                                         FontLoadCase{"vga", 0x1202, 0x1111, 28, 14}, FontLoadCase{"vga", 0, 0x1111, 28, 14},
                                         FontLoadCase{"ega", 0, 0x1112, 43, 8}, FontLoadCase{"ega", 0x1202, 0x1112, 43, 8},
                                         FontLoadCase{"ega", 0, 0x1111, 25, 14}));

TEST(FontLoad, UserFontGoesIntoItsBlockAndSetsTheHeight) {
    auto machine = preset_machine("vga");
    u32 table = sim::linear_address(0x7000, 0);
    // The pattern repeats every 251 bytes rather than every 256, so a glyph copied from a wrong
    // offset is unlikely to match by chance.
    for (u32 i = 0; i < 256 * 10; ++i) machine->memory().set(table + i, static_cast<u8>(i % 251));
    platform::Regs r;
    r.ax = 0x1110;
    // BH is the glyph height, 10 lines, and BL the font block, 1. CX counts the characters and ES
    // points at the table.
    r.bx = 0x0A01;
    r.cx = 256;
    r.es = 0x7000;
    machine->interrupt(0x10, r);
    sim::Snapshot s = machine->video().snapshot();
    EXPECT_EQ(s.font_block1[0x41 * 32 + 3], (0x41 * 10 + 3) % 251);
    EXPECT_EQ(s.font_block1[0x41 * 32 + 10], 0);
    EXPECT_EQ(s.char_height, 10);
    // 400 scan lines / 10 lines a cell = 40 rows, stored as 39 in the BIOS data area.
    EXPECT_EQ(s.rows, 40);
    EXPECT_EQ(bios_byte(*machine, 0x84), 39);
}

TEST(ModeSet, LoadsTheRomFontIntoBlockZero) {
    auto machine = preset_machine("vga");
    sim::Snapshot s = machine->video().snapshot();
    for (u8 line = 0; line < 16; ++line) EXPECT_EQ(s.font_block0[0x41 * 32 + line], sim::ROM_FONT_8X16[0x41 * 16 + line]);
    video_call(*machine, 0x1201, 0x0030);
    video_call(*machine, 0x0003);
    s = machine->video().snapshot();
    // The index is evaluated from left to right, so 41h * 16 / 16 * 14 is 65 * 14 = 910, the start
    // of character 41h in a table of 14 bytes a glyph. The 350-line mode 03h has 14-line cells,
    // hence the other ROM font.
    for (u8 line = 0; line < 14; ++line) EXPECT_EQ(s.font_block0[0x41 * 32 + line], sim::ROM_FONT_8X14[0x41 * 16 / 16 * 14 + line]);
}

TEST(FontInformation, AnsweredOnlyByAnEgaOrVgaBios) {
    for (const char* preset : {"mda", "hercules", "cga"}) {
        auto machine = preset_machine(preset);
        platform::Regs r = video_call(*machine, 0x1130);
        EXPECT_EQ(r.dx, 0) << preset;
        EXPECT_EQ(r.cx, 0) << preset;
    }
    for (const char* preset : {"ega", "ega-mono", "vga", "vga-mono"}) {
        platform::Regs r = video_call(*preset_machine(preset), 0x1130);
        // DL is the last row's number, 24 for 25 rows. Comparing the whole of DX also requires DH
        // to be zero.
        EXPECT_EQ(r.dx, 24) << preset;
    }
}

// A BIOS that knows function 1Ah says so by returning 1Ah in AL; the others leave AX as it was
// passed. BL then names the active display, 08h for a VGA in colour and 07h for one in monochrome,
// and BH = 0 means there is no second display.
TEST(DisplayCombination, AnsweredOnlyOnAVga) {
    EXPECT_EQ(video_call(*preset_machine("vga"), 0x1A00).ax, 0x1A1A);
    EXPECT_EQ(video_call(*preset_machine("vga"), 0x1A00).bx, 0x0008);
    EXPECT_EQ(video_call(*preset_machine("vga-mono"), 0x1A00).bx, 0x0007);
    for (const char* preset : {"cga", "ega"}) EXPECT_EQ(video_call(*preset_machine(preset), 0x1A00).ax, 0x1A00) << preset;
}

// A VGA tells the monitor its picture height through the two sync polarities, which are bits 6 and
// 7 of the miscellaneous output register. sync is the expected value of just these bits.
struct SyncCase {
    u16 scan_lines;
    u8 mode;
    u8 sync;
};

class MiscOutputSync : public testing::TestWithParam<SyncCase> {};

TEST_P(MiscOutputSync, FollowsTheScanLines) {
    auto machine = preset_machine("vga");
    video_call(*machine, GetParam().scan_lines, 0x0030);
    video_call(*machine, GetParam().mode);
    EXPECT_EQ(port_read(*machine, 0x3CC) & 0xC0, GetParam().sync);
}

// 40h goes with 400 lines, 80h with 350 and C0h with 480. Mode 12h has 480 lines whatever was
// selected, and a selection of 200 lines (AX = 1200h) still gives 40h, because those lines are
// scanned twice to make 400.
INSTANTIATE_TEST_SUITE_P(Lines, MiscOutputSync,
                         testing::Values(SyncCase{0x1202, 0x03, 0x40}, SyncCase{0x1201, 0x03, 0x80}, SyncCase{0x1201, 0x07, 0x80},
                                         SyncCase{0x1202, 0x12, 0xC0}, SyncCase{0x1201, 0x10, 0x80}, SyncCase{0x1200, 0x03, 0x40}));

TEST(MiscOutput, NotReadableOnAnEga) { EXPECT_EQ(port_read(*preset_machine("ega"), 0x3CC), 0xFF); }

// Port 3C0h takes an index and its data in turn, and a read of 3DAh makes the next write an index.
// Without the second read, 02h would be taken as data for register 1, which must still hold 01h at
// the end.
TEST(AttributeFlipFlop, StatusReadPutsItInTheIndexState) {
    auto machine = preset_machine("vga");
    port_read(*machine, 0x3DA);
    machine->port_out(0x3C0, 0x01);  // index 1, palette owned by the processor: dark
    EXPECT_FALSE(machine->video().picture_visible());
    port_read(*machine, 0x3DA);      // back to the index state: the next write is an index
    machine->port_out(0x3C0, 0x02);
    machine->port_out(0x3C0, 0x3F);  // data of register 2
    machine->port_out(0x3C0, 0x20);  // index again: the picture comes back
    EXPECT_TRUE(machine->video().picture_visible());
    sim::Snapshot s = machine->video().snapshot();
    EXPECT_EQ(s.attribute_palette[1], 0x01);
    EXPECT_EQ(s.attribute_palette[2], 0x3F);
}

TEST(AttributeFlipFlop, PaletteWritesNeedTheProcessorToOwnThePalette) {
    auto machine = preset_machine("vga");
    port_read(*machine, 0x3DA);
    // 23h is index 3 with bit 5 set, which gives the palette to the display: the data write that
    // follows must leave register 3 at 03h. Index 31h has bit 5 set too, but names register 11h,
    // which stays writable.
    machine->port_out(0x3C0, 0x23);
    machine->port_out(0x3C0, 0x3F);
    EXPECT_EQ(machine->video().snapshot().attribute_palette[3], 0x03);
    port_read(*machine, 0x3DA);
    machine->port_out(0x3C0, 0x31);  // overscan is not a palette register
    machine->port_out(0x3C0, 0x09);
    EXPECT_EQ(machine->video().snapshot().overscan, 0x09);
}

// Three accesses to 3C9h make up one colour, and the index then moves on by itself. Only the low
// six bits are kept, so FFh reads back as 3Fh and 41h as 01h. The fourth read gives the first
// component of entry 11h, at 11h * 3 = 51 in the snapshot.
TEST(Dac, SixBitValuesThroughTheIndexes) {
    auto machine = preset_machine("vga");
    machine->port_out(0x3C8, 0x10);
    for (u8 v : {u8{0xFF}, u8{0x41}, u8{0x02}}) machine->port_out(0x3C9, v);
    machine->port_out(0x3C7, 0x10);
    EXPECT_EQ(port_read(*machine, 0x3C9), 0x3F);
    EXPECT_EQ(port_read(*machine, 0x3C9), 0x01);
    EXPECT_EQ(port_read(*machine, 0x3C9), 0x02);
    EXPECT_EQ(port_read(*machine, 0x3C9), machine->video().snapshot().dac[0x11 * 3]);
}

TEST(PaletteFunctions, UnansweredOnCgaAndMda) {
    for (const char* preset : {"cga", "mda"}) {
        auto machine = preset_machine(preset);
        sim::Snapshot before = machine->video().snapshot();
        // Function 1007h would return register 7 in BH. The 12h placed there beforehand shows that
        // nothing answered.
        platform::Regs r = video_call(*machine, 0x1007, 0x1207);
        EXPECT_EQ(r.bx, 0x1207) << preset;
        video_call(*machine, 0x1000, 0x0001);
        video_call(*machine, 0x1201, 0x0031);
        EXPECT_EQ(machine->video().snapshot(), before) << preset;
    }
}

TEST(PaletteLoading, NotOnAnEga) {
    auto machine = preset_machine("ega");
    EXPECT_EQ(video_call(*machine, 0x1201, 0x0031).ax, 0x1201);
    // Register 7 is set to 0 so that the mode set has something to restore. Had the EGA obeyed the
    // call that turns palette loading off, the 0 would survive the mode set.
    video_call(*machine, 0x1000, 0x0007);
    video_call(*machine, 0x0003);
    EXPECT_EQ(machine->video().snapshot().attribute_palette[7], 0x07);
}

TEST(ModeSet, ModeTheCardLacksChangesNothing) {
    // The first pair is spelled out so that the type of the whole list can be deduced from it; the
    // other entries convert to it.
    for (auto [preset, mode] : {std::pair{"cga", 0x07}, {"mda", 0x03}, {"ega", 0x07}, {"ega-mono", 0x03}, {"vga", 0x54}}) {
        auto machine = preset_machine(preset);
        sim::Snapshot before = machine->video().snapshot();
        u8 bios_mode = bios_byte(*machine, 0x49);
        video_call(*machine, static_cast<u16>(mode));
        EXPECT_EQ(bios_byte(*machine, 0x49), bios_mode) << preset;
        EXPECT_EQ(machine->video().snapshot(), before) << preset;
    }
}

TEST(ModeSet, SvgaHasTheWideTextModes) {
    auto machine = preset_machine("svga");
    video_call(*machine, 0x0054);
    EXPECT_EQ(bios_byte(*machine, 0x4A), 132);
    EXPECT_EQ(bios_byte(*machine, 0x84), 42);
    // AX = 004Fh reports success. VBE mode 10Bh is recorded under the BIOS number 56h, so the mode
    // byte does not hold the VBE number.
    EXPECT_EQ(video_call(*machine, 0x4F02, 0x010B).ax, 0x004F);
    EXPECT_EQ(bios_byte(*machine, 0x49), 0x56);
    EXPECT_EQ(machine->video().snapshot().rows, 50);
    EXPECT_EQ(machine->video().snapshot().columns, 132);
}

// As DOSBox 0.74's svga_s3 answers (measured): 55h 132 x 25 and 54h
// 132 x 43, both of 16-line cells (54h shows 688 lines).
TEST(ModeSet, SvgaS3HasDosboxsWideTextModes) {
    auto machine = preset_machine("svga-s3");
    video_call(*machine, 0x0054);
    EXPECT_EQ(bios_byte(*machine, 0x4A), 132);
    EXPECT_EQ(bios_byte(*machine, 0x84), 42);
    EXPECT_EQ(bios_byte(*machine, 0x85), 16);
    sim::Snapshot s = machine->video().snapshot();
    EXPECT_EQ(s.rows, 43);
    EXPECT_EQ(s.char_height, 16);
    EXPECT_EQ(s.char_width, 8);
    video_call(*machine, 0x0055);
    EXPECT_EQ(bios_byte(*machine, 0x84), 24);
    EXPECT_EQ(bios_byte(*machine, 0x85), 16);
    video_call(*machine, 0x0056);
    EXPECT_EQ(bios_byte(*machine, 0x49), 0x55) << "mode 56h is not one of its modes";
}

TEST(Vbe, RefusedSetChangesNothing) {
    MachineSetup setup;
    setup.video = sim::video_preset("svga");
    // Just this one mode is made to fail. The call must return 014Fh, function known but failed,
    // and leave 80 columns in place, while the next mode, 10Ah, can still be set.
    setup.video.vbe.mode(0x109).settable = false;
    auto machine = loaded_machine(setup);
    EXPECT_EQ(video_call(*machine, 0x4F02, 0x0109).ax, 0x014F);
    EXPECT_EQ(bios_byte(*machine, 0x4A), 80);
    EXPECT_EQ(video_call(*machine, 0x4F02, 0x010A).ax, 0x004F);
    EXPECT_EQ(bios_byte(*machine, 0x4A), 132);
}

// The configured AX value acts as a mode set that takes its mode from BL. A neighbouring AX value
// must do nothing, and so must the right one with a mode the card lacks, here 99h.
TEST(ExtendedModeCall, OnlyTheKnobsAxSetsTheModeInBl) {
    MachineSetup setup;
    setup.video.extended_mode_call = 0x4F70;
    auto machine = loaded_machine(setup);
    video_call(*machine, 0x4F71, 0x0012);
    EXPECT_EQ(bios_byte(*machine, 0x49), 3);
    video_call(*machine, 0x4F70, 0x0012);
    EXPECT_EQ(bios_byte(*machine, 0x49), 0x12);
    video_call(*machine, 0x4F70, 0x0099);
    EXPECT_EQ(bios_byte(*machine, 0x49), 0x12);
}

TEST(ColourSelect, CgaRegisterAndBiosCopy) {
    auto machine = preset_machine("cga");
    video_call(*machine, 0x0004);
    EXPECT_EQ(machine->video().cga()->colour_select(), 0x30);
    // The two calls change different parts of one register. BH = 0 replaces the low five bits with
    // 11h, turning 30h into 31h; BH = 1 with BL = 0 picks the first palette by clearing bit 5,
    // which leaves 11h. The BIOS copy has to follow.
    video_call(*machine, 0x0B00, 0x0011);
    video_call(*machine, 0x0B00, 0x0100);
    EXPECT_EQ(machine->video().cga()->colour_select(), 0x11);
    EXPECT_EQ(bios_byte(*machine, 0x66), 0x11);
    EXPECT_EQ(machine->video().snapshot().kind, sim::ScreenKind::cga);
    EXPECT_EQ(machine->video().snapshot().colour_select, 0x11);
}

// DOSBox's svga_s3 BIOS: in its modes 55h and 54h either colour-select call
// rewrites attribute registers 1-3 as in CGA graphics, the border call
// register 0 too (each row measured in DOSBox 0.74); not in mode 03h, nor on
// another preset's 132-column modes.
struct WideColourCase {
    const char* preset;
    u8 mode;
    u16 call_bx;
    std::array<u8, 4> registers;  // attribute registers 0-3 after the call
};

class WideColourSelect : public testing::TestWithParam<WideColourCase> {};

TEST_P(WideColourSelect, RewritesRegistersOneToThreeOnlyWhereDosboxDoes) {
    const WideColourCase& c = GetParam();
    auto machine = preset_machine(c.preset);
    video_call(*machine, c.mode);
    video_call(*machine, 0x0B00, c.call_bx);
    const sim::Snapshot s = machine->video().snapshot();
    // The extra parentheses keep the commas inside the braces from being read as further macro
    // arguments.
    EXPECT_EQ((std::array<u8, 4>{s.attribute_palette[0], s.attribute_palette[1], s.attribute_palette[2],
                                 s.attribute_palette[3]}),
              c.registers);
}

// BL = 10h puts bit 4 into registers 1-3, giving 13h, 15h and 17h. Palette 0 clears their lowest
// bit, giving 12h, 14h and 16h. With BL = 0Ch, register 0 gets the low three bits, 4, plus bit 3
// moved up to bit 4, so 14h, while the others lose bit 4.
INSTANTIATE_TEST_SUITE_P(
    Presets, WideColourSelect,
    testing::Values(WideColourCase{"svga-s3", 0x55, 0x0010, {0x00, 0x13, 0x15, 0x17}},
                    WideColourCase{"svga-s3", 0x54, 0x0101, {0x00, 0x13, 0x15, 0x17}},
                    WideColourCase{"svga-s3", 0x55, 0x0100, {0x00, 0x12, 0x14, 0x16}},
                    WideColourCase{"svga-s3", 0x55, 0x000C, {0x14, 0x03, 0x05, 0x07}},
                    WideColourCase{"svga-s3", 0x03, 0x0101, {0x00, 0x01, 0x02, 0x03}},
                    WideColourCase{"svga", 0x55, 0x0101, {0x00, 0x01, 0x02, 0x03}}),
    [](const auto& info) {
        std::string name = fmt::format("{}_mode_{:02X}h_bx_{:04X}h", info.param.preset, info.param.mode, info.param.call_bx);
        // GoogleTest accepts only letters, digits and underscores in a test name, so the hyphen of
        // svga-s3 has to go. Preset, mode and BX together keep the names distinct, as they must
        // be.
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

// Columns and rows count pixels in graphics modes but character cells in text modes. Modes 4 to 6
// are reported as CGA screens on an EGA or VGA as well.
TEST(Snapshot, KindsAndGeometries) {
    struct Case {
        const char* preset;
        u8 mode;
        sim::ScreenKind kind;
        u16 columns, rows;
    };
    for (const Case& c : {Case{"cga", 4, sim::ScreenKind::cga, 320, 200}, Case{"cga", 6, sim::ScreenKind::cga, 640, 200},
                          Case{"vga", 4, sim::ScreenKind::cga, 320, 200}, Case{"vga", 6, sim::ScreenKind::cga, 640, 200},
                          Case{"ega", 5, sim::ScreenKind::cga, 320, 200}, Case{"vga", 0x12, sim::ScreenKind::graphics, 640, 480},
                          Case{"vga", 0x13, sim::ScreenKind::graphics, 320, 200}, Case{"vga", 1, sim::ScreenKind::text, 40, 25}}) {
        auto machine = preset_machine(c.preset);
        video_call(*machine, c.mode);
        sim::Snapshot s = machine->video().snapshot();
        EXPECT_EQ(s.kind, c.kind) << c.preset << " " << int(c.mode);
        EXPECT_EQ(s.columns, c.columns) << c.preset << " " << int(c.mode);
        EXPECT_EQ(s.rows, c.rows) << c.preset << " " << int(c.mode);
        EXPECT_EQ(s.mode, c.mode);
    }
}

TEST(Snapshot, HerculesGraphicsPageOne) {
    auto machine = preset_machine("hercules");
    // The switch has to allow both graphics and the second page before the mode port can select
    // them. The byte is written to B8000h, where page one starts, so it must turn up at offset 5
    // of the snapshot's video memory.
    machine->port_out(0x3BF, 0x03);
    const u8 table[16] = {0x35, 0x2D, 0x2E, 0x07, 0x5B, 0x02, 0x57, 0x57, 0x02, 0x03, 0, 0, 0, 0, 0xFF, 0xFF};
    for (u8 i = 0; i < 16; ++i) {
        machine->port_out(0x3B4, i);
        machine->port_out(0x3B5, table[i]);
    }
    machine->write8(0xB8000 + 5, 0xA5);
    machine->port_out(0x3B8, 0x8A);
    sim::Snapshot s = machine->video().snapshot();
    EXPECT_EQ(s.kind, sim::ScreenKind::hercules);
    EXPECT_EQ(s.columns, 720);
    EXPECT_EQ(s.rows, 348);
    EXPECT_EQ(s.video_segment, 0xB800);
    EXPECT_EQ(s.video[5], 0xA5);
    EXPECT_TRUE(s.visible);
}

TEST(Hercules, SecondPageOnlyWhenTheSwitchAllowsIt) {
    auto machine = preset_machine("hercules");
    EXPECT_FALSE(machine->video().owns_memory(0xB8000));
    machine->port_out(0x3BF, 0x02);
    EXPECT_TRUE(machine->video().owns_memory(0xB8000));
}

TEST(Presets, UnknownNameIsRefused) {
    try {
        sim::video_preset("xga");
        // Reached only if no exception came. The expected message lists the preset names in order,
        // so a new preset changes this text.
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "unknown adapter preset 'xga' (one of mda, hercules, cga, ega, ega-mono, vga, vga-mono, svga, svga-s3)");
    }
}

// Each case starts from a valid preset and spoils it through a lambda without captures, which is
// why a plain function pointer can hold it. The message must name both the preset and the rule
// that was broken.
TEST(Presets, KnobsTheHardwareCannotHaveAreRefused) {
    struct Case {
        const char* preset;
        void (*knobs)(sim::VideoConfig&);
        const char* message;
    };
    for (const Case& c : {
             Case{"cga", [](sim::VideoConfig& v) { v.entry.rows = 43; },
                  "adapter preset 'cga': text rows other than 25 need an active EGA or VGA"},
             Case{"vga", [](sim::VideoConfig& v) { v.entry.columns = 132; }, "adapter preset 'vga': 132-column text needs VBE (preset svga)"},
             Case{"cga", [](sim::VideoConfig& v) { v.entry.mode = 7; }, "adapter preset 'cga': the BIOS has no mode 07h"},
             Case{"mda", [](sim::VideoConfig& v) { v.entry.page = 1; }, "adapter preset 'mda': mode 07h has 1 display page"},
             Case{"hercules", [](sim::VideoConfig& v) { v.ega_inactive = true; },
                  "adapter preset 'hercules': only an EGA or VGA can be the inactive display"},
             Case{"vga", [](sim::VideoConfig& v) { v.entry.rows = 60; }, "adapter preset 'vga': entry rows are 25, 28, 43 or 50"},
             Case{"vga", [](sim::VideoConfig& v) {
                      // 43 rows alone are accepted on a VGA, so both fields are needed to reach
                      // the check of rows against mode.
                      v.entry.mode = 0x12;
                      v.entry.rows = 43;
                  },
                  "adapter preset 'vga': 43 rows are built on an 80-column text mode, not mode 12h"},
         }) {
        sim::VideoConfig config = sim::video_preset(c.preset);
        c.knobs(config);
        try {
            sim::check_video_config(config);
            // This records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << c.message;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

}  // namespace

namespace {

using namespace adapter_tests;

// The entry shape read back and set again gives the cursor the mode set gave.
TEST(CursorShape, EmulationKeepsTheModeSetsUnderline) {
    for (const char* preset : {"ega", "vga", "vga-mono", "ega-mono", "cga", "mda"}) {
        auto machine = preset_machine(preset);
        // lines is the shape held by the video hardware and shape the one function 03h reports in
        // CX. The BIOS may translate between them, so both are compared after the round trip.
        u16 lines = machine->video().snapshot().cursor.shape;
        u16 shape = video_call(*machine, 0x0300).cx;
        video_call(*machine, 0x0100, 0, shape);
        EXPECT_EQ(machine->video().snapshot().cursor.shape, lines) << preset;
        EXPECT_EQ(video_call(*machine, 0x0300).cx, shape) << preset;
    }
}

}  // namespace
