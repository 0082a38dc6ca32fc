// The fixed layout of a screen file, checked at file offsets.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "test_screens.h"
#include "writer/screen_file.h"
#include "reader/screen_file_reader.h"
#include "platform/dos86/viewer86.h"
#include "writer/layout.h"

namespace {

using writer::build_screen_file;
using writer_test::layout_size;
using writer_test::word_at;

std::vector<u8> slice(std::span<const u8> f, std::size_t offset, std::size_t size) {
    return {f.begin() + static_cast<std::ptrdiff_t>(offset), f.begin() + static_cast<std::ptrdiff_t>(offset + size)};
}

std::vector<u8> bytes_of(const std::string& text) { return {text.begin(), text.end()}; }

// The 1,398-byte screen: its data ends the file at byte 5,734 (12 pages).
constexpr std::size_t EXAMPLE_DATA_END = 5734;

const std::vector<u8>& example_file() {
    static const std::vector<u8> file = build_screen_file(writer_test::text_screen_compressing_to(1398));
    return file;
}

u16 example_pages() { return static_cast<u16>((layout_size(EXAMPLE_DATA_END) + 511) / 512); }

// Where DOS stops loading: (pages - 1) x 512 + the bytes in the last page,
// a whole page when that field is 0.
std::size_t dos_loaded_end(const std::vector<u8>& f) {
    const std::size_t pages = word_at(f, 0x04), last = word_at(f, 0x02);
    return last ? (pages - 1) * 512 + last : pages * 512;
}

TEST(ScreenFile, MzHeaderFields) {
    const auto& f = example_file();
    EXPECT_EQ(f[0], 'M');
    EXPECT_EQ(f[1], 'Z');
    const struct {
        std::size_t offset;
        u16 value;
    } fields[] = {{0x02, 0x01FF}, {0x04, example_pages()}, {0x06, 0}, {0x08, 3}, {0x0A, 0}, {0x0C, 0xFFFF},
                  {0x0E, 0},      {0x10, 0x80}, {0x12, 0}, {0x14, 0},      {0x16, 8}, {0x18, 0x1E},
                  {0x1A, 0},      {0x1C, 1}};
    for (const auto& field : fields) EXPECT_EQ(word_at(f, field.offset), field.value) << "offset " << field.offset;
    EXPECT_EQ(slice(f, 0x1E, 18), std::vector<u8>(18, 0));
}

TEST(ScreenFile, BannerHoldsOnlyTheEndOfTextByte) {
    std::vector<u8> expected(128, 0);
    expected[0x64] = 0x1A;
    EXPECT_EQ(slice(example_file(), 0x30, 128), expected);
}

TEST(ScreenFile, EntryJumpLeadsOverTheRecord) {
    const auto& f = example_file();
    EXPECT_EQ(slice(f, 0xB0, 3), (std::vector<u8>{0xE9, 0x49, 0x01}));
    EXPECT_EQ(3 + word_at(f, 0xB1), 0x014C);
    EXPECT_EQ(slice(f, 0xB0, 3), slice(viewer86::viewer86_region(), 0, 3));
}

TEST(ScreenFile, RecordInitialValuesAtTheirOffsets) {
    const auto& f = example_file();
    // Segment offset, width, initial value; every other field byte is zero.
    const struct {
        std::size_t offset, width;
        u32 value;
    } fields[] = {{0x03, 2, example_pages()}, {0x07, 1, 25},  {0x16, 1, 7},  {0x1F, 2, 0xB800}, {0x31, 1, 0xFF},
                  {0x3A, 1, 0x08},   {0x3B, 2, 1},   {0x3F, 2, 1},  {0x41, 4, 0x4B434954 /* "TICK" */}};
    std::vector<u8> expected(0x48 - 0x03, 0);
    for (const auto& field : fields)
        for (std::size_t i = 0; i < field.width; ++i)
            expected[field.offset - 0x03 + i] = static_cast<u8>(field.value >> (8 * i));
    EXPECT_EQ(slice(f, 0xB0 + 0x03, expected.size()), expected);
}

TEST(ScreenFile, RecordTables) {
    const auto& f = example_file();
    const std::vector<u8> ext_keys = {'1', '2', '3', '4', '5', '6', '7', '8', '9', '0', 0, 0,
                                      'H', 'U', 'P', 0,   'L', 0,   'R', 0,   'E', 'D', 'N'};
    const std::vector<u8> hercules = {0x35, 0x2D, 0x2E, 0x07, 0x5B, 0x02, 0x57, 0x57,
                                      0x02, 0x03, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF};
    const std::vector<u8> font_tables = {
        0x02, 0x04, 0x04, 0x07, 0x05, 0x00, 0x06, 0x04, 0x04, 0x02,   // open
        0x02, 0x03, 0x04, 0x03, 0x05, 0x10, 0x06, 0x0E, 0x04, 0x00,   // close, colour
        0x02, 0x03, 0x04, 0x03, 0x05, 0x10, 0x06, 0x0A, 0x04, 0x00};  // close, mono
    EXPECT_EQ(slice(f, 0xB0 + 0x48, 23), ext_keys);
    EXPECT_EQ(slice(f, 0xB0 + 0x5F, 16), hercules);
    EXPECT_EQ(slice(f, 0xB0 + 0x6F, 4), bytes_of("VESA"));
    EXPECT_EQ(slice(f, 0xB0 + 0x73, 30), font_tables);
}

TEST(ScreenFile, MessageTextsEndTheRecord) {
    const std::string messages = std::string("\rTimer value out of range (1-3600).$") + "Screen requires $" +
                                 "xxxxxx $" + "color $" + "monochrome $" + "resolution (BIOS mode $" +
                                 "00h)\r\n$" + "a Monochrome Graphics Adapter.$" + "a Color Graphics Adapter.$" +
                                 "\rNot enough memory.$";
    ASSERT_EQ(messages.size(), 0x14C - 0x91);
    EXPECT_EQ(slice(example_file(), 0xB0 + 0x91, messages.size()), bytes_of(messages));
}

// From 014Ch to the header the 8086 viewer, its code and the zeros behind it.
TEST(ScreenFile, ViewerCodeFromTheRecordsEndToTheHeader) {
    const auto& f = example_file();
    const std::span<const u8> region = viewer86::viewer86_region();
    ASSERT_EQ(region.size(), 0x0FC0u);
    EXPECT_EQ(slice(f, 0xB0 + 0x14C, 0x0FC0 - 0x14C), slice(region, 0x14C, 0x0FC0 - 0x14C));
    EXPECT_EQ(slice(f, 0xB0 + viewer86::VIEWER86_CODE_END, 0x0FC0 - viewer86::VIEWER86_CODE_END),
              std::vector<u8>(0x0FC0 - viewer86::VIEWER86_CODE_END, 0));
}

// The example of the layout: MZ header, banner, viewer region, header and
// data, nothing else.
TEST(ScreenFile, TheDataEndsTheFile) { EXPECT_EQ(example_file().size(), EXAMPLE_DATA_END); }

TEST(ScreenFile, ScreenHeaderFields) {
    writer::StoredScreen s = writer_test::text_screen_compressing_to(1398);
    s.screen_mode = 0x54;
    s.colour_select = 0x21;
    s.mode_call = 0x1234;
    s.vesa_mode = 0x010A;
    const std::vector<u8> f = build_screen_file(s);
    std::vector<u8> expected(128, 0);
    const std::string ident = "vitrine   ";
    std::copy(ident.begin(), ident.end(), expected.begin());
    const std::vector<std::pair<std::size_t, u8>> bytes = {
        {0x0A, 0x33}, {0x0B, 0x54}, {0x0C, 0x21}, {0x1D, 80},   {0x1F, 25},   {0x24, 79},   {0x26, 24},
        {0x28, 0x02}, {0x29, 80},   {0x2B, 1},    {0x2C, 0x34}, {0x2D, 0x12}, {0x2E, 0xF0}, {0x2F, 0x10},
        {0x31, 0x0A}, {0x32, 0x01}};
    for (const auto& [offset, value] : bytes) expected[offset] = value;
    EXPECT_EQ(slice(f, 0x1070, 128), expected);
}

TEST(ScreenFile, MonochromeScreenClearsTheColourByte) {
    writer::StoredScreen s = writer_test::text_screen_compressing_to(1398);
    s.is_colour = false;
    EXPECT_EQ(build_screen_file(s)[0x1070 + 0x2B], 0);
}

// Data ends just before, on and just past a page boundary; the pages count
// the whole file, the last page whole, in both fields.
TEST(ScreenFile, PagesCountTheLastPageWhole) {
    const struct {
        std::size_t compressed, size;
    } cases[] = {{1398, 5734}, {1807, 6143}, {1808, 6145}, {1809, 6145}, {1810, 6146}};
    for (const auto& c : cases) {
        const std::vector<u8> f = build_screen_file(writer_test::text_screen_compressing_to(c.compressed));
        const std::size_t size = c.size;
        EXPECT_EQ(f.size(), size) << c.compressed;
        const std::size_t pages = word_at(f, 0x04);
        EXPECT_LT((pages - 1) * 512, size) << c.compressed;
        EXPECT_GE(pages * 512, size) << c.compressed;
        EXPECT_EQ(word_at(f, 0xB3), pages) << c.compressed;
        EXPECT_EQ(word_at(f, 0x02), 0x01FF);
    }
}

// The 511 bytes in the last page leave a file's last byte unloaded when its
// length is a multiple of 512: that byte must not matter. All the data is
// loaded, whatever its end in its page.
TEST(ScreenFile, DosLoadsEveryByteThatMatters) {
    for (std::size_t compressed = 1398; compressed < 1398 + 512; ++compressed) {
        const std::vector<u8> f = build_screen_file(writer_test::text_screen_compressing_to(compressed));
        ASSERT_EQ(f.size(), layout_size(writer::BLOCK_FILE_OFFSET + compressed));
        const std::size_t last_that_matters = writer::BLOCK_FILE_OFFSET + compressed - 1;
        EXPECT_LT(last_that_matters, dos_loaded_end(f)) << compressed;
    }
}

// Without code, a file of whole pages loses its last data byte.
TEST(ScreenFile, CaptureToolFileOfWholePagesLosesItsLastDataByte) {
    const writer::StoredScreen s = writer_test::text_screen_compressing_to(6144 - writer::BLOCK_FILE_OFFSET);
    const std::vector<u8> theirs = writer_test::capture_tool_file(s);
    ASSERT_EQ(theirs.size(), 6144u);
    EXPECT_EQ(dos_loaded_end(theirs), 6143u);
    const std::vector<u8> ours = build_screen_file(s);
    EXPECT_GE(dos_loaded_end(ours), ours.size() - 1);
}

TEST(ScreenFile, CompressedDataFollowsTheHeaderWithoutABlock) {
    const writer::StoredScreen s = writer_test::text_screen_compressing_to(200);
    const std::vector<u8> f = build_screen_file(s);
    // 25 rows of 80 blanks and 80 attributes 07h: a run of 63 and a run of 17 each.
    std::vector<u8> expected;
    for (int row = 0; row < 25; ++row) expected.insert(expected.end(), {0xFF, ' ', 0xD1, ' ', 0xFF, 0x07, 0xD1, 0x07});
    EXPECT_EQ(slice(f, 0x10F0, 200), expected);
    EXPECT_EQ(f.size(), 0x10F0 + 200u);
}

TEST(ScreenFile, TextScreenStoresCharactersThenAttributes) {
    const std::vector<u8> cells = {'a', 0x07, 'b', 0x1F, 'c', 0x70, 'd', 0x4E};
    const writer::StoredScreen s = writer::text_screen(2, 2, cells, 7, false);
    EXPECT_EQ(s.rows_data, (std::vector<u8>{'a', 'b', 0x07, 0x1F, 'c', 'd', 0x70, 0x4E}));
    EXPECT_EQ(s.screen_type, 0x33);
    EXPECT_EQ(s.screen_mode, 7);
    EXPECT_EQ(s.colour_select, 0x30);
    EXPECT_EQ(s.row_bytes, 2);
    EXPECT_FALSE(s.is_colour);
}

TEST(ScreenFile, RefusesScreensTheViewerCannotHold) {
    auto refusal = [](const writer::StoredScreen& s) {
        try {
            build_screen_file(s);
        } catch (const std::invalid_argument& e) {
            return std::string(e.what());
        }
        return std::string("accepted");
    };
    writer::StoredScreen short_data = writer_test::text_screen_compressing_to(200);
    short_data.rows_data.pop_back();
    EXPECT_EQ(refusal(short_data), "screen data is 3999 bytes; 25 rows of 160 bytes need 4000");

    writer::StoredScreen no_rows;
    no_rows.rows = 0;
    EXPECT_EQ(refusal(no_rows), "a screen needs at least one row of at least one byte");

    writer::StoredScreen tall;  // 80 x 230: 230 rows and the scratch row
    tall.rows = 230;
    tall.rows_data.assign(230 * 160, ' ');
    EXPECT_EQ(refusal(tall), "screen needs 36960 bytes of the viewer's 36864-byte work area");

    writer::StoredScreen noisy;  // alternating bytes of C1h and up: 2 bytes of code each
    noisy.rows = 200;
    for (int i = 0; i < 200 * 160; ++i) noisy.rows_data.push_back(static_cast<u8>(0xC1 + i % 2));
    EXPECT_EQ(refusal(noisy), "screen data would end at byte 68336; the viewer reads at most 65712");
}

// 113 rows of 137 cells, the first `literals` bytes single letters (one byte
// of code each), the rest alternating bytes of C1h and up (two each).
writer::StoredScreen screen_of_literals(std::size_t literals) {
    writer::StoredScreen s;
    s.columns = s.row_bytes = 137;
    s.rows = 113;
    for (std::size_t i = 0; i < 113u * 274; ++i)
        s.rows_data.push_back(static_cast<u8>(i < literals ? 'a' + i % 2 : 0xC1 + i % 2));
    return s;
}

// The data may end with the viewer's 64 KB.
TEST(ScreenFile, DataEndsAtTheSegmentEnd) {
    const std::vector<u8> f = build_screen_file(screen_of_literals(548));
    EXPECT_EQ(f.size(), 65712u);
    try {
        build_screen_file(screen_of_literals(547));
        ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "screen data would end at byte 65713; the viewer reads at most 65712");
    }
}

TEST(ScreenFile, DataNeverStartsWithTheBlockMarker) {
    std::vector<u8> cells(80 * 25 * 2, 0x07);
    cells[0] = 0x00;
    cells[2] = 0xAA;
    const std::vector<u8> file = writer::build_screen_file(writer::text_screen(80, 25, cells));
    const std::size_t data = writer::BLOCK_FILE_OFFSET;
    EXPECT_EQ(file[data], 0xC1);
    EXPECT_EQ(file[data + 1], 0x00);
    EXPECT_EQ(file[data + 2], 0xAA);
    EXPECT_FALSE(reader::read_screen_file(file).block.has_value());
}

}  // namespace
