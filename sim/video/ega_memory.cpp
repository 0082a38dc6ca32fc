// The EGA/VGA's processor access to its four planes: the memory window,
// odd/even and chain-4 addressing, the latches, the read modes and the write
// modes of the graphics controller.
#include "sim/video/ega_card.h"

namespace sim {

namespace {

constexpr u8 RAM_ENABLE = 0x02;
constexpr u8 SEQUENTIAL = 0x04;  // sequencer memory mode: odd/even off
constexpr u8 CHAIN_4 = 0x08;
constexpr u8 ODD_EVEN_READ = 0x10;  // graphics mode register
constexpr u8 READ_COMPARE = 0x08;

u8 bit_of(u8 value, u8 plane) { return (value >> plane) & 1; }
u8 all_or_none(u8 bit) { return bit ? 0xFF : 0x00; }
u8 rotate_right(u8 value, u8 count) { return static_cast<u8>((value >> count) | (value << ((8 - count) & 7))); }
bool chain_4_on(bool vga, u8 memory_mode) { return vga && (memory_mode & CHAIN_4); }

}  // namespace

bool EgaCard::window_offset(u32 address, u32& offset) const {
    if ((misc_ & RAM_ENABLE) == 0) return false;
    static constexpr u32 START[4] = {0xA0000, 0xA0000, 0xB0000, 0xB8000};
    static constexpr u32 SIZE[4] = {0x20000, 0x10000, 0x8000, 0x8000};
    u8 map = (gc_[6] >> 2) & 3;
    if (address < START[map] || address >= START[map] + SIZE[map]) return false;
    offset = address - START[map];
    return true;
}

bool EgaCard::owns_memory(u32 address) const {
    u32 offset;
    return window_offset(address, offset);
}

u32 EgaCard::plane_offset(u32 offset) const {
    if (chain_4_on(vga_, seq_[4])) return offset & ~3u & (PLANE_BYTES - 1);
    bool odd_even = (seq_[4] & SEQUENTIAL) == 0 || (gc_[5] & ODD_EVEN_READ);
    return (odd_even ? offset & ~1u : offset) & (PLANE_BYTES - 1);
}

u8 EgaCard::planes_for_write(u32 offset) const {
    u8 mask = seq_[2] & 0x0F;
    if (chain_4_on(vga_, seq_[4])) return mask & static_cast<u8>(1 << (offset & 3));
    if ((seq_[4] & SEQUENTIAL) == 0) return mask & ((offset & 1) ? 0x0A : 0x05);
    return mask;
}

u8 EgaCard::compare_colour() const {
    u8 matches = 0xFF;
    for (u8 p = 0; p < 4; ++p) {
        if (!bit_of(gc_[7], p)) continue;
        matches &= static_cast<u8>(~(latches_[p] ^ all_or_none(bit_of(gc_[2], p))));
    }
    return matches;
}

u8 EgaCard::read_memory(u32 address) {
    u32 offset = 0;
    window_offset(address, offset);
    u32 at = plane_offset(offset);
    for (u8 p = 0; p < 4; ++p) latches_[p] = planes_[p][at];
    if (gc_[5] & READ_COMPARE) return compare_colour();
    u8 plane = gc_[4] & 3;
    if (chain_4_on(vga_, seq_[4])) plane = offset & 3;
    else if (gc_[5] & ODD_EVEN_READ) plane = static_cast<u8>((plane & 2) | (offset & 1));
    return latches_[plane];
}

// Write modes 0 (rotated data or set/reset), 1 (the latches), 2 (colour
// from the data), 3 (VGA: set/reset under the rotated data), then the
// logical function with the latches and the bit mask.
u8 EgaCard::combine(u8 plane, u8 value) const {
    u8 latch = latches_[plane];
    u8 mode = gc_[5] & 3;
    if (mode == 1) return latch;
    u8 rotated = rotate_right(value, gc_[3] & 7);
    u8 bit_mask = gc_[8];
    u8 data = rotated;
    if (mode == 0 && bit_of(gc_[1], plane)) data = all_or_none(bit_of(gc_[0], plane));
    if (mode == 2) data = all_or_none(bit_of(value, plane));
    if (mode == 3) {
        data = all_or_none(bit_of(gc_[0], plane));
        bit_mask &= rotated;
    }
    switch ((gc_[3] >> 3) & 3) {
    case 1: data &= latch; break;
    case 2: data |= latch; break;
    case 3: data ^= latch; break;
    default: break;
    }
    return static_cast<u8>((data & bit_mask) | (latch & ~bit_mask));
}

void EgaCard::write_memory(u32 address, u8 value) {
    u32 offset = 0;
    window_offset(address, offset);
    u32 at = plane_offset(offset);
    u8 planes = planes_for_write(offset);
    // Write mode 0 without rotation, logic, set/reset or bit mask stores the
    // byte as it is: the text modes' case, and most of the traffic.
    bool plain = (gc_[5] & 3) == 0 && gc_[3] == 0 && (gc_[1] & planes) == 0 && gc_[8] == 0xFF;
    for (u8 p = 0; p < 4; ++p)
        if (bit_of(planes, p)) planes_[p][at] = plain ? value : combine(p, value);
}

}  // namespace sim
