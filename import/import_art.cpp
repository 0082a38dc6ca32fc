#include "import/import_art.h"

#include <fmt/format.h>

#include "import/adf.h"
#include "import/ansi.h"
#include "import/bin.h"
#include "import/error.h"
#include "import/png_image.h"
#include "import/xbin.h"

namespace import {

namespace {

TextArt read_text(SourceType type, std::span<const u8> bytes, const ImportOptions& options) {
    switch (type) {
    case SourceType::ansi: return read_ansi(bytes, options.width);
    case SourceType::bin: return read_bin(bytes, options.width);
    case SourceType::raw: return read_raw(bytes, options.width.value_or(80));
    case SourceType::xbin: return read_xbin(bytes);
    default: return read_adf(bytes);  // adf; png never comes here
    }
}

void check_options(SourceType type, const ImportOptions& options) {
    const std::string_view name = source_type_name(type);
    const bool own_width = type == SourceType::xbin || type == SourceType::adf || type == SourceType::png;
    if (options.width && own_width) fail(fmt::format("{} art sets its own width", name));
    if (type == SourceType::png && (options.rows || options.font))
        fail("a graphics screen takes neither a row count nor a font");
}

}  // namespace

ImportedScreen import_bytes(std::string_view name, std::span<const u8> bytes, const ImportOptions& options) {
    if (bytes.empty()) fail("the file is empty");
    const std::optional<SourceType> type = options.type ? options.type : detect_source_type(name, bytes);
    if (!type) fail("the kind of art is not known: name it as ansi, bin, xbin, adf, raw or png");
    check_options(*type, options);
    if (*type == SourceType::png) return {graphics_to_screen(read_png(bytes)), false};
    TextArt art = read_text(*type, bytes, options);
    if (options.font) art.font = options.font;
    return text_to_screen(art, options.rows);
}

}  // namespace import
