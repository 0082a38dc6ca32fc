// Damaged screen files through every command that reads one: the same one
// line refuses a file the viewer cannot run safely everywhere, and a file it
// runs within its bounds passes everywhere.
#include <gtest/gtest.h>

#include <string>

#include "cli_run.h"
#include "support/damaged_files.h"

namespace {

using namespace cli_test;

class Damaged : public Cli {};

TEST_F(Damaged, EveryCommandRefusesWithOneLineOrAccepts) {
    for (const testing_support::DamagedFile& d : testing_support::damaged_files()) {
        SCOPED_TRACE(d.name);
        const std::string screen = file(d.name + ".EXE", d.file);
        const std::string line = "vitrine: " + screen + ": the viewer cannot run it safely: " + d.refusal + "\n";
        const struct {
            std::string arguments;
            int refused;
        } commands[] = {
            {"info " + screen, 1},
            {"show " + screen + " --keys x", 126},
            {"show " + screen + " --keys x --run image", 126},
            {"render " + screen + " -o " + path("out.png"), 1},
            {"extract " + screen + " -o " + path("out.raw"), 1},
            {"restub " + screen + " -o " + path("NEW.EXE"), 1},
        };
        for (const auto& c : commands) {
            const Result r = run(c.arguments);
            if (d.refusal.empty()) {
                EXPECT_EQ(r.exit_code, 0) << c.arguments << ": " << r.err;
                continue;
            }
            EXPECT_EQ(r.exit_code, c.refused) << c.arguments;
            EXPECT_EQ(r.err, line) << c.arguments;
        }
        for (const char* output : {"out.png", "out.raw", "NEW.EXE"}) fs::remove(path(output));
    }
}

}  // namespace
