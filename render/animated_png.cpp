#include "render/animated_png.h"

#include <algorithm>
#include <utility>

#include "render/packed_rows.h"

namespace render {
namespace {

void put16(std::vector<u8>& out, unsigned value) {
    out.push_back(static_cast<u8>(value >> 8));
    out.push_back(static_cast<u8>(value));
}

// A frame's time as a fraction of 16-bit parts: milliseconds, else
// hundredths, else whole seconds for a long pause.
std::pair<unsigned, unsigned> delay(std::uint64_t milliseconds) {
    constexpr std::uint64_t MOST = 0xFFFF;
    if (milliseconds <= MOST) return {unsigned(milliseconds), 1000};
    if (milliseconds <= MOST * 10) return {unsigned((milliseconds + 5) / 10), 100};
    return {unsigned(std::min((milliseconds + 500) / 1000, MOST)), 1};
}

constexpr u8 DISPOSE_NONE = 0, BLEND_SOURCE = 0;
constexpr u32 PLAYED_ONCE = 1;

}  // namespace

// The file begins with its header, the count of frames in acTL written at
// the end: so the frames are never copied.
AnimatedPng::AnimatedPng(unsigned width, unsigned height, std::vector<Rgb> palette, CellSize cell,
                         const std::vector<u8>& still)
    : width_(width), height_(height), palette_(std::move(palette)), cell_(cell) {
    PngRows whole = palette_rows(width_, height_, palette_, cell_);
    check_size(whole);
    file_.assign(SIGNATURE.begin(), SIGNATURE.end());
    chunk(file_, "IHDR", header(whole));
    frame_count_at_ = file_.size();
    chunk(file_, "acTL", std::vector<u8>(8));
    chunk(file_, "PLTE", palette_chunk(palette_));
    chunk(file_, "IDAT", deflated_part(still, {0, 0, width_, height_}));
}

std::vector<u8> AnimatedPng::deflated_part(const std::vector<u8>& pixels, const Rectangle& place) const {
    PngRows rows = palette_rows(place.width, place.height, palette_, cell_);
    for (unsigned y = 0; y < place.height; ++y)
        pack_line(&pixels[std::size_t{place.y + y} * width_ + place.x], y, rows);
    return deflated(rows);
}

// The smallest rectangle of whole cells that holds every pixel that differs.
AnimatedPng::Rectangle AnimatedPng::changed(const std::vector<u8>& pixels) const {
    if (shown_.empty()) return {0, 0, width_, height_};
    unsigned top = height_, bottom = 0, left = width_, right = 0;
    for (unsigned y = 0; y < height_; ++y) {
        const u8* now = &pixels[std::size_t{y} * width_];
        const u8* before = &shown_[std::size_t{y} * width_];
        unsigned x = 0;
        while (x < width_ && now[x] == before[x]) ++x;
        if (x == width_) continue;
        unsigned end = width_;
        while (now[end - 1] == before[end - 1]) --end;
        top = std::min(top, y), bottom = y + 1;
        left = std::min(left, x), right = std::max(right, end);
    }
    const unsigned cw = cell_.width ? cell_.width : 1, ch = cell_.height ? cell_.height : 1;
    left -= left % cw, top -= top % ch;
    right = std::min(width_, (right + cw - 1) / cw * cw), bottom = std::min(height_, (bottom + ch - 1) / ch * ch);
    return {left, top, right - left, bottom - top};
}

void AnimatedPng::add(std::vector<u8> pixels, std::uint64_t milliseconds) {
    if (pixels == shown_) return;
    const Rectangle place = changed(pixels);
    end_pending(milliseconds);
    pending_ = Pending{place, deflated_part(pixels, place), milliseconds};
    shown_ = std::move(pixels);
    ++frames_;
}

void AnimatedPng::end_pending(std::uint64_t milliseconds) {
    if (!pending_) return;
    std::vector<u8> control;
    put32(control, sequence_++);
    for (unsigned value : {pending_->place.width, pending_->place.height, pending_->place.x, pending_->place.y})
        put32(control, value);
    const auto [numerator, denominator] = delay(milliseconds - pending_->start);
    put16(control, numerator);
    put16(control, denominator);
    control.insert(control.end(), {DISPOSE_NONE, BLEND_SOURCE});
    chunk(file_, "fcTL", control);
    std::vector<u8> data;
    put32(data, sequence_++);
    data.insert(data.end(), pending_->data.begin(), pending_->data.end());
    chunk(file_, "fdAT", data);
    pending_.reset();
}

std::vector<u8> AnimatedPng::finish(std::uint64_t milliseconds) {
    end_pending(milliseconds);
    std::vector<u8> control;
    put32(control, static_cast<u32>(frames_));
    put32(control, PLAYED_ONCE);
    std::vector<u8> actl;
    chunk(actl, "acTL", control);
    std::copy(actl.begin(), actl.end(), file_.begin() + static_cast<std::ptrdiff_t>(frame_count_at_));
    chunk(file_, "IEND", {});
    return std::move(file_);
}

}  // namespace render
