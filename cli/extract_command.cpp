// vitrine extract: the stored screen out of a screen file, as PNG, XBin or a
// raw dump.
#include <fmt/core.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <string>

#include "charset/terminal_text.h"
#include "cli/commands.h"
#include "cli/output.h"
#include "cli/shown_png.h"
#include "files/whole_file.h"
#include "import/sauce.h"
#include "writer/screen_export.h"
#include "reader/screen_file_reader.h"
#include "reader/screen_file_verdict.h"

namespace cli {
namespace {

constexpr const char* EXAMPLES = R"(Examples:
  vitrine extract ART.EXE -o art.xb
  vitrine extract ART.EXE -o art.png
  vitrine extract ART.EXE --format raw -o - > art.raw

Formats: png (the picture that the viewer leaves, run with /N on a simulated
VGA, or a Hercules card for Hercules graphics), xbin (text screens, with
the stored palette and font and the art's SAUCE record when the screen file
keeps one; attribute bit 7 blinks), raw (text: character/
attribute pairs row by row, as make --raw takes them; graphics: the scan
lines in order). Without --format the extension of OUT says: .png, .xb or
.xbin, .raw.)";

constexpr u8 DOS_END_OF_FILE = 0x1A;

struct ExtractOptions {
    std::string input;
    std::string output;
    std::string format;
};

std::string format_of(const ExtractOptions& o) {
    if (!o.format.empty()) return o.format;
    std::string extension = std::filesystem::path(o.output).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".png") return "png";
    if (extension == ".xb" || extension == ".xbin") return "xbin";
    if (extension == ".raw") return "raw";
    throw CLI::ValidationError(
        fmt::format("cannot tell the format from \"{}\": give --format png, xbin or raw", o.output));
}

// XBin is art: the SAUCE record the screen file keeps goes back behind it,
// after the end-of-file byte.
std::vector<u8> xbin_with_sauce(const writer::StoredScreen& screen) {
    std::vector<u8> xbin = writer::xbin_file(screen);
    if (screen.sauce.empty()) return xbin;
    const std::vector<u8> sauce =
        import::retyped_sauce(screen.sauce, import::SAUCE_XBIN, 0, static_cast<u32>(xbin.size()));
    xbin.push_back(DOS_END_OF_FILE);
    xbin.insert(xbin.end(), sauce.begin(), sauce.end());
    return xbin;
}

PiecePicture converted(std::span<const u8> file, const std::string& format) {
    const reader::ScreenFileInfo info = reader::read_runnable_screen_file(file);
    if (format == "png") return shown_png(file, info);
    const writer::StoredScreen screen = reader::stored_screen(info);
    return {format == "raw" ? writer::raw_dump(screen) : xbin_with_sauce(screen), std::nullopt};
}

void run_extract(const ExtractOptions& o) {
    const std::string format = format_of(o);
    refuse_output_onto_inputs(o.output, {o.input});
    const PiecePicture made = files::naming(o.input, [&] { return converted(files::read_file(o.input), format); });
    const std::vector<u8>& bytes = made.bytes;
    if (made.note) fmt::print(stderr, "vitrine: note: {}: {}\n", charset::escaped(o.input), *made.note);
    write_output(o.output, bytes, files::Sync::no);
    fmt::print(report_stream(o.output), "extracted {} as {}: {} bytes\n", charset::escaped(o.output), format,
               bytes.size());
}

}  // namespace

void add_extract_command(CLI::App& app) {
    auto options = std::make_shared<ExtractOptions>();
    CLI::App* extract =
        app.add_subcommand("extract", "Write the stored screen of a screen file as PNG, XBin or a raw dump.");
    extract->add_option("FILE", options->input, "Screen file to read")->type_name("")->required();
    extract->add_option("-o,--output", options->output, "File to write; - for standard output")
        ->type_name("OUT")
        ->required();
    extract->add_option("--format", options->format, "png, xbin or raw [default: from the extension of OUT]")
        ->type_name("F")
        ->check(CLI::IsMember({"png", "xbin", "raw"}));
    extract->footer(help_footer(EXAMPLES));
    extract->callback([options] { run_extract(*options); });
}

}  // namespace cli
