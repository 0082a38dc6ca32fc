#pragma once
// The DOS of the simulated PC: program loading, memory blocks, console,
// Ctrl-Break flag, file search, reads of the program's own file and
// termination.

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "sim/arena.h"

namespace sim {

class Memory;
class Clock;
class Keyboard;

struct DosConfig {
    u8 major = 6;
    u8 minor = 22;
    bool break_checking = false;
    // Paragraphs that DOS can give the program, from its PSP on: the largest
    // free block, which DOS reports and gives the program it loads.
    u16 free_paragraphs = 0x9900;
    // Whether find-first finds the program's own file.
    bool program_file_found = true;
    // Find-first fills the whole 13-byte name field, without a zero, as
    // some network redirectors do.
    bool found_name_unterminated = false;
    // Every read of the program's file fails, as on a bad sector; every
    // seek in it fails.
    bool file_reads_fail = false;
    bool file_seeks_fail = false;
    // What the program's file holds when the program opens it, if another
    // file took its place after DOS loaded it; empty: the loaded file.
    std::vector<u8> file_after_start;
};

// Where DOS put the program and how it starts it.
struct ProgramStart {
    u16 environment = 0;
    u16 psp = 0;
    u16 cs = 0, ip = 0, ss = 0, sp = 0;
};

class Dos {
public:
    static constexpr u16 ENVIRONMENT_SEGMENT = 0x0600;
    static constexpr u16 PSP_SEGMENT = 0x0700;
    // Memory that DOS hands out is not cleared: from power-on on, the
    // arena up to 640 KB holds a pattern that shows who relies on zeros.
    static constexpr u32 ARENA_START = u32(PSP_SEGMENT) * 16, ARENA_END = 0xA0000;
    static constexpr u8 FRESH_MEMORY = 0xF6;

    Dos(Memory& memory, Clock& clock, Keyboard& keyboard, const DosConfig& config);

    // Loads an MZ program as DOS does; throws RunError when DOS would refuse it.
    ProgramStart load(std::span<const u8> file, std::string_view command_tail, std::string_view program_path);
    // Handles INT 21h. Returns false at termination, with the exit code kept.
    bool int21(platform::Regs& r);

    const std::string& console() const { return console_; }
    bool break_checking() const { return break_checking_; }
    u8 exit_code() const { return exit_code_; }
    u16 program_block_paragraphs() const { return program_paragraphs_; }
    struct Block {
        u16 segment;
        u16 paragraphs;
    };
    const Block& environment() const { return environment_; }
    // Points the PSP at another environment block, as a test of a damaged
    // one does; the block becomes the one the program may read.
    void replace_environment(const Block& block);
    // The blocks the program allocated, in the order of their addresses.
    const std::vector<Block>& allocated_blocks() const { return blocks_; }
    // Handles of the program's file that the program has open.
    std::size_t open_files() const { return open_files_.size(); }

private:
    static u32 image_bytes(std::span<const u8> file);
    void build_environment(std::string_view program_path);
    void build_psp(std::string_view command_tail, u16 environment);
    void read_key(platform::Regs& r, bool wait);
    void print_string(const platform::Regs& r);
    void resize(platform::Regs& r);
    void allocate(platform::Regs& r);
    void find_first(platform::Regs& r);
    std::string asciiz(u16 seg, u16 off) const;
    bool is_program_file(const std::string& path) const;
    void open_file(platform::Regs& r);
    void read_file(platform::Regs& r);
    void seek_file(platform::Regs& r);
    void close_file(platform::Regs& r);
    void note_blocks();

    Memory& memory_;
    Clock& clock_;
    Keyboard& keyboard_;
    DosConfig config_;
    std::string program_path_;
    std::string console_;
    bool break_checking_ = false;
    u8 pending_scan_ = 0;
    bool scan_pending_ = false;
    u16 dta_seg_ = 0, dta_off_ = 0;
    Arena arena_;
    u16 program_paragraphs_ = 0;
    Block environment_{ENVIRONMENT_SEGMENT, 0};
    std::vector<Block> blocks_;
    std::vector<u8> file_;
    std::map<u16, u32> open_files_;  // handle, position
    u8 exit_code_ = 0;
};

}  // namespace sim
