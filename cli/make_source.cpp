#include "cli/make_source.h"

#include <fmt/core.h>

#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "cli/moving_art.h"
#include "files/whole_file.h"
#include "import/display.h"
#include "import/palette_file.h"
#include "import/to_screen.h"

namespace cli {
namespace {

[[noreturn]] void fail(const std::string& message) { throw std::runtime_error(message); }

// A palette file, or nullopt for "default".
std::optional<import::Palette16> palette_option(const std::string& option) {
    if (option == "default") return std::nullopt;
    return files::naming(option, [&] { return import::parse_palette(files::read_file(option)); });
}

std::string file_name(const MakeOptions& o) { return std::filesystem::path(o.source).filename().string(); }

// The kind named, else the one detected, with what detection says of it.
import::Detected source_type(const MakeOptions& o, std::span<const u8> bytes) {
    if (!o.raw.empty()) return {import::SourceType::raw, std::nullopt};
    return art_type(o.art, file_name(o), bytes);
}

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

// Options that the kind of source cannot take.
void check_options(const import::SourceFormat& format, const MakeOptions& o) {
    if (!format.graphics && o.mode && graphics_mode(*o.mode))
        fail(fmt::format("{} is text: --mode {:02X}h is a graphics mode", format.what, *o.mode));
    const std::pair<bool, const char*> text_options[] = {
        {o.art.rows.has_value(), "--rows"}, {o.columns.has_value(), "--columns"}, {o.art.width.has_value(), "--width"},
        {!o.art.font.empty(), "--font"},    {!o.palette.empty(), "--palette"},    {o.mono, "--mono"},
        {o.art.ice, "--ice"},               {o.blink, "--blink"},
    };
    if (format.graphics) {
        for (const auto& [given, option] : text_options)
            if (given) fail(fmt::format("{} takes no {}", format.what, option));
        return;
    }
    const char* const taken = width_option(format.width);
    const std::pair<bool, const char*> widths[] = {{o.columns.has_value(), "--columns"},
                                                   {o.art.width.has_value(), "--width"}};
    for (const auto& [given, option] : widths) {
        if (!given || (taken && std::string_view(option) == taken)) continue;
        if (taken) fail(fmt::format("{} takes {}, not {}", format.what, taken, option));
        fail(fmt::format("{} sets its own width", format.what));
    }
}

// "25, 28, 43 or 50"
std::string either(const std::vector<u16>& counts) {
    std::string text;
    for (std::size_t i = 0; i < counts.size(); ++i)
        text += fmt::format("{}{}", i == 0 ? "" : i + 1 == counts.size() ? " or " : ", ", counts[i]);
    return text;
}

// How to make a text screen that some adapter shows.
std::string geometry_fix(const import::Display& d, const import::DisplayChoices& choices) {
    if (choices.mode) return "leave out --mode";
    if (choices.mono) return "leave out --mono";
    if (d.columns != 40 && d.columns != 80 && d.columns != 132) return "give --columns 40, 80 or 132";
    if (d.font && import::font_rows(d.font->height) != d.rows)
        return fmt::format("its {}-line font gives {} rows: give --rows {} or leave the font out", d.font->height,
                           import::font_rows(d.font->height), import::font_rows(d.font->height));
    return fmt::format("give --rows {}", either(import::built_rows(d.columns)));
}

// The options as the choices that decide the display.
import::DisplayChoices display_choices(const MakeOptions& o) {
    import::DisplayChoices choices;
    choices.rows = o.art.rows;  // a raw dump's are its own
    if (o.mode) choices.mode = static_cast<u8>(*o.mode);
    choices.mono = o.mono;
    if (!o.art.font.empty()) choices.font = load_font(o.art.font);
    if (!o.palette.empty()) choices.palette = palette_option(o.palette);
    if (o.art.ice) choices.ice = true;
    if (o.blink) choices.ice = false;
    return choices;
}

// ANSI art stored with the stream of its changes, its last frame the screen.
MadeScreen played_made(std::span<const u8> bytes, std::optional<u16> width, import::SourceType type, ArtRead& art,
                       const import::DisplayChoices& choices, u32 baud, std::string fix) {
    if (type != import::SourceType::ansi)
        fail(fmt::format("--play plays ANSI art, not {}", import::source_format(type).what));
    const MovingArt moving{bytes, width, art.piece, choices, {}, {}, baud};
    return MadeScreen{played_screen(moving), std::move(art.notes), std::move(fix)};
}

}  // namespace

MadeScreen make_screen(const MakeOptions& o) {
    import::DisplayChoices choices = display_choices(o);
    const std::string& path = o.source_path();
    return files::naming(path, [&] {
        const std::vector<u8> bytes = files::read_file(path);
        if (bytes.empty()) fail("the file is empty");
        const import::Detected detected = source_type(o, bytes);
        const import::SourceType type = *detected.type;
        check_options(import::source_format(type), o);
        ArtRead art = read_art(o.art, file_name(o), bytes, detected, o.columns ? o.columns : o.art.width);
        if (art.sauce_font) choices.font = std::move(art.sauce_font);
        const import::Display display = import::decide_display(art.piece, choices);
        std::string fix = geometry_fix(display, choices);
        if (std::optional<std::string> note = import::unusual_rows(display)) art.notes.push_back(*note);
        const std::optional<u16> width = o.columns ? o.columns : o.art.width;
        if (o.play) return played_made(bytes, width, type, art, choices, *o.play, std::move(fix));
        if (type == import::SourceType::ansi && looks_animated(bytes, width, display.rows))
            art.notes.push_back("it draws over itself as an animation does: --play stores it to play as it arrives");
        return MadeScreen{import::stored_screen(art.piece, display), std::move(art.notes), std::move(fix)};
    });
}

}  // namespace cli
