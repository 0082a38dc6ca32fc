#include "exit/messages.h"

#include "exit/exit.h"
#include "record/screen_header.h"
#include "record/viewer_state.h"

namespace viewer {

namespace {

constexpr u16 TRANSFER_AREA = 0x80;
constexpr u16 NAME_CR = 0x9D;  // the byte before the found name at 9Eh
constexpr u16 NAME_SEARCH = 20;
constexpr u16 ENVIRONMENT_WORD = 0x2C;
// DOS 3.0 put the program's path behind the environment strings.
constexpr u8 FIRST_DOS_WITH_PATH = 3;
// The strings end with two zeros; a word of count follows, then the path.
constexpr u16 PATH_AFTER_END = 4;
constexpr u16 LAST_SEARCHED = 0xFFFC;

void print_record_text(u16 offset) { print_message(platform::viewer_segment(), offset); }

u8 hex_digit(u8 nibble) { return static_cast<u8>(nibble < 10 ? '0' + nibble : 'A' + nibble - 10); }

}  // namespace

u16 program_path_offset(u16 environment) {
    for (u16 off = 0; off < LAST_SEARCHED; ++off) {
        if (platform::peek8(environment, off) == 0 && platform::peek8(environment, static_cast<u16>(off + 1)) == 0)
            return static_cast<u16>(off + PATH_AFTER_END);
    }
    return 0;
}

void print_message(u16 seg, u16 offset) {
    platform::Regs r;
    r.ax = 0x0900;
    r.ds = seg;
    r.dx = offset;
    platform::int21(r);
}

void print_program_name() {
    platform::Regs r;
    r.ax = 0x3000;
    platform::int21(r);
    if (low_byte(r.ax) < FIRST_DOS_WITH_PATH) return;

    u16 psp = state().psp_seg;
    r = {};
    r.ax = 0x1A00;
    r.ds = psp;
    r.dx = TRANSFER_AREA;
    platform::int21(r);

    u16 environment = platform::peek16(psp, ENVIRONMENT_WORD);
    u16 path = program_path_offset(environment);
    if (path == 0) return;
    r = {};
    r.ax = 0x4E00;
    r.cx = 0;
    r.ds = environment;
    r.dx = path;
    platform::int21(r);
    if (r.carry) return;

    platform::poke8(psp, NAME_CR, 0x0D);
    // A name without its zero in reach is not printed: the '$' could be anywhere.
    for (u16 at = NAME_CR + 1; at <= NAME_CR + NAME_SEARCH; ++at) {
        if (platform::peek8(psp, at) != 0) continue;
        platform::poke8(psp, at, ':');
        platform::poke8(psp, static_cast<u16>(at + 1), ' ');
        platform::poke8(psp, static_cast<u16>(at + 2), '$');
        print_message(psp, NAME_CR);
        return;
    }
}

u16 put_decimal(u16 value, u16 position) {
    u16 seg = platform::viewer_segment();
    do {
        --position;
        platform::poke8(seg, position, static_cast<u8>('0' + value % 10));
        value = static_cast<u16>(value / 10);
    } while (value != 0);
    return position;
}

void refuse_adapter(u16 adapter_text) {
    state().exit_code = EXIT_ERROR;
    print_program_name();
    print_record_text(STATE_FIELD(msg_requires));
    print_record_text(adapter_text);
    exit_program();
}

void refuse_geometry() {
    print_program_name();
    print_record_text(STATE_FIELD(msg_requires));

    // Rows fill the last places before the blank, one 'x' stays, columns go
    // before it. Three-digit columns with three-digit rows take one byte more
    // than the template: the '$' of msg_requires, which has been printed and
    // is not printed again in this run.
    u16 blank = STATE_FIELD(size_template) + 6;
    u16 rows_start = put_decimal(low_byte(header().rows), blank);
    u16 size_start = put_decimal(low_byte(header().columns), static_cast<u16>(rows_start - 1));
    print_record_text(size_start);

    print_record_text(header().is_colour ? STATE_FIELD(msg_colour) : STATE_FIELD(msg_monochrome));
    print_record_text(STATE_FIELD(msg_resolution));
    u8 mode = state().wanted_mode_copy;
    state().mode_digits[0] = hex_digit(static_cast<u8>(mode >> 4));
    state().mode_digits[1] = hex_digit(static_cast<u8>(mode & 0x0F));
    print_record_text(STATE_FIELD(mode_digits));
    state().exit_code = EXIT_ERROR;
    exit_program();
}

}  // namespace viewer
