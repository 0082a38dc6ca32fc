#include "import/xbin.h"

#include <fmt/format.h>

#include <cstring>

#include "import/error.h"
#include "import/sauce.h"
#include "record/sizes.h"
#include "writer/xbin_header.h"

namespace import {

namespace {

using writer::XBIN_512_CHARACTERS;
using writer::XBIN_COMPRESSED;
using writer::XBIN_FONT;
using writer::XBIN_NON_BLINK;
using writer::XBIN_PALETTE;

// The bytes of the file in order, each part checked before it is taken.
class Reader {
public:
    explicit Reader(std::span<const u8> bytes) : bytes_(bytes) {}

    std::span<const u8> take(std::size_t size, const char* part) {
        if (bytes_.size() - at_ < size) fail(fmt::format("the XBin file ends inside its {}", part));
        at_ += size;
        return bytes_.subspan(at_ - size, size);
    }
    bool at_end() const { return at_ == bytes_.size(); }
    u8 next() { return bytes_[at_++]; }

private:
    std::span<const u8> bytes_;
    std::size_t at_ = 0;
};

Palette16 read_palette(std::span<const u8> entries) {
    Palette16 palette;
    for (std::size_t i = 0; i < 16; ++i)
        palette[i] = {static_cast<u8>(entries[3 * i] & 0x3F), static_cast<u8>(entries[3 * i + 1] & 0x3F),
                      static_cast<u8>(entries[3 * i + 2] & 0x3F)};
    return palette;
}

// Each count byte holds the kind of run in bits 7-6 and the count less one
// in bits 5-0: 00 pairs, 01 one character with attributes, 10 one attribute
// with characters, 11 one repeated pair.
std::vector<u8> expand(Reader& reader, std::size_t cells) {
    std::vector<u8> out;
    out.reserve(2 * cells);
    while (out.size() < 2 * cells) {
        if (reader.at_end()) fail("the XBin file ends inside its compressed image");
        const u8 code = reader.next();
        const unsigned kind = code >> 6, count = (code & 0x3F) + 1u;
        if (out.size() + 2 * count > 2 * cells) fail("the XBin compressed image runs past the image's end");
        const std::size_t fixed_bytes = kind == 0 ? 0 : kind == 3 ? 2 : 1;
        const std::span<const u8> fixed = reader.take(fixed_bytes, "compressed image");
        for (unsigned i = 0; i < count; ++i) {
            switch (kind) {
            case 0: for (u8 b : reader.take(2, "compressed image")) out.push_back(b); break;
            case 1: out.push_back(fixed[0]); out.push_back(reader.take(1, "compressed image")[0]); break;
            case 2: out.push_back(reader.take(1, "compressed image")[0]); out.push_back(fixed[0]); break;
            default: out.push_back(fixed[0]); out.push_back(fixed[1]); break;
            }
        }
    }
    return out;
}

}  // namespace

TextArt read_xbin(std::span<const u8> bytes) {
    Reader reader(bytes.first(split_sauce(bytes).content_end));
    std::span<const u8> header = reader.take(writer::XBIN_HEADER_SIZE, "header");
    if (std::memcmp(header.data(), writer::XBIN_SIGNATURE.data(), writer::XBIN_SIGNATURE.size()) != 0)
        fail("the file is not XBin: it does not begin with \"XBIN\"");
    const unsigned width = header[5] | header[6] << 8;
    const unsigned height = header[7] | header[8] << 8;
    const u8 font_height = header[9];
    const u8 flags = header[10];
    if (width == 0 || height == 0) fail(fmt::format("the XBin image is {} x {}: it holds no cells", width, height));
    check_art_width(width);
    if ((flags & XBIN_512_CHARACTERS) && !(flags & XBIN_FONT))
        fail("the XBin file asks for 512 characters but has no font");
    if ((flags & XBIN_FONT) && (font_height == 0 || font_height > viewer::MAX_FONT_HEIGHT))
        fail(fmt::format("the XBin font is {} lines high; text mode takes 1 to {}", font_height, viewer::MAX_FONT_HEIGHT));

    TextArt art;
    art.width = static_cast<u16>(width);
    art.height = static_cast<u16>(height);
    art.ice = flags & XBIN_NON_BLINK;
    if (flags & XBIN_PALETTE) art.palette = read_palette(reader.take(48, "palette"));
    if (flags & XBIN_FONT) {
        const unsigned characters = (flags & XBIN_512_CHARACTERS) ? 512 : 256;
        std::span<const u8> glyphs = reader.take(font_height * characters, "font");
        art.font = ArtFont{font_height, std::vector<u8>(glyphs.begin(), glyphs.end())};
    }
    const std::size_t cells = std::size_t{width} * height;
    if (flags & XBIN_COMPRESSED) {
        art.cells = expand(reader, cells);
    } else {
        std::span<const u8> image = reader.take(2 * cells, "image");
        art.cells.assign(image.begin(), image.end());
    }
    return art;
}

}  // namespace import
