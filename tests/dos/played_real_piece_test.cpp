// The real animated piece beside the project, made to play at 14,400 baud
// as `make --play` makes it, played in Debian's DOSBox (vgaonly) from start
// to end. Its stream lasts 694 s of DOSBox's time, so the suite leaves the
// case out (DISABLED_) and scripts/soak runs it: two runs of the file at once,
// about 12 minutes in all.
// - To the end: /T15 /F and no key. The cells left are render's last frame
//   (the model's screen after the stream, which render --at draws),
//   and the ticks the run took, less the 15 s wait, are the playback's length
//   in DOSBox's time, against the stream's: within half a second, for the
//   viewer's start before the first step, the wait's and the count's whole
//   ticks (measured: +0.12 s at this pace, +0.09 s at 115,200 baud).
// - To the middle: Esc at half the stream's length, /F. The cells left are
//   not the last frame (nothing showed it early) but the frame of a moment
//   near the key's.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <iostream>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "cli/moving_art.h"
#include "dosbox.h"
#include "files/whole_file.h"
#include "import/animation.h"
#include "import/ansi.h"
#include "import/import_art.h"
#include "support/played_runs.h"
#include "writer/screen_file.h"

namespace dos_tests {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr u32 BAUD = 14'400;
constexpr u16 RATE = BAUD / 10;
constexpr std::size_t CELLS = 2 * 80 * 25;
constexpr unsigned WAIT_SECONDS = 15;
constexpr u16 KEY_ESC = 0x011B;
// The middle's frame is looked for this far either side of the key.
constexpr double NEAR_SECONDS = 2.0;

struct Piece {
    std::vector<u8> ansi;
    import::Animation animation;
    std::vector<u8> file;
};

Piece made(const fs::path& path) {
    Piece p;
    p.ansi = files::read_file(path.string());
    const import::Piece piece = import::read_piece(path.string(), p.ansi);
    const import::DisplayChoices choices;
    const cli::MovingArt art{p.ansi, std::nullopt, piece, choices, {}, {}, BAUD};
    p.file = writer::build_screen_file(cli::played_screen(art));
    p.animation = import::play_ansi(p.ansi, std::nullopt, 25).animation;
    return p;
}

struct TimedRun {
    DosboxRun run;
    double host_seconds = 0;
};

TimedRun timed_run(const DosboxJob& job) {
    const fs::path folder = make_run_folder();
    const auto start = std::chrono::steady_clock::now();
    TimedRun timed{run_in_dosbox(job, folder), 0};
    timed.host_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    fs::remove_all(folder);
    return timed;
}

std::vector<u8> shown_cells(const DosboxRun& run) {
    return {run.dump.after.video.begin(), run.dump.after.video.begin() + CELLS};
}

// The moments from `from` to `to` (characters) whose frame the cells are.
std::vector<u32> moments_showing(const import::Animation& animation, const std::vector<u8>& cells, u32 from, u32 to) {
    import::AnimationPlayer player(animation);
    std::vector<u32> found;
    for (u32 moment = from; moment <= to; ++moment) {
        player.advance(moment);
        if (player.cells() == cells) found.push_back(moment);
    }
    return found;
}

std::vector<u8> last_frame(const import::Animation& animation) {
    import::AnimationPlayer player(animation);
    player.advance(animation.length);
    return player.cells();
}

double seconds_of_ticks(double ticks) { return ticks / testing_support::ticks_of(RATE, RATE); }

TEST(PlayedRealPieceInDosbox, DISABLED_PlaysToTheEndOnRendersLastFrameAtTheStreamsPace) {
    const fs::path path = fs::path(VITRINE_SOURCE_DIR) / ".." / "shared" / "art" / "animated" / "JD-CH01.ANS";
    if (!fs::exists(path)) GTEST_SKIP() << path.string() << " is absent";
    const Piece piece = made(path);
    const u32 length = piece.animation.length;
    const double length_ticks = testing_support::ticks_of(length, RATE);
    const auto limit = std::chrono::seconds(2 * (unsigned(length / RATE) + WAIT_SECONDS));
    const u16 key_tick = static_cast<u16>(length_ticks / 2);

    DosboxJob to_end{"vgaonly", piece.file, fmt::format(" /T{} /F", WAIT_SECONDS), {}};
    to_end.time_limit = limit;
    DosboxJob to_middle{"vgaonly", piece.file, " /F", {{key_tick, KEY_ESC}}};
    to_middle.time_limit = limit;
    auto middle_run = std::async(std::launch::async, timed_run, to_middle);
    const TimedRun end = timed_run(to_end);
    const TimedRun middle = middle_run.get();

    const std::vector<u8> last = last_frame(piece.animation);
    ASSERT_EQ(end.run.dump.exec_error, 0);
    EXPECT_EQ(end.run.dump.exit_code(), 0);
    EXPECT_EQ(end.run.output, "");
    EXPECT_EQ(shown_cells(end.run), last) << "the screen after the stream's end is not render's last frame";
    const double played_seconds = seconds_of_ticks(end.run.dump.ticks) - WAIT_SECONDS;
    const double stream_seconds = double(length) / RATE;
    std::cout << fmt::format("to the end: {:.1f} s of the host's time; the playback took {:.2f} s of DOSBox's ({} ticks less "
                             "the {} s wait) for a stream of {:.2f} s: {:+.2f} s\n",
                             end.host_seconds, played_seconds, end.run.dump.ticks, WAIT_SECONDS, stream_seconds,
                             played_seconds - stream_seconds);
    EXPECT_NEAR(played_seconds, stream_seconds, 0.5);

    ASSERT_EQ(middle.run.dump.exec_error, 0);
    EXPECT_EQ(middle.run.dump.keys_delivered, 1);
    const std::vector<u8> halfway = shown_cells(middle.run);
    EXPECT_NE(halfway, last) << "the last frame showed at half the stream's length";
    const u32 key_moment = testing_support::characters_after(key_tick, RATE);
    const u32 near = static_cast<u32>(NEAR_SECONDS * RATE);
    const std::vector<u32> moments = moments_showing(piece.animation, halfway, key_moment - near, key_moment + near);
    ASSERT_FALSE(moments.empty()) << "the screen at Esc is no frame of the stream within " << NEAR_SECONDS
                                  << " s of the key's moment";
    std::cout << fmt::format("to the middle: {:.1f} s of the host's time; Esc at tick {} showed the frame of {:.3f}-{:.3f} s "
                             "of the stream, the key's moment {:.3f} s\n",
                             middle.host_seconds, key_tick, double(moments.front()) / RATE,
                             double(moments.back()) / RATE, double(key_moment) / RATE);
}

}  // namespace
}  // namespace dos_tests
