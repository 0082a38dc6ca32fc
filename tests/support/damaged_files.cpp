#include "support/damaged_files.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/dos86/viewer86.h"
#include "record/mz_header.h"
#include "record/screen_header.h"
#include "record/viewer_state.h"
#include "support/stored_screens.h"
#include "support/viewer_runs.h"
#include "writer/bytes.h"
#include "writer/layout.h"
#include "writer/screen_file.h"
#include "reader/screen_file_reader.h"

namespace testing_support {
namespace {

constexpr std::size_t MODULE_PARAGRAPH =
    writer::HEADER_FILE_OFFSET + __builtin_offsetof(viewer::ScreenHeader, module_paragraph);
constexpr std::size_t IMAGE_PAGES = writer::SEGMENT_FILE_OFFSET + STATE_FIELD(image_pages);

std::vector<u8> with_word(std::vector<u8> file, std::size_t at, u16 value) {
    writer::put16(file, at, value);
    return file;
}

u16 module_paragraph(const std::vector<u8>& file) { return writer::get16(file, MODULE_PARAGRAPH); }

std::size_t module_offset(const std::vector<u8>& file) {
    return writer::SEGMENT_FILE_OFFSET + std::size_t{module_paragraph(file)} * 16;
}

// A font block whose set size says height 0 (00FFh), 255 bytes long.
std::vector<u8> font_of_height_zero() {
    std::vector<u8> file = screen_file(with_fonts(patterned_text_screen(), 1));
    const std::size_t fonts = writer::BLOCK_FILE_OFFSET + 4 + writer::get16(file, writer::BLOCK_FILE_OFFSET + 2);
    writer::put16(file, fonts, 0x00FF);
    file.erase(file.begin() + static_cast<std::ptrdiff_t>(fonts + 4));
    return file;
}

std::string not_the_module(u16 paragraph, bool loaded) {
    return fmt::format("its module paragraph {:04X}h does not name the viewer's module {}", paragraph,
                       loaded ? "(other bytes are there)" : "(it lies past what DOS loads)");
}

std::vector<DamagedFile> build() {
    const std::vector<u8> tall = tall_screen_file();
    const std::vector<u8> plain = screen_file(patterned_text_screen());
    const u16 past = static_cast<u16>(tall.size() / 16 + 10);
    std::vector<u8> zeroed = tall, cut = tall;
    std::fill(zeroed.begin() + static_cast<std::ptrdiff_t>(module_offset(tall)), zeroed.end(), u8{0});
    cut.resize(module_offset(tall) + 100);
    const std::string loads =
        fmt::format("its MZ page count 8 loads up to file offset FFFh, short of the data's end at {:X}h",
                    reader::read_screen_file(plain).data_end());
    return {
        {"module_paragraph_1", with_word(tall, MODULE_PARAGRAPH, 1), not_the_module(1, true)},
        {"module_paragraph_FF", with_word(tall, MODULE_PARAGRAPH, 0xFF), not_the_module(0xFF, true)},
        {"module_paragraph_1000", with_word(tall, MODULE_PARAGRAPH, 0x1000), not_the_module(0x1000, false)},
        {"module_paragraph_FFFF", with_word(tall, MODULE_PARAGRAPH, 0xFFFF), not_the_module(0xFFFF, false)},
        {"module_paragraph_past_the_end", with_word(tall, MODULE_PARAGRAPH, past), not_the_module(past, false)},
        {"module_zeroed", zeroed, not_the_module(module_paragraph(tall), true)},
        {"module_cut", cut, not_the_module(module_paragraph(tall), false)},
        {"image_pages_0", with_word(tall, IMAGE_PAGES, 0),
         fmt::format("its viewer page count 0 keeps 64 paragraphs, fewer than the {} that DOS loads it in",
                     16 + (tall.size() - 48 + 15) / 16)},
        {"image_pages_1", with_word(plain, IMAGE_PAGES, 1),
         fmt::format("its viewer page count 1 keeps 96 paragraphs, fewer than the {} that DOS loads it in",
                     16 + (plain.size() - 48 + 15) / 16)},
        {"image_pages_FFFF", with_word(plain, IMAGE_PAGES, 0xFFFF),
         fmt::format("its viewer page count 65535 keeps 32 paragraphs, fewer than the {} that DOS loads it in",
                     16 + (plain.size() - 48 + 15) / 16)},
        {"mz_pages_8", with_word(plain, viewer::MZ_PAGES, 8), loads},
        {"header_paragraphs_0", with_word(plain, viewer::MZ_HEADER_PARAGRAPHS, 0),
         "its MZ header size is 0 paragraphs: the viewer's code lies behind a header of 3"},
        {"header_paragraphs_100", with_word(plain, viewer::MZ_HEADER_PARAGRAPHS, 0x100),
         "its MZ header size is 256 paragraphs: the viewer's code lies behind a header of 3"},
        // The entry jump's own target, which DOSBox runs as it runs the file;
        // the simulated PC starts the core at the viewer's first byte alone.
        {"entry_past_the_jump", with_word(plain, viewer::MZ_IP, 0x14C),
         "its MZ entry point 0008h:014Ch is not the viewer's, 0008h:0000h"},
        {"font_of_height_0", font_of_height_zero(), ""},
        {"image_pages_more", with_word(plain, IMAGE_PAGES, static_cast<u16>(writer::get16(plain, IMAGE_PAGES) + 100)),
         ""},
    };
}

}  // namespace

std::vector<u8> tall_screen_file() {
    writer::StoredScreen screen = patterned_text_screen(80, 60);
    screen.rows = 25;
    screen.extension = writer::Extension{false, 60};
    return screen_file(screen);
}

const std::vector<DamagedFile>& damaged_files() {
    static const std::vector<DamagedFile> files = build();
    return files;
}

}  // namespace testing_support
