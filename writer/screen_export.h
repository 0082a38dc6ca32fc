#pragma once
// A stored screen as other programs take it: a raw dump, or XBin.

#include <vector>

#include "platform/types.h"
#include "writer/stored_screen.h"

namespace writer {

// Text: character/attribute pairs row by row, as in video memory and as
// `make --raw` takes them, every stored row of a piece that scrolls.
// Graphics: the scan lines in order.
std::vector<u8> raw_dump(const StoredScreen& screen);

// XBin of a text screen, row_bytes cells wide and as tall as the stored
// piece: the stored palette as the VGA shows it (colour i is the DAC entry
// that palette register i selects) and the stored font, 512 characters with
// two sets. The image is not compressed; the non-blink flag is set for iCE
// colours. Without a font the height is that of the BIOS font at the
// display's rows. Throws std::invalid_argument for a graphics screen.
std::vector<u8> xbin_file(const StoredScreen& screen);

}  // namespace writer
