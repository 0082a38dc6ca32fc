#include "cli/art_options.h"

#include <fmt/core.h>

#include <stdexcept>
#include <vector>

#include "cli/named_fonts.h"
#include "files/file_error.h"
#include "files/whole_file.h"
#include "import/import_art.h"
#include "import/psf.h"
#include "import/source_types.h"

namespace cli {

CLI::Option* add_type_option(CLI::App& command, ArtOptions& o) {
    std::vector<std::string> names;
    for (const import::SourceFormat& format : import::SOURCE_FORMATS) names.emplace_back(format.name);
    return command.add_option("--type", o.type, "Kind of art, instead of the one found: " + import::source_type_names())
        ->type_name("T")
        ->check(CLI::IsMember(names));
}

void add_width_option(CLI::App& command, ArtOptions& o, const ArtOptionLimits& limits) {
    command
        .add_option("--width", o.width,
                    fmt::format("ANSI and BIN art: its width, 1-{} [default: {}]", limits.widest, limits.width_default))
        ->type_name("N")
        ->check(CLI::Range(1, int{limits.widest}).description(""));
}

void add_rows_option(CLI::App& command, ArtOptions& o, const ArtOptionLimits& limits) {
    command.add_option("--rows", o.rows, fmt::format("Text rows of the display, 1-255 [default: {}]", limits.rows_default))
        ->type_name("N")
        ->check(CLI::Range(1, 255).description(""));
}

void add_font_option(CLI::App& command, ArtOptions& o) {
    command
        .add_option("--font", o.font,
                    "Font instead of the art's own: a PSF file (version 1 or 2, may be gzipped), a code page's "
                    "font by name (cp437, cp850, cp866-8x16, ...), or list to list the names")
        ->type_name("FONT.psf|NAME")
        ->each([](const std::string& value) {
            if (value != "list") return;
            for (const std::string& name : font_name_list()) fmt::print("{}\n", name);
            throw CLI::Success();
        });
}

CLI::Option* add_ice_option(CLI::App& command, ArtOptions& o) {
    return command.add_flag("--ice", o.ice, "Attribute bit 7 of the art means a bright background (iCE colours)");
}

import::ArtFont load_font(const std::string& name_or_path) {
    if (std::optional<import::ArtFont> named = named_font(name_or_path)) return *named;
    return files::naming(name_or_path,
                         [&] { return import::text_font(import::read_psf(files::read_file(name_or_path))); });
}

ArtRead read_art(const ArtOptions& o, const std::string& file_name, std::span<const u8> bytes,
                 const import::Detected& detected, std::optional<u16> width) {
    const import::SourceType type = *detected.type;
    const std::optional<u16> raw_rows = type == import::SourceType::raw ? o.rows : std::nullopt;
    ArtRead art{import::read_piece(file_name, bytes, {type, width, raw_rows}), {}, {}};
    if (detected.note) art.notes.push_back(*detected.note);
    if (o.font.empty()) {
        SauceFont named = sauce_font_of(type, bytes);
        art.sauce_font = std::move(named.font);
        if (named.note) art.notes.push_back(*named.note);
    }
    art.notes.insert(art.notes.end(), art.piece.notes.begin(), art.piece.notes.end());
    return art;
}

import::Detected art_type(const ArtOptions& o, const std::string& file_name, std::span<const u8> bytes) {
    if (!o.type.empty()) return {import::parse_source_type(o.type), std::nullopt};
    import::Detected detected = import::detect_source(file_name, bytes);
    if (!detected.type)
        throw std::runtime_error(
            fmt::format("the kind of art is not known: give --type {}", import::source_type_names()));
    return detected;
}

}  // namespace cli
