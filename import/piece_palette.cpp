#include "import/piece_palette.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>

#include "import/palettes.h"

namespace import {
namespace {

constexpr std::size_t ENTRIES = 16;
constexpr unsigned MOST_ROUNDS = 16;  // k-means rounds; the entries move little after these

u8 eight_bits(u8 six) { return static_cast<u8>(six << 2 | six >> 4); }
u8 component(Rgb24 colour, int shift) { return static_cast<u8>(colour >> shift & 0xFF); }

double linear(u8 value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

u8 gamma_byte(double c) {
    c = std::clamp(c, 0.0, 1.0);
    const double v = c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
    return static_cast<u8>(std::lround(v * 255));
}

}  // namespace

Rgb24 standard_colour(u8 entry) {
    const Rgb& c = VGA_DEFAULT_PALETTE[entry];
    return Rgb24{eight_bits(c.r)} << 16 | Rgb24{eight_bits(c.g)} << 8 | eight_bits(c.b);
}

PiecePalette::Lab PiecePalette::lab(Rgb24 colour) {
    const double r = linear(component(colour, 16)), g = linear(component(colour, 8)), b = linear(component(colour, 0));
    const double l = std::cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
    const double m = std::cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
    const double s = std::cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
    return {0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
            1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
            0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s};
}

Rgb24 PiecePalette::rgb(const Lab& c) {
    const double l = std::pow(c.l + 0.3963377774 * c.a + 0.2158037573 * c.b, 3);
    const double m = std::pow(c.l - 0.1055613458 * c.a - 0.0638541728 * c.b, 3);
    const double s = std::pow(c.l - 0.0894841775 * c.a - 1.2914855480 * c.b, 3);
    return Rgb24{gamma_byte(4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s)} << 16 |
           Rgb24{gamma_byte(-1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s)} << 8 |
           gamma_byte(-0.0041960863 * l - 0.7034186147 * m + 1.7076147010 * s);
}

double PiecePalette::distance(const Lab& x, const Lab& y) {
    return (x.l - y.l) * (x.l - y.l) + (x.a - y.a) * (x.a - y.a) + (x.b - y.b) * (x.b - y.b);
}

namespace {

struct Point {
    std::array<double, 3> at;
    double weight;
};

double squared(const std::array<double, 3>& x, const std::array<double, 3>& y) {
    return (x[0] - y[0]) * (x[0] - y[0]) + (x[1] - y[1]) * (x[1] - y[1]) + (x[2] - y[2]) * (x[2] - y[2]);
}

// The first centres far apart: the most used colour, then each time the
// colour farthest from every centre so far, so that a colour the piece
// uses little but that stands apart keeps an entry.
std::vector<std::array<double, 3>> farthest_first(const std::vector<Point>& points, std::size_t count) {
    std::size_t first = 0;
    for (std::size_t i = 1; i < points.size(); ++i)
        if (points[i].weight > points[first].weight) first = i;
    std::vector<std::array<double, 3>> centres = {points[first].at};
    std::vector<double> nearest(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) nearest[i] = squared(points[i].at, centres[0]);
    while (centres.size() < std::min(count, points.size())) {
        std::size_t far = 0;
        for (std::size_t i = 1; i < points.size(); ++i)
            if (nearest[i] > nearest[far]) far = i;
        centres.push_back(points[far].at);
        for (std::size_t i = 0; i < points.size(); ++i)
            nearest[i] = std::min(nearest[i], squared(points[i].at, centres.back()));
    }
    return centres;
}

// Lloyd's rounds from centres far apart until no point changes its centre.
std::vector<std::array<double, 3>> k_means(const std::vector<Point>& points, std::size_t count) {
    std::vector<std::array<double, 3>> centres = farthest_first(points, count);
    std::vector<std::size_t> owner(points.size(), centres.size());
    for (unsigned round = 0; round < MOST_ROUNDS; ++round) {
        bool moved = false;
        for (std::size_t i = 0; i < points.size(); ++i) {
            std::size_t best = 0;
            for (std::size_t c = 1; c < centres.size(); ++c)
                if (squared(points[i].at, centres[c]) < squared(points[i].at, centres[best])) best = c;
            moved |= owner[i] != best;
            owner[i] = best;
        }
        if (!moved) break;
        std::vector<std::array<double, 4>> sums(centres.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            for (int axis = 0; axis < 3; ++axis) sums[owner[i]][axis] += points[i].at[axis] * points[i].weight;
            sums[owner[i]][3] += points[i].weight;
        }
        for (std::size_t c = 0; c < centres.size(); ++c)
            if (sums[c][3] > 0)
                for (int axis = 0; axis < 3; ++axis) centres[c][axis] = sums[c][axis] / sums[c][3];
    }
    return centres;
}

}  // namespace

std::vector<Rgb24> PiecePalette::clustered(const std::vector<std::pair<Rgb24, std::size_t>>& colours) {
    std::vector<Point> points;
    for (const auto& [colour, uses] : colours) {
        const Lab c = lab(colour);
        points.push_back({{c.l, c.a, c.b}, static_cast<double>(uses)});
    }
    std::vector<Rgb24> chosen;
    for (const auto& centre : k_means(points, ENTRIES)) {
        const Rgb24 colour = rgb({centre[0], centre[1], centre[2]});
        if (std::find(chosen.begin(), chosen.end(), colour) == chosen.end()) chosen.push_back(colour);
    }
    return chosen;
}

// Each colour to the free entry whose own colour is nearest, the closest
// pairs first; the entries left keep the VGA's own colours.
void PiecePalette::arrange(const std::vector<Rgb24>& colours) {
    std::vector<std::tuple<double, std::size_t, std::size_t>> pairs;
    for (std::size_t c = 0; c < colours.size(); ++c)
        for (std::size_t e = 0; e < ENTRIES; ++e)
            pairs.push_back({distance(lab(colours[c]), lab(standard_colour(static_cast<u8>(e)))), c, e});
    std::sort(pairs.begin(), pairs.end());
    std::vector<bool> placed(colours.size());
    for (const auto& [d, c, e] : pairs) {
        if (placed[c] || used_[e]) continue;
        placed[c] = used_[e] = true;
        entries_[e] = colours[c];
    }
}

PiecePalette::PiecePalette(const std::unordered_map<Rgb24, std::size_t>& uses) : entries_(ENTRIES), used_(ENTRIES) {
    std::vector<std::pair<Rgb24, std::size_t>> colours(uses.begin(), uses.end());
    std::erase_if(colours, [](const auto& use) { return use.second == 0; });
    std::sort(colours.begin(), colours.end());
    for (std::size_t e = 0; e < ENTRIES; ++e) entries_[e] = standard_colour(static_cast<u8>(e));
    standard_ = std::all_of(colours.begin(), colours.end(), [this](const auto& use) {
        return std::find(entries_.begin(), entries_.end(), use.first) != entries_.end();
    });
    if (standard_) {
        used_.assign(ENTRIES, true);
    } else if (colours.size() <= ENTRIES) {
        std::vector<Rgb24> own;
        for (const auto& use : colours) own.push_back(use.first);
        arrange(own);
    } else {
        merged_from_ = colours.size();
        arrange(clustered(colours));
    }
    for (Rgb24 colour : entries_) labs_.push_back(lab(colour));
}

Palette16 PiecePalette::palette() const {
    Palette16 p{};
    for (std::size_t e = 0; e < ENTRIES; ++e)
        p[e] = {static_cast<u8>(component(entries_[e], 18) & 0x3F), static_cast<u8>(component(entries_[e], 10) & 0x3F),
                static_cast<u8>(component(entries_[e], 2) & 0x3F)};
    return p;
}

u8 PiecePalette::entry(Rgb24 colour) const {
    if (auto known = nearest_.find(colour); known != nearest_.end()) return known->second;
    const Lab c = lab(colour);
    std::size_t best = ENTRIES;
    for (std::size_t e = 0; e < ENTRIES; ++e)
        if (used_[e] && (best == ENTRIES || distance(c, labs_[e]) < distance(c, labs_[best]))) best = e;
    return nearest_[colour] = static_cast<u8>(best);
}

}  // namespace import
