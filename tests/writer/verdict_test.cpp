// The verdict on a screen file: every file the writer makes, of every kind,
// runs within the viewer's bounds. (The damaged ones are refused through
// every command: tests/cli/damaged_files_test.cpp.)
#include "reader/screen_file_verdict.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "test_screens.h"

namespace {

writer::StoredScreen tall(std::mt19937& rng, u16 piece, bool ice) {
    writer::StoredScreen s = writer_test::random_screen(rng, viewer::SCREEN_TEXT, 80, piece);
    s.rows = 25;
    s.extension = writer::Extension{ice, piece};
    return s;
}

TEST(Verdict, EveryFileTheWriterMakesRunsWithinItsBounds) {
    std::mt19937 rng(26);
    writer::StoredScreen with_sauce = writer_test::text_screen_compressing_to(300);
    with_sauce.sauce.assign(128, 0);
    std::copy_n("SAUCE00", 7, with_sauce.sauce.begin());
    std::vector<u8> sauce = {0x1A};
    sauce.insert(sauce.end(), with_sauce.sauce.begin(), with_sauce.sauce.end());
    with_sauce.sauce = sauce;
    const struct {
        const char* name;
        writer::StoredScreen screen;
    } screens[] = {
        {"text", writer_test::random_screen(rng, viewer::SCREEN_TEXT, 80, 25)},
        {"wide text", writer_test::random_screen(rng, viewer::SCREEN_TEXT, 132, 50)},
        {"cga", writer_test::random_screen(rng, viewer::SCREEN_CGA, 80, 200)},
        {"hercules", writer_test::random_screen(rng, viewer::SCREEN_HERCULES, 90, 348)},
        {"tall piece", tall(rng, 100, false)},
        {"tall piece past 64 KB", tall(rng, 1000, true)},
        {"ice", tall(rng, 25, true)},
        {"kept sauce", with_sauce},
    };
    for (const auto& s : screens) {
        const std::vector<u8> file = writer::build_screen_file(s.screen);
        const reader::ScreenFileInfo info = reader::read_screen_file(file);
        EXPECT_EQ(reader::harm_in(file, info), std::nullopt) << s.name;
        if (s.screen.extension) continue;
        const std::vector<u8> captured = writer_test::capture_tool_file(s.screen);
        EXPECT_EQ(reader::harm_in(captured, reader::read_screen_file(captured)), std::nullopt) << s.name;
    }
    const std::vector<u8> old = writer_test::file_of_386_viewer(writer::build_screen_file(screens[0].screen), 100);
    EXPECT_EQ(reader::harm_in(old, reader::read_screen_file(old)), std::nullopt);
}

}  // namespace
