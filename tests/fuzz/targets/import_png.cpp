// The PNG importer: any bytes as a graphics screen. libpng refuses a chunk
// whose CRC is wrong, which nearly every mutation makes it; the CRCs are put
// right first, so that mutations reach the reader's paths.

#include <zlib.h>

#include <vector>

#include "targets/imported.h"

namespace fuzz {

namespace {

constexpr std::size_t SIGNATURE = 8, LENGTH = 4, TYPE = 4, CRC = 4;

u32 big_endian32(const u8* p) { return u32{p[0]} << 24 | u32{p[1]} << 16 | u32{p[2]} << 8 | p[3]; }

// Each whole chunk gets the CRC of its type and data; a cut one stays.
std::vector<u8> with_right_crcs(Input input) {
    std::vector<u8> png(input.begin(), input.end());
    for (std::size_t at = SIGNATURE; at <= png.size() && png.size() - at >= LENGTH + TYPE + CRC;) {
        const std::size_t length = big_endian32(&png[at]);
        if (png.size() - at - LENGTH - TYPE - CRC < length) break;
        const std::size_t crc_at = at + LENGTH + TYPE + length;
        const uLong crc = crc32(0, &png[at + LENGTH], static_cast<uInt>(TYPE + length));
        for (std::size_t i = 0; i < CRC; ++i) png[crc_at + i] = static_cast<u8>(crc >> (24 - 8 * i));
        at = crc_at + CRC;
    }
    return png;
}

}  // namespace

bool import_png(Input input) {
    const std::vector<u8> png = with_right_crcs(input);
    return check_import("art.png", png, {.type = import::SourceType::png});
}

}  // namespace fuzz
