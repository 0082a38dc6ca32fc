#pragma once
// Art that moves: an ANSI stream as a screen shows it while the stream
// arrives, a character at a time. The screen starts blank; each step changes
// it when the character that completes it has arrived, so a step's moment is
// a count of characters, whatever the pace the stream is played at.

#include <cstdint>
#include <optional>
#include <vector>

#include "import/art.h"

namespace import {

using u64 = std::uint64_t;

enum class StepKind : u8 {
    cells,   // `count` cells from (row, column) to the right: characters from `first` in Animation::characters
    scroll,  // the rows move up `count` lines; blank rows come in at the bottom
    clear,   // every cell blank
};

struct Step {
    u32 arrival;  // the characters arrived when it shows (the number of its last byte, from 1)
    StepKind kind;
    // Cells: 1 when they arrive one a character (typed text: cell i shows at
    // arrival + i), 0 when they show all at once (an erase, a tab).
    u8 pace;
    // Cells: their one attribute. Nothing between the bytes of a run
    // changes the colours.
    u8 attribute;
    u16 row, column, count;
    u32 first;

    bool operator==(const Step&) const = default;
};

struct Animation {
    u16 columns = 80, rows = 25;
    std::vector<Step> steps;  // by arrival
    std::vector<u8> characters;  // of the cells of the steps, one run after another
    u32 length = 0;           // the characters of the stream
    // The colours of every cell it shows, as TextArt has them for its cells.
    std::optional<Palette16> palette;
    bool ice = false;
    u8 blank_attribute = BLANK_ATTR;  // of the blank screen, of a clear and of rows that scroll in
};

// The screen of an animation at one moment after another.
class AnimationPlayer {
public:
    explicit AnimationPlayer(const Animation& animation);

    // Shows every change that has arrived with `characters`; a moment
    // earlier than the last is not shown.
    void advance(u32 characters);
    // Whether the screen still changes after the moment shown.
    bool done() const { return step_ == animation_.steps.size(); }
    // The moment of the next change the screen shows.
    u32 next_change() const;
    // Character, attribute: row by row.
    const std::vector<u8>& cells() const { return cells_; }

private:
    void perform(const Step& step, u32 characters);
    void blank(std::size_t from, std::size_t cells);

    const Animation& animation_;
    std::vector<u8> cells_;
    std::size_t step_ = 0;
    u16 shown_ = 0;  // cells of the current step already shown
};

// The characters that have arrived after `microseconds` at `baud` bits a
// second, ten bits a character, at most the whole stream.
u32 characters_at(u64 microseconds, u32 baud, u32 length);
// The microseconds until `characters` have arrived.
u64 microseconds_of(u32 characters, u32 baud);

}  // namespace import
