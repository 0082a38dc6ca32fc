#pragma once
// Pictures row by row from the top left: RGB, 8 bits a component, and
// indexed, a palette entry a pixel, which is how a screen's few colours are
// painted and stored most cheaply.

#include <cstddef>
#include <utility>
#include <vector>

#include "platform/types.h"

namespace render {

struct Rgb {
    u8 r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The pixels of one text cell, where a picture shows text: its glyph rows
// recur, which the PNG encoder looks for. 0 x 0 for other pictures.
struct CellSize {
    unsigned width = 0, height = 0;
};

struct Image {
    unsigned width = 0, height = 0;
    std::vector<u8> rgb;  // 3 bytes a pixel

    Image() = default;
    Image(unsigned w, unsigned h) : width(w), height(h), rgb(std::size_t{w} * h * 3) {}

    Rgb at(unsigned x, unsigned y) const {
        const u8* p = &rgb[(std::size_t{y} * width + x) * 3];
        return {p[0], p[1], p[2]};
    }
    void set(unsigned x, unsigned y, Rgb c) {
        u8* p = &rgb[(std::size_t{y} * width + x) * 3];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
    }
};

struct IndexedImage {
    unsigned width = 0, height = 0;
    std::vector<Rgb> palette;  // at most 256 entries
    std::vector<u8> pixels;    // 1 byte a pixel: its palette entry
    CellSize cell;

    IndexedImage() = default;
    IndexedImage(unsigned w, unsigned h, std::vector<Rgb> colours)
        : width(w), height(h), palette(std::move(colours)), pixels(std::size_t{w} * h) {}

    Image rgb() const {
        Image image(width, height);
        u8* to = image.rgb.data();
        for (u8 index : pixels) {
            const Rgb& c = palette[index];
            *to++ = c.r;
            *to++ = c.g;
            *to++ = c.b;
        }
        return image;
    }
};

}  // namespace render
