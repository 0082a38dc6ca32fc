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
    return read_at(offset);
}

u8 EgaCard::read_at(u32 offset) {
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
    write_at(offset, value);
}

void EgaCard::read_block(u32 address, std::span<u8> bytes) {
    u32 offset = 0;
    window_offset(address, offset);
    for (u8& byte : bytes) byte = read_at(offset++);
}

// The plain writes of write_at, with what they depend on taken once: the
// planes of even and of odd addresses, and whether odd/even addressing
// halves the offset.
void EgaCard::write_block(u32 address, std::span<const u8> bytes) {
    u32 offset = 0;
    window_offset(address, offset);
    const u8 even = planes_for_write(0), odd = planes_for_write(1);
    const bool plain = (gc_[5] & 3) == 0 && gc_[3] == 0 && ((even | odd) & gc_[1]) == 0 && gc_[8] == 0xFF;
    if (!plain || chain_4_on(vga_, seq_[4])) {
        for (u8 byte : bytes) write_at(offset++, byte);
        return;
    }
    const u32 keep = ((seq_[4] & SEQUENTIAL) == 0 || (gc_[5] & ODD_EVEN_READ) ? ~1u : ~0u) & (PLANE_BYTES - 1);
    std::array<u8*, 4> plane{};
    for (std::size_t p = 0; p < 4; ++p) plane[p] = planes_[p].data();
    // Text: characters to plane 0, attributes to plane 1, a pair to a place.
    if (keep == ((PLANE_BYTES - 1) & ~1u) && even == 0x01 && odd == 0x02 && (offset & 1) == 0) {
        std::size_t i = 0;
        for (; i + 1 < bytes.size(); i += 2, offset += 2) {
            const u32 at = offset & keep;
            plane[0][at] = bytes[i];
            plane[1][at] = bytes[i + 1];
        }
        if (i < bytes.size()) plane[0][offset & keep] = bytes[i];
        return;
    }
    for (u8 byte : bytes) {
        const u8 planes = (offset & 1) ? odd : even;
        const u32 at = offset++ & keep;
        if (planes & 1) plane[0][at] = byte;
        if (planes & 2) plane[1][at] = byte;
        if (planes & 4) plane[2][at] = byte;
        if (planes & 8) plane[3][at] = byte;
    }
}

void EgaCard::write_at(u32 offset, u8 value) {
    u32 at = plane_offset(offset);
    u8 planes = planes_for_write(offset);
    // Write mode 0 without rotation, logic, set/reset or bit mask stores the
    // byte as it is: the text modes' case, and most of the traffic.
    bool plain = (gc_[5] & 3) == 0 && gc_[3] == 0 && (gc_[1] & planes) == 0 && gc_[8] == 0xFF;
    for (u8 p = 0; p < 4; ++p)
        if (bit_of(planes, p)) planes_[p][at] = plain ? value : combine(p, value);
}

}  // namespace sim
