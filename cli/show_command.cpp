// vitrine show: runs a screen file on a simulated PC and draws in the
// terminal what its monitor shows while the viewer waits.

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include <fmt/core.h>

#include "cli/commands.h"
#include "cli/simulated_run.h"
#include "cli/terminal_session.h"
#include "files/whole_file.h"
#include "render/json.h"
#include "render/terminal.h"
#include "sim/screen_file_run.h"

namespace cli {

namespace {

struct ShowOptions {
    std::string file;
    std::vector<std::string> viewer_options;
    std::string adapter = "vga";
    std::optional<std::string> keys;
    std::string snapshot_path, after_path, trace_path;
    std::string snapshots_folder;  // one JSON per key wait
};

constexpr const char* SHOW_EXAMPLES = R"(Examples:
  vitrine show WELCOME.EXE
  vitrine show MENU.EXE /KYN; echo "chose $?"
  vitrine show MENU.EXE /KYN --keys xn            # simulated time: exits 2
  vitrine show CARD.EXE /T5 --keys '{tick 20}{esc}' --adapter ega
  vitrine show CARD.EXE --keys a --snapshot shown.json --trace run.txt
  vitrine show TALL.EXE --keys '{pgdn}{end}x' --snapshots waits/

Keys for --keys: a character (y, Y, 1) or a name in braces: {esc} {enter}
{ctrl-c} {f1}..{f10} {up} {down} {left} {right} {home} {end} {pgup} {pgdn}
{ins} {del} {alt-x}. Each is typed when the viewer waits for a key with
nothing typed ahead; {tick N} makes the next key arrive N ticks after the
picture came on, waiting or not.

A piece taller than the screen scrolls while the viewer waits: Up, Down,
PgUp, PgDn, Home and End, in the terminal as in --keys. --snapshots DIR
writes DIR/wait-001.json, wait-002.json, ...: the monitor each time the
viewer waits for a key with nothing typed ahead (after each scroll too).)";

constexpr const char* SHOW_EXIT_STATUS = R"(

Exit status:
  the viewer's exit code (its ERRORLEVEL: 0, the position of the chosen /K key, 255)
  1  vitrine failed: one line on standard error says why (also a viewer still waiting when --keys runs out)
  2  wrong usage)";

std::string command_tail(const std::vector<std::string>& options) {
    std::string tail;
    for (const auto& option : options) tail += (tail.empty() ? "" : " ") + option;
    return tail;
}

void write_text(const std::string& path, const std::string& text) {
    if (path.empty()) return;
    files::write_file(path, std::vector<u8>(text.begin(), text.end()), files::Sync::no);
}

std::string json_or_null(const std::optional<sim::Snapshot>& snapshot) {
    return snapshot ? render::snapshot_json(*snapshot) + "\n" : "null\n";
}

// The monitor at each key wait, numbered from 1, as JSON in the folder.
class WaitSnapshots {
public:
    explicit WaitSnapshots(std::string folder) : folder_(std::move(folder)) {
        if (!folder_.empty()) files::naming(folder_, [&] { std::filesystem::create_directories(folder_); });
    }
    void add(const sim::Snapshot& shown) {
        if (folder_.empty()) return;
        const std::string name = fmt::format("wait-{:03}.json", ++count_);
        write_text((std::filesystem::path(folder_) / name).string(), render::snapshot_json(shown) + "\n");
    }

private:
    std::string folder_;
    unsigned count_ = 0;
};

int run_show(const ShowOptions& options) {
    const std::vector<u8> bytes = files::read_file(options.file);
    files::naming(options.file, [&] { check_screen_file(bytes); });
    sim::ScreenFileRun run;
    run.file = bytes;
    run.command_tail = command_tail(options.viewer_options);
    run.program_path = dos_program_path(options.file);
    run.machine.video = sim::video_preset(options.adapter);
    run.keys = sim::parse_key_script(options.keys.value_or(""));

    const bool interactive = !options.keys && is_terminal(STDIN_FILENO) && is_terminal(STDOUT_FILENO);
    std::string drawing;
    // Drawn when the viewer begins to wait, and again whenever a scroll changed it.
    auto draw = [&](const sim::Snapshot& waiting) {
        const bool text = waiting.kind == sim::ScreenKind::text;
        std::string now = render::terminal_view(waiting, terminal_size({text ? waiting.columns : 80u, text ? waiting.rows : 25u}));
        if (now == drawing) return;
        drawing = std::move(now);
        if (interactive) fmt::print("\x1b[2J{}", drawing);
        std::fflush(stdout);
    };
    WaitSnapshots snapshots(options.snapshots_folder);
    auto at_key_wait = [&](const sim::Snapshot& waiting) {
        draw(waiting);
        snapshots.add(waiting);
    };
    run.on_wait = draw;
    run.on_key_wait = at_key_wait;
    std::optional<TerminalSession> session;
    if (interactive) {
        session.emplace();
        run.live = [&session, &at_key_wait](sim::Machine& machine) {
            session->attach(machine, [&machine, &at_key_wait] { at_key_wait(machine.video().snapshot()); });
        };
    }
    const sim::RunShown shown = files::naming(options.file, [&] { return sim::run_screen_file(run); });
    session.reset();
    if (!interactive && !drawing.empty()) fmt::print("{}", drawing);
    if (!drawing.empty()) fmt::print("\r\n");
    std::fwrite(shown.console.data(), 1, shown.console.size(), stdout);
    std::fflush(stdout);

    write_text(options.snapshot_path, json_or_null(shown.waiting));
    write_text(options.after_path, render::snapshot_json(shown.after) + "\n");
    write_text(options.trace_path, shown.trace.to_string());
    return shown.exit_code;
}

}  // namespace

void add_show_command(CLI::App& app) {
    auto options = std::make_shared<ShowOptions>();
    CLI::App* show = app.add_subcommand(
        "show", "Run a screen file on a simulated PC and draw what its monitor shows; exits with the viewer's exit code.");
    show->footer(std::string(SHOW_EXAMPLES) + SHOW_EXIT_STATUS);
    show->add_option("FILE", options->file, "screen file")->required()->check(CLI::ExistingFile);
    show->add_option("OPTIONS", options->viewer_options, "the viewer's command line: /K keys, /N, /F, /T seconds");
    show->add_option("--adapter", options->adapter, "simulated display adapter")
        ->check(CLI::IsMember(sim::video_preset_names()))
        ->capture_default_str();
    show->add_option("--keys", options->keys, "type these keys in simulated time instead of reading the terminal");
    show->add_option("--snapshot", options->snapshot_path, "write the monitor as JSON when the viewer began to wait");
    show->add_option("--snapshots", options->snapshots_folder,
                     "write the monitor as JSON each time the viewer waits for a key: DIR/wait-001.json, ...");
    show->add_option("--after", options->after_path, "write the monitor as JSON after the viewer exited");
    show->add_option("--trace", options->trace_path, "write every interrupt call and port write of the run");
    show->callback([options] { throw ExitWith(run_show(*options)); });
}

}  // namespace cli
