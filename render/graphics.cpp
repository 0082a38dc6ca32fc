#include "render/graphics.h"

#include <utility>
#include <vector>

#include "record/bios_colours.h"
#include "record/row_layout.h"
#include "render/colours.h"

namespace render {
namespace {

constexpr unsigned BANK_BYTES = viewer::GRAPHICS_BANK_SIZE;
constexpr unsigned CGA_LINE_BYTES = 80;

constexpr u8 CGA_BACKGROUND = 0x0F;  // colour select: background (320) or foreground (640)
constexpr u8 CGA_INTENSITY = 0x10;
constexpr u8 CGA_PALETTE1 = 0x20;

// Where scan line y begins: its bank, and its place in the bank counted from
// the display start, which wraps within the bank.
unsigned line_offset(const sim::Snapshot& s, unsigned y, unsigned banks, unsigned line_bytes) {
    return (y % banks) * BANK_BYTES + (s.display_start + (y / banks) * line_bytes) % BANK_BYTES;
}

// Pixel values of bits_per_pixel bits, leftmost in the high bits; each value
// is its palette entry.
IndexedImage unpack(const sim::Snapshot& s, unsigned banks, unsigned line_bytes, unsigned bits_per_pixel,
                    std::vector<Rgb> colours) {
    IndexedImage image(s.columns, s.rows, std::move(colours));
    const unsigned per_byte = 8 / bits_per_pixel, mask = (1u << bits_per_pixel) - 1;
    u8* to = image.pixels.data();
    for (unsigned y = 0; y < s.rows; ++y) {
        const unsigned line = line_offset(s, y, banks, line_bytes);
        for (unsigned x = 0; x < s.columns; ++x) {
            const u8 byte = s.video[(line + x / per_byte) % sim::Snapshot::VIDEO_BYTES];
            const unsigned shift = (per_byte - 1 - x % per_byte) * bits_per_pixel;
            *to++ = static_cast<u8>((byte >> shift) & mask);
        }
    }
    return image;
}

constexpr u8 COLOUR_BURST_OFF_MODE = 5;

}  // namespace

std::array<Rgb, 4> cga_pixel_colours(const sim::Snapshot& s) {
    if (adapter_of(s) == Adapter::ega || adapter_of(s) == Adapter::vga)
        return {colour_of(s, 0), colour_of(s, 1), colour_of(s, 2), colour_of(s, 3)};
    const u8 selected = s.colour_select & CGA_BACKGROUND;
    if (s.columns == 640) return {colour_of(s, 0), colour_of(s, selected), {}, {}};
    const viewer::CgaForeground fg = viewer::cga_foreground(s.colour_select & CGA_PALETTE1,
                                                            s.mode == COLOUR_BURST_OFF_MODE,
                                                            s.colour_select & CGA_INTENSITY);
    return {colour_of(s, selected), colour_of(s, fg.colours[0]), colour_of(s, fg.colours[1]),
            colour_of(s, fg.colours[2])};
}

IndexedImage render_cga(const sim::Snapshot& s) {
    const std::array<Rgb, 4> colours = cga_pixel_colours(s);
    const bool two_colours = s.columns == 640;
    return unpack(s, 2, CGA_LINE_BYTES, two_colours ? 1 : 2,
                  std::vector<Rgb>(colours.begin(), colours.begin() + (two_colours ? 2 : 4)));
}

// A graphics pixel drives the video signal without the intensity signal.
IndexedImage render_hercules(const sim::Snapshot& s) {
    return unpack(s, 4, s.columns / 8u, 1, {MONO_BLACK, MONO_NORMAL});
}

}  // namespace render
