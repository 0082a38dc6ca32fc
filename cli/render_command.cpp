// vitrine render: screen files and art as PNG pictures of what the monitor
// shows while the viewer waits, many files at a time.
#include <unistd.h>

#include <fmt/core.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "charset/terminal_text.h"
#include "cli/art_options.h"
#include "cli/art_picture.h"
#include "cli/commands.h"
#include "cli/machine_options.h"
#include "cli/moving_art.h"
#include "cli/output.h"
#include "cli/shown_png.h"
#include "cli/simulated_run.h"
#include "cli/terminal_session.h"
#include "cli/whole_piece.h"
#include "files/whole_file.h"
#include "import/bin.h"
#include "import/display.h"
#include "import/import_art.h"
#include "import/named_fonts.h"
#include "import/to_screen.h"
#include "render/png.h"
#include "sim/screen_file_run.h"
#include "writer/screen_file.h"
#include "reader/screen_file_reader.h"

namespace cli {
namespace {

namespace fs = std::filesystem;

constexpr const char* EXAMPLES = R"(Examples:
  vitrine render examples/colours.ans -o colours.png
  vitrine render CARD.EXE -o card.png --scale 2 --aspect
  vitrine render wide.bin -o wide.png --width 160 --cell-width 8
  vitrine render examples/hercules.png -o hercules.png --adapter hercules
  vitrine render tall.ans -o first.png --screen
  vitrine render TALL.EXE -o whole.png --whole
  vitrine render *.ans *.bin *.EXE -o pictures/ --jobs 4
  vitrine render examples/moving/spinner.ans -o spinner.png --animate
  vitrine render examples/moving/scroller.ans -o moment.png --at 0.75 --baud 2400)";

// The width that the paragraphs of this help are set in.
constexpr std::size_t HELP_WIDTH = 75;

constexpr const char* WHAT_IS_SHOWN =
    "Each FILE is a screen file or art that make reads ({}). Text art is drawn from its cells as its format and "
    "SAUCE describe it, in the look of the monitor that shows its display: the VGA's, an SVGA's at 132 columns "
    "(8-dot cells there), the font and colours the viewer would load, attribute bit 7 as blinking text in its on "
    "phase or as bright backgrounds for iCE colours. Art wider than any text screen (up to 4096 columns) is drawn "
    "as a VGA would draw it with that many columns, with a note. Art is drawn whole, to its last row, as other ANSI "
    "renderers draw it; --screen gives the first screen of its display. A screen file runs on a simulated PC with "
    "no options, and the picture is what its monitor shows when the viewer waits for a key: its first screen, or "
    "with --whole every row. So does graphics art, and text art with an --adapter other than vga and svga: made "
    "into the screen file that make would write, and refused with the viewer's message where that adapter cannot "
    "show it, as on a real PC (Hercules graphics need --adapter hercules).";

constexpr const char* MOVING =
    "ANSI art was watched while it arrived over a modem: with --at or --animate it is played as if it arrived at "
    "--baud bits a second, ten bits a character, each control sequence taking effect when its last byte arrives, "
    "on a screen of its display's rows that scrolls at the bottom row. --at draws the screen once that many seconds "
    "of the stream have arrived; --animate draws an animated PNG (APNG, which browsers play once, the last screen "
    "staying; other viewers show the last screen), a frame each 40 ms in which the screen changed. An animation that "
    "would draw more than {} million pixels or {} MB is cut there, with a note.";

constexpr const char* OUTPUTS = R"(With one FILE and OUT ending in .png, the picture goes there, and with OUT
-, to standard output; otherwise OUT is a folder, made if missing, and FILE
NAME.EXT gives NAME.EXT.png there, so x.ans and x.bin keep pictures of
their own. A file that fails is reported on standard error, one line each,
and the others are still rendered; the exit status is then 1.)";

std::string help_text() {
    return fmt::format(
        "{}\n\n{}\n\n{}\n\n{}", EXAMPLES, wrapped(fmt::format(WHAT_IS_SHOWN, import::detected_titles()), HELP_WIDTH),
        wrapped(fmt::format(MOVING, MOST_ANIMATED_PIXELS / 1'000'000, MOST_ANIMATED_BYTES >> 20), HELP_WIDTH), OUTPUTS);
}

// A render's peak (the picture's pixel bound, the run, the PNG) stays below
// this; the default is as many at once as the processors and the memory
// that is free for them allow.
constexpr std::size_t MOST_BYTES_A_JOB = std::size_t{512} << 20;

// MemAvailable of /proc/meminfo, else the free pages.
std::size_t available_memory() {
    std::ifstream meminfo("/proc/meminfo");
    std::string name;
    std::size_t kilobytes = 0;
    while (meminfo >> name >> kilobytes) {
        if (name == "MemAvailable:") return kilobytes << 10;
        meminfo.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    return static_cast<std::size_t>(::sysconf(_SC_AVPHYS_PAGES)) * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

unsigned default_jobs() {
    const std::size_t by_memory = available_memory() / MOST_BYTES_A_JOB;
    const std::size_t jobs = std::min<std::size_t>(std::thread::hardware_concurrency(), by_memory);
    return static_cast<unsigned>(std::max<std::size_t>(1, jobs));
}

struct RenderCommandOptions {
    std::vector<std::string> inputs;
    std::string output;
    MachineOptions machine;
    sim::ViewerBuild build = sim::ViewerBuild::core;
    unsigned scale = 1;
    bool aspect = false;
    std::optional<unsigned> jobs;  // default_jobs(), asked only when there is more than one file
    bool screen = false;  // the first screen of a piece that scrolls, also for art
    bool whole = false;   // every row of it, also for a screen file
    ArtOptions art;
    std::optional<unsigned> cell_width;
    // ANSI art as it arrives: the screen at a moment, or the animation.
    std::optional<std::uint64_t> at;  // microseconds
    bool animate = false;
    u32 baud = DEFAULT_BAUD;
};

constexpr ArtOptionLimits RENDER_LIMITS = {import::MAX_ART_WIDTH,
                                           "SAUCE's, else 80; BIN 160, or what divides it into whole rows",
                                           "as make chooses them"};

bool is_png_name(const std::string& path) {
    std::string extension = fs::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".png";
}

struct ScreenFile {
    std::vector<u8> bytes;
    std::string program_path;
    bool made_of_art = false;
};

// The monitor when the viewer first waits; a key then ends the run. A played
// file first plays its stream: a key a tick in ends the playback on its last
// frame, the screen it stores, and the picture is the wait for a key after it.
sim::Snapshot shown_while_waiting(const ScreenFile& file, const RenderCommandOptions& o,
                                  const sim::MachineConfig& machine, bool plays) {
    sim::ScreenFileRun run;
    run.file = file.bytes;
    run.build = o.build;
    run.program_path = file.program_path;
    run.machine = machine;
    run.machine.trace = sim::TraceDetail::none;
    run.keys = {{sim::ENTER_KEY, std::nullopt}};
    std::optional<sim::Snapshot> after_play;
    if (plays) {
        run.keys.insert(run.keys.begin(), {sim::ENTER_KEY, 1});
        run.on_key_wait = [&after_play](const sim::Snapshot& shown) {
            if (!after_play) after_play = shown;
        };
    }
    sim::RunShown shown = sim::run_screen_file(run);
    if (shown.exit_code == VIEWER_FAILED && !shown.waiting) throw viewer_refusal(o.machine.adapter(), shown.console);
    if (!shown.waiting) throw std::runtime_error("the viewer ended without waiting for a key");
    return std::move(plays && after_play ? *after_play : *shown.waiting);
}

PiecePicture shown_png(const ScreenFile& file, const RenderCommandOptions& o, const sim::MachineConfig& machine) {
    const sim::Snapshot shown = shown_while_waiting(file, o, machine, reader::plays_stream(file.bytes));
    const reader::ScreenFileInfo info = reader::read_screen_file(file.bytes);
    const bool whole = o.whole || (file.made_of_art && !o.screen);
    if (whole && info.stored_rows() > info.rows && shows_piece_of(shown, info))
        return whole_piece_png(shown, info, monitor_look(shown), {o.scale, o.aspect});
    return {render::snapshot_png(shown, monitor_look(shown), {o.scale, o.aspect}), std::nullopt};
}

struct Picture {
    std::vector<u8> png;
    std::vector<std::string> notes;  // what reading the piece and drawing it say, a line each
};

Picture picture(PiecePicture drawn, std::vector<std::string> notes) {
    if (drawn.note) notes.push_back(*drawn.note);
    return {std::move(drawn.bytes), std::move(notes)};
}

// The art with the art options, its display's choices with them; BIN
// without SAUCE as wide as ansilove draws it.
struct ChosenArt {
    import::ArtRead read;
    import::DisplayChoices choices;
    import::SourceType type;
    std::optional<u16> width;  // as it was read with
};

ChosenArt chosen_art(const std::string& path, std::span<const u8> bytes, const RenderCommandOptions& o) {
    const import::ArtFile file =
        import::art_file(fs::path(path).filename().string(), {bytes.begin(), bytes.end()}, chosen_type(o.art));
    std::optional<u16> width = o.art.width;
    if (!width && file.type == import::SourceType::bin) width = import::picture_bin_width(bytes);
    ChosenArt art{import::read_art(file, {width, o.art.rows, !o.art.font.empty()}), {}, file.type, width};
    art.choices.rows = o.art.rows;
    if (o.art.ice) art.choices.ice = true;
    art.choices.font = o.art.font.empty() ? std::move(art.read.sauce_font) : import::load_font(o.art.font);
    return art;
}

// Text art on a VGA or an SVGA is drawn from its cells; other adapters and
// graphics run the screen file that make would write.
bool drawn_from_cells(const import::Piece& piece, const RenderCommandOptions& o) {
    return std::holds_alternative<import::TextArt>(piece.art) &&
           (o.machine.adapter() == "vga" || o.machine.adapter() == "svga");
}

// The cell width and the rows' shape that the options give, else the ones
// that the art's SAUCE asks for.
ArtLook art_look(const import::TextArt& art, const RenderCommandOptions& o) {
    if (o.cell_width) return {static_cast<u8>(*o.cell_width)};
    if (art.letter_spacing) return {art.letter_spacing};
    return {};
}

Picture art_picture(ChosenArt art, const RenderCommandOptions& o) {
    const import::Display display = import::picture_display(art.read.piece, art.choices);
    const writer::StoredScreen screen = import::stored_screen(art.read.piece, display);
    const import::TextArt& text = std::get<import::TextArt>(art.read.piece.art);
    const unsigned rows = o.screen ? display.rows : text.height;
    const ArtLook cells = art_look(text, o);
    const sim::Snapshot look = text_look(screen, display, cells);
    const std::size_t row_pixels = std::size_t{render::picture_width(look)} * look.char_height * o.scale * o.scale;
    const unsigned drawn = rows_within_bound(rows, row_pixels);
    if (display.beyond_screens)
        art.read.notes.push_back(fmt::format("no adapter shows {} columns: drawn as a VGA would draw them", display.columns));
    if (drawn < rows)
        art.read.notes.push_back(fmt::format("its piece of {} rows is cut to {} in the picture, which holds at most {} "
                                        "million pixels",
                                        rows, drawn, MOST_PIXELS / 1000000));
    const render::PngOptions shape{o.scale, o.aspect || text.legacy_aspect};
    // The look already made, not made again: its video memory and fonts are
    // most of the memory a small picture touches.
    return {render::stored_rows_png(look, {screen.rows_data, drawn}, {}, shape), std::move(art.read.notes)};
}

bool plays(const RenderCommandOptions& o) { return o.at || o.animate; }

// ANSI art at a moment of its stream, or all of it.
Picture moving_picture(ChosenArt art, std::span<const u8> bytes, const RenderCommandOptions& o) {
    if (art.type != import::SourceType::ansi)
        throw std::runtime_error(fmt::format("--at and --animate play ANSI art, not {}",
                                             import::source_format(art.type).what));
    if (!drawn_from_cells(art.read.piece, o))
        throw std::runtime_error(
            fmt::format("--at and --animate draw art as a VGA or an SVGA shows it, not --adapter {}", o.machine.adapter()));
    const import::TextArt& text = std::get<import::TextArt>(art.read.piece.art);
    const MovingArt moving{bytes,           art.width, art.read.piece, art.choices, art_look(text, o),
                           {o.scale, o.aspect || text.legacy_aspect}, o.baud};
    if (o.at) return {moment_png(moving, *o.at), std::move(art.read.notes)};
    MovingPicture drawn = animated_png(moving);
    if (drawn.note) art.read.notes.push_back(*drawn.note);
    return {std::move(drawn.png), std::move(art.read.notes)};
}

Picture picture_of(const std::string& input, const RenderCommandOptions& o, const sim::MachineConfig& machine) {
    std::vector<u8> bytes = files::read_file(input);
    if (plays(o) && reader::is_mz_executable(bytes))
        throw std::runtime_error("--at and --animate play ANSI art, not screen files");
    if (reader::is_mz_executable(bytes)) {
        check_screen_file(bytes);
        return picture(shown_png({std::move(bytes), o.machine.program_path(input, false), false}, o, machine), {});
    }
    if (bytes.empty()) throw std::runtime_error("the file is empty");
    ChosenArt art = chosen_art(input, bytes, o);
    if (plays(o)) return moving_picture(std::move(art), bytes, o);
    if (drawn_from_cells(art.read.piece, o)) return art_picture(std::move(art), o);
    const import::Display display = import::decide_display(art.read.piece, art.choices);
    const ScreenFile file{writer::build_screen_file(import::stored_screen(art.read.piece, display)),
                          o.machine.program_path(input, true), true};
    return picture(shown_png(file, o, machine), std::move(art.read.notes));
}

// One output per input; two inputs of the same name would overwrite each
// other's picture, so the later one fails instead.
struct Job {
    std::string input, output, problem;
};

// One picture to a file of its own or to standard output, else pictures in
// a folder.
bool one_picture(const std::string& output) { return is_png_name(output) || is_standard_output(output); }

std::vector<Job> jobs_for(const RenderCommandOptions& o) {
    if (o.inputs.size() == 1 && one_picture(o.output)) return {Job{o.inputs[0], o.output, {}}};
    std::vector<Job> jobs;
    std::map<std::string, std::string> taken;
    for (const std::string& input : o.inputs) {
        const std::string output = (fs::path(o.output) / fs::path(input).filename()).string() + ".png";
        auto [place, fresh] = taken.emplace(output, input);
        jobs.push_back(Job{input, output, {}});
        if (!fresh) jobs.back().problem = fmt::format("its picture {} is already that of {}", output, place->second);
    }
    return jobs;
}

// "[#####.....] 12/40" on the terminal's last line, redrawn as files end.
class Progress {
public:
    Progress(std::size_t total, bool shown) : total_(total), shown_(shown) { draw(); }
    ~Progress() {
        if (shown_) fmt::print(stderr, "\r\x1b[K");
    }

    // `lines`: what to say of the file, each after "vitrine: ".
    void finished(const std::vector<std::string>& lines) {
        std::lock_guard lock(mutex_);
        ++done_;
        for (const std::string& line : lines)
            fmt::print(stderr, "{}vitrine: {}\n", shown_ ? "\r\x1b[K" : "", charset::escaped(line));
        draw();
    }

private:
    static constexpr std::size_t BAR = 30;

    void draw() const {
        if (!shown_) return;
        const std::size_t filled = total_ ? done_ * BAR / total_ : BAR;
        fmt::print(stderr, "\rrendering [{}{}] {}/{}", std::string(filled, '#'), std::string(BAR - filled, '.'),
                   done_, total_);
        std::fflush(stderr);
    }

    std::mutex mutex_;
    std::size_t total_, done_ = 0;
    bool shown_;
};

struct Rendered {
    std::vector<std::string> lines;  // the notes on the art, then the failure
    bool failed = false;
};

Rendered rendered(const Job& job, const RenderCommandOptions& o, const sim::MachineConfig& machine) {
    std::vector<std::string> notes;
    std::string problem;
    try {
        refuse_output_onto_inputs(job.output, {job.input});
        const Picture picture = files::naming(job.input, [&] {
            if (!job.problem.empty()) throw std::runtime_error(job.problem);
            return picture_of(job.input, o, machine);
        });
        write_output(job.output, picture.png, files::Sync::no);
        notes = picture.notes;
    } catch (const files::FileError& e) {
        problem = e.what();
    }
    Rendered result;
    for (const std::string& note : notes) result.lines.push_back(fmt::format("note: {}: {}", job.input, note));
    if (!problem.empty()) result.lines.push_back(problem);
    result.failed = !problem.empty();
    return result;
}

void make_folder(const std::string& path) {
    std::error_code error;
    fs::create_directories(path, error);
    if (error) throw std::runtime_error(fmt::format("{}: cannot make the folder: {}", path, error.message()));
}

void run_render(const RenderCommandOptions& o) {
    if (o.inputs.size() > 1 && one_picture(o.output))
        throw CLI::ValidationError(fmt::format("{} files cannot all go to {}: give a folder for -o", o.inputs.size(),
                                               is_standard_output(o.output) ? "standard output" : o.output));
    const sim::MachineConfig machine = o.machine.config(o.build);
    const std::vector<Job> jobs = jobs_for(o);
    if (!one_picture(o.output)) make_folder(o.output);
    Progress progress(jobs.size(), is_terminal(STDERR_FILENO));
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    auto work = [&] {
        for (std::size_t i; (i = next++) < jobs.size();) {
            const Rendered result = rendered(jobs[i], o, machine);
            if (result.failed) failed = true;
            progress.finished(result.lines);
        }
    };
    std::vector<std::jthread> workers;
    const std::size_t at_once = jobs.size() < 2 ? 1 : std::min<std::size_t>(o.jobs.value_or(default_jobs()), jobs.size());
    for (std::size_t n = 1; n < at_once; ++n) workers.emplace_back(work);
    work();
    workers.clear();
    if (failed) throw ExitWith{1};
}

}  // namespace

void add_render_command(CLI::App& app) {
    auto options = std::make_shared<RenderCommandOptions>();
    CLI::App* render = app.add_subcommand(
        "render", "Render screen files and art as PNG pictures of what the monitor shows while the viewer waits.");
    render->add_option("FILE", options->inputs, "Screen files, or art: " + import::detected_titles())
        ->type_name("")
        ->required();
    render->add_option("-o,--output", options->output,
                       "The PNG file (one FILE; - for standard output), else a folder for NAME.EXT.png")
        ->type_name("DIR|OUT.png")
        ->required();
    render->add_option("--scale", options->scale, "Enlarge each pixel N times, 1-8")
        ->type_name("N")
        ->check(CLI::Range(1, 8))
        ->capture_default_str();
    render->add_flag("--aspect", options->aspect,
                     "Stretch rows to the 4:3 shape of the monitor [default for art whose SAUCE asks for it]");
    CLI::Option* screen =
        render->add_flag("--screen", options->screen, "A piece that scrolls: its first screen [default for screen files]");
    CLI::Option* whole =
        render->add_flag("--whole", options->whole, "A piece that scrolls: all its rows [default for art]")->excludes(screen);
    render->add_option("--jobs", options->jobs,
                       "Files rendered at once [default: one per processor, as far as free memory holds 512 MB for each]")
        ->type_name("N")
        ->check(CLI::Range(1, 256));
    add_type_option(*render, options->art);
    add_width_option(*render, options->art, RENDER_LIMITS);
    add_rows_option(*render, options->art, RENDER_LIMITS);
    add_font_option(*render, options->art);
    add_ice_option(*render, options->art);
    render->add_option("--cell-width", options->cell_width,
                       "Text art: dots of a cell, 8 or 9 [default: SAUCE's letter spacing, else the mode's, 9 as the "
                       "VGA draws text, 8 at 132 "
                       "columns]")
        ->type_name("8|9")
        ->check(CLI::IsMember({8, 9}));
    CLI::Option* at = render->add_option_function<std::string>(
        "--at",
        [options](const std::string& seconds) {
            options->at = parse_moment(seconds);
            if (!options->at)
                throw CLI::ValidationError(
                    fmt::format("--at takes seconds, as 1.5 (at most six decimals), not \"{}\"", seconds));
        },
        "ANSI art: the screen once SECONDS of the stream have arrived at the --baud pace, the screen as the stream "
        "leaves it after its end");
    at->type_name("SECONDS")->excludes(screen)->excludes(whole);
    CLI::Option* animate = render->add_flag(
        "--animate", options->animate,
        "ANSI art: its whole stream as it arrives, as an animated PNG (APNG), a frame each 40 ms that the screen "
        "changes");
    animate->excludes(screen)->excludes(whole)->excludes(at);
    CLI::Option* baud = add_baud_option(*render, options->baud);
    add_run_option(*render, options->build);
    options->machine.add_to(*render);
    render->footer(help_footer(help_text()));
    render->callback([options, baud] {
        if (baud->count() && !plays(*options)) throw CLI::ValidationError("--baud plays ANSI art: give --at or --animate");
        run_render(*options);
    });
}

}  // namespace cli
