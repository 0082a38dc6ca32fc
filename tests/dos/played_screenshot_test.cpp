// A played file in DOSBox, in its own screenshots: a row of cells turns red
// two seconds into the stream and green two seconds later, and the shots
// show the stream's frames of those moments in that order, the change
// between them as far apart as the stream puts it. The shots come every
// 0.3 s of the host's time (xdotool typing DOSBox's screenshot key): the
// time between two changes in them is off by up to a shot's spacing, and
// the key's own delay: measured 2.95-3.30 s for changes 3 s apart, 2.30 s
// (three runs) for these 2 s apart; 0.5 s either way is allowed.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <vector>

#include "dosbox_screenshots.h"
#include "render_cli/pictures.h"
#include "run_folder.h"
#include "support/played_streams.h"
#include "writer/screen_file.h"

namespace dos_tests {
namespace {

namespace fs = std::filesystem;

constexpr u16 RATE = 30;  // 300 baud
constexpr u32 RED_AT = 2 * RATE, GREEN_AT = 4 * RATE;
constexpr u8 ROW = 12, COLUMN = 4;
constexpr double UNCERTAINTY_SECONDS = 0.5;

writer::PlayedStream two_changes() {
    writer::PlayedStream s;
    s.rate = RATE;
    s.length = GREEN_AT + RATE / 2;
    s.blank = 0x07;
    s.characters.assign(20, ' ');
    s.steps.push_back({RED_AT, writer::PlayKind::cells, 0x4F, ROW, 0, 10, 0});
    s.steps.push_back({GREEN_AT, writer::PlayKind::cells, 0x2F, ROW, 0, 10, 10});
    return s;
}

enum class Shade { other, red, green };

// The background in the middle of the sampled cell.
Shade sampled(const render_cli_test::Pixels& p) {
    const unsigned y = ROW * p.height / 25 + p.height / 50, x = COLUMN * p.width / 80 + 2;
    const u32 rgb = p.at(x, y);
    const unsigned r = rgb >> 16, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    if (r > 0x90 && g < 0x20 && b < 0x20) return Shade::red;
    if (g > 0x90 && r < 0x20 && b < 0x20) return Shade::green;
    return Shade::other;
}

// The stream's own frame at a moment: the sampled cell's background.
Shade in_stream(u32 characters) {
    const std::vector<u8> cells = testing_support::played_cells(two_changes(), 80, 25, characters);
    const u8 background = cells[2 * (ROW * 80 + COLUMN) + 1] >> 4;
    return background == 4 ? Shade::red : background == 2 ? Shade::green : Shade::other;
}

double seconds_between(const fs::path& a, const fs::path& b) {
    return std::chrono::duration<double>(fs::last_write_time(b) - fs::last_write_time(a)).count();
}

using PlayedInDosboxScreenshots = InRunFolderOnly;

TEST_F(PlayedInDosboxScreenshots, ShowTheStreamsFramesAtItsMoments) {
    ASSERT_EQ(in_stream(RED_AT + RATE), Shade::red);
    ASSERT_EQ(in_stream(GREEN_AT + RATE / 2), Shade::green);
    writer::StoredScreen screen = testing_support::played_screen(two_changes());
    const std::vector<fs::path> shots =
        screenshots_in_dosbox("vgaonly", writer::build_screen_file(screen), " /T1", folder_);
    std::vector<Shade> seen;
    for (const fs::path& shot : shots) seen.push_back(sampled(render_cli_test::read_pixels(shot.string())));
    const auto first_red = std::find(seen.begin(), seen.end(), Shade::red);
    const auto first_green = std::find(first_red, seen.end(), Shade::green);
    ASSERT_NE(first_red, seen.end()) << "no screenshot shows the red row";
    ASSERT_NE(first_green, seen.end()) << "no screenshot after the red row shows the green one";
    EXPECT_EQ(std::find(first_green, seen.end(), Shade::red), seen.end()) << "red again after green";
    const double apart = seconds_between(shots[std::size_t(first_red - seen.begin())],
                                         shots[std::size_t(first_green - seen.begin())]);
    RecordProperty("seconds_between_the_changes", std::to_string(apart));
    EXPECT_NEAR(apart, double(GREEN_AT - RED_AT) / RATE, UNCERTAINTY_SECONDS);
}

}  // namespace
}  // namespace dos_tests
