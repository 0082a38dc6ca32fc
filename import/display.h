#pragma once
// The second stage of a piece's way to a screen: the display it gets, from
// the piece and the user's explicit choices, in one place.
//
// Text columns: 40 (mode 1), 80 (mode 3) or 132 (mode 55h, 54h for 43
// rows, beside the VBE text mode of the rows: 109h, 10Ah, 10Bh for 25, 43,
// 50); narrower art is padded with blanks on the right to the next of these.
// A raw dump is the screen exactly: its own columns and rows.
//
// Text rows of the display come from the first of these that applies (the
// reasons, in the order make's help gives them): the rows chosen; the rows
// that a stored font of height h fills on 400 scan lines (400 / h); the rows
// of the SAUCE font name's cell ("IBM VGA" and "IBM EGA" 25, "IBM VGA50" 50,
// "IBM EGA43" 43) where the viewer builds them at these columns; else 25,
// the rows every adapter shows. The whole piece is stored: art taller than
// the display scrolls, shorter art is padded with blank rows.

#include <optional>
#include <string>
#include <vector>

#include "import/piece.h"

namespace import {

// What the user chose, each left out where they did not.
struct DisplayChoices {
    std::optional<u16> rows = {};
    std::optional<u8> mode = {};
    bool mono = false;                                     // monochrome: mode 7 unless a mode is chosen
    std::optional<ArtFont> font = {};                      // instead of the art's
    std::optional<std::optional<Palette16>> palette = {};  // instead of the art's; nullopt inside: the VGA's own
    std::optional<bool> ice = {};                          // attribute bit 7 as bright backgrounds, or as blinking
};

// Where the display's rows come from.
enum class RowsFrom : u8 { chosen, exact, font, font_name, standard, graphics };

struct Display {
    u16 columns = 80, rows = 25;
    u16 piece_rows = 25;  // at least rows
    RowsFrom rows_from = RowsFrom::standard;
    u8 mode = 3;
    u16 vesa_mode = 0;
    bool is_colour = true;
    bool ice = false;
    bool beyond_screens = false;       // wider than any text screen: a picture's display only
    std::optional<ArtFont> font;       // stored with the screen
    std::optional<Palette16> palette;  // stored with the screen; the VGA's own with a font when none
    std::string fix;                   // how to change the choices should no adapter show this display
    std::optional<std::string> note;   // of a font that gives rows no plain mode has
};

// Throws std::runtime_error with one line for a choice the piece cannot take.
// The fix names the options of make: "give --rows 25, 28, 43 or 50"; the
// note is that of a font whose rows no plain mode has ("its 8-line font
// gives 50 rows of 40 columns").
Display decide_display(const Piece& piece, const DisplayChoices& choices = {});

// The display that a picture of the piece is drawn in: decide_display's,
// except that art wider than any text screen keeps its own width, as a VGA
// with that many columns would show it.
Display picture_display(const Piece& piece, const DisplayChoices& choices = {});

}  // namespace import
