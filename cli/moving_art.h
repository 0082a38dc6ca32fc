#pragma once
// Pictures of ANSI art while it arrives at a modem's pace, ten bits a
// character: the screen at one moment, or every moment as an animated PNG.
// The screen has the rows of the piece's display and scrolls at its bottom
// row; its pictures are drawn as art_picture draws the art.

#include <CLI/CLI.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cli/art_picture.h"
#include "import/display.h"
#include "writer/stored_screen.h"

namespace cli {

// Bits a second, as make and render take them.
constexpr u32 DEFAULT_BAUD = 14'400;
constexpr u32 LOWEST_BAUD = 300, HIGHEST_BAUD = 115'200;
CLI::Option* add_baud_option(CLI::App& command, u32& baud);
// make's --play [BAUD], at DEFAULT_BAUD without a value.
CLI::Option* add_play_option(CLI::App& command, std::optional<u32>& baud);

// Seconds with up to six decimals ("1.5") as microseconds; std::nullopt for
// anything else.
std::optional<std::uint64_t> parse_moment(const std::string& seconds);

// An animated picture draws at most this many pixels, a whole picture a
// frame, and holds at most this many bytes; the frames beyond are left out,
// which the note says.
constexpr std::uint64_t MOST_ANIMATED_PIXELS = 6'000'000'000;
constexpr std::size_t MOST_ANIMATED_BYTES = std::size_t{128} << 20;

// The ANSI art that `piece` was read from, and how its pictures are drawn.
struct MovingArt {
    std::span<const u8> bytes;
    std::optional<u16> width;  // as the piece was read with
    const import::Piece& piece;
    const import::DisplayChoices& choices;
    ArtLook cells;
    render::PngOptions shape;
    u32 baud = DEFAULT_BAUD;
    std::uint64_t most_pixels = MOST_ANIMATED_PIXELS;
    std::size_t most_bytes = MOST_ANIMATED_BYTES;
};

struct MovingPicture {
    std::vector<u8> png;
    std::optional<std::string> note;
};

// ANSI art as make stores it to play at `baud`: the last frame on the display
// the choices decide, with the stream of changes that leads to it from a
// blank screen. Throws std::runtime_error with one line.
writer::StoredScreen played_screen(const MovingArt& art);


// The screen once `microseconds` have passed (the last screen after the end).
std::vector<u8> moment_png(const MovingArt& art, std::uint64_t microseconds);

// Every 40 ms that the screen changes, a frame; the last stays, and is the
// picture of viewers that do not play APNG.
MovingPicture animated_png(const MovingArt& art);

}  // namespace cli
