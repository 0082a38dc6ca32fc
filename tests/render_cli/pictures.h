#pragma once
// PNG files read back as RGB pixels, and the art the tests render.

#include <gtest/gtest.h>
#include <png.h>

#include <set>
#include <string>
#include <vector>

#include "platform/types.h"

namespace render_cli_test {

struct Pixels {
    unsigned width = 0, height = 0;
    std::vector<u8> rgb;

    u32 at(unsigned x, unsigned y) const {
        const u8* p = &rgb[(std::size_t{y} * width + x) * 3];
        return u32{p[0]} << 16 | u32{p[1]} << 8 | p[2];
    }
    // The colours of the pixels in a rectangle.
    std::set<u32> colours(unsigned x0, unsigned y0, unsigned w, unsigned h) const {
        std::set<u32> found;
        for (unsigned y = y0; y < y0 + h; ++y)
            for (unsigned x = x0; x < x0 + w; ++x) found.insert(at(x, y));
        return found;
    }
};

inline Pixels read_pixels(const std::string& path) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    Pixels picture;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        ADD_FAILURE() << path << ": " << png.message;
        return picture;
    }
    png.format = PNG_FORMAT_RGB;
    picture.width = png.width;
    picture.height = png.height;
    picture.rgb.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, picture.rgb.data(), 0, nullptr))
        ADD_FAILURE() << path << ": " << png.message;
    return picture;
}

// A small deterministic generator, so the art is the same on every run.
class Numbers {
public:
    unsigned next(unsigned below) {
        state_ = state_ * 1103515245u + 12345u;
        return (state_ >> 16) % below;
    }

private:
    u32 state_ = 7;
};

inline void append_text(std::vector<u8>& to, const std::string& text) { to.insert(to.end(), text.begin(), text.end()); }

// ANSI colour numbers of the adapter's colours 0-7.
constexpr unsigned ANSI_COLOUR[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// "ESC[0;1;5;3f;4bm": reset, then bold and blink as asked, then the colours.
inline std::string pen(unsigned foreground, unsigned background, bool blink) {
    std::string codes = "\x1b[0";
    if (foreground & 8) codes += ";1";
    if (blink) codes += ";5";
    return codes + ";" + std::to_string(30 + ANSI_COLOUR[foreground & 7]) + ";" +
           std::to_string(40 + ANSI_COLOUR[background]) + "m";
}

// `rows` full rows of 80 cells in every colour, some blinking, of every
// character but the control codes that ANSI players take as commands.
inline std::vector<u8> coloured_rows(unsigned rows, Numbers& numbers) {
    const std::set<unsigned> commands = {0x07, 0x08, 0x09, 0x0A, 0x0D, 0x1A, 0x1B};
    std::vector<u8> art;
    for (unsigned cell = 0; cell < rows * 80; ++cell) {
        append_text(art, pen(numbers.next(16), numbers.next(8), numbers.next(5) == 0));
        unsigned character = numbers.next(256);
        while (commands.count(character)) character = numbers.next(256);
        art.push_back(static_cast<u8>(character));
    }
    return art;
}

// The same rows from a fresh sequence of numbers.
inline std::vector<u8> ansi_rows(unsigned rows) {
    Numbers numbers;
    return coloured_rows(rows, numbers);
}

}  // namespace render_cli_test
