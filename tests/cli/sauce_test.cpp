// The art's SAUCE record through the commands: info shows it, make keeps it,
// extract writes it back behind XBin, restub keeps it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "art_files.h"
#include "cli_run.h"
#include "import/sauce.h"
#include "reader/screen_file_reader.h"

namespace {

using namespace cli_test;

// ANSI art with a comment line and a record titled "Kept card" by "vitrine".
std::vector<u8> titled_art() {
    std::vector<u8> art = bytes_of("\x1b[1;33mHello\x1b[0m\r\n");
    art.push_back(0x1A);
    append(art, bytes_of("COMNT"));
    std::string comment = "made for the test \x01";
    comment.resize(64, ' ');
    append(art, bytes_of(comment));
    std::vector<u8> record(128, 0);
    std::copy_n("SAUCE00", 7, record.begin());
    std::copy_n("Kept card", 9, record.begin() + 7);
    std::copy_n("vitrine", 7, record.begin() + 42);
    record[94] = 1;
    record[95] = 1;
    record[96] = 80;
    record[104] = 1;
    append(art, record);
    return art;
}

const std::string SAUCE_LINES = "sauce title: Kept card\n"
                                "sauce author: vitrine\n"
                                "sauce group: \n"
                                "sauce date: \n"
                                "sauce file size: 0\n"
                                "sauce data type: 1 / file type 1\n"
                                "sauce tinfo: 80 0 0 0\n"
                                "sauce flags: 00h\n"
                                "sauce font: \n"
                                "sauce comments: 1\n"
                                "comment: made for the test \u263A\n";

class Sauce : public Cli {};

TEST_F(Sauce, InfoShowsTheRecordOfArtAndOfTheScreenFileMadeFromIt) {
    const std::string art = file("card.ans", titled_art());
    const Result of_art = run("info " + art);
    EXPECT_EQ(of_art.exit_code, 0);
    EXPECT_EQ(of_art.out, SAUCE_LINES);

    ASSERT_EQ(run("make " + art + " -o " + path("CARD.EXE")).exit_code, 0);
    const Result of_file = run("info " + path("CARD.EXE"));
    EXPECT_EQ(of_file.exit_code, 0);
    EXPECT_TRUE(of_file.out.ends_with("\n" + SAUCE_LINES + "verdict: the viewer runs it within its bounds\n"))
        << of_file.out;
}

TEST_F(Sauce, RestubKeepsItAndExtractWritesItBackAsXbin) {
    const std::string art = file("card.ans", titled_art());
    ASSERT_EQ(run("make " + art + " -o " + path("CARD.EXE")).exit_code, 0);
    const std::vector<u8> kept = import::sauce_tail(titled_art());
    EXPECT_EQ(reader::read_screen_file(read("CARD.EXE")).sauce, kept);

    ASSERT_EQ(run("restub " + path("CARD.EXE") + " -o " + path("NEW.EXE")).exit_code, 0);
    EXPECT_EQ(reader::read_screen_file(read("NEW.EXE")).sauce, kept);

    ASSERT_EQ(run("extract " + path("CARD.EXE") + " -o " + path("card.xb")).exit_code, 0);
    const std::vector<u8> xbin = read("card.xb");
    const import::SauceSplit split = import::split_sauce(xbin);
    ASSERT_TRUE(split.sauce);
    EXPECT_EQ(split.sauce->title, "Kept card");
    EXPECT_EQ(split.sauce->comments.size(), 1u);
    EXPECT_EQ(split.sauce->data_type, import::SAUCE_XBIN);
    EXPECT_EQ(split.sauce->file_size, split.content_end - 1);
    EXPECT_EQ(xbin[split.content_end - 1], 0x1A);
}

}  // namespace
