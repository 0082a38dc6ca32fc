#include "import/psf.h"

#include <zlib.h>

#include "fixtures.h"

namespace {

using fixtures::append;
using fixtures::error_of;

std::vector<u8> gzip(const std::vector<u8>& data) {
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    std::vector<u8> out(deflateBound(&stream, data.size()) + 32);
    stream.next_in = const_cast<u8*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// Glyph g of a test font has every line equal to g's low byte.
std::vector<u8> glyphs(std::size_t count, unsigned height) {
    std::vector<u8> out;
    for (std::size_t g = 0; g < count; ++g) out.insert(out.end(), height, u8(g));
    return out;
}

std::vector<u8> psf1(u8 mode, u8 height) {
    std::vector<u8> file = {0x36, 0x04, mode, height};
    append(file, glyphs(mode & 1 ? 512 : 256, height));
    return file;
}

void put_dword(std::vector<u8>& to, u32 value) {
    for (int i = 0; i < 4; ++i) to.push_back(u8(value >> (8 * i)));
}

std::vector<u8> psf2(u32 count, u32 height, u32 width = 8, u32 flags = 0, u32 glyph_size = 0) {
    std::vector<u8> file = {0x72, 0xB5, 0x4A, 0x86};
    for (u32 v : {0u, 32u, flags, count, glyph_size ? glyph_size : height * ((width + 7) / 8), height, width})
        put_dword(file, v);
    append(file, glyphs(count, height));
    return file;
}

TEST(Psf, Version1) {
    const import::PsfFont font = import::read_psf(psf1(0, 14));
    EXPECT_EQ(font.height, 14);
    EXPECT_EQ(font.count(), 256u);
    EXPECT_TRUE(font.unicode.empty());
    EXPECT_EQ(import::read_psf(psf1(1, 8)).count(), 512u);
}

TEST(Psf, Version2PlainAndCompressed) {
    const std::vector<u8> file = psf2(300, 16);
    for (const std::vector<u8>& bytes : {file, gzip(file)}) {
        const import::PsfFont font = import::read_psf(bytes);
        EXPECT_EQ(font.height, 16);
        EXPECT_EQ(font.count(), 300u);
        EXPECT_EQ(font.glyphs, glyphs(300, 16));
    }
}

TEST(Psf, NarrowGlyphsAreOneByteALine) {
    EXPECT_EQ(import::read_psf(psf2(256, 10, 6)).height, 10);
}

TEST(Psf, TextFontWithoutUnicodeTableTakesTheFirstGlyphs) {
    struct Case {
        u32 count;
        std::size_t chars;
    };
    for (const Case& c : {Case{100, 256}, Case{300, 256}, Case{512, 512}, Case{600, 512}}) {
        const import::ArtFont font = import::text_font(import::read_psf(psf2(c.count, 8)));
        EXPECT_EQ(font.count(), c.chars) << c.count;
        EXPECT_EQ(font.glyphs[8 * 99], 99);
        EXPECT_EQ(font.glyphs[8 * 255], c.count > 255 ? 255 : 0) << "missing glyphs stay empty";
    }
}

TEST(Psf, Version1UnicodeTablePicksCodePage437) {
    std::vector<u8> file = psf1(1 | 2, 8);
    for (unsigned g = 0; g < 512; ++g) {
        if (g == 5) append(file, {0x91, 0x25});        // U+2591, light shade: B0h
        if (g == 6) append(file, {0xFE, 0xFF, 0x41, 0x00});  // only a sequence: no single character
        if (g == 300) append(file, {0x41, 0x00, 0xC7, 0x00});  // 'A' and U+00C7: 41h and 80h
        append(file, {0xFF, 0xFF});
    }
    const import::ArtFont font = import::text_font(import::read_psf(gzip(file)));
    EXPECT_EQ(font.count(), 256u);
    EXPECT_EQ(font.glyphs[8 * 0xB0], 5);
    EXPECT_EQ(font.glyphs[8 * 'A'], u8(300));
    EXPECT_EQ(font.glyphs[8 * 0x80], u8(300));
    EXPECT_EQ(font.glyphs[8 * 'B'], 0) << "a character the font lacks stays empty";
}

TEST(Psf, Version2UnicodeTableInUtf8) {
    std::vector<u8> file = psf2(3, 16, 8, 1);
    append(file, {0xFE, 'x', 'y', 0xFF});    // glyph 0: a sequence only
    append(file, {0xE2, 0x96, 0x88, 0xFF});  // glyph 1: U+2588, full block: DBh
    append(file, {0xCF, 0x80, 0xFF});        // glyph 2: U+03C0, pi: E3h
    const import::ArtFont font = import::text_font(import::read_psf(file));
    EXPECT_EQ(font.glyphs[16 * 0xDB], 1);
    EXPECT_EQ(font.glyphs[16 * 0xE3], 2);
    EXPECT_EQ(font.glyphs[16 * 'x'], 0);
}

TEST(Psf, MalformedFonts) {
    std::vector<u8> cut = psf2(256, 16);
    cut.pop_back();
    const std::vector<u8> psf1_file = psf1(0, 16);
    std::vector<u8> damaged = gzip(psf1_file);
    damaged.resize(damaged.size() - 12);
    struct Case {
        const char* name;
        std::vector<u8> file;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"not_psf", fixtures::bytes("hello"), "the file is not a PSF font"},
        {"psf1_header", {0x36, 0x04, 0}, "the PSF font ends inside its header"},
        {"psf1_height_0", {0x36, 0x04, 0, 0}, "the PSF font is 0 lines high; text mode takes 1 to 32"},
        {"psf1_cut", std::vector<u8>(psf1_file.begin(), psf1_file.end() - 1), "the PSF font ends inside its glyphs"},
        {"psf2_header", std::vector<u8>(cut.begin(), cut.begin() + 20), "the PSF font ends inside its header"},
        {"psf2_wide", psf2(1, 16, 9), "the PSF font is 9 pixels wide; text mode characters are 8"},
        {"psf2_tall", psf2(1, 33), "the PSF font is 33 lines high; text mode takes 1 to 32"},
        {"psf2_glyph_size", psf2(1, 16, 8, 0, 17), "the PSF font's glyph size does not match its height"},
        {"psf2_empty", psf2(0, 16), "the PSF font has no glyphs"},
        {"psf2_cut", cut, "the PSF font ends inside its glyphs"},
        {"gzip_damaged", damaged, "the PSF font is damaged gzip data"},
    };
    for (const Case& c : cases) EXPECT_EQ(error_of([&] { import::read_psf(c.file); }), c.message) << c.name;
}

TEST(Psf, RefusesCountsBeyondTheFile) {
    std::vector<u8> file = psf2(1, 16);
    file[16] = 0xFF, file[17] = 0xFF, file[18] = 0xFF, file[19] = 0xFF;
    EXPECT_EQ(error_of([&] { import::read_psf(file); }), "the PSF font ends inside its glyphs");
    file[18] = 0x0F, file[19] = 0x00;  // a million glyphs
    EXPECT_EQ(error_of([&] { import::read_psf(file); }), "the PSF font ends inside its glyphs");
}

TEST(Psf, RefusesGzipBombs) {
    std::vector<u8> huge = psf1(0, 16);
    huge.resize((1 << 20) + 1);
    EXPECT_EQ(error_of([&] { import::read_psf(gzip(huge)); }), "the PSF font expands to more than 1048576 bytes");
}

}  // namespace
