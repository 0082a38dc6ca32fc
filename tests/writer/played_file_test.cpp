// Played files: the stream's byte code read back as the viewer reads it,
// the blocks it is cut into, the layout the viewer relies on, and the
// writer's and the reader's refusals of streams that contradict the file.
#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "reader/row_blocks_read.h"
#include "reader/screen_file_reader.h"
#include "record/extension.h"
#include "support/played_streams.h"
#include "writer/played_stream.h"
#include "writer/screen_file.h"

namespace {

using testing_support::long_stream;
using testing_support::played_screen;
using testing_support::typed_stream;
using writer::PlayKind;
using writer::PlayStep;
using writer::PlayedStream;

// Tests a played stream at three levels: as coded steps, as the blocks those steps are cut into,
// and inside a whole file. Streams go through coded_steps() or stream_blocks() and come back
// through a StepReader, which appends to a PlayedStream that the test then compares with the
// original. A StepReader carries state from one block to the next, so a stream's blocks must go
// through one reader in order. The file tests spoil one thing at a time, in a stream before
// writing or in the bytes of a good file, and expect the message for that contradiction.
constexpr std::size_t HEADER = 0x1070;

// The bytes are widened before they are shifted: as an int, a top byte of 80h or more would
// overflow at 24 bits.
u32 dword_at(const std::vector<u8>& f, std::size_t at) {
    return f[at] | u32{f[at + 1]} << 8 | u32{f[at + 2]} << 16 | u32{f[at + 3]} << 24;
}

// Each coded step is handed over as a block of its own, so a run that goes on from the step before
// must find its place across calls. Rate and length stay at their defaults, since the steps do not
// carry them; callers compare steps and characters only.
PlayedStream read_back(const std::vector<std::vector<u8>>& steps, u8 blank) {
    PlayedStream read;
    read.blank = blank;
    writer::StepReader reader(80, 25, read);
    for (const std::vector<u8>& step : steps) reader.read_block(step);
    return read;
}

// Counts at each size of their code, waits of one to five bytes, runs that
// go on and keep their colour and runs that do not.
PlayedStream every_code() {
    PlayedStream s;
    s.rate = 1440;
    s.blank = 0x07;
    u32 at = 0;
    // A count up to 15 fits the low four bits of a step's first byte; from 16 on those bits are 0
    // and the count takes a byte of its own. 15 and 16 stand on either side of that border.
    for (u16 count : {u16{1}, u16{15}, u16{16}, u16{80}}) {
        at += 1;
        // `first` is the run's place in `characters`, so the step must be added before its
        // characters are.
        s.steps.push_back({at, PlayKind::cells, 0x07, 3, 0, count, static_cast<u32>(s.characters.size())});
        s.characters.insert(s.characters.end(), count, 'c');
        at += 1;
        s.steps.push_back({at, PlayKind::paced_cells, 0x1E, 4, 0, count, static_cast<u32>(s.characters.size())});
        s.characters.insert(s.characters.end(), count, 'p');
        // A paced run goes on for as many arrivals as it has characters, so the clock passes its
        // end before the next step.
        at += count;
    }
    // A wait holds seven bits a byte, and the values sit at the borders: 127 fits one byte, 128
    // needs two, 16,384 three, 2,097,152 four and 268,435,456 five.
    for (u32 wait : {127u, 128u, 16'383u, 16'384u, 2'097'152u, 268'435'456u}) {
        at += wait;
        s.steps.push_back({at, PlayKind::scroll, 0, 0, 0, 25, 0});
    }
    s.steps.push_back({at, PlayKind::clear, 0, 0, 0, 1, 0});
    s.steps.push_back({at, PlayKind::cells, 0x07, 0, 0, 2, static_cast<u32>(s.characters.size())});
    s.characters.insert(s.characters.end(), {'a', 'b'});
    // Same arrival and colour, and column 2 is where the two cells of "ab" ended: this is the run
    // that goes on.
    s.steps.push_back({at, PlayKind::cells, 0x07, 0, 2, 2, static_cast<u32>(s.characters.size())});
    s.characters.insert(s.characters.end(), {'c', 'd'});
    s.length = at;
    return s;
}

TEST(PlayedStream, ReadsBackAsItWasCoded) {
    for (const PlayedStream& s : {every_code(), typed_stream(), long_stream()}) {
        const std::vector<std::vector<u8>> steps = writer::coded_steps(s);
        // The end mark is a step of its own behind the last real one; the next test counts back
        // from it.
        ASSERT_EQ(steps.back(), std::vector<u8>{writer::STREAM_END});
        const PlayedStream read = read_back(steps, s.blank);
        EXPECT_EQ(read.steps, s.steps);
        EXPECT_EQ(read.characters, s.characters);
    }
}

TEST(PlayedStream, CodesARunThatGoesOnInItsColourWithItsCharactersAlone) {
    const std::vector<std::vector<u8>> steps = writer::coded_steps(every_code());
    const std::size_t last = steps.size() - 2;  // "cd" after "ab": header, wait 0, characters
    // 72h is 40h for cells, 30h for going on in the same place and colour, and the count 2. A run
    // that starts afresh has its row, column and colour between the wait and the characters.
    EXPECT_EQ(steps[last], (std::vector<u8>{0x72, 0x00, 'c', 'd'}));
}

TEST(PlayedStream, CutsItsBlocksAtStepsWithinTheirSizeAndRoom) {
    const PlayedStream s = long_stream();
    // The first room is larger than a block's steps may be, so the step limit does the cutting;
    // with 4,000 bytes the coded size can force a cut earlier.
    for (std::size_t room : {std::size_t{20'000}, std::size_t{4'000}}) {
        const writer::RowBlocks blocks = writer::stream_blocks(s, room);
        ASSERT_GT(blocks.blocks.size(), 1u);
        PlayedStream read;
        read.blank = s.blank;
        writer::StepReader reader(80, 25, read);
        bool ended = false;
        for (const std::vector<u8>& block : blocks.blocks) {
            EXPECT_LE(block.size(), room);
            // A block has a head of 6 bytes, with the length of its decoded steps in bytes 4 and
            // 5. That head counts towards the room.
            const u16 size = static_cast<u16>(block[4] | block[5] << 8);
            EXPECT_LE(size, viewer::STREAM_BLOCK_SIZE);
            ASSERT_FALSE(ended) << "a block after the end";
            // read_block() returns true once it has met the end mark, which must happen in the
            // last block and not before.
            ended = reader.read_block(reader::decoded_block(std::span<const u8>(block).subspan(6), size));
        }
        EXPECT_TRUE(ended);
        EXPECT_EQ(read.steps, s.steps);
    }
    try {
        // Blocks are cut between steps, never inside one, so a room of 40 bytes cannot be met by
        // cutting finer and the writer has to refuse.
        writer::stream_blocks(s, 40);
        ADD_FAILURE() << "cut";
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(std::string(e.what()).substr(0, 15), "a step's block ");
        EXPECT_NE(std::string(e.what()).find("does not fit the viewer's 40"), std::string::npos) << e.what();
    }
}

TEST(PlayedStream, ReaderRefusesStepsTheViewerWouldNotPlay) {
    // Each code is a step with one fault. 41 00 stops after its wait, where the row should follow.
    // The run of two at column 79 would need column 80. 80 1A has count bits of 0, so the next
    // byte, 26, is the count; 40 00 gives a count of 0 the same way.
    const struct {
        std::vector<u8> code;
        std::string error;
    } cases[] = {
        {{0x41, 0x00}, "a step runs past its block"},
        {{0x41, 0x80, 0x80, 0x80, 0x80, 0x80, 0x00}, "a step's wait runs past 5 bytes"},
        {{0x41, 0x00, 25, 0, 0x07, 'x'}, "a run of 1 cells at row 25, column 0 leaves the display of 80 x 25"},
        {{0x42, 0x00, 0, 79, 0x07, 'x', 'y'}, "a run of 2 cells at row 0, column 79 leaves the display of 80 x 25"},
        {{0x80, 26, 0x00}, "a scroll of 26 lines on a display of 25 rows"},
        {{0xC2, 0x00}, "a clear counts 1"},
        {{0xB1, 0x00}, "a scroll or a clear says how a run goes on"},
        {{0x40, 0x00, 0x00, 0x00, 0x00}, "a step of no cells or lines"},
        {{writer::STREAM_END, 0x00}, "bytes follow the stream's end"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        // A fresh stream and reader for each case, so nothing carries over from a step that failed
        // halfway.
        PlayedStream read;
        writer::StepReader reader(80, 25, read);
        try {
            reader.read_block(c.code);
            ADD_FAILURE() << "read";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
    }
}

std::string build_refusal(const writer::StoredScreen& s) {
    try {
        writer::build_screen_file(s);
    } catch (const std::invalid_argument& e) {
        return e.what();
    }
    return "built";
}

// Takes the stream by value, so the caller's stays as it was and a table row can spoil its own
// copy in place.
PlayedStream changed(PlayedStream s, const std::function<void(PlayedStream&)>& change) {
    change(s);
    return s;
}

TEST(PlayedFile, WriterRefusesStreamsTheViewerCannotPlay) {
    writer::StoredScreen tall = played_screen(typed_stream());
    tall.extension->piece_rows = 50;
    // The data grows with the piece, so the only thing wrong is that a played screen would have to
    // scroll.
    tall.rows_data.resize(50 * 160, 0);
    // 130 rows take 20,800 bytes where 25 take 4,000, and the stream's cache and buffer have to
    // lie behind them.
    writer::StoredScreen no_room = writer::text_screen(80, 130, std::vector<u8>(2 * 80 * 130, 0x20));
    no_room.extension = writer::Extension{false, 0, false, typed_stream()};
    writer::StoredScreen graphics = played_screen(typed_stream());
    graphics.screen_type = viewer::SCREEN_CGA;
    graphics.rows = 200;
    graphics.rows_data.assign(200 * 80, 0);
    // The rates are one below and one above the range. The stream's length of 389 falls one short
    // of its step at 390, and the step moved to 10 follows one at 21.
    const struct {
        writer::StoredScreen screen;
        std::string error;
    } cases[] = {
        {played_screen(changed(typed_stream(), [](PlayedStream& s) { s.rate = 29; })),
         "a stream played at 29 characters a second; the viewer plays 30 to 11520"},
        {played_screen(changed(typed_stream(), [](PlayedStream& s) { s.rate = 11521; })),
         "a stream played at 11521 characters a second; the viewer plays 30 to 11520"},
        {played_screen(changed(typed_stream(), [](PlayedStream& s) { s.length = 389; })),
         "a step at 390 comes after the stream's 389 characters"},
        {played_screen(changed(typed_stream(), [](PlayedStream& s) { s.steps[1].arrival = 10; })),
         "a step at 10 comes after one at 21"},
        {played_screen(changed(typed_stream(), [](PlayedStream& s) { s.steps[0].first = 9999; })),
         "a run's characters lie past the stream's"},
        {tall, "a played screen does not scroll"},
        {no_room, "the screen leaves no room for a played stream's blocks"},
        {graphics, "only text plays"},
    };
    for (const auto& c : cases) EXPECT_EQ(build_refusal(c.screen), c.error);
}

TEST(PlayedFile, HoldsItsStreamWhereTheViewerFindsIt) {
    for (const PlayedStream& s : {typed_stream(), long_stream()}) {
        const std::vector<u8> f = writer::build_screen_file(played_screen(s));
        const reader::ScreenFileInfo info = reader::read_screen_file(f);
        ASSERT_TRUE(info.extension && info.extension->play);
        EXPECT_EQ(info.extension->play->steps, s.steps);
        EXPECT_EQ(info.extension->play->rate, s.rate);
        EXPECT_EQ(info.extension->play->length, s.length);
        EXPECT_EQ(info.extension->play->blank, s.blank);
        EXPECT_EQ(info.rows_data, played_screen(s).rows_data) << "the last frame is the first screen";
        const u8 flags = f[HEADER + 0x36];
        // Played blocks and row blocks exclude each other, so of the two flags only the first may
        // be set.
        EXPECT_EQ(flags & (viewer::EXT_PLAYS | viewer::EXT_BLOCKS), viewer::EXT_PLAYS);
        EXPECT_EQ((flags & viewer::EXT_STREAMED) != 0, f.size() > writer::MAX_IMAGE_WITH_BLOCKS);
        // 26 rows, one more than the display has: 4,160, or 1040h. The buffer follows 16,384 bytes
        // later, at 5040h.
        EXPECT_EQ(f[HEADER + 0x43] | f[HEADER + 0x44] << 8, 26 * 160) << "the cache behind the screen";
        EXPECT_EQ(f[HEADER + 0x45] | f[HEADER + 0x46] << 8, 26 * 160 + 16384) << "the buffer behind the cache";
    }
}

TEST(PlayedFile, ReaderRefusesContradictions) {
    const std::vector<u8> good = writer::build_screen_file(played_screen(typed_stream()));
    const std::size_t index = 0xB0 + dword_at(good, HEADER + 0x39);
    // Unlike the header's index field, the entries of this index are plain file offsets, with no
    // B0h to add. Entry 0 is the first screen, entry 1 the first stream block, and entry 2 marks
    // where that block ends.
    const std::size_t block_1 = dword_at(good, index + 4);
    // Writes over existing bytes without growing the file, so `at` plus the bytes must stay inside
    // it.
    auto changed_at = [&good](std::size_t at, std::vector<u8> bytes) {
        std::vector<u8> f = good;
        std::copy(bytes.begin(), bytes.end(), f.begin() + static_cast<std::ptrdiff_t>(at));
        return f;
    };
    auto put32 = [](std::vector<u8> f, std::size_t at, u32 value) {
        for (int i = 0; i < 4; ++i) f[at + i] = static_cast<u8>(value >> (8 * i));
        return f;
    };
    const u32 data = dword_at(good, index);
    // Both ends of block 1 move together: it keeps a plausible length of 8 bytes but starts 2
    // bytes before the end of the file, so only the check against the file's size can catch it.
    std::vector<u8> outside = put32(put32(good, index + 4, static_cast<u32>(good.size() - 2)), index + 8,
                                    static_cast<u32>(good.size() + 6));
    // Header and block get the same wrong stamp, so they agree with each other, and only working
    // the stamp out again from the index and blocks shows the change.
    std::vector<u8> restamped = put32(put32(good, HEADER + 0x3F, 0x12345678), block_1, 0x12345678);
    std::vector<u8> not_played = writer::build_screen_file([] {
        writer::StoredScreen s = writer::text_screen(80, 25, std::vector<u8>(4000, 0x20));
        s.extension = writer::Extension{true, 25};
        return s;
    }());
    // One byte among the played stream's fields, in a file whose flags do not say that it plays.
    not_played[HEADER + 0x4F] = 0x17;
    // 0Ah sets the flags for playing and for row blocks together. In the last case the index
    // starts 6 bytes before the end of the file, so one entry fits and the second does not.
    const struct {
        std::vector<u8> file;
        std::string error;
    } cases[] = {
        {changed_at(HEADER + 0x36, {0x0A}), "it plays and has row blocks, which do not go together"},
        {changed_at(HEADER + 0x37, {50}), "it plays a piece taller than its display, which does not scroll"},
        {changed_at(HEADER + 0x39, {0, 0, 0, 0}), "it plays a stream without a block index"},
        {changed_at(HEADER + 0x49, {29, 0}),
         "its stream is not the viewer's: a stream played at 29 characters a second; the viewer plays 30 to 11520"},
        {changed_at(HEADER + 0x4B, {0, 0, 0, 0}), "its stream is not the viewer's: a stream of no characters"},
        {changed_at(HEADER + 0x43, {0, 0}), "its stream's cache at 0h and buffer at 5040h are not where its screen puts "
                                           "them (1040h, 5040h)"},
        {changed_at(block_1, {0}), "its stream block 1 does not begin with the file's stamp"},
        {changed_at(block_1 + 4, {0, 0}), "its stream block 1 says it holds 0 bytes of steps, not 1 to 16384"},
        {changed_at(block_1 + 4, {1, 0}), "its stream block 1 does not decode: "},
        {changed_at(index + 8, {0xFF, 0xFF, 0, 0}), "its block index gives block 1 "},
        {not_played, "its fields of a played stream are set, but it does not play"},
        {changed_at(HEADER + 0x0A, {0x11}), "it plays, which only text does"},
        {put32(good, index, data + 2), "its block index puts the first screen at "},
        {put32(good, index + 4, data), "its stream's blocks lie over its first screen"},
        {outside, "its stream block 1 lies outside the file or over what comes before it"},
        {restamped, "its stamp is not the one that its block index and blocks give"},
        {put32(good, HEADER + 0x39, static_cast<u32>(good.size() - 0xB0 - 6)),
         "its block index runs past the end of the file before its stream ends"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        try {
            reader::read_screen_file(c.file);
            ADD_FAILURE() << "read";
        } catch (const reader::ScreenFileError& e) {
            // Only the start is compared, since some messages go on with offsets or with the
            // decoder's own words.
            EXPECT_EQ(std::string(e.what()).substr(0, c.error.size()), c.error);
        }
    }
}

}  // namespace
