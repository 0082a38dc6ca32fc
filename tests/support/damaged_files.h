#pragma once
// Screen files damaged as a hostile or broken writer would leave them, each
// with the line that refuses it, or none where the viewer runs it within
// its bounds (DOS then gets back all of its memory). The host tests put
// them through every command, the DOSBox tests run them under DOS.

#include <string>
#include <vector>

#include "platform/types.h"

namespace testing_support {

struct DamagedFile {
    std::string name;
    std::vector<u8> file;
    std::string refusal;  // after "the viewer cannot run it safely: "; empty: accepted
};

// A tall piece with its module: 80 x 25 of a piece of 60 rows.
std::vector<u8> tall_screen_file();

const std::vector<DamagedFile>& damaged_files();

}  // namespace testing_support
