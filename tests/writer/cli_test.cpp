// The `vitrine` program: what it prints, on which stream, with which exit code.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "files/whole_file.h"
#include "platform/dos86/viewer86.h"
#include "test_screens.h"

namespace {

namespace fs = std::filesystem;

struct Result {
    int exit_code;
    std::string out, err;
};

std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class Cli : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("vitrine-cli-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    Result run(const std::string& arguments) const {
        const std::string command = std::string(VITRINE_EXE) + " " + arguments + " >" + (folder_ / "out").string() +
                                    " 2>" + (folder_ / "err").string();
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(folder_ / "out"), slurp(folder_ / "err")};
    }

    // 80 x 25 blanks, grey on black.
    std::string blank_dump(std::size_t size = 4000) const {
        std::vector<u8> cells(size);
        for (std::size_t i = 0; i < size; ++i) cells[i] = i % 2 ? 0x07 : 0x20;
        const fs::path path = folder_ / "blank.raw";
        files::write_file(path, cells, files::Sync::no);
        return path.string();
    }

    std::string path(const char* name) const { return (folder_ / name).string(); }

    fs::path folder_;
};

// 200 bytes of data end the file at byte 4,536.
const std::size_t BLANK_SIZE = writer_test::layout_size(4536);
const std::string VIEWER_LINE =
    "viewer code: 8086, " + std::to_string(writer::VIEWER86_CODE_END - 0x14C) + " bytes below the header";

TEST_F(Cli, MakeReportsWhatItMade) {
    const Result r = run("make --raw " + blank_dump() + " -o " + path("BLANK.EXE"));
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "made " + path("BLANK.EXE") +
                         "\n"
                         "geometry: 80 x 25 colour text\n"
                         "mode: 03h\n"
                         "block: none\n"
                         "file size: " + std::to_string(BLANK_SIZE) + "\n"
                         "compressed size: 200\n");
    EXPECT_EQ(fs::file_size(path("BLANK.EXE")), BLANK_SIZE);
}

TEST_F(Cli, InfoPrintsTheLayout) {
    ASSERT_EQ(run("make --raw " + blank_dump() + " --mono -o " + path("MONO.EXE")).exit_code, 0);
    const Result r = run("info " + path("MONO.EXE"));
    const std::string pages = std::to_string((BLANK_SIZE + 511) / 512);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out,
              "file size: " + std::to_string(BLANK_SIZE) + "\n"
              "mz pages: " + pages + "\n"
              "image pages: " + pages + "\n"
              "screen type: text (33h)\n"
              "screen mode: 07h\n"
              "colour select: 30h\n"
              "columns: 80\n"
              "rows: 25\n"
              "row bytes: 80\n"
              "colour: no\n"
              "mode call: 0000h\n"
              "vesa mode: 0000h\n"
              "block: none\n"
              "palette length: 0\n"
              "font height: 0\n"
              "font sets: 0\n"
              "compressed size: 200\n"
              "literals: 0\n"
              "runs: 100\n"
              "decoded size: 4000\n" +
                  VIEWER_LINE + "\n");
}

// The last line of `info`: this build's viewer, with its module where the
// file has one; the 386 viewer of earlier builds where its stub's word puts
// its code; files of other writers.
TEST_F(Cli, InfoNamesTheViewerCode) {
    writer::StoredScreen screen = writer_test::text_screen_compressing_to(200);
    const std::vector<u8> ours = writer::build_screen_file(screen);
    const std::vector<u8> old = writer_test::file_of_386_viewer(ours, 100);
    auto with_word = [&](u16 paragraph) {
        std::vector<u8> f = old;
        writer_test::put_word(f, 0xB0 + 0x15B, paragraph);
        return f;
    };
    screen.extension = writer::Extension{true, 0};
    const std::string module = std::to_string(writer::viewer86_module().size());
    const struct {
        std::vector<u8> file;
        std::string line;
    } cases[] = {
        {writer_test::capture_tool_file(screen), "viewer code: none of vitrine's"},
        {ours, VIEWER_LINE},
        {writer::build_screen_file(screen), VIEWER_LINE + "; its module at paragraph 111h, " + module + " bytes"},
        {old, "viewer code: 386, at paragraph 111h, 100 bytes"},
        {with_word(0x110), "viewer code: 386, at paragraph 110h, " + std::to_string(old.size() - 4528) +
                               " bytes, overlapping the screen data"},
        {with_word(0x1000), "viewer code: 386, at paragraph 1000h, past the end of the file"},
    };
    for (const auto& c : cases) {
        files::write_file(path("CODE.EXE"), c.file, files::Sync::no);
        const Result r = run("info " + path("CODE.EXE"));
        EXPECT_EQ(r.exit_code, 0) << c.line;
        EXPECT_TRUE(r.out.ends_with("\ndecoded size: 4000\n" + c.line + "\n")) << r.out;
        EXPECT_NE(r.out.find("compressed size: 200\n"), std::string::npos) << c.line;
    }
}

TEST_F(Cli, MakeTakesGeometryAndMode) {
    ASSERT_EQ(run("make --raw " + blank_dump(132 * 43 * 2) + " --columns 132 --rows 43 --mode 54h -o " +
                  path("WIDE.EXE")).exit_code, 0);
    const Result r = run("info " + path("WIDE.EXE"));
    EXPECT_NE(r.out.find("screen mode: 54h\ncolour select: 30h\ncolumns: 132\nrows: 43\nrow bytes: 132\ncolour: yes\n"),
              std::string::npos)
        << r.out;
}

TEST_F(Cli, InfoRefusesAFileThatIsNotAScreenFile) {
    const std::string dump = blank_dump();
    const Result r = run("info " + dump);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "vitrine: " + dump + ": not an MZ executable\n");
}

TEST_F(Cli, MakeRefusesADumpOfTheWrongSize) {
    const std::string dump = blank_dump(3998);
    const Result r = run("make --raw " + dump + " -o " + path("BAD.EXE"));
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, "vitrine: " + dump + ": 3998 bytes, but 80 x 25 text needs 4000 (character/attribute pairs)\n");
    EXPECT_FALSE(fs::exists(path("BAD.EXE")));
}

TEST_F(Cli, MissingInputFile) {
    const Result r = run("info " + path("NONE.EXE"));
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, "vitrine: " + path("NONE.EXE") + ": cannot open: No such file or directory\n");
}

TEST_F(Cli, UsageErrorsExitWith2) {
    const struct {
        std::string arguments, err;
    } cases[] = {
        {"", "vitrine: A subcommand is required (see 'vitrine --help')\n"},
        {"make -o X.EXE", "vitrine: SRC or --raw is required (see 'vitrine --help')\n"},
        {"make --raw x.raw -o X.EXE --mode 3g",
         "vitrine: --mode: '3g' is not a BIOS mode (0-255, 0x13 or 13h) (see 'vitrine --help')\n"},
        {"make --raw x.raw -o X.EXE --rows 0",
         "vitrine: --rows: Value 0 not in range 1 to 255 (see 'vitrine --help')\n"},
    };
    for (const auto& c : cases) {
        const Result r = run(c.arguments);
        EXPECT_EQ(r.exit_code, 2) << c.arguments;
        EXPECT_EQ(r.err, c.err) << c.arguments;
    }
}

TEST_F(Cli, HelpShowsUsageAndExamples) {
    const Result r = run("--help");
    EXPECT_EQ(r.exit_code, 0);
    for (const char* text : {"make", "info", "Examples:", "vitrine make --raw examples/welcome.raw -o WELCOME.EXE"})
        EXPECT_NE(r.out.find(text), std::string::npos) << text;
    const Result make = run("make --help");
    EXPECT_EQ(make.exit_code, 0);
    for (const char* text : {"--raw", "--columns", "--rows", "--mode", "--mono", "-o,--output"})
        EXPECT_NE(make.out.find(text), std::string::npos) << text;
}

}  // namespace
