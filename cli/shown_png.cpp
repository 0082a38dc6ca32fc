#include "cli/shown_png.h"

#include <string>

#include "cli/simulated_run.h"
#include "sim/machine.h"
#include "sim/video/rom_fonts.h"
#include "render/png.h"
#include "record/screen_header.h"

namespace cli {
namespace {

// The display that shows the screen as stored: Hercules graphics on a
// Hercules card, 132 columns with VBE, monochrome text on a monochrome VGA.
const char* preset_for(const writer::ScreenFileInfo& info) {
    if (info.screen_type == viewer::SCREEN_HERCULES) return "hercules";
    if (info.screen_type != viewer::SCREEN_TEXT) return "vga";
    if (!info.is_colour) return "vga-mono";
    return info.vesa_mode ? "svga" : "vga";
}

}  // namespace

std::vector<u8> shown_png(std::span<const u8> file, const writer::ScreenFileInfo& info) {
    sim::MachineConfig config;
    config.video = sim::video_preset(preset_for(info));
    sim::Machine machine(config);
    machine.load(file, " /N");
    const sim::RunResult result = machine.run();
    if (result.exit_code == VIEWER_FAILED)
        throw viewer_refusal(preset_for(info), result.console);
    const sim::Snapshot snapshot = machine.video().snapshot();
    render::RenderOptions options;
    options.rom_font = sim::rom_font(snapshot.char_height);
    return render::encode_png(render::render_image(snapshot, options));
}

}  // namespace cli
