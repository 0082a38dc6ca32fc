#include "import/psf.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>

#include "charset/cp437.h"
#include "import/error.h"
#include "import/gunzip.h"
#include "record/sizes.h"

namespace import {

namespace {

constexpr std::size_t MAX_FONT_FILE = 1 << 20;
constexpr std::size_t PSF1_HEADER = 4;
constexpr std::size_t PSF2_HEADER = 32;

u32 dword_at(std::span<const u8> bytes, std::size_t at) {
    return u32{bytes[at]} | u32{bytes[at + 1]} << 8 | u32{bytes[at + 2]} << 16 | u32{bytes[at + 3]} << 24;
}

void check_height(unsigned height) {
    if (height == 0 || height > viewer::MAX_FONT_HEIGHT)
        fail(fmt::format("the PSF font is {} lines high; text mode takes 1 to {}", height, viewer::MAX_FONT_HEIGHT));
}

std::vector<u8> take_glyphs(std::span<const u8> bytes, std::size_t at, std::size_t count, unsigned height) {
    const std::size_t size = count * height;
    if (at > bytes.size() || bytes.size() - at < size) fail("the PSF font ends inside its glyphs");
    return std::vector<u8>(bytes.begin() + at, bytes.begin() + at + size);
}

// Version 1: 16-bit characters for each glyph up to FFFFh; FFFEh begins
// sequences of combined characters, which a text screen cannot use.
std::vector<std::vector<char32_t>> psf1_unicode(std::span<const u8> table, std::size_t count) {
    std::vector<std::vector<char32_t>> unicode(count);
    std::size_t glyph = 0;
    bool in_sequences = false;
    for (std::size_t at = 0; at + 1 < table.size() && glyph < count; at += 2) {
        const char32_t c = table[at] | table[at + 1] << 8;
        if (c == 0xFFFF) ++glyph, in_sequences = false;
        else if (c == 0xFFFE) in_sequences = true;
        else if (!in_sequences) unicode[glyph].push_back(c);
    }
    return unicode;
}

// Version 2: UTF-8 characters for each glyph up to FFh; FEh begins sequences.
std::vector<std::vector<char32_t>> psf2_unicode(std::span<const u8> table, std::size_t count) {
    std::vector<std::vector<char32_t>> unicode(count);
    std::size_t glyph = 0;
    bool in_sequences = false;
    for (std::size_t at = 0; at < table.size() && glyph < count;) {
        const u8 lead = table[at];
        if (lead == 0xFF) { ++glyph, in_sequences = false, ++at; continue; }
        if (lead == 0xFE) { in_sequences = true, ++at; continue; }
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        if (at + length > table.size()) break;
        char32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (std::size_t i = 1; i < length; ++i) c = c << 6 | (table[at + i] & 0x3F);
        if (!in_sequences) unicode[glyph].push_back(c);
        at += length;
    }
    return unicode;
}

PsfFont read_psf1(std::span<const u8> bytes) {
    if (bytes.size() < PSF1_HEADER) fail("the PSF font ends inside its header");
    const u8 mode = bytes[2];
    PsfFont font;
    check_height(bytes[3]);
    font.height = bytes[3];
    const std::size_t count = (mode & 1) ? 512 : 256;
    font.glyphs = take_glyphs(bytes, PSF1_HEADER, count, font.height);
    if (mode & 2) font.unicode = psf1_unicode(bytes.subspan(PSF1_HEADER + font.glyphs.size()), count);
    return font;
}

PsfFont read_psf2(std::span<const u8> bytes) {
    if (bytes.size() < PSF2_HEADER) fail("the PSF font ends inside its header");
    const u32 header_size = dword_at(bytes, 8), flags = dword_at(bytes, 12), count = dword_at(bytes, 16);
    const u32 glyph_size = dword_at(bytes, 20), height = dword_at(bytes, 24), width = dword_at(bytes, 28);
    if (width > 8) fail(fmt::format("the PSF font is {} pixels wide; text mode characters are 8", width));
    check_height(height);
    if (glyph_size != height) fail("the PSF font's glyph size does not match its height");
    if (count == 0) fail("the PSF font has no glyphs");
    if (count > MAX_FONT_FILE) fail("the PSF font ends inside its glyphs");
    PsfFont font;
    font.height = static_cast<u8>(height);
    font.glyphs = take_glyphs(bytes, header_size, count, font.height);
    if (flags & 1) font.unicode = psf2_unicode(bytes.subspan(header_size + font.glyphs.size()), count);
    return font;
}

}  // namespace

PsfFont read_psf(std::span<const u8> bytes) {
    std::vector<u8> expanded;
    if (is_gzip(bytes)) {
        expanded = gunzip(bytes, MAX_FONT_FILE, "the PSF font");
        bytes = expanded;
    }
    if (bytes.size() >= 2 && bytes[0] == 0x36 && bytes[1] == 0x04) return read_psf1(bytes);
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "\x72\xB5\x4A\x86", 4) == 0) return read_psf2(bytes);
    fail("the file is not a PSF font");
}

ArtFont text_font(const PsfFont& font) {
    const std::size_t h = font.height;
    if (font.unicode.empty()) {
        ArtFont art{font.height, std::vector<u8>((font.count() >= 512 ? 512 : 256) * h)};
        std::copy_n(font.glyphs.begin(), std::min(font.glyphs.size(), art.glyphs.size()), art.glyphs.begin());
        return art;
    }
    ArtFont art{font.height, std::vector<u8>(256 * h)};
    for (std::size_t code = 0; code < 256; ++code) {
        // 00h is no character: only a glyph the font gives U+0000 goes there.
        const char32_t unicode = code == 0 ? U'\0' : charset::cp437_unicode(static_cast<u8>(code));
        for (std::size_t glyph = 0; glyph < font.unicode.size(); ++glyph) {
            const auto& chars = font.unicode[glyph];
            if (std::find(chars.begin(), chars.end(), unicode) == chars.end()) continue;
            std::copy_n(font.glyphs.begin() + glyph * h, h, art.glyphs.begin() + code * h);
            break;
        }
    }
    return art;
}

}  // namespace import
