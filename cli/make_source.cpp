#include "cli/make_source.h"

#include <fmt/core.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "cli/moving_art.h"
#include "import/ansi.h"
#include "import/import_art.h"
#include "import/named_fonts.h"
#include "import/palette_file.h"
#include "import/to_screen.h"
#include "writer/screen_file.h"

namespace cli {
namespace {

[[noreturn]] void fail(const std::string& message) { throw std::runtime_error(message); }

// The option that names a text screen's width, or none.
const char* width_option(import::TextWidth width) {
    switch (width) {
    case import::TextWidth::wrapped: return "--width";
    case import::TextWidth::exact: return "--columns";
    case import::TextWidth::own: return nullptr;
    }
    return nullptr;
}

// The BIOS's graphics modes (CGA, PCjr, EGA, VGA); the vendors' modes above
// them may be text (55h: 132 columns).
bool graphics_mode(unsigned mode) { return (mode >= 4 && mode <= 6) || (mode >= 8 && mode <= 0x13); }

// Choices that the kind of source cannot take.
void check_choices(const import::SourceFormat& format, const MakeChoices& c) {
    const import::DisplayChoices& d = c.display;
    if (!format.graphics && d.mode && graphics_mode(*d.mode))
        fail(fmt::format("{} is text: --mode {:02X}h is a graphics mode", format.what, unsigned{*d.mode}));
    const std::pair<bool, const char*> text_options[] = {
        {d.rows.has_value(), "--rows"},  {c.columns.has_value(), "--columns"}, {c.width.has_value(), "--width"},
        {d.font.has_value(), "--font"},  {d.palette.has_value(), "--palette"}, {d.mono, "--mono"},
        {d.ice == true, "--ice"},        {d.ice == false, "--blink"},
    };
    if (format.graphics) {
        for (const auto& [given, option] : text_options)
            if (given) fail(fmt::format("{} takes no {}", format.what, option));
        return;
    }
    const char* const taken = width_option(format.width);
    const std::pair<bool, const char*> widths[] = {{c.columns.has_value(), "--columns"}, {c.width.has_value(), "--width"}};
    for (const auto& [given, option] : widths) {
        if (!given || (taken && std::string_view(option) == taken)) continue;
        if (taken) fail(fmt::format("{} takes {}, not {}", format.what, taken, option));
        fail(fmt::format("{} sets its own width", format.what));
    }
}

// ANSI art stored with the stream of its changes, its last frame the screen.
MadeScreen played_made(const import::ArtFile& file, std::optional<u16> width, import::ArtRead& art,
                       const import::DisplayChoices& choices, u32 baud, std::string fix) {
    if (file.type != import::SourceType::ansi)
        fail(fmt::format("--play plays ANSI art, not {}", import::source_format(file.type).what));
    const MovingArt moving{file.bytes, width, art.piece, choices, {}, {}, baud};
    return MadeScreen{writer::build_screen_file(played_screen(moving)), std::move(art.notes), std::move(fix)};
}

}  // namespace

MakeChoices make_choices(const MakeOptions& o) {
    MakeChoices c{o.source_path(), o.raw.empty() ? chosen_type(o.art) : import::SourceType::raw, o.art.width, o.columns,
                  {}, o.play};
    c.display.rows = o.art.rows;
    if (o.mode) c.display.mode = static_cast<u8>(*o.mode);
    c.display.mono = o.mono;
    if (!o.art.font.empty()) c.display.font = import::load_font(o.art.font);
    if (!o.palette.empty()) c.display.palette = import::chosen_palette(o.palette);
    if (o.art.ice) c.display.ice = true;
    if (o.blink) c.display.ice = false;
    return c;
}

MadeScreen make_screen(const MakeChoices& c) {
    const import::ArtFile file = import::read_art_file(c.source, c.type);
    check_choices(import::source_format(file.type), c);
    const std::optional<u16> width = c.columns ? c.columns : c.width;
    import::ArtRead art = import::read_art(file, {width, c.display.rows, c.display.font.has_value()});
    import::DisplayChoices choices = c.display;
    if (art.sauce_font) choices.font = std::move(art.sauce_font);
    import::Display display = import::decide_display(art.piece, choices);
    if (display.note) art.notes.push_back(*display.note);
    if (c.play) return played_made(file, width, art, choices, *c.play, std::move(display.fix));
    if (file.type == import::SourceType::ansi && import::looks_animated(file.bytes, width, display.rows))
        art.notes.push_back("it draws over itself as an animation does: --play stores it to play as it arrives");
    const writer::StoredScreen screen = import::stored_screen(art.piece, display);
    return MadeScreen{writer::build_screen_file(screen), std::move(art.notes), std::move(display.fix)};
}

}  // namespace cli
