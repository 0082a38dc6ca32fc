// vitrine render on the PC its options describe, with the host build or the
// file's own real-mode code: the picture does not depend on which viewer ran.

#include <gtest/gtest.h>

#include <string>

#include "cli/art_files.h"
#include "cli/cli_run.h"
#include "writer/screen_file.h"
#include "writer/stored_screen.h"

namespace {

using namespace cli_test;

TEST_F(Cli, RenderGivesTheSamePictureFromEitherViewer) {
    const std::string screen = file("card.exe", writer::build_screen_file(writer::text_screen(80, 43, patterned_cells(80 * 43))));
    for (const char* machine : {"", "--adapter ega", "--adapter svga --entry-columns 132 --tool-mode 3"}) {
        ASSERT_EQ(run("render " + screen + " -o " + path("core.png") + " --run core " + machine).exit_code, 0) << machine;
        ASSERT_EQ(run("render " + screen + " -o " + path("image.png") + " --run image " + machine).exit_code, 0) << machine;
        EXPECT_EQ(read("core.png"), read("image.png")) << machine;
    }
}

TEST_F(Cli, RenderRefusesAMachineNoPcCanBe) {
    const std::string screen = file("card.exe", writer::build_screen_file(writer::text_screen(80, 25, patterned_cells(2000))));
    const auto r = run("render " + screen + " -o " + path("card.png") + " --adapter mda --entry-rows 43");
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.err, "vitrine: adapter preset 'mda': text rows other than 25 need an active EGA or VGA (see 'vitrine --help')\n");
}

}  // namespace
