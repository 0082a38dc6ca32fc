#pragma once
// Fonts that `--font` takes by name: the code pages of the console
// fonts Debian installs (cp850, cp865, cp866, ...: cpNNN for its 8 x 16
// font, cpNNN-8xH for another height) and cp437, the IBM ROM fonts of the
// simulated video BIOS.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "import/art.h"
#include "import/source_types.h"

namespace import {

// Every name, sorted, with the heights it comes in: "cp850 (8x8 8x14 8x16)".
std::vector<std::string> font_name_list();

// A font named by its code page, or a PSF file. Throws files::FileError or
// std::runtime_error with one line.
ArtFont load_font(const std::string& name_or_path);

// The font that the SAUCE of art of this kind names: of ANSI, BIN and
// PCBoard art, which have no font of their own. As ansilove reads the names:
// "IBM VGA 850" and "IBM EGA 850" the code page's 8 x 16 font, "IBM VGA50
// 866" and "IBM EGA43 866" its 8 x 8 one; none for code page 437, the
// adapter's own; "Amiga Topaz 1+" and the other Topaz names, the Topaz of
// Debian's fonts-amiga in 8 x 16. A name of a font vitrine lacks ("Amiga
// MicroKnight", a code page with no font here) keeps the adapter's font,
// and `note` says so.
struct SauceFont {
    std::optional<ArtFont> font;
    std::optional<std::string> note;
};
SauceFont sauce_font_of(SourceType type, std::span<const u8> bytes);

}  // namespace import
