#include "sim/dos.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include <fmt/format.h>

#include "record/mz_header.h"
#include "sim/clock.h"
#include "sim/keyboard.h"
#include "sim/memory.h"
#include "sim/run_error.h"

namespace sim {

namespace {

constexpr u16 ERROR_NO_MEMORY = 8;
constexpr u16 ERROR_BAD_BLOCK = 9;
constexpr u16 ERROR_FILE_NOT_FOUND = 2;
constexpr u16 ERROR_ACCESS_DENIED = 5;
constexpr u16 ERROR_BAD_HANDLE = 6;
constexpr u16 ERROR_BAD_FUNCTION = 1;
constexpr u16 FIRST_FILE_HANDLE = 5;  // 0-4 are the standard devices

u16 word_at(std::span<const u8> file, std::size_t offset) { return make_word(file[offset + 1], file[offset]); }

std::string upper(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), [](unsigned char c) { return std::toupper(c); });
    return result;
}

std::string file_name_of(std::string_view path) {
    auto slash = path.find_last_of("\\/:");
    return upper(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

Dos::Dos(Memory& memory, Clock& clock, Keyboard& keyboard, const DosConfig& config)
    : memory_(memory), clock_(clock), keyboard_(keyboard), config_(config), break_checking_(config.break_checking),
      arena_(memory) {}

// DOS takes the load image's size from the header: the pages, the last one
// holding as many bytes as it says (0: a whole page), less the header. A
// file shorter than that is loaded as far as it goes; the rest of the image
// is the memory as it was.
u32 Dos::image_bytes(std::span<const u8> file) {
    const u32 pages = word_at(file, viewer::MZ_PAGES);
    const u32 last = word_at(file, viewer::MZ_LAST_PAGE_BYTES) % viewer::MZ_PAGE_SIZE;
    const u32 header_bytes = u32(word_at(file, viewer::MZ_HEADER_PARAGRAPHS)) * 16;
    const u32 module = pages * viewer::MZ_PAGE_SIZE - (pages != 0 && last != 0 ? viewer::MZ_PAGE_SIZE - last : 0);
    if (module < header_bytes) throw RunError("DOS cannot run the file: its header says the program ends inside the header");
    return module - header_bytes;
}

ProgramStart Dos::load(std::span<const u8> file, std::string_view command_tail, std::string_view program_path) {
    if (file.size() < 0x1C || file[0] != 'M' || file[1] != 'Z') throw RunError("DOS cannot run the file: it is not an MZ executable");
    const std::size_t header_bytes = std::min<std::size_t>(u32(word_at(file, viewer::MZ_HEADER_PARAGRAPHS)) * 16, file.size());
    const u32 load_bytes = image_bytes(file);
    std::span<const u8> image = file.subspan(header_bytes, std::min<std::size_t>(load_bytes, file.size() - header_bytes));
    u32 needed = 0x10 + (load_bytes + 15) / 16 + word_at(file, viewer::MZ_MIN_EXTRA);
    if (needed > config_.free_paragraphs)
        throw RunError(fmt::format("DOS cannot load the program: it needs {} paragraphs and {} are free", needed,
                                   config_.free_paragraphs));

    program_path_ = std::string(program_path);
    file_.assign(file.begin(), file.end());
    build_environment(program_path);
    // The environment's block reaches up to the program's, as when DOS takes
    // both from one free block: no room between them to allocate.
    arena_.start(ENVIRONMENT_SEGMENT - 1);
    arena_.append(PSP_SEGMENT, PSP_SEGMENT - 1 - ENVIRONMENT_SEGMENT);
    arena_.append(PSP_SEGMENT, config_.free_paragraphs);
    note_blocks();
    build_psp(command_tail, ENVIRONMENT_SEGMENT);
    u16 image_segment = PSP_SEGMENT + 0x10;
    memory_.copy_in(linear_address(image_segment, 0), image);
    dta_seg_ = PSP_SEGMENT;
    dta_off_ = 0x80;

    ProgramStart start;
    start.environment = ENVIRONMENT_SEGMENT;
    start.psp = PSP_SEGMENT;
    start.cs = static_cast<u16>(image_segment + word_at(file, viewer::MZ_CS));
    start.ip = word_at(file, viewer::MZ_IP);
    start.ss = static_cast<u16>(image_segment + word_at(file, viewer::MZ_SS));
    start.sp = word_at(file, viewer::MZ_SP);
    return start;
}

void Dos::build_environment(std::string_view program_path) {
    std::string block = "COMSPEC=C:\\COMMAND.COM";
    block += '\0';
    block += "PATH=C:\\";
    block += '\0';
    block += '\0';
    if (config_.major >= 3) {
        block += '\1';
        block += '\0';
        block += program_path;
        block += '\0';
    }
    memory_.copy_in(linear_address(ENVIRONMENT_SEGMENT, 0),
                    std::span(reinterpret_cast<const u8*>(block.data()), block.size()));
    environment_.paragraphs = static_cast<u16>((block.size() + 15) / 16);
}

void Dos::replace_environment(const Block& block) {
    memory_.set16(linear_address(PSP_SEGMENT, 0x2C), block.segment);
    environment_ = block;
}

void Dos::build_psp(std::string_view command_tail, u16 environment) {
    if (command_tail.size() > 126) throw RunError("DOS cannot pass a command tail longer than 126 characters");
    u32 psp = linear_address(PSP_SEGMENT, 0);
    memory_.fill(psp, 0x100, 0);
    memory_.set(psp, 0xCD);
    memory_.set(psp + 1, 0x20);
    memory_.set16(psp + 2, static_cast<u16>(PSP_SEGMENT + config_.free_paragraphs));
    memory_.set16(psp + 0x2C, environment);
    memory_.set(psp + 0x80, static_cast<u8>(command_tail.size()));
    for (std::size_t i = 0; i < command_tail.size(); ++i) memory_.set(psp + 0x81 + u32(i), u8(command_tail[i]));
    memory_.set(psp + 0x81 + u32(command_tail.size()), 0x0D);
}

bool Dos::int21(platform::Regs& r) {
    u8 function = high_byte(r.ax);
    switch (function) {
    case 0x06:
        if (low_byte(r.dx) == 0xFF) read_key(r, false);
        else console_ += char(low_byte(r.dx));
        break;
    case 0x07: read_key(r, true); break;
    case 0x0C:
        keyboard_.flush();
        scan_pending_ = false;
        if (low_byte(r.ax) == 0x07) read_key(r, true);
        break;
    case 0x09: print_string(r); break;
    case 0x1A:
        dta_seg_ = r.ds;
        dta_off_ = r.dx;
        break;
    case 0x30:
        r.ax = make_word(config_.minor, config_.major);
        r.bx = 0;
        r.cx = 0;
        break;
    case 0x33:
        if (low_byte(r.ax) == 0x00) r.dx = make_word(high_byte(r.dx), break_checking_ ? 1 : 0);
        else if (low_byte(r.ax) == 0x01) break_checking_ = (low_byte(r.dx) & 1) != 0;
        break;
    case 0x48: allocate(r); break;
    case 0x4A: resize(r); break;
    case 0x4C:
        exit_code_ = low_byte(r.ax);
        return false;
    case 0x4E: find_first(r); break;
    case 0x3D: open_file(r); break;
    case 0x3E: close_file(r); break;
    case 0x3F: read_file(r); break;
    case 0x42: seek_file(r); break;
    default:
        throw RunError(fmt::format("the viewer called INT 21h function {:02X}h, which the simulated DOS does not have",
                                   function));
    }
    return true;
}

void Dos::read_key(platform::Regs& r, bool wait) {
    auto set_al = [&r](u8 value) { r.ax = make_word(high_byte(r.ax), value); };
    if (scan_pending_) {
        scan_pending_ = false;
        set_al(pending_scan_);
        return;
    }
    while (wait && keyboard_.empty()) {
        if (keyboard_.has_scheduled()) clock_.advance_tick();
        else if (!keyboard_.ask_for_key()) throw StillRunningError("the viewer waits for a key and no key is left to type");
    }
    if (keyboard_.empty()) {
        set_al(0);
        return;
    }
    Key key = keyboard_.pop();
    if (key.ascii == 0) {
        scan_pending_ = true;
        pending_scan_ = key.scan;
    }
    set_al(key.ascii);
}

void Dos::print_string(const platform::Regs& r) {
    for (u32 i = 0; i < 0x10000; ++i) {
        u8 c = memory_.get(linear_address(r.ds, static_cast<u16>(r.dx + i)));
        if (c == '$') return;
        console_ += char(c);
    }
}

void Dos::resize(platform::Regs& r) {
    u16 paragraphs = r.bx;
    const Arena::Resize done = arena_.resize(r.es, paragraphs);
    r.carry = done != Arena::Resize::done;
    if (done == Arena::Resize::bad_block) r.ax = ERROR_BAD_BLOCK;
    if (done == Arena::Resize::no_memory) {
        r.ax = ERROR_NO_MEMORY;
        r.bx = paragraphs;
    }
    note_blocks();
}

void Dos::allocate(platform::Regs& r) {
    u16 largest = 0;
    const std::optional<u16> segment = arena_.allocate(r.bx, PSP_SEGMENT, largest);
    r.carry = !segment;
    if (!segment) {
        r.ax = ERROR_NO_MEMORY;
        r.bx = largest;
        return;
    }
    memory_.fill(linear_address(*segment, 0), u32(r.bx) * 16, FRESH_MEMORY);
    r.ax = *segment;
    note_blocks();
}

// The program block and the blocks the program allocated, as the machine's
// guards look them up on every access.
void Dos::note_blocks() {
    program_paragraphs_ = arena_.paragraphs_of(PSP_SEGMENT);
    blocks_.clear();
    for (const Arena::Block& block : arena_.blocks())
        if (block.owner == PSP_SEGMENT && block.segment != PSP_SEGMENT && block.segment != ENVIRONMENT_SEGMENT)
            blocks_.push_back({block.segment, block.paragraphs});
}

std::string Dos::asciiz(u16 seg, u16 off) const {
    std::string text;
    for (u16 i = 0; i < 128; ++i) {
        u8 c = memory_.get(linear_address(seg, static_cast<u16>(off + i)));
        if (c == 0) break;
        text += char(c);
    }
    return text;
}

bool Dos::is_program_file(const std::string& path) const {
    return config_.program_file_found && upper(path) == upper(program_path_);
}

// The program's own file is the only one there is.
void Dos::open_file(platform::Regs& r) {
    if (!is_program_file(asciiz(r.ds, r.dx))) {
        r.carry = true;
        r.ax = ERROR_FILE_NOT_FOUND;
        return;
    }
    u16 handle = FIRST_FILE_HANDLE;
    while (open_files_.contains(handle)) ++handle;
    open_files_[handle] = 0;
    r.carry = false;
    r.ax = handle;
}

void Dos::close_file(platform::Regs& r) {
    r.carry = open_files_.erase(r.bx) == 0;
    if (r.carry) r.ax = ERROR_BAD_HANDLE;
}

void Dos::seek_file(platform::Regs& r) {
    const auto open = open_files_.find(r.bx);
    if (open == open_files_.end() || low_byte(r.ax) > 2 || config_.file_seeks_fail) {
        r.carry = true;
        r.ax = open == open_files_.end() ? ERROR_BAD_HANDLE : ERROR_BAD_FUNCTION;
        return;
    }
    const u32 distance = u32(r.cx) << 16 | r.dx;
    const std::vector<u8>& bytes = config_.file_after_start.empty() ? file_ : config_.file_after_start;
    const u32 base = low_byte(r.ax) == 0 ? 0 : low_byte(r.ax) == 1 ? open->second : u32(bytes.size());
    open->second = base + distance;
    r.carry = false;
    r.ax = static_cast<u16>(open->second);
    r.dx = static_cast<u16>(open->second >> 16);
}

void Dos::read_file(platform::Regs& r) {
    const auto open = open_files_.find(r.bx);
    if (open == open_files_.end() || config_.file_reads_fail) {
        r.carry = true;
        r.ax = open == open_files_.end() ? ERROR_BAD_HANDLE : ERROR_ACCESS_DENIED;
        return;
    }
    const std::vector<u8>& bytes = config_.file_after_start.empty() ? file_ : config_.file_after_start;
    const u32 at = std::min<u32>(open->second, static_cast<u32>(bytes.size()));
    const u16 count = static_cast<u16>(std::min<u32>(r.cx, static_cast<u32>(bytes.size()) - at));
    for (u16 i = 0; i < count; ++i) memory_.set(linear_address(r.ds, static_cast<u16>(r.dx + i)), bytes[at + i]);
    open->second += count;
    r.carry = false;
    r.ax = count;
}

void Dos::find_first(platform::Regs& r) {
    const std::string path = asciiz(r.ds, r.dx);
    if (!is_program_file(path)) {
        r.carry = true;
        r.ax = ERROR_FILE_NOT_FOUND;
        return;
    }
    u32 dta = linear_address(dta_seg_, dta_off_);
    memory_.fill(dta, 0x1E, 0);
    memory_.set(dta + 0x15, 0x20);  // archive attribute
    std::string name = file_name_of(path);
    memory_.fill(dta + 0x1E, 13, config_.found_name_unterminated ? u8{' '} : u8{0});
    for (std::size_t i = 0; i < name.size() && i < 12; ++i) memory_.set(dta + 0x1E + u32(i), u8(name[i]));
    r.carry = false;
    r.ax = 0;
}

}  // namespace sim
