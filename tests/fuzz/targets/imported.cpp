#include "targets/imported.h"

#include <stdexcept>
#include <string>

#include "import/to_screen.h"
#include "writer/screen_file.h"
#include "reader/screen_file_reader.h"
#include "reader/screen_file_verdict.h"

namespace fuzz {

namespace {

// The writer parses a tall piece's row blocks optimally, which under the
// fuzzing build's instrumentation takes about a tenth of a second a block:
// files are built for pieces of up to this many bytes of rows, so that an
// input of a few bytes that makes thousands of rows stays far within the
// timeout. Taller pieces have tests of their own.
constexpr std::size_t MOST_BUILT_ROWS_BYTES = 100'000;

}  // namespace

bool check_import(std::string_view name, Input art, const import::ReadRequest& request,
                  const import::DisplayChoices& choices) {
    writer::StoredScreen imported;
    try {
        imported = import::screen_of_art(name, art, request, choices);
    } catch (const std::runtime_error& error) {
        require_one_line(error);
        return false;
    }
    if (imported.rows_data.size() > MOST_BUILT_ROWS_BYTES) return true;
    std::vector<u8> file;
    try {
        file = writer::build_screen_file(imported);
    } catch (const std::invalid_argument& error) {
        // A raw dump is taken as the screen it is: the writer refuses one that
        // the viewer cannot hold. A tall piece's compressed row block may not
        // fit beside a display of many rows, which only its coding tells.
        const bool block_room = std::string_view(error.what()).starts_with("a row block of ");
        if (request.type != import::SourceType::raw && !block_room)
            fail("the writer refuses an imported screen: " + std::string(error.what()));
        require_one_line(error);
        return false;
    }
    reader::ScreenFileInfo info;
    try {
        info = reader::read_runnable_screen_file(file);
    } catch (const reader::ScreenFileError& error) {
        fail("the reader refuses a written screen file: " + std::string(error.what()));
    }
    require(info.rows_data == imported.rows_data, "the written rows read back differently");
    return true;
}

bool check_sized_import(import::SourceType type, Input input) {
    const bool takes_width = import::source_format(type).width != import::TextWidth::own;
    const std::size_t counts = takes_width ? 2 : 1;
    if (input.size() < counts) return false;
    import::ReadRequest request;
    request.type = type;
    if (takes_width) request.width = optional_count(input[0]);
    // The rows of a raw dump, or of the display of other art.
    request.rows = optional_count(input[counts - 1]);
    return check_import("art", input.subspan(counts), request, {.rows = request.rows});
}

}  // namespace fuzz
