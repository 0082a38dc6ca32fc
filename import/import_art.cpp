#include "import/import_art.h"

#include <fmt/format.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "import/adf.h"
#include "import/ansi.h"
#include "import/bin.h"
#include "import/error.h"
#include "import/png_image.h"
#include "import/xbin.h"

namespace import {

namespace {

constexpr std::uintmax_t MAX_FILE = 16u << 20;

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

std::vector<u8> read_whole_file(const std::filesystem::path& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) fail(fmt::format("cannot read it: {}", error.message()));
    if (size > MAX_FILE) fail("it is larger than 16 MiB");
    std::ifstream in(path, std::ios::binary);
    std::vector<u8> bytes(static_cast<std::size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        fail("cannot read it");
    return bytes;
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

ImportedScreen import_file(const std::filesystem::path& path, const ImportOptions& options) {
    try {
        const std::vector<u8> bytes = read_whole_file(path);
        return import_bytes(path.filename().string(), bytes, options);
    } catch (const std::runtime_error& error) {
        throw std::runtime_error(fmt::format("{}: {}", path.string(), error.what()));
    }
}

}  // namespace import
