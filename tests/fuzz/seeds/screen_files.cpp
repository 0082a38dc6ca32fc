// Screen files of every type, with and without palette and fonts.

#include "import/to_screen.h"
#include "seeds/seeds.h"
#include "writer/layout.h"
#include "writer/screen_file.h"
#include "reader/screen_file_reader.h"

namespace fuzz {

namespace {

import::TextArt patterned_art(u16 width, u16 height) {
    import::TextArt art;
    art.width = width;
    art.height = height;
    for (unsigned cell = 0; cell < unsigned{width} * height; ++cell) {
        const bool blank_run = cell % 97 < 30;
        art.cells.push_back(blank_run ? ' ' : static_cast<u8>(cell * 7));
        art.cells.push_back(blank_run ? u8{0x07} : static_cast<u8>(cell / width + 0x11));
    }
    return art;
}

import::ArtFont font(u8 height, unsigned characters) {
    import::ArtFont f{height, Bytes(std::size_t{height} * characters)};
    for (std::size_t i = 0; i < f.glyphs.size(); ++i) f.glyphs[i] = static_cast<u8>(i * 37 + i / height);
    return f;
}

import::Palette16 palette() {
    import::Palette16 colours;
    for (u8 i = 0; i < 16; ++i) colours[i] = {static_cast<u8>(i * 4), static_cast<u8>(63 - i * 4), static_cast<u8>(i * 2)};
    return colours;
}

writer::StoredScreen text_screen(const import::TextArt& art, std::optional<u16> rows) {
    const import::Piece piece{art};
    return import::stored_screen(piece, import::decide_display(piece, {.rows = rows}));
}

Bytes text_file(import::TextArt art, std::optional<u16> rows = {}) { return writer::build_screen_file(text_screen(art, rows)); }

// vitrine's own file: the art's rows shown `display` at a time.
Bytes extended_file(const import::TextArt& art, u16 display, bool ice) {
    writer::StoredScreen screen = text_screen(art, art.height);
    screen.extension = writer::Extension{ice, screen.rows};
    screen.rows = display;
    return writer::build_screen_file(screen);
}

// Graphics art as make stores it.
writer::StoredScreen stored(const import::GraphicsArt& art) {
    const import::Piece piece{art};
    return import::stored_screen(piece, import::decide_display(piece));
}

Bytes graphics_file(import::GraphicsKind kind) {
    import::GraphicsArt art{kind, 0x30, {}};
    const std::size_t pixels = std::size_t{import::graphics_width(kind)} * import::graphics_height(kind);
    const u8 colours = kind == import::GraphicsKind::cga_320x200 ? 4 : 2;
    for (std::size_t i = 0; i < pixels; ++i) art.pixels.push_back(static_cast<u8>((i / 7 + i / 640) % colours));
    return writer::build_screen_file(stored(art));
}

// A screen that plays a stream of every kind of step before its last frame.
Bytes played_file() {
    writer::PlayedStream stream;
    stream.rate = 1440;
    stream.length = 300;
    stream.blank = 0x17;
    stream.characters = {'t', 'y', 'p', 'e', 'd', 'a', 't', ' ', 'o', 'n', 'c', 'e'};
    stream.steps = {{1, writer::PlayKind::paced_cells, 0x1F, 0, 0, 5, 0},
                    {20, writer::PlayKind::cells, 0x4E, 3, 10, 7, 5},
                    {40, writer::PlayKind::scroll, 0, 0, 0, 2, 0},
                    {60, writer::PlayKind::clear, 0, 0, 0, 1, 0},
                    {80, writer::PlayKind::cells, 0x2A, 12, 30, 5, 0}};
    writer::StoredScreen screen = text_screen(patterned_art(80, 25), std::nullopt);
    screen.block.reset();
    screen.extension = writer::Extension{false, 0, false, stream};
    return writer::build_screen_file(screen);
}

}  // namespace

std::vector<Seed> screen_files() {
    std::vector<Seed> files;
    files.push_back({"text80x25", text_file(patterned_art(80, 25))});
    files.push_back({"text40x25", text_file(patterned_art(40, 25))});
    files.push_back({"text132x25", text_file(patterned_art(132, 25))});

    import::TextArt fonts = patterned_art(80, 50);
    fonts.palette = palette();
    fonts.font = font(8, 512);
    files.push_back({"text80x50-palette-two-fonts", text_file(fonts)});

    import::TextArt one_font = patterned_art(80, 28);
    one_font.font = font(14, 256);
    files.push_back({"text80x28-one-font", text_file(one_font)});

    import::TextArt coloured = patterned_art(80, 25);
    coloured.palette = palette();
    files.push_back({"text80x25-palette", text_file(coloured)});

    files.push_back({"tall80x25-of-120-ice", extended_file(patterned_art(80, 120), 25, true)});
    files.push_back({"extended80x25", extended_file(patterned_art(80, 25), 25, false)});
    files.push_back({"played80x25", played_file()});

    files.push_back({"cga320x200", graphics_file(import::GraphicsKind::cga_320x200)});
    files.push_back({"cga640x200", graphics_file(import::GraphicsKind::cga_640x200)});
    files.push_back({"hercules720x348", graphics_file(import::GraphicsKind::hercules_720x348)});

    // Cut inside the compressed data; the viewer's code behind it goes too.
    Bytes cut = files[0].bytes;
    const reader::ScreenFileInfo info = reader::read_screen_file(cut);
    cut.resize(info.data_offset + info.compressed_size / 2);
    files.push_back({"text80x25-truncated", cut, false});
    return files;
}

}  // namespace fuzz
