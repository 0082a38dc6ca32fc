#pragma once
// The video BIOS of the simulated PC: the motherboard BIOS's routines for
// the MDA, Hercules card and CGA, or the EGA/VGA BIOS (with VBE on the svga
// preset). It keeps the BIOS data area as IBM's BIOS does and reaches the
// adapters only through their ports and memory.

#include <optional>
#include <span>

#include "platform/platform.h"
#include "sim/video/bus.h"
#include "sim/video/config.h"
#include "sim/video/modes.h"

namespace sim {

class Memory;

class VideoBios {
public:
    VideoBios(Memory& memory, VideoBus& bus, const VideoConfig& config);

    // The power-on state, then the entry display of the configuration.
    void power_on();
    void int10(platform::Regs& r);

private:
    // BIOS data area, segment 0040h.
    u8 bda8(u16 offset) const;
    u16 bda16(u16 offset) const;
    void set_bda8(u16 offset, u8 value);
    void set_bda16(u16 offset, u16 value);

    bool ega_bios() const { return has_ega_bios(config_.adapter); }
    bool ega_active() const { return ega_bios() && !config_.ega_inactive; }
    bool vga() const { return config_.adapter == Adapter::vga; }
    Adapter card_6845() const;
    ScanLines scan_lines() const;
    void crtc_write(u8 index, u8 value);
    u16 ega_status_port() const;
    void attribute_write(u8 index, u8 value);
    void attribute_done();

    void set_entry_display();
    void read_mode(platform::Regs& r);
    void set_equipment_display(bool mono);
    void write_rom();

    // Mode set (bios_mode_set.cpp).
    void set_mode(u8 al);
    void set_6845_mode(u8 al);
    void set_ega_mode(u8 al);
    void load_ega_registers(const EgaMode& mode);
    void load_dac(DacTable table);
    void clear_video_memory(const ModeInfo& mode, u32 bytes);
    void write_mode_data(const ModeInfo& mode, u16 crtc_port, u8 colour_select);

    // Cursor, page, scroll, colour select (bios_text.cpp).
    void set_cursor_shape(u16 shape);
    void set_cursor_position(u8 page, u16 position);
    void read_cursor(platform::Regs& r);
    void select_page(u8 page);
    void scroll_up(const platform::Regs& r);
    void set_colour(u8 bh, u8 bl);
    void set_ega_colour(u8 bh, u8 bl);
    void set_dosbox_wide_colour(u8 bh, u8 bl);
    std::optional<ModeInfo> current_mode() const;
    ModeKind current_kind() const;

    // Character cells in video memory, for scrolling (bios_scroll.cpp).
    struct CellLayout {
        ModeKind kind;
        u32 base;     // linear address of the active page
        int columns;
        int lines;    // scan lines per cell row in graphics
        int bytes;    // bytes per cell in one line
    };
    CellLayout cell_layout() const;
    u32 cell_line(const CellLayout& layout, int row, int line, int column) const;
    void copy_cells(const CellLayout& layout, int from_row, int to_row, int left, int right);
    void fill_cells(const CellLayout& layout, int row, int left, int right, u8 fill);
    void graphics_write(u8 index, u8 value);
    void restore_write_registers();

    // EGA/VGA functions (bios_ega.cpp).
    void toggle_blink(u8 bl);
    void palette_function(platform::Regs& r);
    void font_function(platform::Regs& r);
    void alternate_select(platform::Regs& r);
    void display_combination(platform::Regs& r);
    void ega_information(platform::Regs& r);
    void load_font(std::span<const u8> patterns, u16 count, u16 first, u8 block, u8 height);
    void recalculate_text(u8 height);
    void font_pointer(platform::Regs& r);
    u8 display_code() const;

    // VBE (vbe.cpp).
    void vbe_function(platform::Regs& r);
    void vbe_controller_info(platform::Regs& r);
    void vbe_mode_info(platform::Regs& r);
    void vbe_set_mode(platform::Regs& r);

    Memory& memory_;
    VideoBus& bus_;
    VideoConfig config_;
    EgaFamily family_;
    // The register file of the EGA/VGA's mode, kept because the EGA's
    // registers cannot be read back.
    std::optional<EgaMode> ega_mode_;
};

}  // namespace sim
