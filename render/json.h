#pragma once
// A snapshot as one JSON object on one line (no trailing newline). Byte
// arrays of the adapter's memory are lowercase hex strings; the palette and
// DAC are arrays of numbers.

#include <string>

#include "sim/video/snapshot.h"

namespace render {

std::string snapshot_json(const sim::Snapshot& s);

}  // namespace render
