#pragma once
// An RGB picture, 8 bits a component, row by row from the top left.

#include <cstddef>
#include <vector>

#include "platform/types.h"

namespace render {

struct Rgb {
    u8 r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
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

}  // namespace render
