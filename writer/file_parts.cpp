// The fixed parts of a screen file, byte by byte.
#include <cstring>

#include "record/extension.h"
#include "record/mz_header.h"
#include "writer/bytes.h"
#include "writer/screen_file.h"

namespace writer {

std::array<u8, MZ_HEADER_SIZE> mz_header(u16 pages) {
    std::array<u8, MZ_HEADER_SIZE> h{};
    h[0] = 'M';
    h[1] = 'Z';
    put16(h, viewer::MZ_LAST_PAGE_BYTES, 0x01FF);  // not the exact remainder: the viewer's files always say 511
    put16(h, viewer::MZ_PAGES, pages);
    put16(h, viewer::MZ_HEADER_PARAGRAPHS, MZ_HEADER_SIZE / 16);
    put16(h, viewer::MZ_MAX_EXTRA, 0xFFFF);
    put16(h, viewer::MZ_SP, BANNER_SIZE);  // stack top at the end of the banner
    put16(h, viewer::MZ_CS, BANNER_SIZE / 16);
    put16(h, viewer::MZ_RELOCATIONS_AT, 0x001E);  // an empty table behind the fixed fields
    put16(h, viewer::MZ_OVERLAY_WORD, 0x0001);
    return h;
}

std::array<u8, BANNER_SIZE> image_banner() {
    std::array<u8, BANNER_SIZE> banner{};
    banner[viewer::BANNER_END_OF_TEXT] = 0x1A;  // DOS end of text, for TYPE
    return banner;
}

std::array<u8, SCREEN_HEADER_SIZE> screen_header_bytes(const StoredScreen& screen, const ExtensionPlaces& places) {
    viewer::ScreenHeader h;
    std::memset(&h, 0, sizeof h);
    std::memcpy(h.ident, "vitrine   ", sizeof h.ident);
    h.screen_type = screen.screen_type;
    h.screen_mode = screen.screen_mode;
    h.colour_select = screen.colour_select;
    h.columns = screen.columns;
    h.rows = screen.rows;
    h.capture_area[viewer::CAPTURE_LAST_COLUMN] = low_byte(static_cast<u16>(screen.columns - 1));
    h.capture_area[viewer::CAPTURE_LAST_ROW] = low_byte(static_cast<u16>(screen.rows - 1));
    h.capture_area[viewer::CAPTURE_AREA_MARK] = 0x02;
    h.row_bytes = screen.row_bytes;
    h.is_colour = screen.is_colour ? 1 : 0;
    h.mode_call = screen.mode_call;
    h.data_file_offset = static_cast<u16>(BLOCK_FILE_OFFSET);
    h.vesa_mode = screen.vesa_mode;
    if (screen.extension) {
        h.ext_signature[0] = viewer::EXT_SIGNATURE_0;
        h.ext_signature[1] = viewer::EXT_SIGNATURE_1;
        h.ext_version = viewer::EXT_VERSION;
        h.ext_flags = static_cast<u8>((screen.extension->ice ? viewer::EXT_ICE : 0) | places.flags);
        h.piece_rows = screen.stored_rows();
        h.index_offset = places.index_offset;
        h.module_paragraph = places.module_paragraph;
        h.block_stamp = places.block_stamp;
        h.cache_offset = places.cache_offset;
        h.buffer_offset = places.buffer_offset;
        h.first_screen_offset = places.first_screen_offset;
        if (const std::optional<PlayedStream>& play = screen.extension->play) {
            h.play_rate = play->rate;
            h.play_length = play->length;
            h.play_blank = play->blank;
        }
    }
    std::array<u8, SCREEN_HEADER_SIZE> bytes;
    std::memcpy(bytes.data(), &h, sizeof h);
    return bytes;
}

std::vector<u8> font_palette_block(const FontPaletteBlock& block) {
    const FontSets* fonts = block.fonts ? &*block.fonts : nullptr;
    std::vector<u8> bytes;
    // The whole block at once: also, g++ 12 at -O3 takes the appends into an
    // empty vector for writes past its end.
    bytes.reserve(8 + (block.palette ? viewer::PALETTE_IMAGE_SIZE : 0) +
                  (fonts ? fonts->set0.size() * (fonts->set1 ? 2 : 1) : 0));
    append16(bytes, viewer::BLOCK_MARKER);
    append16(bytes, block.palette ? viewer::PALETTE_IMAGE_SIZE : 0);
    if (block.palette) {
        append(bytes, block.palette->attribute);
        bytes.push_back(block.palette->overscan);
        append(bytes, block.palette->dac);
    }
    append16(bytes, fonts ? make_word(fonts->height, 0) : 0);
    // Equal bytes mean one set, different bytes two.
    append16(bytes, fonts && fonts->set1 ? 0x0100 : 0x0000);
    if (fonts) {
        append(bytes, fonts->set0);
        if (fonts->set1) append(bytes, *fonts->set1);
    }
    return bytes;
}

}  // namespace writer
