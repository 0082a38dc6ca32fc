#pragma once
// PCBoard art: text whose colours are @X codes (@X followed by the
// background and foreground as two hex digits), with @CLS@ to clear the
// screen and @POS:n@ to move to column n, as PCBoard's display files have
// them. Lines end in CR LF; the art wraps at its width (80, SAUCE's, or as
// named).

#include <optional>
#include <span>

#include "import/art.h"

namespace import {

TextArt read_pcboard(std::span<const u8> bytes, std::optional<u16> width = {});

// Whether the bytes begin as PCBoard art does: with an @X code or @CLS@.
bool looks_like_pcboard(std::span<const u8> bytes);

}  // namespace import
