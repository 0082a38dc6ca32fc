// vitrine make: stores a screen in a new screen file.
#include <fmt/core.h>

#include <memory>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/named_fonts.h"
#include "cli/made_report.h"
#include "cli/make_source.h"
#include "cli/numbers.h"
#include "cli/output.h"
#include "files/file_error.h"
#include "import/source_types.h"
#include "writer/screen_file.h"
#include "writer/screen_file_reader.h"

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
  vitrine make art.ans -o - > ART.EXE)";

// The width that the paragraphs of this help are set in.
constexpr std::size_t HELP_WIDTH = 78;

constexpr const char* ART_TYPES = "Art types: found from the content (PNG and XBin signatures, SAUCE), then the "
                                  "extension: {}. Raw dumps are never guessed. PNG images are 320 x 200 in the 4 "
                                  "colours of a CGA palette, or 640 x 200 (CGA) or 720 x 348 (Hercules) in black "
                                  "and white.";

constexpr const char* MORE = R"(Text geometry: a raw dump is the screen exactly (--columns, --rows). Other
art gets 40, 80 or 132 columns and the rows of its font, its SAUCE font name
or its height (25, 28, 43 or 50), unless --rows says otherwise.

Palette files: 48 bytes of 6-bit red, green and blue (0-63) for colours 0-15,
or 16 lines "#RRGGBB". "--palette default" stores the VGA's own colours
instead of the art's. A font is always stored with a palette: the art's, or
the VGA's own.

Blinking: the viewer shows attribute bit 7 as blinking; a screen file cannot
switch to bright backgrounds (iCE colours). make warns when iCE art uses
them. --ice and --blink say what bit 7 means where the art does not say.)";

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

void run_make(const MakeOptions& o) {
    if (o.source.empty() && o.raw.empty()) throw CLI::RequiredError("SRC or --raw");
    const MadeScreen made = make_screen(o);
    const std::vector<u8> file = files::naming(o.source_path(), [&] { return writer::build_screen_file(made.screen); });
    if (made.blinks)
        fmt::print(stderr,
                   "vitrine: warning: {}: its iCE colours will blink: a screen file cannot switch blinking off\n",
                   o.source_path());
    write_output(o.output, file, files::Sync::yes);
    report_made(report_stream(o.output), o.output, writer::read_screen_file(file));
}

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
    std::vector<std::string> names;
    for (const import::SourceFormat& format : import::SOURCE_FORMATS) names.emplace_back(format.name);
    make.add_option("--type", o.type, "Kind of art, instead of the one found: " + import::source_type_names())
        ->type_name("T")
        ->check(CLI::IsMember(names))
        ->excludes(raw);
    make.add_option("-o,--output", o.output, "Screen file to write; - for standard output")
        ->type_name("OUT.EXE")
        ->required();
}

void add_screen_options(CLI::App& make, MakeOptions& o) {
    const CLI::Validator text_size = CLI::Range(1, 255).description("");
    make.add_option("--columns", o.columns, "Raw dumps: text columns, 1-255 [default: 80]")
        ->type_name("N")
        ->check(text_size);
    make.add_option("--width", o.width, "ANSI and BIN art: its width, 1-132 [default: SAUCE's, else 80]")
        ->type_name("N")
        ->check(CLI::Range(1, 132).description(""));
    make.add_option("--rows", o.rows, "Text rows, 1-255 [default: 25 for raw dumps, else chosen]")
        ->type_name("N")
        ->check(text_size);
    make.add_option("--mode", o.mode, "BIOS video mode: 3, 0x13 or 13h [default: 3, 1 for 40-column art, 7 with --mono]")
        ->type_name("M")
        ->transform(mode_number());
    make.add_flag("--mono", o.mono, "Monochrome screen: colour flag off, mode 7 unless --mode says otherwise");
    make.add_option("--font", o.font,
                    "Font instead of the art's own: a PSF file (version 1 or 2, may be gzipped), a code page's "
                    "font by name (cp437, cp850, cp866-8x16, ...), or list to list the names")
        ->type_name("FONT.psf|NAME")
        ->each([](const std::string& value) {
            if (value != "list") return;
            for (const std::string& name : font_name_list()) fmt::print("{}\n", name);
            throw CLI::Success();
        });
    make.add_option("--palette", o.palette, "Text colours instead of the art's: a palette file, or default")
        ->type_name("FILE|default");
    CLI::Option* ice = make.add_flag("--ice", o.ice, "Attribute bit 7 of the art means a bright background");
    make.add_flag("--blink", o.blink, "Attribute bit 7 of the art means blinking")->excludes(ice);
}

}  // namespace

void add_make_command(CLI::App& app) {
    auto options = std::make_shared<MakeOptions>();
    CLI::App* make = app.add_subcommand("make", "Store a screen in a new screen file (a DOS .EXE).");
    add_source_options(*make, *options);
    add_screen_options(*make, *options);
    make->footer(help_footer(help_text()));
    make->callback([options] { run_make(*options); });
}

}  // namespace cli
