#include "import/gunzip.h"

#include <fmt/format.h>
#include <zlib.h>

#include "import/error.h"

namespace import {

bool is_gzip(std::span<const u8> bytes) { return bytes.size() >= 2 && bytes[0] == 0x1F && bytes[1] == 0x8B; }

std::vector<u8> gunzip(std::span<const u8> bytes, std::size_t limit, const std::string& what) {
    z_stream stream{};
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) fail(fmt::format("{} cannot be expanded", what));
    std::vector<u8> out(limit + 1);
    stream.next_in = const_cast<u8*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&stream, Z_FINISH);
    const std::size_t size = stream.total_out;
    inflateEnd(&stream);
    if (size > limit) fail(fmt::format("{} expands to more than {} bytes", what, limit));
    if (result != Z_STREAM_END) fail(fmt::format("{} is damaged gzip data", what));
    out.resize(size);
    return out;
}

}  // namespace import
