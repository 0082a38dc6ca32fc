#include "cli/make_source.h"

#include <fmt/core.h>

#include <filesystem>
#include <span>
#include <stdexcept>
#include <vector>

#include "cli/palette_file.h"
#include "cli/stored_block.h"
#include "import/import_art.h"
#include "import/psf.h"
#include "import/to_screen.h"
#include "files/whole_file.h"

namespace cli {
namespace {

constexpr u8 COLOUR_TEXT_MODE = 3;
constexpr u8 MONO_TEXT_MODE = 7;
constexpr u16 RAW_COLUMNS = 80;
constexpr u16 RAW_ROWS = 25;

[[noreturn]] void fail(const std::string& message) { throw std::runtime_error(message); }

import::ArtFont load_font(const std::string& path) {
    return files::naming(path, [&] { return import::text_font(import::read_psf(files::read_file(path))); });
}

// A palette file, or nullopt for "default".
std::optional<import::Palette16> palette_option(const std::string& option) {
    if (option == "default") return std::nullopt;
    return files::naming(option, [&] { return parse_palette(files::read_file(option)); });
}

import::SourceType source_type(const MakeOptions& o, std::span<const u8> bytes) {
    if (!o.raw.empty()) return import::SourceType::raw;
    if (!o.type.empty()) return import::parse_source_type(o.type);
    const std::string name = std::filesystem::path(o.source).filename().string();
    const std::optional<import::SourceType> type = import::detect_source_type(name, bytes);
    if (!type) fail("the kind of art is not known: give --type ansi, bin, xbin, adf, raw or png");
    return *type;
}

// Options that the kind of source cannot take.
void check_options(import::SourceType type, const MakeOptions& o) {
    using import::SourceType;
    const std::string name(import::source_type_name(type));
    if (type == SourceType::png) {
        const std::pair<bool, const char*> text_only[] = {
            {o.rows.has_value(), "--rows"}, {o.columns.has_value(), "--columns"}, {o.width.has_value(), "--width"},
            {!o.font.empty(), "--font"},    {!o.palette.empty(), "--palette"},    {o.mono, "--mono"},
            {o.ice, "--ice"},               {o.blink, "--blink"},
        };
        for (const auto& [given, option] : text_only)
            if (given) fail(fmt::format("a graphics screen takes no {}", option));
    } else if (type == SourceType::raw) {
        if (o.width) fail("a raw dump takes --columns, not --width");
    } else if (type == SourceType::ansi || type == SourceType::bin) {
        if (o.columns) fail(fmt::format("{} art takes --width, not --columns", name));
    } else if (o.columns || o.width) {
        fail(fmt::format("{} art sets its own width", name));
    }
}

// The dump is the screen exactly: its columns and rows, nothing padded.
writer::StoredScreen raw_screen(std::span<const u8> bytes, const MakeOptions& o) {
    const u16 columns = o.columns.value_or(RAW_COLUMNS);
    const u16 rows = o.rows.value_or(RAW_ROWS);
    const std::size_t expected = 2u * columns * rows;
    if (bytes.size() != expected)
        fail(fmt::format("{} bytes, but {} x {} text needs {} (character/attribute pairs)", bytes.size(), columns,
                         rows, expected));
    writer::StoredScreen screen =
        writer::text_screen(columns, rows, std::vector<u8>(bytes.begin(), bytes.end()), COLOUR_TEXT_MODE);
    screen.vesa_mode = import::vesa_text_mode(columns, rows);
    return screen;
}

bool has_bright_background(const writer::StoredScreen& screen) {
    if (screen.screen_type != viewer::SCREEN_TEXT) return false;
    const std::size_t width = screen.row_bytes;
    for (std::size_t row = 0; row < screen.rows; ++row)
        for (std::size_t column = 0; column < width; ++column)
            if (screen.rows_data[(2 * row + 1) * width + column] & 0x80) return true;
    return false;
}

void set_mode(writer::StoredScreen& screen, const MakeOptions& o) {
    if (o.mono) {
        screen.is_colour = false;
        screen.screen_mode = MONO_TEXT_MODE;
    }
    if (o.mode) screen.screen_mode = static_cast<u8>(*o.mode);
}

MadeScreen screen_of(const MakeOptions& o, std::span<const u8> bytes, const std::optional<import::ArtFont>& font) {
    if (bytes.empty()) fail("the file is empty");
    const import::SourceType type = source_type(o, bytes);
    check_options(type, o);
    MadeScreen made;
    if (type == import::SourceType::raw) {
        made.screen = raw_screen(bytes, o);
        if (font) use_font(made.screen, *font);
    } else {
        const std::string name = std::filesystem::path(o.source).filename().string();
        import::ImportedScreen imported = import::import_bytes(name, bytes, {type, o.width, o.rows, font});
        made.screen = std::move(imported.screen);
        made.blinks = imported.needs_blink_off;
    }
    if (o.ice) made.blinks = has_bright_background(made.screen);
    if (o.blink) made.blinks = false;
    set_mode(made.screen, o);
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
