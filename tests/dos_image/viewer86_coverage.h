#pragma once
// The 8086 viewer's instructions, as a sweep of its code finds them, and
// what emulated runs executed of them: each instruction, and each
// conditional branch both taken and not.

#include <string>
#include <vector>

#include "i8086_decoder.h"
#include "sim/emulated_run.h"

namespace testing_support {

struct CodeSite {
    bool in_module = false;
    u16 offset = 0;
    Decoded8086 insn;
};

class Viewer86Code {
public:
    // Throws std::logic_error, naming the place, at bytes that are no 8086
    // instruction.
    Viewer86Code();

    const std::vector<CodeSite>& sites() const { return sites_; }
    // The site at this offset of the region or the module (the playback
    // code behind it among it), or -1.
    int site_at(bool in_module, u16 offset) const;
    // "label+offset", for messages.
    std::string where(const CodeSite& site) const;

private:
    void sweep(bool in_module, u16 from, u16 to);

    std::vector<u8> module_;  // with the playback code behind it, as a played file holds it
    std::vector<CodeSite> sites_;
    std::vector<int> region_index_, module_index_;
};

class Viewer86Coverage : public sim::InstructionWatch {
public:
    explicit Viewer86Coverage(const Viewer86Code& code);

    // Before each run: the last instruction seen belongs to the run before.
    void start_run();
    // Throws RunError when the run executes outside the viewer's code, or
    // inside one of its instructions.
    void before(const sim::InstructionAt& at, sim::Machine& machine) override;
    void add(const Viewer86Coverage& other);

    std::size_t executed() const;
    std::size_t branches_both_ways() const;
    std::size_t branches() const;
    // What no run has done yet, one line each.
    std::vector<std::string> missed() const;

private:
    const Viewer86Code& code_;
    std::vector<bool> executed_, taken_, fell_through_;
    int previous_ = -1;
    u32 previous_linear_ = 0;
};

}  // namespace testing_support
