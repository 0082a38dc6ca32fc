#include "cli/shown_png.h"

#include "cli/simulated_run.h"
#include "cli/whole_piece.h"
#include "record/screen_header.h"
#include "render/png.h"
#include "sim/screen_file_run.h"
#include "sim/video/rom_fonts.h"

namespace cli {
namespace {

// The display that shows the screen as stored: Hercules graphics on a
// Hercules card, 132 columns with VBE, monochrome text on a monochrome VGA.
const char* preset_for(const reader::ScreenFileInfo& info) {
    if (info.screen_type == viewer::SCREEN_HERCULES) return "hercules";
    if (info.screen_type != viewer::SCREEN_TEXT) return "vga";
    if (!info.is_colour) return "vga-mono";
    return info.vesa_mode ? "svga" : "vga";
}

}  // namespace

render::RenderOptions monitor_look(const sim::Snapshot& shown) {
    render::RenderOptions look;
    look.rom_font = sim::rom_font(shown.char_height);
    return look;
}

PiecePicture shown_png(std::span<const u8> file, const reader::ScreenFileInfo& info) {
    sim::ScreenFileRun run;
    run.file = file;
    run.command_tail = " /N";
    run.machine.video = sim::video_preset(preset_for(info));
    const sim::RunShown shown = sim::run_screen_file(run);
    if (shown.exit_code == VIEWER_FAILED) throw viewer_refusal(preset_for(info), shown.console);
    if (info.stored_rows() > info.rows && shows_piece_of(shown.after, info))
        return whole_piece_png(shown.after, info, monitor_look(shown.after), {});
    return {render::encode_png(render::render_image(shown.after, monitor_look(shown.after))), std::nullopt};
}

}  // namespace cli
