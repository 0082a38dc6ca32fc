// Art files of every kind the importers read: ANSI, BIN, raw dumps, XBin,
// ADF, PCBoard, TundraDraw, iCE Draw, each plain and with the SAUCE record
// that art archives add.

#include <algorithm>
#include <string_view>

#include "seeds/seeds.h"

namespace fuzz {

namespace {

Bytes text(std::string_view s) { return Bytes(s.begin(), s.end()); }

void append(Bytes& to, const Bytes& more) { to.insert(to.end(), more.begin(), more.end()); }

void put16(Bytes& to, std::size_t at, u16 value) {
    to[at] = low_byte(value);
    to[at + 1] = high_byte(value);
}

struct SauceFields {
    u8 data_type = 1;
    u8 file_type = 1;
    u16 width = 0;
    u16 lines = 0;
    u8 flags = 0;
    std::string_view font_name = {};
    u8 comment_lines = 0;
};

// The content, the end-of-file character, the comment block and the record.
Bytes with_sauce(Bytes content, const SauceFields& f) {
    content.push_back(0x1A);
    if (f.comment_lines) {
        append(content, text("COMNT"));
        content.insert(content.end(), 64u * f.comment_lines, 'c');
    }
    Bytes record(128, 0);
    std::copy_n("SAUCE00", 7, record.begin());
    record[94] = f.data_type;
    record[95] = f.file_type;
    put16(record, 96, f.width);
    put16(record, 98, f.lines);
    record[104] = f.comment_lines;
    record[105] = f.flags;
    std::copy(f.font_name.begin(), f.font_name.end(), record.begin() + 106);
    append(content, record);
    return content;
}

Bytes pairs(unsigned cells) {
    Bytes bytes;
    for (unsigned i = 0; i < cells; ++i) {
        bytes.push_back(static_cast<u8>(i % 3 ? 0xB0 + i % 4 : 'A' + i % 26));
        bytes.push_back(static_cast<u8>(i / 80 * 0x11 + 0x0F));
    }
    return bytes;
}

Bytes glyphs(unsigned count, unsigned height) {
    Bytes bytes(count * height);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<u8>(i * 29 + 3);
    return bytes;
}

Bytes xbin_header(u16 width, u16 height, u8 font_height, u8 flags) {
    Bytes header = text("XBIN\x1A");
    header.resize(11);
    put16(header, 5, width);
    put16(header, 7, height);
    header[9] = font_height;
    header[10] = flags;
    return header;
}

// Runs of each of the four kinds: pairs, one character, one attribute, one pair.
Bytes xbin_compressed(unsigned cells) {
    Bytes out;
    for (unsigned done = 0; done < cells;) {
        const unsigned count = std::min(cells - done, 16u);
        const u8 code = static_cast<u8>((done / 16 % 4) << 6 | (count - 1));
        out.push_back(code);
        switch (code >> 6) {
        case 0: for (unsigned i = 0; i < count; ++i) append(out, {static_cast<u8>('a' + i), 0x1E}); break;
        case 1: out.push_back('#'); for (unsigned i = 0; i < count; ++i) out.push_back(static_cast<u8>(i + 1)); break;
        case 2: out.push_back(0x4F); for (unsigned i = 0; i < count; ++i) out.push_back(static_cast<u8>('0' + i)); break;
        default: append(out, {0xDB, 0x0C}); break;
        }
        done += count;
    }
    return out;
}

}  // namespace

std::vector<Seed> ansi_art() {
    const Bytes art = text(
        "\x1b[0;1;33;44mHello \x1b[5mworld\x1b[0m\r\n"
        "\x1b[2J\x1b[5;10HX\x1b[K\x1b[s\x1b[3A\x1b[31;42mup\x1b[u\x1b[2Cright\x1b[1D\x1b[B\r\n"
        "\xC9\xCD\xCD\xBB\tTab\x1b[7mreverse\x1b[27m \x1b[38;5;200m\x1b[?7h\x1b[=7l\x1b[1;1f\x1b[m\r\n"
        "\x1b[40C\x1b[100Clong\x1b[24;80H\x1b[0J\x1b[1K\x1b[2K\x1b[30;47m\x1b[25;1H\n\n\n");
    std::vector<Seed> seeds = {{"plain", art}};
    seeds.push_back({"sauce", with_sauce(art, {.width = 80, .lines = 30, .flags = 1, .font_name = "IBM VGA50"})});
    seeds.push_back({"sauce-wide-comments", with_sauce(art, {.width = 132, .flags = 0x04, .comment_lines = 2})});
    seeds.push_back({"text", with_sauce(text("Just text\r\nand more text.\r\n"), {.file_type = 0})});
    return seeds;
}

std::vector<Seed> bin_art() {
    return {{"bin80x25", pairs(80 * 25)},
            {"bin132-sauce", with_sauce(pairs(132 * 10), {.data_type = 5, .file_type = 66, .flags = 1})},
            {"bin-ega43", with_sauce(pairs(80 * 43), {.data_type = 5, .file_type = 40, .font_name = "IBM EGA43"})}};
}

Seed raw_dump(u16 columns, u16 rows) {
    return {"raw" + std::to_string(columns) + "x" + std::to_string(rows), pairs(unsigned{columns} * rows)};
}

std::vector<Seed> raw_dumps() { return {raw_dump(80, 25), {"raw-odd", pairs(999), false}}; }

std::vector<Seed> xbin_art() {
    Bytes plain = xbin_header(80, 25, 16, 0x03);
    append(plain, glyphs(16, 3));
    append(plain, glyphs(256, 16));
    append(plain, pairs(80 * 25));
    Bytes packed = xbin_header(132, 43, 8, 0x1E);
    append(packed, glyphs(512, 8));
    append(packed, xbin_compressed(132 * 43));
    return {{"plain-palette-font", plain},
            {"compressed-512", packed},
            {"sauce", with_sauce(packed, {.data_type = 6})}};
}

std::vector<Seed> adf_art() {
    Bytes adf = {1};
    append(adf, glyphs(64, 3));
    append(adf, glyphs(256, 16));
    append(adf, pairs(80 * 25));
    return {{"adf80x25", adf}, {"adf-sauce", with_sauce(adf, {.data_type = 5})}};
}

std::vector<Seed> pcboard_art() {
    const Bytes art = text("@CLS@@X1FHello @X4Eworld\r\n@POS:40@\xC9\xCD\xBB\t@X07tab@Xzz\r\n@X8Fblink\r\n");
    return {{"pcboard", art}, {"pcboard-sauce", with_sauce(art, {.file_type = 4, .width = 132, .comment_lines = 1})}};
}

std::vector<Seed> tundra_art() {
    Bytes art = {24, 'T', 'U', 'N', 'D', 'R', 'A', '2', '4'};
    append(art, {6, 'A', 0, 0xFF, 0xFF, 0x55, 0, 0, 0, 0xAA});
    append(art, text("plain"));
    append(art, {2, 'B', 0, 0x12, 0x34, 0x56, 4, 'C', 0, 0x65, 0x43, 0x21});
    append(art, {1, 0, 0, 0, 3, 0, 0, 0, 78});
    append(art, text("wraps"));
    return {{"tundra", art}, {"tundra-sauce", with_sauce(art, {.file_type = 8})}};
}

std::vector<Seed> idf_art() {
    Bytes art = {4, '1', '.', '4', 0, 0, 0, 0, 79, 0, 24, 0};
    append(art, pairs(80 * 2));
    append(art, {1, 0, 200, 0, 0xB1, 0x1E});
    append(art, pairs(80));
    append(art, glyphs(256, 16));
    append(art, glyphs(16, 3));
    return {{"idf80", art}, {"idf-sauce", with_sauce(art, {.data_type = 5})}};
}

}  // namespace fuzz
