/*
 * Turns a preset name into a full display configuration and decides whether a configuration, with
 * any knobs changed since, is a machine that can exist. video_preset copies a row of PRESETS over
 * VideoConfig's defaults. check_video_config finds the entry mode with active_mode, which asks the
 * mode lookups of modes.h, and holds the requested geometry against it in check_geometry. Bad
 * input leaves as std::invalid_argument. Checking changes nothing, so it has to be repeated after
 * further edits.
 */
#include "sim/video/config.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "sim/video/modes.h"

namespace sim {

namespace {

struct Preset {
    const char* name;
    Adapter adapter;
    bool mono_display;
    bool vbe;
    bool s3_text;
};

// The row order is also the order of the names in the message for an unknown preset.
constexpr std::array<Preset, 9> PRESETS = {{
    {"mda", Adapter::mda, true, false, false},
    {"hercules", Adapter::hercules, true, false, false},
    {"cga", Adapter::cga, false, false, false},
    {"ega", Adapter::ega, false, false, false},
    {"ega-mono", Adapter::ega, true, false, false},
    {"vga", Adapter::vga, false, false, false},
    {"vga-mono", Adapter::vga, true, false, false},
    {"svga", Adapter::vga, false, true, false},
    {"svga-s3", Adapter::vga, false, false, true},
}};

// Being [[noreturn]] lets a caller go on without an else: check_video_config dereferences the mode
// right after refusing an empty one.
[[noreturn]] void refuse(const VideoConfig& config, std::string_view reason) {
    throw std::invalid_argument(fmt::format("adapter preset '{}': {}", config.preset, reason));
}

// The position indexes VbeKnobs::modes, which runs parallel to VBE_TEXT_MODES; an unlisted number
// throws instead of giving an index past the end.
std::size_t vbe_index(u16 number) {
    auto it = std::find(VBE_TEXT_MODES.begin(), VBE_TEXT_MODES.end(), number);
    if (it == VBE_TEXT_MODES.end()) throw std::invalid_argument(fmt::format("{:X}h is not a VBE text mode", number));
    return static_cast<std::size_t>(it - VBE_TEXT_MODES.begin());
}

// The mode as the BIOS of the active display would set it at entry.
std::optional<ModeInfo> active_mode(const VideoConfig& config) {
    bool ega_active = has_ega_bios(config.adapter) && !config.ega_inactive;
    if (!ega_active) {
        Adapter card = config.adapter;
        // With a colour display on the inactive card the active one is an MDA, which has mode 7
        // alone. Setting ega_inactive on the vga preset therefore also needs entry.mode changed
        // from 3 to 7.
        if (config.ega_inactive) card = config.mono_display ? Adapter::cga : Adapter::mda;
        auto mode = find_6845_mode(card, config.entry.mode);
        if (!mode) return std::nullopt;
        return mode->info;
    }
    const EgaFamily family = ega_family(config);
    // Rows become a VBE number, then a BIOS number: 43 gives VBE_TEXT_MODES[1] and then 54h. An
    // unlisted row count comes out as 0, itself a 40-column mode, so check_video_config vets 132
    // columns before it calls this.
    u8 number = config.entry.columns == 132 ? vbe_bios_mode(wide_text_vbe_mode(config.entry.rows)) : config.entry.mode;
    auto mode = find_ega_mode(family, number, ScanLines::lines400);
    if (!mode) return std::nullopt;
    return mode->info;
}

void check_geometry(const VideoConfig& config, const ModeInfo& mode) {
    const EntryDisplay& e = config.entry;
    bool ega_active = has_ega_bios(config.adapter) && !config.ega_inactive;
    bool rows_built = e.rows != 0 && e.rows != 25;
    if (e.columns == 132) {
        if (!config.vbe.present) refuse(config, "132-column text needs VBE (preset svga)");
        if (e.lines != 0) refuse(config, "132-column text has the scan lines of its VBE mode");
        if (e.rows != 0 && e.rows != 25 && e.rows != 43 && e.rows != 50)
            refuse(config, "132-column text has 25, 43 or 50 rows");
        return;
    }
    // Apart from 132, columns selects nothing; it may only repeat the width the mode already has.
    if (e.columns != 0 && e.columns != mode.columns)
        refuse(config, fmt::format("mode {:02X}h has {} columns, not {}", mode.number, mode.columns, e.columns));
    if (e.lines != 0) {
        if (!ega_active) refuse(config, "text scan lines are chosen on an active EGA or VGA");
        if (e.lines != 350 && e.lines != 400) refuse(config, "text has 350 or 400 scan lines");
        if (e.lines == 400 && config.adapter != Adapter::vga) refuse(config, "an EGA's text has 350 scan lines");
        if (mode.kind != ModeKind::text) refuse(config, fmt::format("mode {:02X}h is not a text mode", mode.number));
        // Rounded down, 350 / 8 is 43, 400 / 14 is 28 and 400 / 8 is 50, so each row count belongs
        // to one line count.
        if ((e.rows == 43 && e.lines != 350) || ((e.rows == 28 || e.rows == 50) && e.lines != 400))
            refuse(config, fmt::format("{} rows are built on {} scan lines", e.rows, e.rows == 43 ? 350 : 400));
    }
    if (!rows_built) return;
    if (!ega_active) refuse(config, "text rows other than 25 need an active EGA or VGA");
    if (e.rows != 28 && e.rows != 43 && e.rows != 50) refuse(config, "entry rows are 25, 28, 43 or 50");
    if (mode.kind != ModeKind::text || mode.columns != 80)
        refuse(config, fmt::format("{} rows are built on an 80-column text mode, not mode {:02X}h", e.rows, mode.number));
}

}  // namespace

VbeModeKnobs& VbeKnobs::mode(u16 number) { return modes[vbe_index(number)]; }

bool has_ega_bios(Adapter adapter) { return adapter == Adapter::ega || adapter == Adapter::vga; }

VideoConfig video_preset(std::string_view name) {
    for (const Preset& p : PRESETS) {
        if (name != p.name) continue;
        VideoConfig config;
        config.preset = p.name;
        config.adapter = p.adapter;
        config.mono_display = p.mono_display;
        config.vbe.present = p.vbe;
        config.s3_text = p.s3_text;
        // An MDA, a Hercules and an EGA with a monochrome display have no mode 3, so the default
        // entry mode would be refused there.
        config.entry.mode = p.mono_display ? 7 : 3;
        return config;
    }
    throw std::invalid_argument(fmt::format("unknown adapter preset '{}' (one of {})", name,
                                            fmt::join(video_preset_names(), ", ")));
}

const std::vector<std::string>& video_preset_names() {
    // Built once, on the first call, so the returned reference stays good until the program exits.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const Preset& p : PRESETS) all.emplace_back(p.name);
        return all;
    }();
    return names;
}

void check_video_config(const VideoConfig& config) {
    if (config.ega_inactive && !has_ega_bios(config.adapter))
        refuse(config, "only an EGA or VGA can be the inactive display");
    if (config.vbe.present && config.adapter != Adapter::vga) refuse(config, "VBE needs a VGA");
    if (config.s3_text && config.adapter != Adapter::vga) refuse(config, "S3 text modes need a VGA");
    if (config.vbe.signature.size() != 4) refuse(config, "the VBE signature has four characters");
    // The 132-column rules do not read the mode, so an empty ModeInfo will do here.
    if (config.entry.columns == 132) check_geometry(config, ModeInfo{});
    auto mode = active_mode(config);
    if (!mode) refuse(config, fmt::format("the BIOS has no mode {:02X}h", config.entry.mode));
    check_geometry(config, *mode);
    // Pages count from 0: the MDA's mode 7 has one page, so only page 0 passes.
    if (config.entry.page >= mode->pages)
        refuse(config, fmt::format("mode {:02X}h has {} display page{}", mode->number, mode->pages, mode->pages == 1 ? "" : "s"));
}

}  // namespace sim
