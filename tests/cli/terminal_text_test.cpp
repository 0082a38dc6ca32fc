// What a screen file holds never reaches the user's terminal raw: its name in
// a message, its SAUCE texts, what its viewer writes to the DOS console.
#include <gtest/gtest.h>

#include <fmt/core.h>

#include <algorithm>
#include <string>
#include <vector>

#include "art_files.h"
#include "cli_run.h"
#include "terminal_run.h"
#include "writer/screen_file.h"

namespace {

using namespace cli_test;

// A title escape sequence, a bell and a clipboard write (OSC 52).
const std::string HOSTILE = "\x1b]0;T\x07\x1b]52;c;eA==\x07";

// vitrine's own progress line clears itself with ESC [ K; the file's bytes
// would bring ESC ] and BEL.
bool has_control(const std::string& output) {
    return output.find("\x1b]") != std::string::npos || output.find('\x07') != std::string::npos;
}

class TerminalText : public Cli {
protected:
    // 80 x 60, which the VGA refuses: the viewer prints its "Screen requires"
    // message, which here begins with the hostile bytes.
    std::string refused_screen() {
        std::vector<u8> bytes = writer::build_screen_file(writer::text_screen(80, 60, patterned_cells(80 * 60)));
        const std::string message = "Screen requires";
        const auto at = std::search(bytes.begin(), bytes.end(), message.begin(), message.end());
        EXPECT_NE(at, bytes.end());
        std::copy_n("\x1b]0;T\x07", 6, at);
        return file("TALL.EXE", bytes);
    }
};

TEST_F(TerminalText, ConsoleOutputIsTextOnATerminalAndRawOnlyInAPipeOrWhenAsked) {
    const std::string screen = refused_screen();
    const TerminalRun shown = run_in_terminal(std::string(VITRINE_EXE) + " show " + screen + " --keys x", "", "");
    EXPECT_NE(shown.output.find("\xe2\x86\x90]0;T\xe2\x80\xa2 requires"), std::string::npos) << shown.output;
    EXPECT_FALSE(has_control(shown.output)) << shown.output;
    const TerminalRun raw =
        run_in_terminal(std::string(VITRINE_EXE) + " show " + screen + " --keys x --raw-console", "", "");
    EXPECT_NE(raw.output.find("\x1b]0;T\x07 requires"), std::string::npos) << raw.output;
    EXPECT_NE(run("show " + screen + " --keys x").out.find("\x1b]0;T\x07 requires"), std::string::npos);
}

TEST_F(TerminalText, FileNamesAndHeaderTextsAreEscaped) {
    std::vector<u8> art = bytes_of("Hello");
    std::vector<u8> with_title = with_sauce(art, 1, 1, 0);
    std::copy(HOSTILE.begin(), HOSTILE.end(), with_title.end() - 128 + 7);
    const std::string titled = file("titled.ans", with_title);
    const std::string art_file = file("art.ans", art);
    const std::string made = fmt::format("'{}'", path("X" + HOSTILE));
    const std::string missing = fmt::format("'{}'", path("Y" + HOSTILE));
    for (const std::string& command : {"info " + titled, "make " + art_file + " -o " + made, "info " + missing,
                                       "render " + made + " -o " + path("pictures")}) {
        const TerminalRun r = run_in_terminal(std::string(VITRINE_EXE) + " " + command, "", "");
        EXPECT_FALSE(has_control(r.output)) << command << ": " << r.output;
        EXPECT_NE(r.output.find("]52;c;eA=="), std::string::npos) << command << ": " << r.output;
    }
}

}  // namespace
