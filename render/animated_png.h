#pragma once
// Animated PNG files (APNG, which browsers show): pictures of one size in
// one palette, each frame only the rectangle of whole cells that differs
// from the picture before it, a picture like the one before merged into it.
// Played once; the last picture stays. A viewer without APNG shows a still
// picture of its own, outside the animation.

#include <cstdint>
#include <optional>
#include <vector>

#include "render/png_file.h"

namespace render {

class AnimatedPng {
public:
    // Pictures of `palette` entries, whose text is made of `cell`s; `still`
    // is the still picture.
    AnimatedPng(unsigned width, unsigned height, std::vector<Rgb> palette, CellSize cell, const std::vector<u8>& still);

    // The next picture, its palette entries row by row, shown from
    // `milliseconds` after the start (the first from 0) until the next.
    void add(std::vector<u8> pixels, std::uint64_t milliseconds);
    // The file, its last picture shown until `milliseconds`.
    std::vector<u8> finish(std::uint64_t milliseconds);

    // The frames so far (pictures that differ from the one before).
    std::size_t frames() const { return frames_; }
    // The bytes of the file so far.
    std::size_t bytes() const { return file_.size(); }

private:
    struct Rectangle {
        unsigned x = 0, y = 0, width = 0, height = 0;
    };
    Rectangle changed(const std::vector<u8>& pixels) const;
    std::vector<u8> deflated_part(const std::vector<u8>& pixels, const Rectangle& place) const;
    void end_pending(std::uint64_t milliseconds);

    unsigned width_, height_;
    std::vector<Rgb> palette_;
    CellSize cell_;
    std::vector<u8> shown_;  // the last picture
    struct Pending {
        Rectangle place;
        std::vector<u8> data;
        std::uint64_t start;
    };
    std::optional<Pending> pending_;
    std::vector<u8> file_;  // the header, then the fcTL, IDAT and fdAT chunks of the frames ended
    std::size_t frame_count_at_ = 0;  // where acTL is
    u32 sequence_ = 0;
    std::size_t frames_ = 0;
};

}  // namespace render
