#include "import/animation.h"

#include <algorithm>
#include <cstring>

namespace import {

namespace {
constexpr u64 BITS_A_CHARACTER = 10;
constexpr u64 MICROSECONDS = 1'000'000;
}  // namespace

AnimationPlayer::AnimationPlayer(const Animation& animation)
    : animation_(animation), cells_(2u * animation.columns * animation.rows) {
    blank(0, cells_.size() / 2);
}

void AnimationPlayer::blank(std::size_t from, std::size_t cells) {
    for (std::size_t i = from; i < from + cells; ++i) {
        cells_[2 * i] = BLANK_CHAR;
        cells_[2 * i + 1] = animation_.blank_attribute;
    }
}

u32 AnimationPlayer::next_change() const {
    const Step& step = animation_.steps[step_];
    return step.arrival + u32{shown_} * step.pace;
}

void AnimationPlayer::advance(u32 characters) {
    while (!done() && next_change() <= characters) perform(animation_.steps[step_], characters);
}

// The step's cells that have arrived, or the whole step.
void AnimationPlayer::perform(const Step& step, u32 characters) {
    const std::size_t row_cells = animation_.columns;
    if (step.kind == StepKind::cells) {
        const u32 arrived = step.pace ? std::min<u32>(step.count, (characters - step.arrival) / step.pace + 1) : step.count;
        u8* to = &cells_[2 * (step.row * row_cells + step.column)];
        for (; shown_ < arrived; ++shown_) {
            to[2 * shown_] = animation_.characters[step.first + shown_];
            to[2 * shown_ + 1] = step.attribute;
        }
        if (shown_ < step.count) return;
    } else if (step.kind == StepKind::scroll) {
        const std::size_t moved = 2 * row_cells * step.count;
        std::memmove(cells_.data(), cells_.data() + moved, cells_.size() - moved);
        blank(cells_.size() / 2 - row_cells * step.count, row_cells * step.count);
    } else {
        blank(0, cells_.size() / 2);
    }
    ++step_;
    shown_ = 0;
}

u32 characters_at(u64 microseconds, u32 baud, u32 length) {
    return static_cast<u32>(std::min<u64>(length, microseconds * baud / (BITS_A_CHARACTER * MICROSECONDS)));
}

u64 microseconds_of(u32 characters, u32 baud) {
    return (u64{characters} * BITS_A_CHARACTER * MICROSECONDS + baud - 1) / baud;
}

}  // namespace import
