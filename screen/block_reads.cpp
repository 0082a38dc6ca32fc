#include "screen/block_reads.h"

#include "exit/messages.h"
#include "record/extension.h"
#include "record/mz_header.h"
#include "record/screen_layout.h"
#include "record/viewer_state.h"

namespace viewer {

namespace {

constexpr u16 ENVIRONMENT_WORD = 0x2C;
constexpr u8 FIRST_DOS_WITH_PATH = 3;
constexpr u16 NO_FILE = 0xFFFF;

// Within the load image, as its segment offsets.
bool move_from_image(u32 at, u16 length) {
    if (at < SEGMENT_FILE_OFFSET) return false;
    u32 from = at - SEGMENT_FILE_OFFSET;
    if (from + length > data_end()) return false;
    platform::move_words(state().work_seg, header().buffer_offset,
                         static_cast<u16>(platform::viewer_segment() + (from >> 4)), static_cast<u16>(from & 0x0F),
                         static_cast<u16>(length / 2));
    return true;
}

// The program's file, opened read-only by the path that DOS 3.0 and later
// give; NO_FILE when there is none or it does not open (DOS handles are
// below 255).
u16 open_own_file() {
    platform::Regs r;
    r.ax = 0x3000;
    platform::int21(r);
    if (low_byte(r.ax) < FIRST_DOS_WITH_PATH) return NO_FILE;
    u16 environment = platform::peek16(state().psp_seg, ENVIRONMENT_WORD);
    u16 path = program_path_offset(environment);
    if (path == 0) return NO_FILE;
    r = {};
    r.ax = 0x3D00;
    r.ds = environment;
    r.dx = path;
    platform::int21(r);
    return r.carry ? NO_FILE : r.ax;
}

bool seek_to(u16 handle, u32 at) {
    platform::Regs r;
    r.ax = 0x4200;
    r.bx = handle;
    r.cx = static_cast<u16>(at >> 16);
    r.dx = static_cast<u16>(at);
    platform::int21(r);
    return !r.carry;
}

// All `length` bytes into the block buffer, or it failed.
bool read_to_buffer(u16 handle, u16 length) {
    platform::Regs r;
    r.ax = 0x3F00;
    r.bx = handle;
    r.cx = length;
    r.ds = state().work_seg;
    r.dx = header().buffer_offset;
    platform::int21(r);
    return !r.carry && r.ax == length;
}

void close_file(u16 handle) {
    platform::Regs r;
    r.ax = 0x3E00;
    r.bx = handle;
    platform::int21(r);
}

}  // namespace

bool read_block_bytes(u32 at, u16 length) {
    if ((header().ext_flags & EXT_STREAMED) == 0) return move_from_image(at, length);
    u16 handle = open_own_file();
    if (handle == NO_FILE) return false;
    bool read = seek_to(handle, at) && read_to_buffer(handle, length);
    close_file(handle);
    return read;
}

}  // namespace viewer
