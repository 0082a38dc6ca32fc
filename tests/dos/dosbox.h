#pragma once
// One screen file run in Debian's DOSBox, headless, through HARNESS.COM.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "harness_dump.h"
#include "platform/types.h"

namespace dos_tests {

// The name the screen file has on drive C, and so in its messages.
constexpr const char* SCREEN_FILE_NAME = "VIEW.EXE";

struct ScheduledKey {
    u16 tick;  // ticks after the EXEC began
    u16 key;   // as the BIOS buffers it: scan code, character
};

struct DosboxJob {
    std::string machine;  // DOSBox machine type: hercules, cga, ega, vgaonly, svga_s3
    std::vector<u8> screen_file;
    std::string tail;  // as DOS passes it, blank first: " /KYN"
    std::vector<ScheduledKey> keys;
    // Milliseconds into the emulation at which DOSBox saves a screenshot.
    std::optional<unsigned> screenshot_at_ms = std::nullopt;
    // The largest free block, which EXEC gives the screen file; nothing: all
    // the memory DOSBox has free.
    std::optional<u16> free_paragraphs = std::nullopt;
    // A VGA's text set at 350 scan lines before the harness runs, as after a
    // program that chose them.
    bool entry_350_lines = false;
    // A case takes a few seconds; DOSBox ignores SIGTERM while the viewer
    // waits for a key, so a run that overstays is killed.
    std::chrono::seconds time_limit = std::chrono::seconds(30);
};

struct DosboxRun {
    HarnessDump dump;
    std::string output;  // what the screen file wrote to standard output
    std::vector<u8> screenshot;  // DOSBox's PNG, when the job asked for one
};

// The DOSBox settings of every run: the machine type, a fixed-speed 386,
// no sound, no extra memory.
std::string machine_settings(const std::string& machine);

// A fresh folder for one run, to be drive C.
std::filesystem::path make_run_folder();

// Throws std::runtime_error when dosbox is missing, does not finish in time,
// or the harness leaves no whole dump; the message carries DOSBox's log.
DosboxRun run_in_dosbox(const DosboxJob& job, const std::filesystem::path& folder);

}  // namespace dos_tests
