#pragma once
// The 16 colours of a text screen for a piece drawn in colours of its own
// (24-bit RGB): the VGA's own 16 when they hold every colour that shows;
// else the piece's colours themselves when there are at most 16; else 16
// chosen by k-means in OKLab (weighted by use, from centres far apart). Each entry sits where the
// VGA's own colour nearest to it does, so that an adapter without a
// palette still shows the piece near its colours. Every colour is drawn in
// its nearest entry.

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "import/art.h"

namespace import {

// 0xRRGGBB
using Rgb24 = u32;

// The VGA's own colour `entry` (0-15) in 8 bits a component.
Rgb24 standard_colour(u8 entry);

class PiecePalette {
public:
    // `uses`: how often each colour shows; colours that never show (the
    // foreground of a blank) may be left out.
    explicit PiecePalette(const std::unordered_map<Rgb24, std::size_t>& uses);

    // The VGA's own colours serve: nothing needs storing.
    bool standard() const { return standard_; }
    Palette16 palette() const;
    // The colours that show, when more than 16 were merged; else 0.
    std::size_t merged_from() const { return merged_from_; }
    u8 entry(Rgb24 colour) const;

private:
    struct Lab {
        double l, a, b;
    };
    static Lab lab(Rgb24 colour);
    static Rgb24 rgb(const Lab& lab);
    static double distance(const Lab& x, const Lab& y);
    static std::vector<Rgb24> clustered(const std::vector<std::pair<Rgb24, std::size_t>>& colours);
    void arrange(const std::vector<Rgb24>& colours);

    bool standard_ = true;
    std::size_t merged_from_ = 0;
    std::vector<Rgb24> entries_;  // 16
    std::vector<bool> used_;      // entries that hold a colour of the piece
    std::vector<Lab> labs_;
    mutable std::unordered_map<Rgb24, u8> nearest_;
};

}  // namespace import
