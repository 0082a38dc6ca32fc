#pragma once
// What display a simulated PC has: a preset by name plus the knobs that make
// the odd cases (a VBE that refuses a mode, an EGA that is not the active
// display, an entry state other than the power-on one).

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"
#include "record/text_modes.h"

namespace sim {

enum class Adapter { mda, hercules, cga, ega, vga };

// One VBE text mode as the VBE BIOS treats it.
struct VbeModeKnobs {
    bool listed = true;         // in the controller's mode list
    bool info_answered = true;  // 4F01h answers 004Fh
    bool supported = true;      // mode attributes bit 0
    bool settable = true;       // 4F02h sets it
};

constexpr std::array<u16, 3> VBE_TEXT_MODES = {viewer::vbe_text_mode(132, 25), viewer::vbe_text_mode(132, 43),
                                              viewer::vbe_text_mode(132, 50)};

struct VbeKnobs {
    bool present = false;
    std::string signature = "VESA";
    // Far pointer (segment << 16 | offset) stored as the mode list instead
    // of the BIOS's own list; the test fills the memory it points at.
    std::optional<u32> mode_list;
    std::array<VbeModeKnobs, 3> modes{};  // in the order of VBE_TEXT_MODES

    VbeModeKnobs& mode(u16 number);
};

// The display state that the BIOS has set up when the program starts.
struct EntryDisplay {
    u8 mode = 3;
    u8 rows = 0;     // 0: the mode's own; 28, 43 or 50: built with a ROM font (EGA/VGA)
    u8 columns = 0;  // 0: the mode's own; 132: VBE text of 25, 43 or 50 rows (svga)
    u16 lines = 0;   // 0: the BIOS's own; 350 or 400: the scan lines of text (400 on a VGA only)
    u8 page = 0;
};

struct VideoConfig {
    std::string preset = "vga";
    Adapter adapter = Adapter::vga;
    bool mono_display = false;
    // The EGA/VGA sits beside an active MDA (colour display) or CGA
    // (monochrome display); BIOS byte 0087h bit 3 says so.
    bool ega_inactive = false;
    EntryDisplay entry;
    // AX of the BIOS's own extended mode-set call (mode in BL); 0 = none.
    u16 extended_mode_call = 0;
    VbeKnobs vbe;
    // DOSBox's default machine (svga_s3), as its BIOS answers (measured in
    // DOSBox 0.74): modes 55h (132 x 25) and 54h (132 x 43 on 688 lines) of
    // its own, both of 8 x 16 cells, no VBE text modes, and in modes beyond
    // 7 the colour-select calls (INT 10h 0Bh, BH 0 or 1) rewrite attribute
    // registers 1-3 as in CGA graphics. Unlike DOSBox's, its BIOS has no VBE
    // at all (DOSBox's lists graphics modes only and refuses 109h with 014Fh).
    bool s3_text = false;
    // The status port never shows a retrace.
    bool no_retrace = false;
};

// The configuration of a preset; throws std::invalid_argument for an unknown name.
VideoConfig video_preset(std::string_view name);
const std::vector<std::string>& video_preset_names();
// Throws std::invalid_argument with a one-line reason when the knobs ask for
// something the preset's hardware cannot be.
void check_video_config(const VideoConfig& config);

bool has_ega_bios(Adapter adapter);

}  // namespace sim
