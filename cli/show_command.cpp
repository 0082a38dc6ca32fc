// vitrine show: runs a screen file on a simulated PC and draws in the
// terminal what its monitor shows while the viewer waits.

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/core.h>

#include "charset/terminal_text.h"
#include "cli/commands.h"
#include "cli/machine_options.h"
#include "cli/moving_art.h"
#include "cli/output.h"
#include "cli/simulated_run.h"
#include "cli/terminal_session.h"
#include "files/whole_file.h"
#include "render/json.h"
#include "render/terminal.h"
#include "sim/run_error.h"
#include "sim/screen_file_run.h"

namespace cli {

namespace {

struct ShowOptions {
    std::string file;
    std::vector<std::string> viewer_options;
    MachineOptions machine;
    sim::ViewerBuild build = sim::ViewerBuild::core;
    std::optional<std::string> keys;
    bool draw = false;
    bool raw_console = false;
    std::string snapshot_path, after_path, trace_path;
    std::string snapshots_folder;  // one JSON per key wait
    std::vector<std::string> moments;  // --at: seconds after the picture came on
};

constexpr const char* SHOW_EXAMPLES = R"(Examples:
  vitrine show WELCOME.EXE
  vitrine show MENU.EXE /KYN; echo "chose $?"
  vitrine show MENU.EXE /KYN --keys xn            # simulated time: exits 2
  vitrine show CARD.EXE /T5 --keys '{tick 20}{esc}' --adapter ega
  vitrine show CARD.EXE --keys a --snapshot shown.json --trace run.txt
  vitrine show TALL.EXE --keys '{pgdn}{end}x' --snapshots waits/
  vitrine show CARD.EXE --keys a --run image --dos 2.11 --free 20K
  vitrine show SPINNER.EXE --keys x --snapshots shots/ --at 1.5,3,5

Keys for --keys: a character (y, Y, 1) or a name in braces: {esc} {enter}
{ctrl-c} {f1}..{f10} {up} {down} {left} {right} {home} {end} {pgup} {pgdn}
{ins} {del} {alt-x}. Each is typed when the viewer waits for a key with
nothing typed ahead; {tick N} makes the next key arrive N ticks after the
picture came on, waiting or not.

A played file (make --play) plays its stream first: in the terminal in real
time, or in simulated time with --keys, where {tick N} keys land during the
playback (a key other than Esc and Ctrl-C shows the last frame at once).
--at SECONDS,... with --snapshots DIR writes DIR/at-1.5.json, ...: the
monitor at the tick nearest each moment after the picture came on.

A piece taller than the screen scrolls while the viewer waits: Up, Down,
PgUp, PgDn, Home and End, in the terminal as in --keys. --snapshots DIR
writes DIR/wait-001.json, wait-002.json, ...: the monitor each time the
viewer waits for a key with nothing typed ahead (after each scroll too).

The picture goes to standard output on a terminal, or with --draw. In a
terminal that the keys come from, show draws in the alternate screen and
puts the terminal back as it was when it ends; a text screen larger than
the terminal is cut, which one line on standard error says.

Trace (--trace FILE, or - for standard error): one event a line,
  TICK SHOWN int NN ax=.. bx=.. cx=.. dx=.. si=.. di=.. bp=.. ds=.. es=..[ cf] -> (after the call)
  TICK SHOWN out PORT VALUE
  TICK SHOWN in PORT VALUE
  TICK SHOWN cli | sti
TICK is the BIOS tick count, SHOWN "visible" or "dark" (the picture), the
rest hexadecimal; every interrupt call (INT 21h: DOS), port access and
change of the interrupt flag of the viewer, in order.)";

constexpr const char* SHOW_EXIT_STATUS = R"(

Exit status:
  0-124, 255  the viewer's exit code (its ERRORLEVEL): 0, the position of the chosen /K key, 255
  125  the viewer did not end: it waits for a key and --keys has none left, or its time is up
  126  vitrine failed: one line on standard error says why (not a screen file, DOS would not
       load it, the simulated PC cannot do what its code did)
  127  wrong usage
The viewer's own codes stop at 124 (a /K list in a 126-character command line); a file's own
code (--run image) could exit with any code.)";

constexpr int VIEWER_STILL_RUNNING = 125;
constexpr int SHOW_FAILED = 126;

std::string command_tail(const std::vector<std::string>& options) {
    std::string tail;
    for (const auto& option : options) tail += (tail.empty() ? "" : " ") + option;
    return tail;
}

void write_text(const std::string& path, const std::string& text) {
    if (path == "-") std::fwrite(text.data(), 1, text.size(), stderr);
    else files::write_file(path, std::vector<u8>(text.begin(), text.end()), files::Sync::no);
}

std::string json_or_null(const std::optional<sim::Snapshot>& snapshot) {
    return snapshot ? render::snapshot_json(*snapshot) + "\n" : "null\n";
}

// What the terminal draws of the monitor, and whether it had to cut it.
struct Drawing {
    std::string text;
    bool cut = false;
    u16 columns = 0, rows = 0;
    render::TerminalSize terminal;
};

Drawing drawing_of(const sim::Snapshot& waiting) {
    const bool text = waiting.kind == sim::ScreenKind::text;
    Drawing d;
    d.terminal = terminal_size({text ? waiting.columns : 80u, text ? waiting.rows : 25u});
    d.text = render::terminal_view(waiting, d.terminal);
    d.cut = text && (waiting.columns > d.terminal.columns || waiting.rows > d.terminal.rows);
    d.columns = waiting.columns;
    d.rows = waiting.rows;
    return d;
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

// The monitor at chosen moments after the picture came on, each taken at
// the tick nearest to it, as JSON in the folder: DIR/at-1.5.json, ...
class MomentSnapshots {
public:
    MomentSnapshots(const std::vector<std::string>& moments, std::string folder) : folder_(std::move(folder)) {
        for (const std::string& text : moments) moments_.push_back({text, *parse_moment(text), std::nullopt});
    }
    // The picture came on: the moments count from now.
    void start() { start_ = now(); }
    void watch(sim::Machine& machine) {
        machine_ = &machine;
        machine.set_tick_observer([this](u32) { at_tick(); });
    }
    void write() const {
        for (const Moment& m : moments_) {
            if (!m.shot) {
                fmt::print(stderr, "vitrine: note: the viewer ended before {} s: no at-{}.json\n", m.text, m.text);
                continue;
            }
            const std::string name = fmt::format("at-{}.json", m.text);
            write_text((std::filesystem::path(folder_) / name).string(), render::snapshot_json(*m.shot) + "\n");
        }
    }

private:
    struct Moment {
        std::string text;
        std::uint64_t microseconds;
        std::optional<sim::Snapshot> shot;
    };
    static constexpr double PICOSECONDS_A_MICROSECOND = 1e6;

    double now() const { return double(machine_->clock().now()) / PICOSECONDS_A_MICROSECOND; }

    void at_tick() {
        if (!start_) return;
        const double since = now() - *start_;
        std::optional<sim::Snapshot> shot;
        for (Moment& m : moments_) {
            if (m.shot || since < double(m.microseconds)) continue;
            if (!shot) shot = machine_->video().snapshot();
            // The tick before, where it lay nearer the moment.
            m.shot = last_ && double(m.microseconds) - last_since_ < since - double(m.microseconds) ? last_ : shot;
        }
        last_ = machine_->video().snapshot();
        last_since_ = since;
    }

    std::string folder_;
    std::vector<Moment> moments_;
    sim::Machine* machine_ = nullptr;
    std::optional<double> start_;  // microseconds of simulated time
    std::optional<sim::Snapshot> last_;
    double last_since_ = 0;
};

// A key list that cannot be typed is wrong usage.
std::vector<sim::ScriptedKey> keys_of(const std::optional<std::string>& keys) {
    try {
        return sim::parse_key_script(keys.value_or(""));
    } catch (const std::invalid_argument& e) {
        throw CLI::ValidationError(e.what());
    }
}

// What the program wrote through DOS: bytes as they are into a pipe, and on
// a terminal as text that cannot drive it.
void write_console(std::string_view console, bool raw) {
    if (raw) {
        std::fwrite(console.data(), 1, console.size(), stdout);
        return;
    }
    const std::string text = charset::console_text(console);
    std::fwrite(text.data(), 1, text.size(), stdout);
}

sim::RunShown run_show(const ShowOptions& o) {
    const std::vector<sim::ScriptedKey> keys = keys_of(o.keys);
    if (!o.moments.empty() && (o.snapshots_folder.empty() || !o.keys))
        throw CLI::ValidationError("--at takes snapshots in simulated time: give --snapshots DIR and --keys");
    for (const std::string* output : {&o.snapshot_path, &o.after_path, &o.trace_path})
        if (!output->empty()) refuse_output_onto_inputs(*output, {o.file});
    const sim::MachineConfig machine = o.machine.config(o.build);
    const std::string program_path = o.machine.program_path(o.file, false);
    const std::vector<u8> bytes = files::read_file(o.file);
    // Our viewer needs a screen file; the file's own code runs wherever DOS
    // runs it, unless it would harm the machine.
    files::naming(o.file, [&] { o.build == sim::ViewerBuild::core ? check_screen_file(bytes) : check_harmless(bytes); });
    sim::ScreenFileRun run;
    run.file = bytes;
    run.build = o.build;
    run.command_tail = command_tail(o.viewer_options);
    run.program_path = program_path;
    run.machine = machine;
    run.machine.trace = o.trace_path.empty() ? sim::TraceDetail::none : sim::TraceDetail::all;
    run.keys = keys;

    const bool interactive = !o.keys && is_terminal(STDIN_FILENO) && is_terminal(STDOUT_FILENO);
    const bool drawn = interactive || o.draw || is_terminal(STDOUT_FILENO);
    std::optional<Drawing> drawing;
    std::optional<TerminalSession> session;
    // Drawn when the viewer begins to wait, and again whenever a scroll changed it.
    auto draw = [&](const sim::Snapshot& waiting) {
        if (!drawn) return;
        Drawing now = drawing_of(waiting);
        if (drawing && now.text == drawing->text) return;
        drawing = std::move(now);
        if (!session) return;
        fmt::print("\x1b[2J{}", drawing->text);
        std::fflush(stdout);
    };
    WaitSnapshots snapshots(o.snapshots_folder);
    auto at_key_wait = [&](const sim::Snapshot& waiting) {
        draw(waiting);
        snapshots.add(waiting);
    };
    run.on_wait = draw;
    run.on_key_wait = at_key_wait;
    MomentSnapshots moments(o.moments, o.snapshots_folder);
    if (interactive) {
        session.emplace();
        // Between the start of the wait and its first wait for a key a
        // played stream changes the picture: drawn at each tick.
        auto playing = std::make_shared<bool>(false);
        run.on_wait = [&draw, playing](const sim::Snapshot& waiting) {
            *playing = true;
            draw(waiting);
        };
        run.live = [&session, &at_key_wait, &draw, playing](sim::Machine& machine) {
            session->attach(
                machine,
                [&machine, &at_key_wait, playing] {
                    *playing = false;
                    at_key_wait(machine.video().snapshot());
                },
                [&machine, &draw, playing] {
                    if (*playing) draw(machine.video().snapshot());
                });
        };
    } else if (!o.moments.empty()) {
        run.on_wait = [&](const sim::Snapshot& waiting) {
            draw(waiting);
            moments.start();
        };
        run.live = [&moments](sim::Machine& machine) { moments.watch(machine); };
    }
    const sim::RunShown shown = sim::run_screen_file(run);
    session.reset();
    moments.write();
    if (drawing && !interactive) fmt::print("{}\r\n", drawing->text);
    write_console(shown.console, o.raw_console || !is_terminal(STDOUT_FILENO));
    std::fflush(stdout);
    if (drawing && drawing->cut)
        fmt::print(stderr, "vitrine: the screen of {} x {} is cut to the terminal's {} x {}\n", drawing->columns,
                   drawing->rows, drawing->terminal.columns, drawing->terminal.rows);
    return shown;
}

CLI::Validator moment_check() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            return parse_moment(text) ? std::string() : fmt::format("'{}' is not a moment in seconds (1.5)", text);
        },
        "");
}

// The viewer's exit code only when it ended; vitrine's own outcomes have
// codes of their own. Wrong usage goes on to the caller.
int show_exit_code(const ShowOptions& o) {
    try {
        const sim::RunShown shown = run_show(o);
        if (!o.snapshot_path.empty()) write_text(o.snapshot_path, json_or_null(shown.waiting));
        if (!o.after_path.empty()) write_text(o.after_path, render::snapshot_json(shown.after) + "\n");
        if (!o.trace_path.empty()) write_text(o.trace_path, shown.trace.to_string());
        return shown.exit_code;
    } catch (const CLI::ParseError&) {
        throw;
    } catch (const sim::StillRunningError& e) {
        fmt::print(stderr, "vitrine: {}: {}\n", charset::escaped(o.file), charset::escaped(e.what()));
        return VIEWER_STILL_RUNNING;
    } catch (const files::FileError& e) {
        fmt::print(stderr, "vitrine: {}\n", charset::escaped(e.what()));
        return SHOW_FAILED;
    } catch (const std::exception& e) {
        fmt::print(stderr, "vitrine: {}: {}\n", charset::escaped(o.file), charset::escaped(e.what()));
        return SHOW_FAILED;
    }
}

}  // namespace

void add_show_command(CLI::App& app) {
    auto options = std::make_shared<ShowOptions>();
    CLI::App* show = app.add_subcommand(
        "show", "Run a screen file on a simulated PC and draw what its monitor shows; exits with the viewer's exit code.");
    show->footer(std::string(SHOW_EXAMPLES) + SHOW_EXIT_STATUS);
    show->add_option("FILE", options->file, "screen file")->required()->check(CLI::ExistingFile);
    show->add_option("OPTIONS", options->viewer_options, "the viewer's command line: /K keys, /N, /F, /T seconds");
    show->add_option("--keys", options->keys, "type these keys in simulated time instead of reading the terminal");
    add_run_option(*show, options->build);
    show->add_flag("--draw", options->draw, "draw the picture on standard output even when it is not a terminal");
    show->add_flag("--raw-console", options->raw_console,
                   "write the DOS console output as its bytes even on a terminal (it is shown as text there)");
    show->add_option("--snapshot", options->snapshot_path, "write the monitor as JSON when the viewer began to wait");
    show->add_option("--snapshots", options->snapshots_folder,
                     "write the monitor as JSON each time the viewer waits for a key: DIR/wait-001.json, ...");
    show->add_option("--at", options->moments,
                     "with --snapshots and --keys: the monitor also at these moments, seconds after the picture came "
                     "on (a stream that plays is then playing): DIR/at-1.5.json, ...")
        ->type_name("SECONDS,...")
        ->delimiter(',')
        ->check(moment_check());
    show->add_option("--after", options->after_path, "write the monitor as JSON after the viewer exited");
    show->add_option("--trace", options->trace_path, "write every call, port access and CLI/STI of the run (- : stderr)");
    options->machine.add_to(*show);
    show->callback([options] { throw ExitWith{show_exit_code(*options)}; });
}

}  // namespace cli
