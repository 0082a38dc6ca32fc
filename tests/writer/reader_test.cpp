// Reading screen files back, and refusing what is not one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dos86/viewer86.h"
#include "test_screens.h"
#include "writer/screen_file.h"
#include "reader/screen_file_reader.h"

namespace {

using reader::read_screen_file;
using writer_test::put_word;

// The first 4,336 bytes of a capture tool's text screen file of the given row
// bytes and rows, then `rest`.
std::vector<u8> file_with(u16 row_bytes, u16 rows, const std::vector<u8>& rest) {
    std::vector<u8> f = writer_test::capture_tool_file(writer_test::text_screen_compressing_to(200));
    f.resize(4336);
    put_word(f, 0x1070 + 0x1D, row_bytes);
    put_word(f, 0x1070 + 0x1F, rows);
    put_word(f, 0x1070 + 0x29, row_bytes);
    f.insert(f.end(), rest.begin(), rest.end());
    return f;
}

std::string refusal(const std::vector<u8>& file) {
    try {
        read_screen_file(file);
    } catch (const reader::ScreenFileError& e) {
        return e.what();
    }
    return "accepted";
}

TEST(Reader, ReadsTheHeaderFields) {
    writer::StoredScreen s = writer_test::text_screen_compressing_to(1398);
    s.screen_mode = 0x54;
    s.colour_select = 0x21;
    s.mode_call = 0x1234;
    s.vesa_mode = 0x010A;
    s.is_colour = false;
    const reader::ScreenFileInfo info = read_screen_file(writer::build_screen_file(s));
    const std::size_t size = writer_test::layout_size(5734);
    EXPECT_EQ(info.file_size, size);
    EXPECT_EQ(info.mz_pages, (size + 511) / 512);
    EXPECT_EQ(info.image_pages, info.mz_pages);
    EXPECT_EQ(info.screen_type, 0x33);
    EXPECT_EQ(info.screen_mode, 0x54);
    EXPECT_EQ(info.colour_select, 0x21);
    EXPECT_EQ(info.columns, 80);
    EXPECT_EQ(info.rows, 25);
    EXPECT_EQ(info.row_bytes, 80);
    EXPECT_EQ(info.is_colour, 0);
    EXPECT_EQ(info.mode_call, 0x1234);
    EXPECT_EQ(info.vesa_mode, 0x010A);
    EXPECT_FALSE(info.block);
    EXPECT_EQ(info.data_offset, 0x10F0u);
    EXPECT_EQ(info.compressed_size, 1398u);
    EXPECT_EQ(info.rows_data, s.rows_data);
    ASSERT_TRUE(info.code);
    EXPECT_EQ(info.code->kind, reader::ViewerKind::i8086);
    EXPECT_EQ(info.code->paragraph, 0);
    EXPECT_TRUE(info.data_ends_before_code());
}

// Files of other writers: their code below the header, the data to the end
// of the file (as the capture tool writes them, or this tool's files before
// their code moved behind the data, with zeros there).
TEST(Reader, ReadsFilesWithoutCodeBehindTheData) {
    const writer::StoredScreen s = writer_test::text_screen_compressing_to(1398);
    std::vector<u8> older = writer_test::capture_tool_file(s);
    std::fill(older.begin() + 0xB0 + 0x14C, older.begin() + 0x1070, 0);
    for (const std::vector<u8>& f : {writer_test::capture_tool_file(s), older}) {
        const reader::ScreenFileInfo info = read_screen_file(f);
        EXPECT_EQ(info.file_size, 5734u);
        EXPECT_EQ(info.mz_pages, 12);
        EXPECT_EQ(info.image_pages, 12);
        EXPECT_EQ(info.data_end(), 5734u);
        EXPECT_EQ(info.rows_data, s.rows_data);
        EXPECT_FALSE(info.code);
        EXPECT_FALSE(info.data_ends_before_code());
    }
}

// The 386 viewer of earlier builds: its code is wherever the stub's word
// says, and runs to the end of the file.
TEST(Reader, ReportsThe386ViewersCodeWhereItsStubPutsIt) {
    const std::vector<u8> ours =
        writer_test::file_of_386_viewer(writer::build_screen_file(writer_test::text_screen_compressing_to(1398)), 10000);
    auto with_word = [&](u16 paragraph, std::size_t size) {
        std::vector<u8> f = ours;
        put_word(f, 0xB0 + 0x15B, paragraph);
        f.resize(size);
        return f;
    };
    const struct {
        std::vector<u8> file;
        std::size_t offset, size;
        bool data_before;
    } cases[] = {
        {with_word(0x15C, 6000), 5744, 256, true},                          // cut inside the code
        {with_word(0x15B, ours.size()), 5728, ours.size() - 5728, false},  // over the data's last bytes
        {with_word(0x0017, ours.size()), 0x220, ours.size() - 0x220, false},  // inside the viewer
        {with_word(0x15C, 5744), 5744, 0, true},                            // nothing behind the data
        {with_word(0xFFFF, ours.size()), 0xFFFF * 16 + 0xB0, 0, true},      // far past the end
    };
    for (const auto& c : cases) {
        const reader::ScreenFileInfo info = read_screen_file(c.file);
        ASSERT_TRUE(info.code) << c.offset;
        EXPECT_EQ(info.code->kind, reader::ViewerKind::i386);
        EXPECT_EQ(info.code->paragraph, (c.offset - 0xB0) / 16) << c.offset;
        EXPECT_EQ(info.code->offset, c.offset);
        EXPECT_EQ(info.code->size, c.size) << c.offset;
        EXPECT_EQ(info.data_ends_before_code(), c.data_before) << c.offset;
        EXPECT_EQ(info.compressed_size, 1398u) << c.offset;
    }
    std::vector<u8> other_stub = ours;
    other_stub[0xB0 + 0x160] ^= 1;
    EXPECT_FALSE(read_screen_file(other_stub).code);
}

// This build's viewer is known by every byte of its region outside the
// record; its module, where a file has one, by the header's word.
TEST(Reader, KnowsThe8086ViewerByItsRegion) {
    writer::StoredScreen s = writer_test::text_screen_compressing_to(1398);
    std::vector<u8> ours = writer::build_screen_file(s);
    ASSERT_TRUE(read_screen_file(ours).code);
    std::vector<u8> changed = ours;
    changed[0xB0 + 0x200] ^= 1;
    EXPECT_FALSE(read_screen_file(changed).code);
    s.extension = writer::Extension{true, 0};
    const reader::ScreenFileInfo ice = read_screen_file(writer::build_screen_file(s));
    ASSERT_TRUE(ice.code);
    EXPECT_EQ(ice.code->kind, reader::ViewerKind::i8086);
    EXPECT_EQ(ice.code->offset, (5734u + 15) / 16 * 16);
    EXPECT_EQ(ice.code->size, viewer86::viewer86_module().size());
    EXPECT_TRUE(ice.data_ends_before_code());
}

TEST(Reader, DecodesAsTheViewerDoes) {
    // Row bytes 2: a text row decodes to 4 bytes. A run of 6 ends row 0 and its
    // extra 2 bytes are not part of any row; C0h is a literal.
    const reader::ScreenFileInfo info = read_screen_file(file_with(2, 2, {0xC6, 'x', 'a', 0xC0, 0xC1, 'c', 'd'}));
    EXPECT_EQ(info.rows_data, (std::vector<u8>{'x', 'x', 'x', 'x', 'a', 0xC0, 'c', 'd'}));
    EXPECT_EQ(info.literals, 3u);
    EXPECT_EQ(info.runs, 2u);
    EXPECT_EQ(info.compressed_size, 7u);
}

TEST(Reader, IgnoresWhatFollowsTheLastRow) {
    const reader::ScreenFileInfo info = read_screen_file(file_with(1, 1, {'a', 'b', 'z', 'z', 'z'}));
    EXPECT_EQ(info.compressed_size, 2u);
    EXPECT_EQ(info.rows_data, (std::vector<u8>{'a', 'b'}));
}

TEST(Reader, RefusesWhatIsNotAScreenFile) {
    std::vector<u8> not_mz = writer::build_screen_file(writer_test::text_screen_compressing_to(200));
    not_mz[0] = 'Z';
    not_mz[1] = 'M';
    std::vector<u8> short_file = file_with(1, 1, {});
    short_file.pop_back();
    std::vector<u8> truncated = writer::build_screen_file(writer_test::text_screen_compressing_to(200));
    truncated.resize(0x10F0 + 199);

    const struct {
        std::vector<u8> file;
        std::string message;
    } cases[] = {
        {{}, "not an MZ executable"},
        {{'M'}, "not an MZ executable"},
        {not_mz, "not an MZ executable"},
        {short_file, "shorter than a screen file header (4335 of 4336 bytes)"},
        {{'M', 'Z'}, "shorter than a screen file header (2 of 4336 bytes)"},
        {file_with(1, 1, {}), "compressed data runs past the end of the file"},
        {truncated, "compressed data runs past the end of the file"},
        {file_with(2, 1, {'a', 0xC3}), "compressed data runs past the end of the file"},
        {file_with(1, 1, {0x00, 0xAA}), "palette block runs past the end of the file"},
        {file_with(1, 1, {0x00, 0xAA, 0x11, 0x03, 1, 2, 3}), "palette block runs past the end of the file"},
        {file_with(1, 1, {0x00, 0xAA, 0x00, 0x00, 0x00}), "font block runs past the end of the file"},
        {file_with(1, 1, {0x00, 0xAA, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 1, 2}),
         "font block runs past the end of the file"},
        {file_with(1, 1, {0x00, 0xAA, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}),
         "compressed data runs past the end of the file"},
        {file_with(0xFFFF, 0x0101, {}), "its 257 rows of 131070 bytes decode to more than 32 MiB, more than a screen holds"},
    };
    for (const auto& c : cases) EXPECT_EQ(refusal(c.file), c.message) << c.message;
}

TEST(Reader, RefusesWhatRunsPast64KBOfTheSegment) {
    // Files longer than 65,712 bytes whose lengths or data reach beyond it.
    const std::vector<u8> filler(70000 - 4336 - 8, 'a');
    auto with_block = [&](u16 palette_length, u16 set_size, u16 pair) {
        std::vector<u8> rest = {0x00, 0xAA, 0, 0, 0, 0, 0, 0};
        rest[2] = static_cast<u8>(palette_length);
        rest[3] = static_cast<u8>(palette_length >> 8);
        std::vector<u8> f = file_with(1, 1, rest);
        f.insert(f.end(), filler.begin(), filler.end());
        put_word(f, 4336 + 4 + palette_length, set_size);
        put_word(f, 4336 + 6 + palette_length, pair);
        return f;
    };
    std::vector<u8> long_row = file_with(40000, 1, filler);

    EXPECT_EQ(refusal(with_block(0xFFFF, 0, 0)), "palette block runs past 64 KB of the viewer segment");
    EXPECT_EQ(refusal(with_block(0, 0x8000, 0x0100)), "font block runs past 64 KB of the viewer segment");
    EXPECT_EQ(refusal(long_row), "compressed data runs past 64 KB of the viewer segment");
}

TEST(Reader, AcceptsDataEndingAtTheSegmentEnd) {
    // One text row of 30,688 cells in 61,376 literals: its last code is the
    // file's byte 65,711, the last that the viewer can address.
    const std::size_t codes = 65712 - 4336;
    std::vector<u8> f = file_with(static_cast<u16>(codes / 2), 1, std::vector<u8>(codes, 'a'));
    EXPECT_EQ(read_screen_file(f).compressed_size, codes);
    f.push_back('a');
    put_word(f, 0x1070 + 0x29, static_cast<u16>(codes / 2 + 1));
    f.push_back('a');
    EXPECT_EQ(refusal(f), "compressed data runs past 64 KB of the viewer segment");
}

}  // namespace
