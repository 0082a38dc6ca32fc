// Decoding the stored rows into the WorkArea: row layouts, runs past a row's
// end, and the bounds of damaged data.

#include <gtest/gtest.h>

#include "run/memory.h"
#include "record/sizes.h"
#include "screen/decoder.h"
#include "record/screen_layout.h"
#include "support/viewer_runs.h"

using namespace testing_support;

namespace {

struct Shape {
    u8 screen_type;
    u16 rows;
    u16 row_bytes;
};

// A file of this shape holding exactly these code bytes, whatever they decode to.
std::vector<u8> file_of(Shape shape, const std::vector<u8>& codes) {
    constexpr std::size_t HEADER = 0xB0 + viewer::HEADER_OFFSET;
    std::vector<u8> file = with_compressed_data(text_screen_file(4, 1), codes);
    file[HEADER + 0x0A] = shape.screen_type;
    file[HEADER + 0x1F] = low_byte(shape.rows);
    file[HEADER + 0x20] = high_byte(shape.rows);
    file[HEADER + 0x29] = low_byte(shape.row_bytes);
    file[HEADER + 0x2A] = high_byte(shape.row_bytes);
    return file;
}

class Decoded {
public:
    explicit Decoded(const std::vector<u8>& file) : machine_(loaded_machine(file)) {
        run_routine(*machine_, [] {
            viewer::setup_memory();
            viewer::locate_screen_data();
        });
        before_.assign(machine_->memory().data(0), machine_->memory().data(0) + sim::MEMORY_SIZE);
        run_routine(*machine_, [] { viewer::decode_screen(); });
    }

    u8 at(u32 offset) { return machine_->memory().get(work_area() + offset); }
    u32 work_area() { return sim::linear_address(record(*machine_).work_seg, 0); }

    // Addresses outside the WorkArea and the record that decoding changed.
    std::vector<u32> changed_outside() {
        std::vector<u32> changed;
        u32 record_start = sim::linear_address(machine_->viewer_segment(), 0);
        for (u32 a = 0; a < sim::MEMORY_SIZE; ++a) {
            bool in_work_area = a >= work_area() && a < work_area() + viewer::WORK_AREA_SIZE;
            bool in_record = a >= record_start && a < record_start + 0x14C;
            if (!in_work_area && !in_record && machine_->memory().get(a) != before_[a]) changed.push_back(a);
        }
        return changed;
    }

private:
    std::unique_ptr<sim::Machine> machine_;
    std::vector<u8> before_;
};

TEST(Decoder, TextScreenFillsItsCellsAndTheRestStaysZero) {
    writer::StoredScreen screen = patterned_text_screen();
    Decoded decoded(screen_file(screen));
    for (u32 cell = 0; cell < 2000; ++cell) {
        u32 row = cell / 80, column = cell % 80;
        ASSERT_EQ(decoded.at(2 * cell), screen.rows_data[row * 160 + column]) << cell;
        ASSERT_EQ(decoded.at(2 * cell + 1), screen.rows_data[row * 160 + 80 + column]) << cell;
    }
    for (u32 i = 4000; i < viewer::WORK_AREA_SIZE; ++i) ASSERT_EQ(decoded.at(i), 0) << i;
}

TEST(Decoder, LiteralAndRunCodes) {
    // C0h and 40h/80h are literals, C1h a run of one, FFh a run of 63.
    std::vector<u8> codes = {0xC0, 0xC1, 0x05, 0xFF, 0x07, 0x40, 0x80, 0x01, 0x02, 0x03};
    Decoded decoded(file_of({viewer::SCREEN_CGA, 1, 70}, codes));
    std::vector<u8> expected = {0xC0, 0x05};
    expected.insert(expected.end(), 63, 0x07);
    expected.insert(expected.end(), {0x40, 0x80, 0x01, 0x02, 0x03});
    for (u32 i = 0; i < expected.size(); ++i) EXPECT_EQ(decoded.at(i), expected[i]) << i;
    EXPECT_EQ(decoded.at(70), 0);
}

TEST(Decoder, TextRunPastTheRowEndFallsIntoTheScratchArea) {
    // Row 0: a run of 9 for a row of 8 bytes; row 1 starts at its own place.
    std::vector<u8> codes = {0xC9, 'A', 'w', 'x', 'y', 'z', 1, 2, 3, 4};
    Decoded decoded(file_of({viewer::SCREEN_TEXT, 2, 4}, codes));
    for (u32 i = 0; i < 8; ++i) EXPECT_EQ(decoded.at(i), 'A') << i;
    std::vector<u8> row1 = {'w', 1, 'x', 2, 'y', 3, 'z', 4};
    for (u32 i = 0; i < 8; ++i) EXPECT_EQ(decoded.at(8 + i), row1[i]) << i;
    for (u32 i = 16; i < 32; ++i) EXPECT_EQ(decoded.at(i), 0) << i;
}

struct SpillCase {
    const char* name;
    Shape shape;
    u32 spill_offset;  // where the two bytes past row 0 land and stay
};

class GraphicsSpill : public ::testing::TestWithParam<SpillCase> {};

TEST_P(GraphicsSpill, BehindTheLastRowOfABankTheSpillStays) {
    const SpillCase& c = GetParam();
    std::vector<u8> codes = {0xC6, 0x55};  // row 0: six bytes for a row of four
    for (u16 row = 1; row < c.shape.rows; ++row) codes.insert(codes.end(), {1, 2, 3, 4});
    Decoded decoded(file_of(c.shape, codes));
    EXPECT_EQ(decoded.at(c.spill_offset), 0x55);
    EXPECT_EQ(decoded.at(c.spill_offset + 1), 0x55);
    EXPECT_EQ(decoded.at(c.spill_offset + 2), 0);
    EXPECT_EQ(decoded.at(0x2000), 1);
}

INSTANTIATE_TEST_SUITE_P(Layouts, GraphicsSpill, ::testing::Values(
    SpillCase{"cga_two_banks", {viewer::SCREEN_CGA, 2, 4}, 4},
    SpillCase{"hercules_four_banks", {viewer::SCREEN_HERCULES, 4, 4}, 4},
    SpillCase{"unknown_type_four_banks", {0x00, 4, 4}, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Decoder, CgaRunSpillIsOverwrittenByTheRowTwoFurtherOn) {
    std::vector<u8> codes = {0xC6, 0x55, 1, 2, 3, 4, 9, 8, 7, 6};
    Decoded decoded(file_of({viewer::SCREEN_CGA, 3, 4}, codes));
    EXPECT_EQ(decoded.at(4), 9);
    EXPECT_EQ(decoded.at(5), 8);
}

// Every scan line a run of ones, so the covered bytes show.
std::vector<u8> lines_of_ones(u16 rows, u16 row_bytes) {
    std::vector<u8> codes;
    for (u16 row = 0; row < rows; ++row) {
        for (u16 left = row_bytes; left > 0;) {
            u8 n = static_cast<u8>(left < 63 ? left : 63);
            codes.insert(codes.end(), {static_cast<u8>(0xC0 | n), 0x01});
            left = static_cast<u16>(left - n);
        }
    }
    return codes;
}

TEST(Decoder, Cga200LinesFillTwoBanks) {
    Decoded decoded(file_of({viewer::SCREEN_CGA, 200, 80}, lines_of_ones(200, 80)));
    for (u32 i = 0; i < 0x8000; ++i) {
        bool covered = i < 0x1F40 || (i >= 0x2000 && i < 0x3F40);
        ASSERT_EQ(decoded.at(i), covered ? 1 : 0) << i;
    }
}

TEST(Decoder, Hercules348LinesEndAt7E95h) {
    Decoded decoded(file_of({viewer::SCREEN_HERCULES, 348, 90}, lines_of_ones(348, 90)));
    EXPECT_EQ(decoded.at(0x7E95), 1);
    EXPECT_EQ(decoded.at(0x7E96), 0);
    EXPECT_EQ(decoded.at(0x1E95), 1);
    EXPECT_EQ(decoded.at(0x1E96), 0);
}

// The file cut inside the data, on a page end so that the loaded image ends
// where the file does: the rows before the cut show in full, the row it cuts
// shows its characters up to there, and the rest stays zero.
TEST(Decoder, DataThatEndsEarlyShowsTheRowsDecoded) {
    const writer::StoredScreen screen = patterned_text_screen();
    std::vector<u8> file = screen_file(screen);
    constexpr std::size_t CUT = 12 * 512;
    constexpr std::size_t DECODED = CUT - (0xB0 + viewer::BLOCK_OFFSET);  // literals only: one code a byte
    constexpr std::size_t FULL_ROWS = DECODED / 160, CHARACTERS = DECODED % 160;
    static_assert(FULL_ROWS == 11 && CHARACTERS > 0 && CHARACTERS < 80);
    ASSERT_GT(file.size(), CUT + 1000);
    file.resize(CUT);
    file[4] = file[0xB0 + viewer::STATE_OFFSET] = 12;
    file[2] = file[3] = 0;  // the last page whole: DOS loads the image to the file's end
    Decoded decoded(file);
    for (u32 cell = 0; cell < 2000; ++cell) {
        const u32 row = cell / 80, column = cell % 80;
        const bool full = row < FULL_ROWS, cut = row == FULL_ROWS && column < CHARACTERS;
        const u8 character = full || cut ? screen.rows_data[row * 160 + column] : 0;
        const u8 attribute = full ? screen.rows_data[row * 160 + 80 + column] : 0;
        ASSERT_EQ(decoded.at(2 * cell), character) << cell;
        ASSERT_EQ(decoded.at(2 * cell + 1), attribute) << cell;
    }
    EXPECT_TRUE(decoded.changed_outside().empty());
}

// The image ends on a run code: its value byte would be the first byte past
// the image, which the file goes on to hold.
TEST(Decoder, RunCodeAtTheEndOfTheImageTakesNoValueFromPastIt) {
    constexpr std::size_t IMAGE_END = 9 * 512;
    std::vector<u8> codes(IMAGE_END - (0xB0 + viewer::BLOCK_OFFSET), 0x11);
    codes.back() = 0xC5;
    std::vector<u8> file = file_of({viewer::SCREEN_CGA, 1, 400}, codes);
    ASSERT_EQ(file.size(), IMAGE_END);
    file.insert(file.end(), 16, 0x99);
    Decoded decoded(file);
    for (u32 i = 0; i < codes.size() - 1; ++i) ASSERT_EQ(decoded.at(i), 0x11) << i;
    for (u32 i = u32(codes.size()) - 1; i < 400; ++i) ASSERT_EQ(decoded.at(i), 0) << i;
}

struct BoundCase {
    const char* name;
    Shape shape;
};

class DecoderBounds : public ::testing::TestWithParam<BoundCase> {};

TEST_P(DecoderBounds, NothingIsWrittenOutsideTheWorkArea) {
    const BoundCase& c = GetParam();
    std::vector<u8> codes;
    for (int i = 0; i < 1000; ++i) codes.insert(codes.end(), {0xFF, 0x77});
    Decoded decoded(file_of(c.shape, codes));
    EXPECT_TRUE(decoded.changed_outside().empty());
}

INSTANTIATE_TEST_SUITE_P(Shapes, DecoderBounds, ::testing::Values(
    BoundCase{"text_rows_past_work_area", {viewer::SCREEN_TEXT, 200, 80}},
    BoundCase{"text_row_longer_than_work_area", {viewer::SCREEN_TEXT, 1, 20000}},
    BoundCase{"cga_wide_rows", {viewer::SCREEN_CGA, 40, 60000}},
    BoundCase{"four_bank_wide_rows", {viewer::SCREEN_HERCULES, 40, 9000}},
    BoundCase{"data_past_end_of_file", {viewer::SCREEN_HERCULES, 2000, 200}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
