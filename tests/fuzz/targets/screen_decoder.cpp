// locate_screen_data and decode_screen on the simulated PC, for any header,
// block and compressed data behind a sound viewer region.
//
// Input: one flag byte (bit 0: the record's page count comes from the next
// two bytes instead of the file's length), two page-count bytes, then the
// file from its ScreenHeader on. A file that the reader refuses is no case.

#include <algorithm>
#include <memory>

#include "run/memory.h"
#include "sim/run_error.h"
#include "record/mz_header.h"
#include "record/row_layout.h"
#include "record/sizes.h"
#include "screen/decoder.h"
#include "record/screen_layout.h"
#include "support/viewer_runs.h"
#include "targets.h"
#include "targets/unchanged.h"
#include "writer/layout.h"
#include "reader/screen_file_reader.h"
#include "reader/screen_file_verdict.h"

namespace fuzz {

namespace {

constexpr std::size_t PREFIX = 3;
constexpr u32 RECORD_END = viewer::STATE_OFFSET + sizeof(viewer::ViewerState);

std::vector<u8> file_from(Input input, bool& own_pages) {
    static const std::vector<u8> viewer_part = [] {
        std::vector<u8> file = testing_support::text_screen_file(4, 1);
        file.resize(writer::HEADER_FILE_OFFSET);
        return file;
    }();
    std::vector<u8> file = viewer_part;
    file.insert(file.end(), input.begin() + PREFIX, input.end());
    // DOS loads the file as its header says, which is the file whole; the
    // record may say otherwise.
    const u16 file_pages = static_cast<u16>(writer::page_count(file.size()));
    const u16 last_page_bytes = static_cast<u16>(file.size() % viewer::MZ_PAGE_SIZE);
    file[viewer::MZ_LAST_PAGE_BYTES] = low_byte(last_page_bytes);
    file[viewer::MZ_LAST_PAGE_BYTES + 1] = high_byte(last_page_bytes);
    file[viewer::MZ_PAGES] = low_byte(file_pages);
    file[viewer::MZ_PAGES + 1] = high_byte(file_pages);
    own_pages = input[0] & 1;
    const u16 pages = own_pages ? make_word(input[2], input[1]) : file_pages;
    const std::size_t image_pages = writer::SEGMENT_FILE_OFFSET + viewer::STATE_OFFSET;
    file[image_pages] = low_byte(pages);
    file[image_pages + 1] = high_byte(pages);
    return file;
}

// The end of the loaded image as the record's page count gives it, within
// the segment.
u32 image_end(u16 pages) {
    const u32 bytes = u32{pages} * viewer::MZ_PAGE_SIZE;
    const u32 end = bytes > writer::SEGMENT_FILE_OFFSET ? bytes - u32{writer::SEGMENT_FILE_OFFSET} : 0;
    return std::min<u32>(end, 0x10000);
}

// A text screen that fits the WorkArea shows the cells the reader reads.
void reader_agrees(sim::Machine& machine, const std::vector<u8>& file, const reader::ScreenFileInfo& info) {
    if (info.screen_type != viewer::SCREEN_TEXT || info.rows == 0 ||
        viewer::work_area_needed(info.screen_type, info.row_bytes, info.rows) > viewer::WORK_AREA_SIZE)
        return;
    const u32 row_bytes = info.row_bytes;
    const u8* work = machine.memory().data(sim::linear_address(testing_support::record(machine).work_seg, 0));
    for (u32 row = 0; row < info.rows; ++row) {
        const u8* stored = info.rows_data.data() + row * 2 * row_bytes;
        for (u32 i = 0; i < row_bytes; ++i) {
            require(work[(row * row_bytes + i) * 2] == stored[i], "a character differs from the reader's");
            require(work[(row * row_bytes + i) * 2 + 1] == stored[row_bytes + i], "an attribute differs from the reader's");
        }
    }
    // A piece taller than its display is decoded a display at a time: the
    // codes stop where the row index puts the next display's first row. Row
    // blocks keep only the first display in those codes.
    std::size_t data_end = info.data_offset + info.compressed_size - writer::SEGMENT_FILE_OFFSET;
    if (info.stored_rows() > info.rows && !info.row_blocks) {
        const std::size_t entry = writer::SEGMENT_FILE_OFFSET + info.index_offset + 4u * info.rows;
        data_end = file[entry] | file[entry + 1] << 8 | std::size_t{file[entry + 2]} << 16 | std::size_t{file[entry + 3]} << 24;
    }
    require(testing_support::record(machine).data_ptr == static_cast<u16>(data_end), "data_ptr differs from the reader's end");
}

}  // namespace

bool screen_decoder(Input input) {
    if (input.size() < PREFIX) return false;
    bool own_pages = false;
    const std::vector<u8> file = file_from(input, own_pages);
    // What the reader refuses, every command refuses: no case.
    reader::ScreenFileInfo info;
    try {
        info = reader::read_runnable_screen_file(file);
    } catch (const reader::ScreenFileError&) {
        return false;
    }
    std::unique_ptr<sim::Machine> machine;
    try {
        machine = testing_support::loaded_machine(file, "", quick_machine());
    } catch (const sim::RunError&) {
        return false;  // larger than the free memory: DOS does not load it
    }
    if (testing_support::run_routine(*machine, [] { viewer::setup_memory(); })) return false;  // not enough memory
    require(!testing_support::run_routine(*machine, [] { viewer::locate_screen_data(); }), "locate_screen_data ended the run");
    const viewer::ViewerState& record = testing_support::record(*machine);
    require(record.data_ptr <= image_end(record.image_pages), "data_ptr beyond the loaded image");
    const std::vector<u8>& before = memory_copy(*machine);
    require(!testing_support::run_routine(*machine, [] { viewer::decode_screen(); }), "decode_screen ended the run");
    const u32 work = sim::linear_address(record.work_seg, 0);
    const u32 segment = sim::linear_address(machine->viewer_segment(), 0);
    require_unchanged_outside(*machine, before,
                              {{work, work + viewer::WORK_AREA_SIZE}, {segment + viewer::STATE_OFFSET, segment + RECORD_END}},
                              "decoding wrote outside the WorkArea and the record");
    if (!own_pages) reader_agrees(*machine, file, info);
    return true;
}

}  // namespace fuzz
