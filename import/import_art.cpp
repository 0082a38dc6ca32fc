#include "import/import_art.h"

#include <fmt/format.h>

#include "import/adf.h"
#include "import/ansi.h"
#include "import/bin.h"
#include "import/error.h"
#include "import/idf.h"
#include "import/pcboard.h"
#include "import/png_image.h"
#include "import/raw_dump.h"
#include "import/sauce.h"
#include "import/tundra.h"
#include "import/xbin.h"

namespace import {

namespace {

void check_options(const SourceFormat& format, const ImportOptions& options) {
    if (options.width && format.width == TextWidth::own) fail(fmt::format("{} sets its own width", format.what));
    if (format.graphics && (options.rows || options.font))
        fail(fmt::format("{} takes neither a row count nor a font", format.what));
}

ImportedScreen text_screen_of(TextArt art, const ImportOptions& options) {
    if (options.font) art.font = options.font;
    ImportedScreen screen = text_to_screen(art, options.rows);
    if (art.merged_colours)
        screen.notes.push_back(fmt::format("{} colours merged into a palette of 16", art.merged_colours));
    return screen;
}

ImportedScreen imported(SourceType type, std::span<const u8> bytes, const ImportOptions& options) {
    switch (type) {
    case SourceType::ansi: return text_screen_of(read_ansi(bytes, options.width), options);
    case SourceType::bin: return text_screen_of(read_bin(bytes, options.width), options);
    case SourceType::xbin: return text_screen_of(read_xbin(bytes), options);
    case SourceType::adf: return text_screen_of(read_adf(bytes), options);
    case SourceType::raw: return {raw_screen(bytes, options.width, options.rows, options.font), {}};
    case SourceType::png: return {graphics_to_screen(read_png(bytes)), {}};
    case SourceType::pcboard: return text_screen_of(read_pcboard(bytes, options.width), options);
    case SourceType::tundra: return text_screen_of(read_tundra(bytes), options);
    case SourceType::idf: return text_screen_of(read_idf(bytes), options);
    }
    fail("the kind of art is unknown");
}

}  // namespace

ImportedScreen import_bytes(std::string_view name, std::span<const u8> bytes, const ImportOptions& options) {
    if (bytes.empty()) fail("the file is empty");
    const Detected detected = options.type ? Detected{options.type, std::nullopt} : detect_source(name, bytes);
    const std::optional<SourceType> type = detected.type;
    if (!type) fail(fmt::format("the kind of art is not known: name it as {}", source_type_names()));
    check_options(source_format(*type), options);
    ImportedScreen screen = imported(*type, bytes, options);
    if (detected.note) screen.notes.insert(screen.notes.begin(), *detected.note);
    screen.screen.sauce = sauce_tail(bytes);
    return screen;
}

}  // namespace import
