#include "cli/art_options.h"

#include <fmt/core.h>

#include <vector>

#include "import/named_fonts.h"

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
            for (const std::string& name : import::font_name_list()) fmt::print("{}\n", name);
            throw CLI::Success();
        });
}

CLI::Option* add_ice_option(CLI::App& command, ArtOptions& o) {
    return command.add_flag("--ice", o.ice, "Attribute bit 7 of the art means a bright background (iCE colours)");
}

std::optional<import::SourceType> chosen_type(const ArtOptions& o) {
    if (o.type.empty()) return std::nullopt;
    return import::parse_source_type(o.type);
}

}  // namespace cli
