// The animations of examples/moving/ stored to play: on the simulated PC
// the host build of the viewer takes each stream's length at its pace
// within a tick, shows at each poll of a key render --at's screen of that
// moment (the model's, import/animation.h), and ends on render's last
// frame. The real animated piece beside the project plays from start to end
// the same way, from a file smaller than its ANSI.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/moving_art.h"
#include "files/whole_file.h"
#include "import/animation.h"
#include "import/ansi.h"
#include "import/import_art.h"
#include "support/played_runs.h"
#include "writer/screen_file.h"

namespace {

namespace fs = std::filesystem;
using testing_support::PlayedRun;

constexpr std::size_t CELLS = 2 * 80 * 25;

struct Played {
    std::vector<u8> ansi;
    import::Animation animation;
    u16 rate = 0;
    std::vector<u8> file;
};

Played played(const fs::path& path, u32 baud) {
    Played p;
    p.ansi = files::read_file(path.string());
    const import::Piece piece = import::read_piece(path.string(), p.ansi);
    const import::DisplayChoices choices;
    const cli::MovingArt art{p.ansi, std::nullopt, piece, choices, {}, {}, baud};
    p.file = writer::build_screen_file(cli::played_screen(art));
    p.animation = import::play_ansi(p.ansi, std::nullopt, 25).animation;
    p.rate = static_cast<u16>(baud / 10);
    return p;
}

std::vector<u8> cells_at(const import::Animation& animation, u32 characters) {
    import::AnimationPlayer player(animation);
    player.advance(characters);
    return player.cells();
}

struct Fixture {
    const char* name;
    u32 baud;
};

void PrintTo(const Fixture& f, std::ostream* out) { *out << f.name << " at " << f.baud; }

class PlayedFixture : public testing::TestWithParam<Fixture> {};

TEST_P(PlayedFixture, PlaysAtItsPaceThroughRendersMomentsToItsLastFrame) {
    const Played p = played(fs::path(VITRINE_SOURCE_DIR) / "examples" / "moving" / GetParam().name, GetParam().baud);
    const PlayedRun run = testing_support::run_played(p.file, CELLS, true);
    EXPECT_NEAR(run.end_tick - run.start_tick, testing_support::ticks_of(p.animation.length, p.rate), 1.0);
    EXPECT_EQ(run.last_cells, cells_at(p.animation, p.animation.length));
    // Each poll of a key comes a few calls after the viewer read the time.
    constexpr double READ_BEFORE_POLL = 100e-6;
    ASSERT_FALSE(run.polls.empty());
    for (const testing_support::PlayPoll& poll : run.polls) {
        const auto at = [&](double seconds) { return static_cast<u32>(std::max(0.0, seconds) * p.rate); };
        import::AnimationPlayer player(p.animation);
        bool matched = false;
        for (u32 c = at(poll.seconds - READ_BEFORE_POLL); c <= at(poll.seconds) && !matched; ++c) {
            player.advance(c);
            matched = poll.cells == player.cells();
        }
        ASSERT_TRUE(matched) << "the poll at " << poll.seconds << " s";
    }
}

INSTANTIATE_TEST_SUITE_P(Moving, PlayedFixture,
                         testing::Values(Fixture{"spinner.ans", 14'400}, Fixture{"scroller.ans", 14'400},
                                         Fixture{"cursor.ans", 14'400}, Fixture{"erase.ans", 14'400},
                                         Fixture{"spinner.ans", 2'400}, Fixture{"scroller.ans", 2'400}),
                         [](const auto& info) {
                             std::string name = fs::path(info.param.name).stem().string();
                             return name + "_" + std::to_string(info.param.baud);
                         });

TEST(PlayedRealPiece, PlaysFromStartToEndInAFileSmallerThanItsAnsi) {
    const fs::path piece = fs::path(VITRINE_SOURCE_DIR) / ".." / "shared" / "art" / "animated" / "JD-CH01.ANS";
    if (!fs::exists(piece)) GTEST_SKIP() << piece.string() << " is absent";
    const Played p = played(piece, 14'400);
    EXPECT_LT(p.file.size(), p.ansi.size());
    const PlayedRun run = testing_support::run_played(p.file, CELLS, false);
    EXPECT_NEAR(run.end_tick - run.start_tick, testing_support::ticks_of(p.animation.length, p.rate), 1.0);
    EXPECT_EQ(run.last_cells, cells_at(p.animation, p.animation.length));
}

}  // namespace
