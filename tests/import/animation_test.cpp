#include "import/animation.h"

#include <filesystem>
#include <string>
#include <vector>

#include "files/whole_file.h"
#include "fixtures.h"
#include "import/ansi.h"

namespace {

using fixtures::bytes;

// The stream played on a screen of 6 x 3 cells.
import::PlayedAnsi played(const std::string& stream) { return import::play_ansi(bytes(stream), 6, 3); }

// The screen's characters row by row, once `characters` have arrived.
std::vector<std::string> characters_at(const import::Animation& animation, u32 characters) {
    import::AnimationPlayer player(animation);
    player.advance(characters);
    std::vector<std::string> rows(animation.rows);
    for (std::size_t i = 0; i < player.cells().size(); i += 2)
        rows[i / 2 / animation.columns] += static_cast<char>(player.cells()[i]);
    return rows;
}

struct Moment {
    u32 characters;
    std::vector<std::string> screen;
};

struct MovingCase {
    const char* name;
    std::string stream;
    std::vector<Moment> moments;
};

void PrintTo(const MovingCase& c, std::ostream* out) { *out << c.name; }

class AnimationScreen : public testing::TestWithParam<MovingCase> {};

TEST_P(AnimationScreen, ShowsEachChangeWhenItsLastByteArrives) {
    const MovingCase& c = GetParam();
    const import::Animation animation = played(c.stream).animation;
    for (const Moment& moment : c.moments)
        EXPECT_EQ(characters_at(animation, moment.characters), moment.screen) << "after " << moment.characters;
}

const std::vector<std::string> BLANK = {"      ", "      ", "      "};

INSTANTIATE_TEST_SUITE_P(
    Streams, AnimationScreen,
    testing::Values(
        // "ab |" then back and redraw: / arrives with its 6th character.
        MovingCase{"spinner",
                   "ab |\b/\b-",
                   {{0, BLANK},
                    {1, {"a     ", "      ", "      "}},
                    {4, {"ab |  ", "      ", "      "}},
                    {5, {"ab |  ", "      ", "      "}},
                    {6, {"ab /  ", "      ", "      "}},
                    {8, {"ab -  ", "      ", "      "}}}},
        // The fourth line scrolls the first away when its first character comes.
        MovingCase{"scroller",
                   "1\r\n2\r\n3\r\n4\r\n5\r\n",
                   {{9, {"1     ", "2     ", "3     "}},
                    {10, {"2     ", "3     ", "4     "}},
                    {15, {"3     ", "4     ", "5     "}}}},
        MovingCase{"wrap_off_the_bottom_right",
                   "\x1b[3;1Habcdefg",
                   {{12, {"      ", "      ", "abcdef"}}, {13, {"      ", "abcdef", "g     "}}}},
        MovingCase{"many_line_feeds_then_text",
                   "A\n\n\n\n\n\nB",
                   {{7, {"A     ", "      ", "      "}}, {8, {"      ", "      ", "B     "}}}},
        MovingCase{"moves_back_up_from_under_the_screen",
                   "\x1b[3;1HA\r\n\x1b[AB",
                   {{12, {"      ", "      ", "A     "}}, {13, {"      ", "      ", "B     "}}}},
        // ESC[s, AB, ESC[31m, CD, ESC[u, X: X lands on A when u arrives and X after it.
        MovingCase{"save_and_restore",
                   "\x1b[sAB\x1b[31mCD\x1b[uX",
                   {{14, {"ABCD  ", "      ", "      "}}, {16, {"XBCD  ", "      ", "      "}}}},
        MovingCase{"position_and_moves",
                   "\x1b[2;3HA\x1b[AB\x1b[2DC\x1b[BD\x1b[9CE",
                   {{99, {"  CB  ", "  AD E", "      "}}}},
        MovingCase{"erase_to_the_line_end",
                   "abcdef\x1b[1;3H\x1b[K",
                   {{14, {"abcdef", "      ", "      "}}, {15, {"ab    ", "      ", "      "}}}},
        MovingCase{"clear_then_draw",
                   "abc\r\ndef\x1b[2JZ",
                   {{11, {"abc   ", "def   ", "      "}}, {12, BLANK}, {13, {"Z     ", "      ", "      "}}}},
        MovingCase{"tab_all_at_once", "a\tb", {{2, {"a     ", "      ", "      "}}, {3, {"a     ", "b     ", "      "}}}}));

TEST(Animation, ColoursChangeMidRowAsTheArtHasThem) {
    const import::Animation animation = played("A\x1b[1;31mB\x1b[44mC\x1b[0mD").animation;
    import::AnimationPlayer player(animation);
    player.advance(animation.length);
    const std::vector<u8>& cells = player.cells();
    EXPECT_EQ(std::vector<u8>(cells.begin(), cells.begin() + 10),
              (std::vector<u8>{'A', 0x07, 'B', 0x0C, 'C', 0x1C, 'D', 0x07, ' ', 0x07}));
}

// A piece that stays on the screen ends as its art: the same cells.
TEST(Animation, EndsAsTheArtOfAPieceThatFitsTheScreen) {
    const std::string stream =
        "\x1b[2J\x1b[1;1H\x1b[44m  top  \x1b[0m\r\n\x1b[s\x1b[3;4H\x1b[1;33mstar\x1b[u\x1b[32mleft\x1b[K\r\n"
        "\x1b[10;1H\x1b[35mlast row\x1b[0m\r\n";
    const import::PlayedAnsi both = import::play_ansi(bytes(stream), 80, 25);
    ASSERT_EQ(both.art.height, 10);
    import::AnimationPlayer player(both.animation);
    player.advance(both.animation.length);
    EXPECT_TRUE(player.done());
    const std::vector<u8> first_rows(player.cells().begin(), player.cells().begin() + 2 * 80 * 10);
    EXPECT_EQ(first_rows, both.art.cells);
    EXPECT_EQ(both.art.cells, import::read_ansi(bytes(stream)).cells);
}

// Typed text is one step however long; a colour change or a jump starts the next.
TEST(Animation, TypedTextIsOneStepOfCellsThatArriveOneACharacter) {
    const import::Animation animation = played("abc\x1b[31mde\x1b[2;2Hf").animation;
    using import::StepKind;
    EXPECT_EQ(animation.steps, (std::vector<import::Step>{{1, StepKind::cells, 1, 0x07, 0, 0, 3, 0},
                                                          {9, StepKind::cells, 1, 0x04, 0, 3, 2, 3},
                                                          {17, StepKind::cells, 0, 0x04, 1, 1, 1, 5}}));
    EXPECT_EQ(animation.characters, bytes("abcdef"));
    EXPECT_EQ(animation.length, 17u);
    import::AnimationPlayer player(animation);
    player.advance(2);
    EXPECT_EQ(player.next_change(), 3u);
    player.advance(1);  // an earlier moment shows nothing new
    EXPECT_EQ(player.next_change(), 3u);
}

TEST(Animation, EndsAtTheEndOfFileCharacter) {
    EXPECT_EQ(played("abc\x1a" "def").animation.length, 3u);
    EXPECT_EQ(played("abc").animation.length, 3u);
}

TEST(Animation, ArrivesTenBitsACharacter) {
    // 14,400 bits a second: 1,440 characters.
    EXPECT_EQ(import::characters_at(1'000'000, 14'400, 5000), 1440u);
    EXPECT_EQ(import::characters_at(999'999, 14'400, 5000), 1439u);
    EXPECT_EQ(import::characters_at(10'000'000, 14'400, 5000), 5000u);
    EXPECT_EQ(import::microseconds_of(1440, 14'400), 1'000'000u);
    EXPECT_EQ(import::microseconds_of(1, 14'400), 695u);
}

TEST(Animation, KeepsThePiecesOwnColours) {
    const import::Animation animation = played("\x1b[38;2;250;10;10mA\x1b[38;2;10;250;10mB").animation;
    ASSERT_TRUE(animation.palette.has_value());
    EXPECT_TRUE(animation.ice);
    import::AnimationPlayer player(animation);
    player.advance(animation.length);
    EXPECT_NE(player.cells()[1], player.cells()[3]);
}

// The real animated piece beside the project: it plays to its end, where
// the screen is its art.
TEST(Animation, TheRealAnimatedPiecePlaysToItsEndAsItsArt) {
    const std::filesystem::path piece =
        std::filesystem::path(VITRINE_SOURCE_DIR) / ".." / "shared" / "art" / "animated" / "JD-CH01.ANS";
    if (!std::filesystem::exists(piece)) GTEST_SKIP() << piece.string() << " is absent";
    const std::vector<u8> bytes = files::read_file(piece.string());
    const import::PlayedAnsi both = import::play_ansi(bytes, std::nullopt, 25);
    EXPECT_EQ(both.art.cells, import::read_ansi(bytes).cells);
    const import::Animation& animation = both.animation;
    EXPECT_EQ(animation.length, bytes.size() - 129) << "up to the end-of-file character before SAUCE";
    import::AnimationPlayer player(animation);
    player.advance(animation.length / 2);
    EXPECT_FALSE(player.done());
    player.advance(animation.length);
    EXPECT_TRUE(player.done());
    ASSERT_LE(both.art.height, animation.rows);
    const std::vector<u8> shown(player.cells().begin(), player.cells().begin() + 2 * 80 * both.art.height);
    EXPECT_EQ(shown, both.art.cells);
}

}  // namespace
