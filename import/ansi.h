#pragma once
// ANSI art: text with the ANSI.SYS escape sequences, and SAUCE.

#include <optional>
#include <span>

#include "import/animation.h"
#include "import/art.h"

namespace import {

// Plays the bytes on a canvas `width` columns wide (else the SAUCE width,
// else 80) that grows downward. The art's height is the last row that shows
// anything, or the SAUCE line count when the content agrees with it.
// OSC strings (titles, links) are skipped. Colours beyond the adapter's 16
// (import/ansi_pen.h) give the art a palette of its own
// (import/piece_palette.h) and iCE colours.
TextArt read_ansi(std::span<const u8> bytes, std::optional<u16> width = {});

// The art as read_ansi reads it, and the stream as a screen of `rows` rows
// as wide as the art shows it while it arrives.
struct PlayedAnsi {
    TextArt art;
    Animation animation;
};
PlayedAnsi play_ansi(std::span<const u8> bytes, std::optional<u16> width, u16 rows);

// Whether the art draws over what it has drawn often enough to be an
// animation: a still piece draws nearly every cell once.
bool looks_animated(std::span<const u8> bytes, std::optional<u16> width, u16 rows);

}  // namespace import
