// The largest pieces of our own making, their rows after the first screen
// in row blocks read from the file: an 80 x 4641 XBin with its font and a
// BIN of 20,000 rows, made from their art as `make` makes them, scroll to
// the end and back under the 8086 viewer as under the core: the expected
// rows at every wait, and the same run. Making the two files takes most of
// the test's second (the writer parses 985 blocks, on every core).

#include <gtest/gtest.h>

#include <cstddef>

#include "import/to_screen.h"
#include "record/extension.h"
#include "record/screen_header.h"
#include "sim/emulated_run.h"
#include "support/real_art.h"
#include "support/run_comparison.h"
#include "support/scenario_rows.h"
#include "support/scenarios.h"
#include "writer/layout.h"
#include "writer/screen_file.h"

using namespace testing_support;

namespace {

struct LargePiece {
    const char* name;
    RealArt art;
};

TEST(Viewer86LargePieces, ScrollToTheEndAndBackAsTheCoreDoes) {
#ifdef VIEWER86_SANITIZED
    // The writer's parse of 985 blocks takes minutes under the sanitizers'
    // instrumentation; the small files of the row-block table run there.
    GTEST_SKIP() << "the largest pieces run in the optimised build";
#endif
    const LargePiece pieces[] = {{"xbin_4641_with_font", xbin_art("huge.xb", 80, 4641, 3, 16)},
                                 {"bin_20000_rows", bin_art("twenty.bin", 80, 20000, 13)}};
    for (const LargePiece& p : pieces) {
        writer::StoredScreen screen = import::screen_of_art(p.art.name, p.art.bytes);
        ASSERT_TRUE(screen.extension.has_value()) << p.name;
        screen.extension->row_blocks = true;
        const u16 end = static_cast<u16>(p.art.rows - screen.rows);
        Shown shown = text_shown(80, 25);
        if (p.art.font_height) shown = with_stored_block(shown);
        Expectations expect = waits(shown);
        expect.windows = {0, end, 0, end, static_cast<u16>(end - 25), static_cast<u16>(end - 26)};
        Scenario s = row(p.name, pc("vga"), screen, "", "{end}{home}{end}{pgup}{up}x", expect);
        const std::vector<u8> file = writer::build_screen_file(screen);
        ASSERT_NE(file[writer::HEADER_FILE_OFFSET + offsetof(viewer::ScreenHeader, ext_flags)] & viewer::EXT_STREAMED, 0)
            << p.name << ": the blocks stream";
        const ScenarioRun host = run_scenario(s);
        const ScenarioRun image = run_scenario(s, sim::run_emulated);
        check_scenario(s, image);
        for (const std::string& difference : run_differences(image, host, s.config.video.extended_mode_call))
            ADD_FAILURE() << p.name << ": " << difference;
    }
}

}  // namespace
