#include "cli/make_source.h"

#include <fmt/core.h>

#include <algorithm>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

#include "cli/named_fonts.h"
#include "cli/palette_file.h"
#include "cli/stored_block.h"
#include "files/whole_file.h"
#include "import/import_art.h"
#include "import/psf.h"
#include "import/to_screen.h"

namespace cli {
namespace {

constexpr u8 MONO_TEXT_MODE = 7;

[[noreturn]] void fail(const std::string& message) { throw std::runtime_error(message); }

// A font named by its code page, or a PSF file.
import::ArtFont load_font(const std::string& name_or_path) {
    if (std::optional<import::ArtFont> named = named_font(name_or_path)) return *named;
    return files::naming(name_or_path,
                         [&] { return import::text_font(import::read_psf(files::read_file(name_or_path))); });
}

// A palette file, or nullopt for "default".
std::optional<import::Palette16> palette_option(const std::string& option) {
    if (option == "default") return std::nullopt;
    return files::naming(option, [&] { return parse_palette(files::read_file(option)); });
}

std::string file_name(const MakeOptions& o) { return std::filesystem::path(o.source).filename().string(); }

// The kind named, else the one detected, with what detection says of it.
import::Detected source_type(const MakeOptions& o, std::span<const u8> bytes) {
    if (!o.raw.empty()) return {import::SourceType::raw, std::nullopt};
    if (!o.type.empty()) return {import::parse_source_type(o.type), std::nullopt};
    import::Detected detected = import::detect_source(file_name(o), bytes);
    if (!detected.type) fail(fmt::format("the kind of art is not known: give --type {}", import::source_type_names()));
    return detected;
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
        {o.rows.has_value(), "--rows"}, {o.columns.has_value(), "--columns"}, {o.width.has_value(), "--width"},
        {!o.font.empty(), "--font"},    {!o.palette.empty(), "--palette"},    {o.mono, "--mono"},
        {o.ice, "--ice"},               {o.blink, "--blink"},
    };
    if (format.graphics) {
        for (const auto& [given, option] : text_options)
            if (given) fail(fmt::format("{} takes no {}", format.what, option));
        return;
    }
    const char* const taken = width_option(format.width);
    const std::pair<bool, const char*> widths[] = {{o.columns.has_value(), "--columns"},
                                                   {o.width.has_value(), "--width"}};
    for (const auto& [given, option] : widths) {
        if (!given || (taken && std::string_view(option) == taken)) continue;
        if (taken) fail(fmt::format("{} takes {}, not {}", format.what, taken, option));
        fail(fmt::format("{} sets its own width", format.what));
    }
}

void set_mode(writer::StoredScreen& screen, const MakeOptions& o) {
    if (o.mono) {
        screen.is_colour = false;
        screen.screen_mode = MONO_TEXT_MODE;
    }
    if (o.mode) screen.screen_mode = static_cast<u8>(*o.mode);
    if (o.ice) screen.extension->ice = true;
    if (o.blink) screen.extension->ice = false;
}

// A font that gives rows of its own, not those of a plain mode.
std::optional<std::string> font_rows_note(const writer::StoredScreen& screen, const MakeOptions& o) {
    if (o.rows || !screen.block || !screen.block->fonts) return std::nullopt;
    const std::vector<u16> plain = import::built_rows(screen.columns);
    if (std::find(plain.begin(), plain.end(), screen.rows) != plain.end()) return std::nullopt;
    return fmt::format("its {}-line font gives {} rows of {} columns", screen.block->fonts->height, screen.rows,
                       screen.columns);
}

MadeScreen screen_of(const MakeOptions& o, std::span<const u8> bytes, const std::optional<import::ArtFont>& font) {
    if (bytes.empty()) fail("the file is empty");
    const import::Detected detected = source_type(o, bytes);
    const import::SourceType type = *detected.type;
    check_options(import::source_format(type), o);
    const std::optional<u16> width = o.columns ? o.columns : o.width;
    const SauceFont named = o.font.empty() ? sauce_font_of(type, bytes) : SauceFont{};
    import::ImportedScreen imported =
        import::import_bytes(file_name(o), bytes, {type, width, o.rows, named.font ? named.font : font});
    MadeScreen made{std::move(imported.screen), std::move(imported.notes)};
    if (named.note) made.notes.insert(made.notes.begin(), *named.note);
    if (detected.note) made.notes.insert(made.notes.begin(), *detected.note);
    set_mode(made.screen, o);
    if (std::optional<std::string> note = font_rows_note(made.screen, o)) made.notes.push_back(*note);
    return made;
}

}  // namespace

MadeScreen make_screen(const MakeOptions& o) {
    const std::optional<import::ArtFont> font = o.font.empty() ? std::nullopt : std::optional(load_font(o.font));
    const std::optional<import::Palette16> palette = o.palette.empty() ? std::nullopt : palette_option(o.palette);
    const std::string& path = o.source_path();
    MadeScreen made = files::naming(path, [&] { return screen_of(o, files::read_file(path), font); });
    if (!o.palette.empty()) use_palette(made.screen, palette);
    complete_block(made.screen);
    return made;
}

}  // namespace cli
