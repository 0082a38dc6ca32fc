// vitrine make: stores a screen in a new screen file.
#include <fmt/core.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "charset/terminal_text.h"
#include "cli/adapter_check.h"
#include "cli/commands.h"
#include "cli/dos_path.h"
#include "cli/made_report.h"
#include "cli/moving_art.h"
#include "cli/make_source.h"
#include "cli/numbers.h"
#include "cli/output.h"
#include "cli/simulated_run.h"
#include "files/file_error.h"
#include "import/source_types.h"
#include "reader/screen_file_reader.h"

namespace cli {
namespace {

constexpr const char* EXAMPLES = R"(Examples:
  vitrine make art.ans -o ART.EXE
  vitrine make logo.xb -o LOGO.EXE
  vitrine make wide.bin --width 132 --rows 50 -o WIDE.EXE
  vitrine make art.ans --font terminus.psf.gz --palette colours.txt -o ART.EXE
  vitrine make picture.png -o PICTURE.EXE
  vitrine make --raw examples/welcome.raw -o WELCOME.EXE
  vitrine make dump.bin --type raw --columns 80 --rows 50 -o TALL.EXE
  vitrine make --raw mono.bin --mono -o MONO.EXE
  vitrine make tall.ans --rows 50 -o TALL.EXE      # scrolls 50 rows at a time
  vitrine make ice.bin --width 80 --ice -o ICE.EXE
  vitrine make examples/moving/spinner.ans --play 2400 -o SPINNER.EXE
  vitrine make art.ans -o - > ART.EXE)";

// The width that the paragraphs of this help are set in.
constexpr std::size_t HELP_WIDTH = 78;

constexpr const char* ART_TYPES = "Art types: found from a signature (PNG, XBin, TundraDraw, iCE Draw, PCBoard), "
                                  "the extension of ADF and BIN art, SAUCE's data type, then the extension: {}. Raw dumps are never guessed. PNG images are 320 x 200 in the 4 "
                                  "colours of a CGA palette, or 640 x 200 (CGA) or 720 x 348 (Hercules) in black "
                                  "and white.";

constexpr const char* MORE = R"(Text geometry: a raw dump is the screen exactly (--columns, --rows). Other
art gets 40, 80 or 132 columns, and the rows of the display come from the
first of these that applies:
  1. --rows;
  2. a stored font (the art's or --font) of height h: the 400 / h rows it
     fills (8 lines: 50 rows, 14: 28, 16: 25, 19: 21);
  3. the cell of the SAUCE font name: "IBM VGA" and "IBM EGA" 25 rows,
     "IBM VGA50" 50, "IBM EGA43" 43 (at 80 or 132 columns);
  4. else 25 rows (8 x 16 on a VGA, the adapter's own font elsewhere),
     which every adapter shows; 28, 43 and 50 rows come only from the
     three above.
The whole piece is stored: art taller than the display scrolls while the
viewer waits (Up, Down, PgUp, PgDn, Home, End). 40 columns get mode 01h; 132
columns mode 55h (54h for 43 rows) beside VESA mode 109h-10Bh.

Adapters: before writing, make runs the screen file on a simulated PC with
each adapter preset. A screen that none shows is refused, with what the
viewer says and how to fix it; one that only some show is written, with one
line that says which.

Palette files: 48 bytes of 6-bit red, green and blue (0-63) for colours 0-15,
or 16 lines "#RRGGBB". "--palette default" stores the VGA's own colours
instead of the art's. A font is always stored with a palette: the art's, or
the VGA's own.

SAUCE font names: "IBM VGA 850" and "IBM EGA 850" store code page 850's
8 x 16 font, "IBM VGA50 850" its 8 x 8 one, as --font cp850 does; code page
437 is the adapter's own; "Amiga Topaz 1+" and the other Topaz names store
the Topaz of Debian's fonts-amiga in 8 x 16. A font that vitrine lacks
("Amiga MicroKnight") keeps the adapter's, and one line says so. Where the SAUCE data type contradicts a
file's signature, or the extension of ADF or BIN art, those decide, with a
line that says so.

Played ANSI art (--play): the file plays the art as it arrived over a modem
at BAUD bits a second, ten bits a character, from a blank screen to its last
frame, which is the stored screen (a viewer without playback shows that).
Esc and Ctrl-C end the program while it plays, another key shows the last
frame at once; then the viewer waits as for any screen (/T counts from the
end). make says so in a note when ANSI art looks like an animation.

Attribute bit 7: iCE art (the SAUCE iCE flag, or --ice) gets bright
backgrounds: the viewer switches blinking off while it shows the screen and
back at exit. --blink keeps blinking for iCE art.)";

std::string help_text() {
    return fmt::format("{}\n\n{}\n\n{}", EXAMPLES,
                       wrapped(fmt::format(ART_TYPES, import::detected_extensions()), HELP_WIDTH), MORE);
}

// BIOS modes are written in decimal, as 0x13 or as 13h.
CLI::Validator mode_number() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            std::optional<unsigned long> value = pc_number(text, 0xFF);
            if (!value) return fmt::format("'{}' is not a BIOS mode (0-255, 0x13 or 13h)", text);
            text = std::to_string(*value);
            return {};
        },
        "");
}

// The path DOS will give the program: --path, else C:\ and the name of the
// file written, which must be one DOS runs; of a file that goes to standard
// output, the name that make would give it, or the plain one of a screen
// file.
std::string program_path(const MakeOptions& o) {
    if (!o.path.empty()) {
        const std::string path = checked_dos_path(o.path);
        if (!runs_under_dos(path))
            throw CLI::ValidationError(fmt::format("--path: '{}' names no program: DOS runs .EXE and .COM files", o.path));
        return path;
    }
    if (!is_standard_output(o.output)) {
        const std::string path = dos_program_path(o.output);
        if (!runs_under_dos(path))
            throw CLI::ValidationError(fmt::format(
                "the file name '{}' is not a program's: DOS runs .EXE and .COM files; give the program's path with "
                "--path",
                std::filesystem::path(o.output).filename().string()));
        return path;
    }
    return shown_program_path(o.source_path(), true);
}

// Where the file goes and what it was made from, as make names them.
struct Target {
    std::string output;
    std::string source;
    std::string program_path;  // as DOS will give it
};

// The screen file, checked, and what make says of it: before it is written
// and after.
struct CheckedFile {
    std::vector<u8> bytes;
    std::string notes;
    std::string report;
};

// The screen file run on the simulated PC of every adapter preset:
// refused when none shows it, with one line that says which do when not
// all do; the notes of the piece after that line.
CheckedFile checked_file(MadeScreen made, const Target& target) {
    const std::vector<PresetRun> runs = runs_on_every_preset(made.file, target.program_path);
    const reader::ScreenFileInfo info = reader::read_screen_file(made.file);
    const std::string geometry = screen_geometry(info);
    const auto shown = [](const PresetRun& run) { return run.shown; };
    if (std::none_of(runs.begin(), runs.end(), shown))
        throw std::runtime_error(fmt::format("no adapter shows {}: the viewer says \"{}\"; {}", geometry,
                                             runs.front().message, made.geometry_fix));
    CheckedFile checked{std::move(made.file), {}, made_report(target.output, info)};
    const std::string& named = is_standard_output(target.output) ? target.source : target.output;
    if (!std::all_of(runs.begin(), runs.end(), shown))
        checked.notes = fmt::format("vitrine: note: {} needs {} for {}\n", charset::escaped(named),
                                    adapters_that_show(runs), geometry);
    for (const std::string& note : made.notes)
        checked.notes += fmt::format("vitrine: note: {}: {}\n", charset::escaped(target.source), charset::escaped(note));
    return checked;
}

void run_make(const MakeOptions& o) {
    if (o.source.empty() && o.raw.empty()) throw CLI::RequiredError("SRC or --raw");
    refuse_output_onto_inputs(o.output, {o.source_path(), o.art.font, o.palette});
    const Target target{o.output, o.source_path(), program_path(o)};
    const MakeChoices choices = make_choices(o);
    const CheckedFile checked = files::naming(target.source, [&] {
        MadeScreen made = make_screen(choices);
        return checked_file(std::move(made), target);
    });
    std::fputs(checked.notes.c_str(), stderr);
    write_output(target.output, checked.bytes, files::Sync::yes);
    std::fputs(checked.report.c_str(), stderr);
}

constexpr ArtOptionLimits MAKE_LIMITS = {import::MAX_SCREEN_COLUMNS, "SAUCE's, else 80",
                                         "25 for raw dumps, else chosen"};

void add_source_options(CLI::App& make, MakeOptions& o) {
    CLI::Option* source =
        make.add_option("SRC", o.source,
                        fmt::format("Art to store: {}, or a raw dump with --type raw", import::detected_titles()))
            ->type_name("");
    CLI::Option* raw =
        make.add_option("--raw", o.raw, "The same as DUMP --type raw: character/attribute pairs, row by row, as in "
                                        "video memory")
            ->type_name("DUMP")
            ->excludes(source);
    add_type_option(make, o.art)->excludes(raw);
    make.add_option("-o,--output", o.output, "Screen file to write, a name DOS runs (NAME.EXE); - for standard output")
        ->type_name("OUT.EXE")
        ->required();
    make.add_option("--path", o.path,
                    "The program's path as DOS will give it, when OUT is not that name [default: C:\\ and OUT's 8.3 "
                    "name]")
        ->type_name("C:\\DIR\\NAME.EXE");
}

void add_screen_options(CLI::App& make, MakeOptions& o) {
    const CLI::Validator text_size = CLI::Range(1, 255).description("");
    make.add_option("--columns", o.columns, "Raw dumps: text columns, 1-255 [default: 80]")
        ->type_name("N")
        ->check(text_size);
    add_width_option(make, o.art, MAKE_LIMITS);
    add_rows_option(make, o.art, MAKE_LIMITS);
    make.add_option("--mode", o.mode, "BIOS video mode: 3, 0x13 or 13h [default: 3, 1 at 40 columns, 55h at 132, 7 with --mono]")
        ->type_name("M")
        ->transform(mode_number());
    make.add_flag("--mono", o.mono, "Monochrome screen: colour flag off, mode 7 unless --mode says otherwise");
    add_font_option(make, o.art);
    make.add_option("--palette", o.palette, "Text colours instead of the art's: a palette file, or default")
        ->type_name("FILE|default");
    CLI::Option* ice = add_ice_option(make, o.art);
    make.add_flag("--blink", o.blink, "Attribute bit 7 of the art means blinking")->excludes(ice);
    add_play_option(make, o.play);
}

// `make --play ART -o OUT`: --play's rate may be left out, so that the art
// would be read as its rate. Where no art is named beside it, a value that
// is not a number is the art, played at the default rate.
void take_art_given_to_play(CLI::App& make, MakeOptions& o) {
    const CLI::Option* source = make.get_option("SRC");
    make.get_option("--play")->transform(
        [source, &o](std::string value) {
            if (source->count() > 0 || value.find_first_not_of("0123456789") == std::string::npos) return value;
            o.source = value;
            return std::to_string(DEFAULT_BAUD);
        },
        "", "art");
}

}  // namespace

void add_make_command(CLI::App& app) {
    auto options = std::make_shared<MakeOptions>();
    CLI::App* make = app.add_subcommand("make", "Store a screen in a new screen file (a DOS .EXE).");
    add_source_options(*make, *options);
    add_screen_options(*make, *options);
    take_art_given_to_play(*make, *options);
    make->footer(help_footer(help_text()));
    make->callback([options] { run_make(*options); });
}

}  // namespace cli
