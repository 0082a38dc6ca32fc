/*
 * Works out, for a BIOS mode number, the facts the BIOS keeps about the mode and the register
 * values that set it, or an empty result where the adapter lacks the mode. Nothing here touches a
 * card: lookups start from constant tables and return a fresh value. A 6845 mode is mostly a table
 * pick, while an EGA or VGA mode goes from the family to a text, CGA, planar or packed builder.
 * Each builder settles scan lines and cell height first, then lays timing, cell, sequencer,
 * attribute and graphics controller values into one EgaMode.
 */
#include "sim/video/modes.h"

#include <algorithm>
#include <array>

#include "record/bios_colours.h"

namespace sim {

namespace {

using Crtc16 = std::array<u8, 16>;
// These tables are the 6845's registers R0 to R15 in order. R6 rows of R9 + 1 scan lines make the
// picture: 0x19 rows of 7 + 1 lines are 200 here, and 25 rows of 14 lines are 350 in MDA_TEXT.
constexpr Crtc16 CGA_40 = {0x38, 0x28, 0x2D, 0x0A, 0x1F, 0x06, 0x19, 0x1C, 0x02, 0x07, 0x06, 0x07, 0, 0, 0, 0};
constexpr Crtc16 CGA_80 = {0x71, 0x50, 0x5A, 0x0A, 0x1F, 0x06, 0x19, 0x1C, 0x02, 0x07, 0x06, 0x07, 0, 0, 0, 0};
// Graphics halves the row to 2 lines, so it needs 0x64 = 100 rows for 200 lines. All three CGA
// graphics modes share the table, since 40 character clocks of two bytes give 80 bytes a line at
// either resolution.
constexpr Crtc16 CGA_GRAPHICS = {0x38, 0x28, 0x2D, 0x0A, 0x7F, 0x06, 0x64, 0x70, 0x02, 0x01, 0x06, 0x07, 0, 0, 0, 0};
constexpr Crtc16 MDA_TEXT = {0x61, 0x50, 0x52, 0x0F, 0x19, 0x06, 0x19, 0x19, 0x02, 0x0D, 0x0B, 0x0C, 0, 0, 0, 0};

// Mode control values of modes 0-7, as the BIOS keeps them in 0040:0065h.
constexpr std::array<u8, 8> MODE_CONTROL = {0x2C, 0x28, 0x2D, 0x29, 0x2A, 0x2E, 0x1E, 0x29};

// Numbers past the table, such as 0Dh or 55h, take the value of 80-column colour text.
u8 mode_control_of(u8 number) { return number < 8 ? MODE_CONTROL[number] : 0x29; }

// Rounds up to a multiple of 256 bytes: 80 x 25 needs 4000 (0xFA0) and gets 0x1000, 132 x 25 needs
// 6600 and gets 0x1A00. A size that is already a multiple still gains 256 bytes.
u16 text_page_size(u8 columns, u8 rows) { return static_cast<u16>(((columns * rows * 2) | 0xFF) + 1); }

ModeInfo text_info(u8 number, u8 columns, u8 rows, u8 height, bool mono) {
    ModeInfo info;
    info.number = number;
    info.columns = columns;
    info.rows = rows;
    info.char_height = height;
    info.page_size = text_page_size(columns, rows);
    // As many pages as fit in a 32 KB window, at most 8: 0x800 bytes would allow 16 and gives 8,
    // 0x1A00 gives 4. Cards with less memory need this overridden, as find_6845_mode does.
    info.pages = static_cast<u8>(std::min(8, 0x8000 / info.page_size));
    info.mono = mono;
    info.mode_control = mode_control_of(number);
    info.cursor = mono ? 0x0B0C : 0x0607;
    return info;
}

ModeInfo graphics_info(u8 number, ModeKind kind, u8 columns, u8 rows, u8 height, u16 page_size, u8 pages) {
    ModeInfo info;
    info.number = number;
    info.kind = kind;
    info.columns = columns;
    info.rows = rows;
    info.char_height = height;
    info.page_size = page_size;
    info.pages = pages;
    // Mode 7, the other monochrome mode, is text and goes through text_info.
    info.mono = number == 0x0F;
    info.mode_control = mode_control_of(number);
    return info;
}

// Horizontal timing (CRTC 00h-05h) and the row offset (13h).
struct Horizontal {
    // Register 01h holds the columns less one and the offset is half the columns, so the two must
    // change together: 0x83 = 131 and 0x42 = 66 for 132 columns.
    std::array<u8, 6> regs;
    u8 offset;
};
constexpr Horizontal VGA_TEXT_40 = {{0x2D, 0x27, 0x28, 0x90, 0x2B, 0xA0}, 0x14};
constexpr Horizontal VGA_TEXT_80 = {{0x5F, 0x4F, 0x50, 0x82, 0x55, 0x81}, 0x28};
constexpr Horizontal VGA_TEXT_132 = {{0x9E, 0x83, 0x84, 0x81, 0x8A, 0x9E}, 0x42};
constexpr Horizontal VGA_DOTS_320 = {{0x2D, 0x27, 0x28, 0x90, 0x2B, 0x80}, 0x14};
constexpr Horizontal VGA_DOTS_640 = {{0x5F, 0x4F, 0x50, 0x82, 0x54, 0x80}, 0x28};
constexpr Horizontal EGA_TEXT_40 = {{0x2D, 0x27, 0x2B, 0x2D, 0x28, 0x6D}, 0x14};
constexpr Horizontal EGA_TEXT_80 = {{0x5B, 0x4F, 0x53, 0x37, 0x51, 0x5B}, 0x28};
constexpr Horizontal EGA_MONO_80 = {{0x60, 0x4F, 0x56, 0x3A, 0x51, 0x60}, 0x28};
constexpr Horizontal EGA_DOTS_320 = {{0x37, 0x27, 0x2D, 0x37, 0x31, 0x15}, 0x14};
constexpr Horizontal EGA_DOTS_640_200 = {{0x70, 0x4F, 0x59, 0x2D, 0x5E, 0x06}, 0x28};
constexpr Horizontal EGA_DOTS_640_350 = {{0x5B, 0x4F, 0x53, 0x37, 0x52, 0x00}, 0x28};

// Vertical timing: CRTC 06h, 07h (overflow), 10h, 11h, 12h (display end), 15h, 16h.
struct Vertical {
    // The fields are the low 8 bits; bits 8 and 9 sit in the overflow value, so neither can be
    // edited alone. In VGA_400 overflow bit 1 extends display end 0x8F to 0x18F = 399, the last of
    // 400 lines; in VGA_480 it makes 0x1DF = 479.
    u8 total, overflow, sync_start, sync_end, display_end, blank_start, blank_end;
};
constexpr Vertical VGA_400 = {0xBF, 0x1F, 0x9C, 0x8E, 0x8F, 0x96, 0xB9};
constexpr Vertical VGA_350 = {0xBF, 0x1F, 0x83, 0x85, 0x5D, 0x63, 0xBA};
constexpr Vertical VGA_480 = {0x0B, 0x3E, 0xEA, 0x8C, 0xDF, 0xE7, 0x04};
// 806 lines in all, 688 shown (bits 8 and 9 in the overflow register; bit 9
// of the blank start in the maximum scan line register).
constexpr Vertical VGA_688 = {0x24, 0xF1, 0xBC, 0x8E, 0xAF, 0xB2, 0x1E};
constexpr Vertical EGA_350 = {0x6C, 0x1F, 0x5E, 0x2B, 0x5D, 0x5E, 0x0A};
constexpr Vertical EGA_200 = {0x04, 0x11, 0xE1, 0x24, 0xC7, 0xE0, 0xF0};

using Palette16 = std::array<u8, 16>;
// The source array must have exactly 16 entries of u8, or this conversion does not compile.
constexpr Palette16 EGA_COLOURS = std::to_array(viewer::BIOS_PALETTE_REGISTERS);
constexpr Palette16 CGA_COLOURS = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07,
                                   0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17};
constexpr Palette16 MONO_TEXT = {0x00, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08,
                                 0x10, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18};
constexpr Palette16 CGA_320 = {0x00, 0x13, 0x15, 0x17, 0x02, 0x04, 0x06, 0x07,
                               0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17};
constexpr Palette16 CGA_640 = {0x00, 0x17, 0x17, 0x17, 0x17, 0x17, 0x17, 0x17,
                               0x17, 0x17, 0x17, 0x17, 0x17, 0x17, 0x17, 0x17};
constexpr Palette16 MONO_GRAPHICS = {0x00, 0x08, 0x00, 0x00, 0x18, 0x18, 0x00, 0x00,
                                     0x00, 0x08, 0x00, 0x00, 0x00, 0x18, 0x00, 0x00};
constexpr Palette16 TWO_COLOURS = {0x00, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F,
                                   0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F};
constexpr Palette16 IDENTITY = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07,
                                0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F};

void set_timing(EgaMode& m, const Horizontal& h, const Vertical& v) {
    for (std::size_t i = 0; i < 6; ++i) m.crtc[i] = h.regs[i];
    m.crtc[0x13] = h.offset;
    m.crtc[0x06] = v.total;
    m.crtc[0x07] = v.overflow;
    m.crtc[0x10] = v.sync_start;
    m.crtc[0x11] = v.sync_end;
    m.crtc[0x12] = v.display_end;
    m.crtc[0x15] = v.blank_start;
    m.crtc[0x16] = v.blank_end;
    // Line compare, the split screen, is pushed out of reach. Its bit 8 is set in all the overflow
    // values above and bit 9 is bit 6 of register 09h, which the VGA callers of set_cell set:
    // 0x3FF there, 0x1FF on the EGA, both beyond the last line.
    m.crtc[0x18] = 0xFF;
}

// The cell: maximum scan line (with the VGA's double scan), cursor, underline
// and CRTC mode control.
void set_cell(EgaMode& m, u8 max_scan, u8 cursor_start, u8 cursor_end, u8 underline, u8 crtc_mode) {
    m.crtc[0x09] = max_scan;
    m.crtc[0x0A] = cursor_start;
    m.crtc[0x0B] = cursor_end;
    m.crtc[0x14] = underline;
    m.crtc[0x17] = crtc_mode;
}

void set_attributes(EgaMode& m, const Palette16& palette, u8 mode, u8 plane_enable, u8 panning) {
    for (std::size_t i = 0; i < 16; ++i) m.attr[i] = palette[i];
    m.attr[0x10] = mode;
    m.attr[0x11] = 0x00;
    m.attr[0x12] = plane_enable;
    m.attr[0x13] = panning;
}

// Set/reset, rotation and logical function are zero and the bit mask is full. As the callers pass
// modes with write mode 0, EgaCard then stores processor bytes unchanged. Despite its name, a set
// bit in dont_care makes its plane take part in the colour compare.
void set_graphics_controller(EgaMode& m, u8 mode, u8 misc, u8 dont_care) {
    m.gc = {0x00, 0x00, 0x00, 0x00, 0x00, mode, misc, dont_care, 0xFF};
}

u16 lines_of(ScanLines lines) {
    switch (lines) {
    case ScanLines::lines200: return 200;
    case ScanLines::lines350: return 350;
    case ScanLines::lines688: return 688;
    default: return 400;
    }
}

// The cursor covers this line and the next: 6-7 in an 8-line cell, 11-12 in 14 lines, 13-14 in 16.
u8 cursor_start_for(u8 height) { return height == 8 ? 6 : static_cast<u8>(height - 3); }

EgaMode text_mode(const EgaFamily& f, u8 number, u8 columns, u8 rows_wanted, ScanLines lines) {
    bool mono = number == 7;
    // The EGA ignores the requested scan lines. Monochrome has no 200-line form, so the next line
    // raises it to 350.
    if (!f.vga) lines = ScanLines::lines350;
    if (mono && lines == ScanLines::lines200) lines = ScanLines::lines350;
    u16 text_lines = lines_of(lines);
    // Without a wanted row count the cell height is the one that gives 25 rows at 400, 350 or 200
    // lines. With one, the division rounds down: 350 / 43 is 8, and 350 / 8 gives the 43 rows
    // back.
    u8 height = static_cast<u8>(rows_wanted != 0 ? text_lines / rows_wanted : text_lines == 400 ? 16 : text_lines == 350 ? 14 : 8);
    u8 rows = static_cast<u8>(text_lines / height);
    EgaMode m;
    m.info = text_info(number, columns, rows, height, mono);
    m.text_lines = text_lines;
    // Nine dots widen the cell for monochrome and for VGA text, but not for 200 lines or 132
    // columns. The choice must agree in three places below: clocking bit 0 (set for eight dots),
    // the line graphics bit and the panning value.
    bool nine_dots = (mono || (f.vga && lines != ScanLines::lines200)) && columns != 132;
    bool double_scan = f.vga && lines == ScanLines::lines200;
    if (f.vga) {
        const Horizontal& h = columns == 40 ? VGA_TEXT_40 : columns == 132 ? VGA_TEXT_132 : VGA_TEXT_80;
        set_timing(m, h, lines == ScanLines::lines350 ? VGA_350 : lines == ScanLines::lines688 ? VGA_688 : VGA_400);
        u8 sync = lines == ScanLines::lines350 ? 0xA2 : lines == ScanLines::lines688 ? 0xE2 : 0x66;
        // Bit 0 puts the CRTC at 3D0h for colour and 3B0h for monochrome. Bit 1, set in all the
        // sync values, enables memory: without it EgaCard::window_offset refuses every address.
        m.misc = static_cast<u8>(sync | (mono ? 0 : 1));
    } else {
        set_timing(m, columns == 40 ? EGA_TEXT_40 : mono ? EGA_MONO_80 : EGA_TEXT_80, EGA_350);
        m.misc = mono ? 0xA6 : 0xA7;
    }
    u8 max_scan = static_cast<u8>((f.vga ? 0x40 : 0x00) | (double_scan ? 0x80 : 0x00) | (height - 1));
    set_cell(m, max_scan, cursor_start_for(height), static_cast<u8>(cursor_start_for(height) + 1),
             mono ? static_cast<u8>(height - 1) : 0x1F, 0xA3);
    if (lines == ScanLines::lines688) m.crtc[0x09] |= 0x20;
    // The BIOS data keeps the shape of the adapter the mode comes from, the
    // CGA's 0607h or the MDA's 0B0Ch, which the cursor emulation scales to
    // the cell (as IBM's VGA reports 0B0Ch in its 16-line mode 7).
    u8 clocking = static_cast<u8>((nine_dots ? 0x00 : 0x01) | (columns == 40 ? (f.vga ? 0x08 : 0x0A) : 0x00));
    // Map mask 3 with odd/even addressing sends even bytes, the characters, to plane 0 and odd
    // bytes, the attributes, to plane 1. That is the layout write_block has its quick path for.
    m.seq = {clocking, 0x03, 0x00, static_cast<u8>(f.vga ? 0x02 : 0x03)};
    const Palette16& palette = mono ? MONO_TEXT : double_scan ? CGA_COLOURS : EGA_COLOURS;
    // Blink; the monochrome attributes; the ninth dot of line graphics.
    u8 attr_mode = static_cast<u8>(0x08 | (mono ? 0x06 : 0x00) | (nine_dots && f.vga ? 0x04 : 0x00));
    set_attributes(m, palette, attr_mode, 0x0F, nine_dots ? 0x08 : 0x00);
    // Bits 2-3 of the second value choose the memory window: 0x0A gives map 2 at B0000h, 0x0E map
    // 3 at B8000h.
    set_graphics_controller(m, 0x10, mono ? 0x0A : 0x0E, 0x00);
    m.dac = mono ? DacTable::mono : double_scan ? DacTable::cga : DacTable::ega;
    return m;
}

EgaMode cga_mode(const EgaFamily& f, u8 number) {
    bool hi_res = number == 6;
    EgaMode m;
    m.info = graphics_info(number, ModeKind::cga, hi_res ? 80 : 40, 25, 8, 0x4000, 1);
    m.text_lines = 200;
    if (f.vga) {
        set_timing(m, hi_res ? VGA_DOTS_640 : VGA_DOTS_320, VGA_400);
        m.misc = 0x63;
    } else {
        set_timing(m, hi_res ? EGA_DOTS_640_200 : EGA_DOTS_320, EGA_200);
        m.misc = 0x23;
    }
    // Two scan lines make a row, and the VGA doubles each, so 100 rows fill 400 lines. Bit 0 of
    // the CRTC mode is clear so that the row's line number selects the bank, as even and odd lines
    // lie 8 KB apart on the CGA.
    set_cell(m, f.vga ? 0xC1 : 0x01, 0x00, 0x00, 0x00, hi_res ? 0xC2 : 0xA2);
    if (hi_res) {
        // Mode 6 keeps its one bit a pixel in plane 0 alone with sequential addresses, so the map
        // mask and the plane enable are both 1. Modes 4 and 5 alternate their bytes between planes
        // 0 and 1.
        m.seq = {0x01, 0x01, 0x00, 0x06};
        set_attributes(m, CGA_640, 0x01, 0x01, 0x00);
        set_graphics_controller(m, 0x00, 0x0D, 0x00);
    } else {
        m.seq = {static_cast<u8>(f.vga ? 0x09 : 0x0B), 0x03, 0x00, 0x02};
        set_attributes(m, CGA_320, 0x01, 0x03, 0x00);
        set_graphics_controller(m, 0x30, 0x0F, 0x00);
    }
    m.dac = DacTable::cga;
    return m;
}

EgaMode planar_mode(const EgaFamily& f, u8 number) {
    EgaMode m;
    bool narrow = number == 0x0D;
    u16 lines = number <= 0x0E ? 200 : number <= 0x10 ? 350 : 480;
    u8 height = lines == 200 ? 8 : lines == 350 ? 14 : 16;
    u16 page = number == 0x0D ? 0x2000 : number == 0x0E ? 0x4000 : lines == 350 ? 0x8000 : 0xA000;
    // The 200-line modes divide the 64 KB of a plane: 8 pages of 0x2000 or 4 of 0x4000. At 350
    // lines two pages of 0x8000 fit, at 480 lines only one of 0xA000.
    u8 pages = static_cast<u8>(number <= 0x0E ? 0x10000 / page : lines == 350 ? 2 : 1);
    m.info = graphics_info(number, ModeKind::planar, narrow ? 40 : 80, static_cast<u8>(lines / height), height, page, pages);
    m.text_lines = lines;
    if (f.vga) {
        const Vertical& v = lines == 480 ? VGA_480 : lines == 350 ? VGA_350 : VGA_400;
        set_timing(m, narrow ? VGA_DOTS_320 : VGA_DOTS_640, v);
        m.misc = lines == 480 ? 0xE3 : lines == 350 ? static_cast<u8>(number == 0x0F ? 0xA2 : 0xA3) : 0x63;
        // The VGA shows 200 lines on its 400-line timing, bit 7 doubling each one.
        set_cell(m, lines == 200 ? 0xC0 : 0x40, 0x00, 0x00, 0x00, 0xE3);
    } else {
        set_timing(m, narrow ? EGA_DOTS_320 : lines == 200 ? EGA_DOTS_640_200 : EGA_DOTS_640_350, lines == 200 ? EGA_200 : EGA_350);
        m.misc = lines == 200 ? 0x23 : number == 0x0F ? 0xA6 : 0xA7;
        set_cell(m, 0x00, 0x00, 0x00, 0x00, 0xE3);
    }
    m.seq = {static_cast<u8>(narrow ? (f.vga ? 0x09 : 0x0B) : 0x01), 0x0F, 0x00, 0x06};
    // Plane enable 5 leaves planes 0 and 2 to form the monochrome pixel. Mode 11h maps every
    // nonzero pixel to the same white, whichever planes are set.
    if (number == 0x0F) set_attributes(m, MONO_GRAPHICS, 0x0B, 0x05, 0x00);
    else if (number == 0x11) set_attributes(m, TWO_COLOURS, 0x01, 0x0F, 0x00);
    else set_attributes(m, lines == 200 ? CGA_COLOURS : EGA_COLOURS, 0x01, 0x0F, 0x00);
    set_graphics_controller(m, 0x00, 0x05, 0x0F);
    m.dac = number == 0x0F ? DacTable::mono : lines == 200 ? DacTable::cga : DacTable::ega;
    return m;
}

EgaMode packed_mode() {
    EgaMode m;
    m.info = graphics_info(0x13, ModeKind::packed256, 40, 25, 8, 0xFA00, 1);
    m.text_lines = 200;
    // The timing is that of 640 dots although the mode has 320 pixels: bit 6 of the attribute mode
    // 0x41 joins two 4-bit dots into one 8-bit pixel. Likewise each of the 200 lines is shown
    // twice, by a maximum scan line of 1.
    set_timing(m, VGA_DOTS_640, VGA_400);
    m.misc = 0x63;
    set_cell(m, 0x41, 0x00, 0x00, 0x40, 0xA3);
    // Memory mode 0x0E turns on chain-4, so the low two address bits pick the plane: offset 5 goes
    // to plane 1 at place 4. All four planes must be enabled in the map mask, or pixels would be
    // dropped.
    m.seq = {0x01, 0x0F, 0x00, 0x0E};
    set_attributes(m, IDENTITY, 0x41, 0x0F, 0x00);
    set_graphics_controller(m, 0x40, 0x05, 0x0F);
    m.dac = DacTable::vga256;
    return m;
}

// The svga preset's own 132-column text modes, set by these BIOS numbers;
// svga-s3 has 55h and 54h, the latter with DOSBox's 16-line cells.
struct WideText {
    u16 vbe_mode;
    u8 bios_mode;
    u8 rows;
    ScanLines lines;
};
constexpr std::array<WideText, 3> WIDE_TEXT = {{
    {VBE_TEXT_MODES[0], 0x55, 25, ScanLines::lines400},
    {VBE_TEXT_MODES[1], 0x54, 43, ScanLines::lines350},
    {VBE_TEXT_MODES[2], 0x56, 50, ScanLines::lines400},
}};

// Modes 7 and 0Fh are left out, as they need the monochrome display.
bool colour_mode_on_ega(u8 number) { return number <= 6 || number == 0x0D || number == 0x0E || number == 0x10; }

}  // namespace

std::optional<Mode6845> find_6845_mode(Adapter adapter, u8 number) {
    if (adapter == Adapter::mda || adapter == Adapter::hercules) {
        if (number != 7) return std::nullopt;
        ModeInfo info = text_info(7, 80, 25, 14, true);
        // text_info assumed 32 KB and answered 8 pages.
        info.pages = 1;  // 4 KB
        return Mode6845{info, MDA_TEXT};
    }
    if (adapter != Adapter::cga || number > 6) return std::nullopt;
    if (number >= 4) {
        ModeInfo info = graphics_info(number, ModeKind::cga, number == 6 ? 80 : 40, 25, 8, 0x4000, 1);
        return Mode6845{info, CGA_GRAPHICS};
    }
    u8 columns = number < 2 ? 40 : 80;
    ModeInfo info = text_info(number, columns, 25, 8, false);
    // The CGA has 16 KB: 8 pages of 2 KB or 4 of 4 KB.
    info.page_size = columns == 40 ? 0x0800 : 0x1000;
    info.pages = columns == 40 ? 8 : 4;
    return Mode6845{info, columns == 40 ? CGA_40 : CGA_80};
}

EgaFamily ega_family(const VideoConfig& config) {
    // Filled by position with four bools, so the order must match EgaFamily; the compiler would
    // not notice a swap.
    return {config.adapter == Adapter::vga, config.mono_display, config.vbe.present, config.s3_text};
}

// Only the text modes 0-3 and 7 heed lines; graphics and 132-column modes fix their own.
std::optional<EgaMode> find_ega_mode(const EgaFamily& f, u8 number, ScanLines lines) {
    if (!f.vga) {
        bool available = f.mono_display ? number == 7 || number == 0x0F : colour_mode_on_ega(number);
        if (!available) return std::nullopt;
    }
    if (number <= 3) return text_mode(f, number, number < 2 ? 40 : 80, 0, lines);
    if (number <= 6) return cga_mode(f, number);
    if (number == 7) return text_mode(f, 7, 80, 0, lines);
    if (number >= 0x0D && number <= 0x12 && (f.vga || number <= 0x10)) return planar_mode(f, number);
    if (number == 0x13 && f.vga) return packed_mode();
    if (!f.wide_text && !f.s3_text) return std::nullopt;
    for (const WideText& w : WIDE_TEXT) {
        // Without wide_text only s3_text is left, which lacks the 50-row mode. Its 43 rows use 688
        // lines, hence 16-line cells instead of the 8 lines that 350 would give. If both flags are
        // set, wide_text wins.
        if (w.bios_mode != number || (!f.wide_text && w.rows == 50)) continue;
        const bool dosbox_43 = !f.wide_text && w.rows == 43;
        return text_mode(f, number, 132, w.rows, dosbox_43 ? ScanLines::lines688 : w.lines);
    }
    return std::nullopt;
}

u8 vbe_bios_mode(u16 vbe_mode) {
    for (const WideText& w : WIDE_TEXT)
        if (w.vbe_mode == vbe_mode) return w.bios_mode;
    // Zero means no match, which is unambiguous because no entry sets mode 0. The family is not
    // consulted, so find_ega_mode may still turn the returned number down.
    return 0;
}

u16 wide_text_vbe_mode(u8 rows) {
    // Zero rows asks for the 25-row mode; any other count must match exactly, or the result is 0.
    for (const WideText& w : WIDE_TEXT)
        if (w.rows == rows || (rows == 0 && w.rows == 25)) return w.vbe_mode;
    return 0;
}

}  // namespace sim
