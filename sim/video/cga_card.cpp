/*
 * Keeps the state of a CGA as port and memory accesses change it, and turns that state into a
 * snapshot of the screen. Port writes land in the 6845 or in the two latches for mode control and
 * colour select; the raster's timing is derived from the 6845 and mode control when a status read
 * finds none set. Memory accesses, single or in blocks, fold the 32 KB window onto one 16 KB
 * array. The snapshot is built from the same registers and array, without touching the beam.
 */
#include "sim/video/cga_card.h"

#include <algorithm>


namespace sim {

namespace {

constexpr u32 MEMORY_START = 0xB8000;
constexpr u32 WINDOW_BYTES = 0x8000;
constexpr u32 MEMORY_BYTES = 0x4000;

constexpr u8 HIGH_RESOLUTION_TEXT = 0x01;
constexpr u8 GRAPHICS = 0x02;
constexpr u8 VIDEO_ENABLE = 0x08;
constexpr u8 HIGH_RESOLUTION_GRAPHICS = 0x10;
constexpr u8 BLINK = 0x20;

}  // namespace

CgaCard::CgaCard(const Clock& clock, bool retraces) : raster_(clock, retraces), memory_(MEMORY_BYTES, 0) {}

// Depends on both the 6845 and mode control. With bit 0 set the character clock is 14,318,180 / 8,
// about 1.79 MHz; otherwise it is half that.
RasterTiming CgaCard::timing() const {
    // The crystal's 14.31818 MHz are the dots of 80-column text, 8 to a
    // character clock; the other modes take 16 dots to one.
    return crtc_6845_timing(crtc_, 14'318'180, (mode_control_ & HIGH_RESOLUTION_TEXT) ? 8 : 16);
}

// Bit 0: display enable off (either retrace, memory free to reach); bit 3:
// vertical retrace.
u8 CgaCard::status() {
    if (!raster_.timed()) raster_.set_timing(timing());
    const BeamPosition at = raster_.beam();
    // Kept in status_ as well, since schedule predicts from the last value read. Outside the
    // picture and in vertical sync it is 09h.
    return status_ = static_cast<u8>((at.in_picture ? 0x00 : 0x01) | (at.v_sync ? 0x08 : 0x00));
}

// The 6845 answers at every even/odd port pair of 03D0h-03D7h.
bool CgaCard::read_port(u16 port, u8& value) {
    if ((port & 0xFFF8) == 0x3D0) {
        // The index register at the even ports cannot be read back, so the card does not answer
        // there.
        if ((port & 1) == 0) return false;
        return crtc_.read_data(value);
    }
    if (port != 0x3DA) return false;
    value = status();
    return true;
}

StatusSchedule CgaCard::schedule(u16 port) const {
    return port == 0x3DA ? raster_.schedule(status_, 0x01, LineSignal::display) : StatusSchedule{};
}

bool CgaCard::write_port(u16 port, u8 value) {
    // Runs before any register changes, and even for a port the card then turns down.
    raster_.retime();
    if ((port & 0xFFF8) == 0x3D0) {
        if ((port & 1) == 0) crtc_.write_index(value);
        else crtc_.write_data(value);
        return true;
    }
    if (port == 0x3D8) mode_control_ = value;
    else if (port == 0x3D9) colour_select_ = value;
    else return false;
    return true;
}

// The 16 KB repeat through B800h-BFFFh.
bool CgaCard::owns_memory(u32 address) const { return address >= MEMORY_START && address < MEMORY_START + WINDOW_BYTES; }

// The caller has to check owns_memory first: an address below B8000h would wrap in the unsigned
// subtraction. BC000h reaches the same byte as B8000h.
u8 CgaCard::read_memory(u32 address) { return memory_[(address - MEMORY_START) % MEMORY_BYTES]; }

void CgaCard::write_memory(u32 address, u8 value) { memory_[(address - MEMORY_START) % MEMORY_BYTES] = value; }

namespace {

// A run through the window in pieces that do not wrap the 16 KB.
template <class Copy> void in_pieces(u32 address, std::size_t bytes, Copy&& copy) {
    // Four bytes from BBFFEh become two pieces: two at offset 3FFEh, then two at offset 0. A run
    // longer than 16 KB goes round again, so in a write its later bytes replace the earlier ones.
    for (std::size_t done = 0; done < bytes;) {
        const u32 at = (address + static_cast<u32>(done) - MEMORY_START) % MEMORY_BYTES;
        const std::size_t part = std::min<std::size_t>(bytes - done, MEMORY_BYTES - at);
        copy(at, done, part);
        done += part;
    }
}

}  // namespace

void CgaCard::read_block(u32 address, std::span<u8> bytes) {
    in_pieces(address, bytes.size(), [&](u32 at, std::size_t done, std::size_t part) {
        std::copy_n(memory_.begin() + at, part, bytes.begin() + static_cast<std::ptrdiff_t>(done));
    });
}

void CgaCard::write_block(u32 address, std::span<const u8> bytes) {
    in_pieces(address, bytes.size(), [&](u32 at, std::size_t done, std::size_t part) {
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(done), part, memory_.begin() + at);
    });
}

bool CgaCard::picture_visible() const { return (mode_control_ & VIDEO_ENABLE) != 0; }

void CgaCard::fill_snapshot(Snapshot& s) const {
    s.visible = picture_visible();
    s.blink = (mode_control_ & BLINK) != 0;
    s.colour_select = colour_select_;
    s.video_segment = 0xB800;
    s.video.resize(Snapshot::VIDEO_BYTES);
    // The snapshot holds the repeats too, so display addresses past 16 KB find the right bytes.
    // VIDEO_BYTES must be a multiple of 16 KB, or the last copy would run past the end.
    for (u32 i = 0; i < Snapshot::VIDEO_BYTES; i += MEMORY_BYTES)
        std::copy(memory_.begin(), memory_.end(), s.video.begin() + i);
    // The 6845 counts in words, the snapshot in bytes: 0800h becomes 1000h.
    s.display_start = static_cast<u16>(crtc_.start_address() * 2);
    if (mode_control_ & GRAPHICS) {
        s.kind = ScreenKind::cga;
        s.columns = (mode_control_ & HIGH_RESOLUTION_GRAPHICS) ? 640 : 320;
        // Character rows times scan lines per row: 100 rows of 2 lines give 200.
        s.rows = static_cast<u16>(crtc_.reg(6) * ((crtc_.reg(9) & 0x1F) + 1));
        s.cursor.shape = crtc_.cursor_shape();
        return;
    }
    s.kind = ScreenKind::text;
    s.columns = crtc_.reg(1);
    s.rows = crtc_.reg(6);
    s.char_height = static_cast<u8>((crtc_.reg(9) & 0x1F) + 1);
    s.char_width = 8;
    // Bits 6-5 of register 0Ah at 01 are the 6845's code for no cursor.
    s.cursor = text_cursor(crtc_, s.columns, s.rows, (crtc_.reg(0x0A) & 0x60) == 0x20);
}

}  // namespace sim
