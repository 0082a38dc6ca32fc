#include "i8086_decoder.h"

namespace testing_support {

namespace {

constexpr bool is_prefix(u8 op) {
    return op == 0x26 || op == 0x2E || op == 0x36 || op == 0x3E || op == 0xF0 || op == 0xF2 || op == 0xF3;
}

// Bytes of a ModRM byte and its displacement (16-bit addressing).
unsigned modrm_length(u8 modrm) {
    const unsigned mod = modrm >> 6, rm = modrm & 7;
    if (mod == 0) return rm == 6 ? 3 : 1;
    if (mod == 1) return 2;
    if (mod == 2) return 3;
    return 1;
}

struct Form {
    bool valid = false;
    bool modrm = false;
    unsigned immediate = 0;
    bool conditional = false;
};

Form plain(unsigned immediate = 0) { return {true, false, immediate, false}; }
Form with_modrm(unsigned immediate = 0) { return {true, true, immediate, false}; }
Form branch() { return {true, false, 1, true}; }

// The one-byte opcode map of the 8086, ModRM reg fields checked below.
Form form_of(u8 op) {
    if (op < 0x40) {
        const u8 low = op & 7;
        if (low < 4) return with_modrm();
        if (low == 4) return plain(1);
        if (low == 5) return plain(2);
        // 06/07 push/pop ES, 0E push CS, 16/17 SS, 1E/1F DS; 27 DAA, 2F DAS, 37 AAA, 3F AAS.
        // (0F, POP CS on an 8086, is the later processors' two-byte escape.)
        if (op == 0x0F || is_prefix(op)) return {};
        return plain();
    }
    if (op < 0x60) return plain();                 // INC, DEC, PUSH, POP of a register
    if (op < 0x70) return {};                      // 186 and later: PUSHA, BOUND, PUSH imm, IMUL, INS, OUTS
    if (op < 0x80) return branch();                // Jcc short
    switch (op) {
    case 0x80: return with_modrm(1);
    case 0x81: return with_modrm(2);
    case 0x83: return with_modrm(1);
    case 0x84: case 0x85: case 0x86: case 0x87:
    case 0x88: case 0x89: case 0x8A: case 0x8B:
    case 0x8C: case 0x8D: case 0x8E: case 0x8F: return with_modrm();
    case 0x9A: return plain(4);
    case 0xA0: case 0xA1: case 0xA2: case 0xA3: return plain(2);
    case 0xA8: return plain(1);
    case 0xA9: return plain(2);
    case 0xC2: case 0xCA: return plain(2);
    case 0xC4: case 0xC5: return with_modrm();
    case 0xC6: return with_modrm(1);
    case 0xC7: return with_modrm(2);
    case 0xCD: case 0xD4: case 0xD5: return plain(1);
    case 0xD0: case 0xD1: case 0xD2: case 0xD3: return with_modrm();
    case 0xE0: case 0xE1: case 0xE2: case 0xE3: return branch();  // LOOPNE, LOOPE, LOOP, JCXZ
    case 0xE4: case 0xE5: case 0xE6: case 0xE7: case 0xEB: return plain(1);
    case 0xE8: case 0xE9: return plain(2);
    case 0xEA: return plain(4);
    case 0xF6: case 0xF7: case 0xFE: case 0xFF: return with_modrm();
    default: break;
    }
    // 90-9F (but 9A), A4-AF string operations, B0-BF MOV immediate, C3, CB,
    // CC, CE, CF, D7, EC-EF, F4, F5, F8-FD.
    if (op >= 0x90 && op <= 0x9F) return plain();
    if (op >= 0xA4 && op <= 0xAF) return plain();
    if (op >= 0xB0 && op <= 0xB7) return plain(1);
    if (op >= 0xB8 && op <= 0xBF) return plain(2);
    switch (op) {
    case 0xC3: case 0xCB: case 0xCC: case 0xCE: case 0xCF: case 0xD7:
    case 0xEC: case 0xED: case 0xEE: case 0xEF: case 0xF4: case 0xF5:
    case 0xF8: case 0xF9: case 0xFA: case 0xFB: case 0xFC: case 0xFD: return plain();
    default: return {};  // 82, C0, C1, C8, C9, D6, D8-DF (no coprocessor), F1
    }
}

// The ModRM forms an 8086 does not have: a reg field that names no
// operation, a segment register beyond DS, a register where memory is needed.
bool modrm_valid(u8 op, u8 modrm) {
    const unsigned reg = (modrm >> 3) & 7;
    const bool memory = (modrm >> 6) != 3;
    switch (op) {
    case 0x8C: return reg < 4;
    case 0x8E: return reg < 4 && reg != 1;       // not into CS
    case 0x8D: case 0xC4: case 0xC5: return memory;
    case 0x8F: case 0xC6: case 0xC7: return reg == 0;
    case 0xD0: case 0xD1: case 0xD2: case 0xD3: return reg != 6;
    case 0xF6: case 0xF7: return reg != 1;
    case 0xFE: return reg < 2;
    case 0xFF: return reg != 7 && ((reg != 3 && reg != 5) || memory);
    default: return true;
    }
}

}  // namespace

std::optional<Decoded8086> decode_8086(std::span<const u8> bytes) {
    std::size_t at = 0;
    while (at < bytes.size() && is_prefix(bytes[at])) ++at;
    if (at >= bytes.size()) return std::nullopt;
    const u8 op = bytes[at++];
    Form form = form_of(op);
    if (!form.valid) return std::nullopt;
    if (form.modrm) {
        if (at >= bytes.size() || !modrm_valid(op, bytes[at])) return std::nullopt;
        const u8 modrm = bytes[at];
        // TEST r/m, immediate is the only operation of F6/F7 with an operand after the ModRM.
        if ((op == 0xF6 || op == 0xF7) && ((modrm >> 3) & 7) == 0) form.immediate = op == 0xF6 ? 1 : 2;
        at += modrm_length(modrm);
    }
    at += form.immediate;
    if (at > bytes.size()) return std::nullopt;
    return Decoded8086{static_cast<u8>(at), form.conditional};
}

}  // namespace testing_support
