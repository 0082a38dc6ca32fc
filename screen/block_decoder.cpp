#include "screen/block_decoder.h"

#include "record/extension.h"
#include "record/viewer_state.h"

namespace viewer {

namespace {

constexpr u8 NEAR_OFFSET = 0x80;
constexpr u8 LITERALS_SHIFT = 4;
constexpr u8 LITERALS_FIELD = 0x07, MATCH_FIELD = 0x0F;
constexpr u16 SHORT_LITERALS = 7, SHORT_MATCH = 15, MIN_MATCH = 3;
constexpr u8 WORD_FOLLOWS = 0xFF;

u8 code_at(u16 at) { return platform::peek8(state().work_seg, at); }

// The bytes of an extended length at `at`: one, or FFh and a word.
u16 length_size(u16 at) { return code_at(at) == WORD_FOLLOWS ? 3 : 1; }
u16 length_extra(u16 at) {
    return code_at(at) == WORD_FOLLOWS ? platform::peek16(state().work_seg, static_cast<u16>(at + 1)) : code_at(at);
}

}  // namespace

bool decode_block(u16 codes_from, u16 codes_end, u16 size) {
    u16 work = state().work_seg;
    u16 in = codes_from;
    u16 start = header().cache_offset;
    u16 out = start;
    u16 left = size;
    for (;;) {
        if (in >= codes_end) return false;
        u8 token = code_at(in++);
        // Lengths are not cut to 16 bits: 7 or 18 and a word may pass 65,535.
        u32 literals = (token >> LITERALS_SHIFT) & LITERALS_FIELD;
        if (literals == SHORT_LITERALS) {
            if (in >= codes_end || codes_end - in < length_size(in)) return false;
            literals += length_extra(in);
            in = static_cast<u16>(in + length_size(in));
        }
        if (literals > left || literals > u32(codes_end - in)) return false;
        for (u16 i = static_cast<u16>(literals); i > 0; --i) platform::poke8(work, out++, code_at(in++));
        left = static_cast<u16>(left - literals);
        if (left == 0) return true;

        if (in >= codes_end) return false;
        u16 offset = code_at(in++);
        if (token & NEAR_OFFSET) {
            offset = static_cast<u16>(2 * (offset + 1));
        } else {
            if (in >= codes_end) return false;
            offset = static_cast<u16>(offset | code_at(in++) << 8);
        }
        u32 length = token & MATCH_FIELD;
        if (length == SHORT_MATCH) {
            if (in >= codes_end || codes_end - in < length_size(in)) return false;
            length += length_extra(in);
            in = static_cast<u16>(in + length_size(in));
        }
        length += MIN_MATCH;
        if (offset == 0 || offset > out - start || length > left) return false;
        // Forward, byte by byte: a match may overlap what it makes.
        for (u16 i = static_cast<u16>(length); i > 0; --i, ++out)
            platform::poke8(work, out, platform::peek8(work, static_cast<u16>(out - offset)));
        left = static_cast<u16>(left - length);
        if (left == 0) return true;
    }
}

}  // namespace viewer
