// INT 10h function 00h: the mode set of the motherboard BIOS (MDA, Hercules,
// CGA) and of the EGA/VGA BIOS.
#include "record/bios_colours.h"
#include "sim/memory.h"
#include "sim/video/bios.h"
#include "sim/video/rom_fonts.h"

namespace sim {

namespace {

constexpr u8 DONT_CLEAR = 0x80;
constexpr u8 VIDEO_ENABLE = 0x08;
constexpr u8 PALETTE_LOADING_OFF = 0x08;  // 0040:0089h
constexpr u8 GREY_SUMMING = 0x02;
constexpr u16 BLANK_CELL = 0x0720;

// The DAC tables of IBM's VGA BIOS: 64 EGA colours (rgbRGB), 64 CGA colours
// (IRGB, bit 4 intensity), 64 monochrome levels, and the 256-colour table.
std::array<u8, 768> dac_table(DacTable table) {
    // Starts all zero, so the three 64-colour tables leave entries 64-255 black.
    std::array<u8, 768> dac{};
    auto set = [&dac](std::size_t i, u8 r, u8 g, u8 b) {
        dac[i * 3] = r;
        dac[i * 3 + 1] = g;
        dac[i * 3 + 2] = b;
    };
    auto set_colour = [&set](std::size_t i, viewer::DacColour c) { set(i, c.r, c.g, c.b); };
    for (u8 i = 0; i < 64; ++i) {
        if (table == DacTable::ega) {
            set_colour(i, viewer::ega_colour(i));
        } else if (table == DacTable::cga) {
            // Bit 4 of the index moves down to bit 3 to make a 16-colour number: 14h gives 4 | 8 =
            // 0Ch. Bits 3 and 5 drop out, so 08h gives the same colour as 00h.
            set_colour(i, viewer::cga_colour(static_cast<u8>((i & 7) | ((i >> 1) & 8))));
        } else if (table == DacTable::mono) {
            // Only bits 3 and 4 count, so each run of eight entries shares one level.
            const u8 level = viewer::dac_level((i >> 3) & 1, (i >> 4) & 1);
            set(i, level, level, level);
        } else {
            break;
        }
    }
    if (table != DacTable::vga256) return dac;
    for (u8 i = 0; i < 16; ++i) set_colour(i, viewer::cga_colour(i));
    constexpr std::array<u8, 16> GREYS = {0x00, 0x05, 0x08, 0x0B, 0x0E, 0x11, 0x14, 0x18,
                                          0x1C, 0x20, 0x24, 0x28, 0x2D, 0x32, 0x38, 0x3F};
    for (std::size_t i = 0; i < 16; ++i) set(16 + i, GREYS[i], GREYS[i], GREYS[i]);
    // Nine rings of 24 hues: three intensities, three saturations each.
    constexpr u8 STEPS[9][5] = {
        {0x00, 0x10, 0x1F, 0x2F, 0x3F}, {0x1F, 0x27, 0x2F, 0x37, 0x3F}, {0x2D, 0x31, 0x36, 0x3A, 0x3F},
        {0x00, 0x07, 0x0E, 0x15, 0x1C}, {0x0E, 0x11, 0x15, 0x18, 0x1C}, {0x14, 0x16, 0x18, 0x1A, 0x1C},
        {0x00, 0x04, 0x08, 0x0C, 0x10}, {0x08, 0x0A, 0x0C, 0x0E, 0x10}, {0x0B, 0x0C, 0x0D, 0x0F, 0x10},
    };
    // The rings fill 9 * 24 = 216 entries, 32 to 247; the last eight stay black.
    std::size_t at = 32;
    for (const auto& s : STEPS) {
        // Each ring runs blue, magenta, red, yellow, green, cyan and back towards blue, moving one
        // component at a time between s[0] and s[4]. Each loop stops one step short because the
        // next begins with that corner: in the first ring entry 32 is (00, 00, 3F) and entry 36,
        // from the second loop, is (3F, 00, 3F).
        for (int k = 0; k < 4; ++k) set(at++, s[k], s[0], s[4]);
        for (int k = 4; k > 0; --k) set(at++, s[4], s[0], s[k]);
        for (int k = 0; k < 4; ++k) set(at++, s[4], s[k], s[0]);
        for (int k = 4; k > 0; --k) set(at++, s[k], s[4], s[0]);
        for (int k = 0; k < 4; ++k) set(at++, s[0], s[4], s[k]);
        for (int k = 4; k > 0; --k) set(at++, s[0], s[k], s[4]);
    }
    return dac;
}

}  // namespace

void VideoBios::set_mode(u8 al) {
    if (ega_active()) set_ega_mode(al);
    else set_6845_mode(al);
}

void VideoBios::set_6845_mode(u8 al) {
    auto mode = find_6845_mode(card_6845(), al);
    // An unknown mode returns before the first port write, so the old mode stays whole.
    if (!mode) return;
    const ModeInfo& info = mode->info;
    u16 port = info.mono ? 0x3B4 : 0x3D4;
    // The picture is off while the CRTC and the memory change; the full mode control value goes
    // out only after the clearing.
    bus_.out(static_cast<u16>(port + 4), info.mode_control & ~VIDEO_ENABLE);
    for (u8 i = 0; i < 16; ++i) {
        bus_.out(port, i);
        bus_.out(static_cast<u16>(port + 1), mode->crtc[i]);
    }
    clear_video_memory(info, info.mono ? 0x1000 : 0x4000);
    bus_.out(static_cast<u16>(port + 4), info.mode_control);
    // The mono card gets no port write of this value, but the BIOS data records it all the same.
    u8 colour_select = al == 6 ? 0x3F : 0x30;
    if (!info.mono) bus_.out(static_cast<u16>(port + 5), colour_select);
    write_mode_data(info, port, colour_select);
}

void VideoBios::set_ega_mode(u8 al) {
    // Bit 7 is a request to keep the memory, not part of the number: 8Dh sets mode 0Dh without
    // clearing.
    u8 number = al & ~DONT_CLEAR;
    auto mode = find_ega_mode(family_, number, scan_lines());
    if (!mode) return;
    // This copy outlives the mode set: set_ega_colour edits its palette, and
    // restore_write_registers takes the normal graphics controller and map mask values from it.
    ega_mode_ = *mode;
    if (ega_active()) set_equipment_display(mode->info.mono);
    // Has to come before the clearing, which goes through the planes and the window these
    // registers select.
    load_ega_registers(*mode);
    if (!(al & DONT_CLEAR)) {
        bool window = mode->info.kind == ModeKind::text || mode->info.kind == ModeKind::cga;
        clear_video_memory(mode->info, window ? 0x8000 : 0x10000);
    }
    if (mode->info.kind == ModeKind::text) {
        u8 h = mode->info.char_height;
        // Any height other than 14 or 16 takes the 8-line font, while h itself is still passed on.
        load_font(rom_font(h == 14 || h == 16 ? h : 8), 256, 0, 0, h);
    }
    write_mode_data(mode->info, (mode->misc & 1) ? 0x3D4 : 0x3B4, number == 6 ? 0x3F : 0x30);
    set_bda8(0x87, static_cast<u8>((bda8(0x87) & ~DONT_CLEAR) | (al & DONT_CLEAR)));
    attribute_done();
}

// Palette registers, overscan and DAC stay as they are while default palette
// loading is off (VGA, INT 10h AH = 12h, BL = 31h).
void VideoBios::load_ega_registers(const EgaMode& m) {
    // Reading the status port makes the next write to 3C0h an index. Index 00h has bit 5 clear,
    // which cuts the palette off from the display and lets its registers be loaded.
    bus_.in(ega_status_port());
    bus_.out(0x3C0, 0x00);
    // The sequencer is held in synchronous reset (01h) while the clocking and the miscellaneous
    // output change; 03h below lets it run again.
    bus_.out(0x3C4, 0x00);
    bus_.out(0x3C5, 0x01);
    for (u8 i = 0; i < 4; ++i) {
        bus_.out(0x3C4, static_cast<u8>(i + 1));
        bus_.out(0x3C5, m.seq[i]);
    }
    bus_.out(0x3C2, m.misc);
    bus_.out(0x3C4, 0x00);
    bus_.out(0x3C5, 0x03);
    // Bit 0 of the value just written moves the CRTC between 3B4h and 3D4h, so the port has to
    // follow the new mode, not the old one.
    u16 crtc = (m.misc & 1) ? 0x3D4 : 0x3B4;
    // On the VGA, bit 7 of register 11h write-protects registers 00h-07h. Without clearing it
    // first, the loop's writes to them would be lost.
    bus_.out(crtc, 0x11);
    bus_.out(static_cast<u16>(crtc + 1), 0x00);
    for (u8 i = 0; i < m.crtc.size(); ++i) {
        bus_.out(crtc, i);
        bus_.out(static_cast<u16>(crtc + 1), m.crtc[i]);
    }
    bool load_palette = !(vga() && (bda8(0x89) & PALETTE_LOADING_OFF));
    for (u8 i = 0; i < m.attr.size(); ++i) {
        // Registers 10h, 12h and 13h are loaded even then, as the mode needs them.
        if ((i < 0x10 || i == 0x11) && !load_palette) continue;
        attribute_write(i, m.attr[i]);
    }
    // Register 14h exists on the VGA alone and lies past the 20 entries of the table.
    if (vga()) attribute_write(0x14, 0x00);
    for (u8 i = 0; i < m.gc.size(); ++i) {
        bus_.out(0x3CE, i);
        bus_.out(0x3CF, m.gc[i]);
    }
    if (vga() && load_palette) load_dac(m.dac);
}

void VideoBios::load_dac(DacTable table) {
    std::array<u8, 768> dac = dac_table(table);
    if (bda8(0x89) & GREY_SUMMING) {
        for (std::size_t i = 0; i < 256; ++i) {
            // The weights add up to 100 and the 50 rounds to nearest: pure red 3Fh gives (1890 +
            // 50) / 100 = 19, and white stays at 63, within the DAC's six bits.
            u8 grey = static_cast<u8>((30 * dac[i * 3] + 59 * dac[i * 3 + 1] + 11 * dac[i * 3 + 2] + 50) / 100);
            dac[i * 3] = dac[i * 3 + 1] = dac[i * 3 + 2] = grey;
        }
    }
    bus_.out(0x3C6, 0xFF);
    // The DAC moves to the next entry after three data writes, so one index serves all 768 bytes.
    bus_.out(0x3C8, 0x00);
    for (u8 value : dac) bus_.out(0x3C9, value);
}

// Text is blanked with attribute 07h; graphics memory is zeroed, through
// the window and planes that the mode set selected.
void VideoBios::clear_video_memory(const ModeInfo& mode, u32 bytes) {
    u32 start = mode.kind == ModeKind::text ? (mode.mono ? 0xB0000 : 0xB8000) : mode.kind == ModeKind::cga ? 0xB8000 : 0xA0000;
    bus_.fill_words(start, bytes, mode.kind == ModeKind::text ? BLANK_CELL : 0);
}

void VideoBios::write_mode_data(const ModeInfo& mode, u16 crtc_port, u8 colour_select) {
    set_bda8(0x49, mode.number);
    set_bda16(0x4A, mode.columns);
    set_bda16(0x4C, mode.page_size);
    set_bda16(0x4E, 0);
    // All eight cursor positions go back to the top left, as page 0 becomes the active one.
    for (u16 page = 0; page < 8; ++page) set_bda16(static_cast<u16>(0x50 + 2 * page), 0);
    set_bda16(0x60, mode.cursor);
    set_bda8(0x62, 0);
    set_bda16(0x63, crtc_port);
    set_bda8(0x65, mode.mode_control);
    set_bda8(0x66, colour_select);
    if (!ega_bios()) return;
    // Stored as the last row's number, 24 for 25 rows; scroll_up adds the 1 back.
    set_bda8(0x84, static_cast<u8>(mode.rows - 1));
    set_bda16(0x85, mode.char_height);
}

}  // namespace sim
