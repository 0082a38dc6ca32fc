#include "import/import_art.h"

#include <fmt/format.h>

#include <filesystem>
#include <utility>

#include "files/whole_file.h"

#include "import/adf.h"
#include "import/ansi.h"
#include "import/bin.h"
#include "import/error.h"
#include "import/idf.h"
#include "import/named_fonts.h"
#include "import/pcboard.h"
#include "import/png_image.h"
#include "import/raw_dump.h"
#include "import/sauce.h"
#include "import/tundra.h"
#include "import/xbin.h"

namespace import {

namespace {

std::variant<TextArt, GraphicsArt> art_of(SourceType type, std::span<const u8> bytes, const ReadRequest& request) {
    switch (type) {
    case SourceType::ansi: return read_ansi(bytes, request.width);
    case SourceType::bin: return read_bin(bytes, request.width);
    case SourceType::xbin: return read_xbin(bytes);
    case SourceType::adf: return read_adf(bytes);
    case SourceType::raw: return read_raw_dump(bytes, request.width, request.rows);
    case SourceType::png: return read_png(bytes);
    case SourceType::pcboard: return read_pcboard(bytes, request.width);
    case SourceType::tundra: return read_tundra(bytes);
    case SourceType::idf: return read_idf(bytes);
    }
    fail("the kind of art is unknown");
}

// The piece in art of a known kind.
Piece piece_of(SourceType type, std::span<const u8> bytes, const ReadRequest& request) {
    const SourceFormat& format = source_format(type);
    if (request.width && format.width == TextWidth::own) fail(fmt::format("{} sets its own width", format.what));
    Piece piece{art_of(type, bytes, request), type == SourceType::raw, sauce_tail(bytes)};
    if (const TextArt* text = std::get_if<TextArt>(&piece.art); text && text->merged_colours)
        piece.notes.push_back(fmt::format("{} colours merged into a palette of 16", text->merged_colours));
    return piece;
}

}  // namespace

Piece read_piece(std::string_view name, std::span<const u8> bytes, const ReadRequest& request) {
    if (bytes.empty()) fail("the file is empty");
    const Detected detected = request.type ? Detected{request.type, std::nullopt} : detect_source(name, bytes);
    if (!detected.type) fail(fmt::format("the kind of art is not known: name it as {}", source_type_names()));
    Piece piece = piece_of(*detected.type, bytes, request);
    if (detected.note) piece.notes.insert(piece.notes.begin(), *detected.note);
    return piece;
}

ArtFile art_file(std::string name, std::vector<u8> bytes, std::optional<SourceType> chosen) {
    if (bytes.empty()) fail("the file is empty");
    Detected detected = chosen ? Detected{chosen, std::nullopt} : detect_source(name, bytes);
    if (!detected.type)
        fail(fmt::format("the kind of art is not known: give --type {}", source_type_names()));
    return {std::move(name), std::move(bytes), *detected.type, std::move(detected.note)};
}

ArtFile read_art_file(const std::string& path, std::optional<SourceType> chosen) {
    return art_file(std::filesystem::path(path).filename().string(), files::read_file(path), chosen);
}

ArtRead read_art(const ArtFile& file, const ArtReading& reading) {
    ArtRead art{piece_of(file.type, file.bytes, {file.type, reading.width, reading.rows}), {}, {}};
    if (file.note) art.notes.push_back(*file.note);
    if (!reading.font_chosen) {
        SauceFont named = sauce_font_of(file.type, file.bytes);
        art.sauce_font = std::move(named.font);
        if (named.note) art.notes.push_back(*named.note);
    }
    art.notes.insert(art.notes.end(), art.piece.notes.begin(), art.piece.notes.end());
    return art;
}

}  // namespace import
