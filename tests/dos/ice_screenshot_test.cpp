// iCE colours in DOSBox's own screenshots: where a blinking screen shows a
// dark background, the same cells stored with iCE colours show the bright
// one. A screenshot catches blinking text in one phase only, so the test
// looks at backgrounds, which do not blink.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "dosbox_screenshots.h"
#include "dosbox.h"
#include "run_folder.h"
#include "render_cli/pictures.h"
#include "writer/screen_file.h"

namespace dos_tests {
namespace {

namespace fs = std::filesystem;

constexpr u16 ROWS = 25;
constexpr unsigned SAMPLE_ROW = 10;  // blank on the DOS prompt's screen
constexpr u8 RED = 4;

// Spaces on backgrounds with bit 7 set: red in the sampled row.
std::vector<u8> bright_background_cells() {
    std::vector<u8> cells;
    for (unsigned row = 0; row < ROWS; ++row)
        for (unsigned column = 0; column < 80; ++column) {
            const u8 colour = row == SAMPLE_ROW ? RED : static_cast<u8>(1 + row % 7);
            cells.push_back(' ');
            cells.push_back(static_cast<u8>(0x80 | colour << 4 | 0x0F));
        }
    return cells;
}

std::vector<u8> screen_file(bool ice) {
    writer::StoredScreen s = writer::text_screen(80, ROWS, bright_background_cells());
    s.extension = writer::Extension{ice, ROWS};
    return writer::build_screen_file(s);
}

enum class Shade { other, dark_red, bright_red };

// The background in the middle of the sampled row's first cell.
Shade sampled(const fs::path& shot) {
    const render_cli_test::Pixels p = render_cli_test::read_pixels(shot.string());
    const unsigned y = SAMPLE_ROW * p.height / ROWS + p.height / (2 * ROWS), x = 2;
    const u8* rgb = &p.rgb[(std::size_t{y} * p.width + x) * 3];
    const bool red = rgb[0] > 0x90 && rgb[1] < rgb[0] / 2 + 0x10 && rgb[2] < rgb[0] / 2 + 0x10;
    if (!red) return Shade::other;
    return rgb[1] > 0x30 ? Shade::bright_red : Shade::dark_red;
}

// What the screenshots of one run showed in the sampled place.
std::vector<Shade> shades(const std::string& machine, bool ice, const fs::path& folder) {
    std::vector<Shade> seen;
    for (const fs::path& shot : screenshots_in_dosbox(machine, screen_file(ice), " /T4", folder))
        seen.push_back(sampled(shot));
    return seen;
}

bool has(const std::vector<Shade>& seen, Shade shade) { return std::find(seen.begin(), seen.end(), shade) != seen.end(); }

class IceInDosboxScreenshot : public InRunFolder<const char*> {};

TEST_P(IceInDosboxScreenshot, ShowsBrightBackgroundsWhereBlinkingShowsDarkOnes) {
    fs::create_directories(folder_ / "ice");
    fs::create_directories(folder_ / "blink");
    const std::vector<Shade> ice = shades(GetParam(), true, folder_ / "ice");
    const std::vector<Shade> blinking = shades(GetParam(), false, folder_ / "blink");
    EXPECT_TRUE(has(ice, Shade::bright_red)) << "no screenshot of the iCE screen shows its bright red";
    EXPECT_FALSE(has(ice, Shade::dark_red));
    EXPECT_TRUE(has(blinking, Shade::dark_red)) << "no screenshot of the blinking screen shows its dark red";
    EXPECT_FALSE(has(blinking, Shade::bright_red));
}

INSTANTIATE_TEST_SUITE_P(Machines, IceInDosboxScreenshot, ::testing::Values("cga", "ega", "vgaonly", "svga_s3"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace dos_tests
