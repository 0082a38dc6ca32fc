#include "import/ansi_pen.h"

#include <algorithm>
#include <utility>

namespace import {
namespace {

// ANSI colour numbers (red = 1, blue = 4) to the adapter's (blue = 1, red = 4).
constexpr u8 ADAPTER_COLOUR[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The 256 colours of today's terminals: the adapter's 16, a 6 x 6 x 6 cube,
// 24 greys.
Ink colour_256(unsigned n) {
    if (n < 8) return indexed(ADAPTER_COLOUR[n]);
    if (n < 16) return indexed(static_cast<u8>(ADAPTER_COLOUR[n - 8] | 8));
    if (n >= 232) return (8 + 10 * (n - 232)) * 0x010101u;
    constexpr u8 LEVELS[6] = {0, 95, 135, 175, 215, 255};
    n -= 16;
    return Ink{LEVELS[n / 36]} << 16 | Ink{LEVELS[n / 6 % 6]} << 8 | LEVELS[n % 6];
}

bool dark_index(Ink ink) { return (ink & ~Ink{7}) == INDEXED; }

// 5;n or 2;r;g;b; anything else leaves the colour as it is.
void set_colour(Ink& ink, const std::vector<unsigned>& colour) {
    if (colour.size() == 2 && colour[0] == 5 && colour[1] < 256) ink = colour_256(colour[1]);
    if (colour.size() == 4 && colour[0] == 2) ink = colour_rgb(colour[1], colour[2], colour[3]);
}

}  // namespace

Ink colour_rgb(unsigned r, unsigned g, unsigned b) {
    return Ink{std::min(r, 255u)} << 16 | Ink{std::min(g, 255u)} << 8 | std::min(b, 255u);
}

Inks Pen::inks() const {
    Ink fore = fg, back = bg;
    if (reverse) std::swap(fore, back);
    if (bold && dark_index(fore)) fore |= 8;
    const bool blink_bright = blink && dark_index(back);
    if (blink_bright) back |= 8;
    if (conceal) fore = back;
    return {fore, back, blink_bright};
}

std::size_t Pen::select(const std::vector<Param>& params, std::size_t at) {
    const unsigned code = params[at].value;
    std::size_t next = at + 1;
    if (code == 38 || code == 48) {
        std::vector<unsigned> colour;  // 5;n or 2;r;g;b
        if (next < params.size() && params[next].joined) {
            for (; next < params.size() && params[next].joined; ++next) colour.push_back(params[next].value);
            // 2:cs:r:g:b names a colour space before the components.
            if (colour.size() >= 5 && colour[0] == 2) colour.erase(colour.begin() + 1);
        } else {
            const unsigned kind = next < params.size() ? params[next].value : 0;
            const std::size_t wanted = kind == 5 ? 2 : kind == 2 ? 4 : 1;
            for (; next < params.size() && colour.size() < wanted; ++next) colour.push_back(params[next].value);
        }
        set_colour(code == 38 ? fg : bg, colour);
        return next;
    }
    while (next < params.size() && params[next].joined) ++next;  // 4:3 and the like: a style of no use here
    if (code == 0) *this = Pen{};
    else if (code == 1) bold = true;
    else if (code == 5) blink = true;
    else if (code == 7) reverse = true;
    else if (code == 8) conceal = true;
    else if (code == 22) bold = false;
    else if (code == 25) blink = false;
    else if (code == 27) reverse = false;
    else if (code == 28) conceal = false;
    else if (code >= 30 && code <= 37) fg = indexed(ADAPTER_COLOUR[code - 30]);
    else if (code == 39) fg = Pen{}.fg;
    else if (code >= 40 && code <= 47) bg = indexed(ADAPTER_COLOUR[code - 40]);
    else if (code == 49) bg = Pen{}.bg;
    else if (code >= 90 && code <= 97) fg = indexed(ADAPTER_COLOUR[code - 90] | 8);
    else if (code >= 100 && code <= 107) bg = indexed(ADAPTER_COLOUR[code - 100] | 8);
    return next;
}

}  // namespace import
