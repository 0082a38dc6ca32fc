#include "viewer86_coverage.h"

#include <fmt/format.h>

#include <stdexcept>

#include "platform/dos86/viewer86.h"
#include "record/screen_header.h"
#include "sim/machine.h"
#include "sim/run_error.h"
#include "writer/viewer_region.h"

namespace testing_support {

namespace {

constexpr u16 CODE_START = 0x014C;  // behind the record

u16 module_paragraph(sim::Machine& machine) {
    const u32 header = sim::linear_address(machine.viewer_segment(), viewer::HEADER_OFFSET);
    return machine.memory().get16(header + offsetof(viewer::ScreenHeader, module_paragraph));
}

}  // namespace

Viewer86Code::Viewer86Code()
    : module_(writer::viewer_module_that_plays()), region_index_(viewer::HEADER_OFFSET, -1),
      module_index_(module_.size(), -1) {
    sweep(false, 0, 3);  // the entry jump over the record
    sweep(false, CODE_START, viewer86::VIEWER86_CODE_END);
    // The module's last byte is padding, and the playback code's after it.
    const u16 module_end = static_cast<u16>(viewer86::viewer86_module().size());
    sweep(true, 0, static_cast<u16>(module_end - 1));
    sweep(true, module_end, static_cast<u16>(module_.size() - 1));
}

void Viewer86Code::sweep(bool in_module, u16 from, u16 to) {
    const std::span<const u8> image = in_module ? std::span<const u8>(module_) : viewer86::viewer86_region();
    std::vector<int>& index = in_module ? module_index_ : region_index_;
    for (u16 at = from; at < to;) {
        const std::optional<Decoded8086> insn = decode_8086(image.subspan(at, to - at));
        CodeSite site{in_module, at, insn.value_or(Decoded8086{})};
        if (!insn) throw std::logic_error("no 8086 instruction at " + where(site));
        index[at] = static_cast<int>(sites_.size());
        sites_.push_back(site);
        at = static_cast<u16>(at + insn->length);
    }
}

int Viewer86Code::site_at(bool in_module, u16 offset) const {
    const std::vector<int>& index = in_module ? module_index_ : region_index_;
    return offset < index.size() ? index[offset] : -1;
}

std::string Viewer86Code::where(const CodeSite& site) const {
    const viewer86::Viewer86Label* best = nullptr;
    for (const viewer86::Viewer86Label& label : viewer86::viewer86_labels())
        if (label.in_module == site.in_module && label.offset <= site.offset && (!best || label.offset >= best->offset))
            best = &label;
    const std::string name = best ? std::string(best->name) : "?";
    return fmt::format("{}{}+{:X}h ({} {:04X}h)", site.in_module ? "module " : "", name,
                       site.offset - (best ? best->offset : 0), site.in_module ? "module" : "segment", site.offset);
}

Viewer86Coverage::Viewer86Coverage(const Viewer86Code& code)
    : code_(code),
      executed_(code.sites().size()),
      taken_(code.sites().size()),
      fell_through_(code.sites().size()) {}

void Viewer86Coverage::start_run() { previous_ = -1; }

void Viewer86Coverage::before(const sim::InstructionAt& at, sim::Machine& machine) {
    const u16 cs = at.cs, ip = at.ip;
    const u16 viewer = machine.viewer_segment();
    const u16 paragraph = module_paragraph(machine);
    int site = -1;
    if (cs == viewer) site = code_.site_at(false, ip);
    else if (paragraph != 0 && cs == static_cast<u16>(viewer + paragraph)) site = code_.site_at(true, ip);
    else throw sim::RunError(fmt::format("the 8086 viewer runs code at {:04X}:{:04X}, outside its own", cs, ip));
    if (site < 0)
        throw sim::RunError(fmt::format("the 8086 viewer runs {:04X}:{:04X}, which is no instruction's start", cs, ip));
    const u32 linear = sim::linear_address(cs, ip);
    if (previous_ >= 0) {
        const CodeSite& branch = code_.sites()[static_cast<std::size_t>(previous_)];
        if (branch.insn.conditional) {
            const bool fell = linear == previous_linear_ + branch.insn.length;
            (fell ? fell_through_ : taken_)[static_cast<std::size_t>(previous_)] = true;
        }
    }
    executed_[static_cast<std::size_t>(site)] = true;
    previous_ = site;
    previous_linear_ = linear;
}

void Viewer86Coverage::add(const Viewer86Coverage& other) {
    for (std::size_t i = 0; i < executed_.size(); ++i) {
        executed_[i] = executed_[i] || other.executed_[i];
        taken_[i] = taken_[i] || other.taken_[i];
        fell_through_[i] = fell_through_[i] || other.fell_through_[i];
    }
}

std::size_t Viewer86Coverage::executed() const {
    std::size_t count = 0;
    for (bool e : executed_) count += e ? 1 : 0;
    return count;
}

std::size_t Viewer86Coverage::branches() const {
    std::size_t count = 0;
    for (const CodeSite& site : code_.sites()) count += site.insn.conditional ? 1 : 0;
    return count;
}

std::size_t Viewer86Coverage::branches_both_ways() const {
    std::size_t count = 0;
    for (std::size_t i = 0; i < executed_.size(); ++i)
        count += code_.sites()[i].insn.conditional && taken_[i] && fell_through_[i] ? 1 : 0;
    return count;
}

std::vector<std::string> Viewer86Coverage::missed() const {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < executed_.size(); ++i) {
        const CodeSite& site = code_.sites()[i];
        if (!executed_[i]) lines.push_back("never executed: " + code_.where(site));
        else if (site.insn.conditional && !taken_[i]) lines.push_back("branch never taken: " + code_.where(site));
        else if (site.insn.conditional && !fell_through_[i]) lines.push_back("branch always taken: " + code_.where(site));
    }
    return lines;
}

}  // namespace testing_support
