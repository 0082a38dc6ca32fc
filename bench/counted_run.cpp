/*
 * Tallies what a simulated program does by looking at the two bytes at each instruction before it
 * executes. Counter adds straight into the caller's RunCounts, so a copy taken during the run is
 * current and can later be given to since() for the difference. Its own fields remember the last
 * IN, which is how it tells a polling loop from a lone read.
 */
#include "counted_run.h"

#include "sim/emulated_run.h"

namespace bench {

namespace {

// A loop of this many instructions or fewer around one IN polls its port.
constexpr std::uint64_t POLL_LOOP = 8;
constexpr double PICOSECONDS = 1e-12;
constexpr u8 INT = 0xCD, DOS = 0x21, READ = 0x3F;

bool is_in(u8 opcode) { return opcode == 0xE4 || opcode == 0xE5 || opcode == 0xEC || opcode == 0xED; }
// Counts what an XT's time depends on as the simulator runs the code.
class Counter : public sim::InstructionWatch {
public:
    explicit Counter(RunCounts& counts) : counts_(counts) {}

    void before(const sim::InstructionAt& at, sim::Machine& machine) override {
        ++counts_.instructions;
        const u32 linear = sim::linear_address(at.cs, at.ip);
        const u8 first = machine.memory().get(linear), second = machine.memory().get(linear + 1);
        if (is_in(first)) note_in(linear, machine.clock().now());
        // CX is read before the instruction runs, so it still holds the full repeat count; a count
        // of 0 adds nothing.
        if (sim::is_rep_prefix(first) && sim::is_string_instruction(second))
            counts_.repeated[static_cast<std::size_t>(sim::string_kind(second))] += at.cx;
        if (first == INT) note_service(second, at);
    }

private:
    void note_in(u32 linear, sim::Clock::Picoseconds now) {
        // The same IN met again within POLL_LOOP instructions is one turn of a loop: met at counts
        // 100 and 103, it adds 3 instructions and the time between the two. The first IN of a loop
        // adds nothing.
        if (linear == last_in_ && counts_.instructions - last_in_count_ <= POLL_LOOP) {
            counts_.polling_instructions += counts_.instructions - last_in_count_;
            counts_.polling_seconds += double(now - last_in_time_) * PICOSECONDS;
        }
        last_in_ = linear;
        last_in_count_ = counts_.instructions;
        last_in_time_ = now;
    }

    void note_service(u8 number, const sim::InstructionAt& at) {
        ++counts_.service_calls;
        if (number != DOS || (at.ax >> 8) != READ) return;
        ++counts_.file_reads;
        counts_.bytes_read += at.cx;
    }

    RunCounts& counts_;
    u32 last_in_ = 0;  // where the last IN was, and when
    std::uint64_t last_in_count_ = 0;
    sim::Clock::Picoseconds last_in_time_ = 0;
};

}  // namespace

// `earlier` must be a copy from the same counting, since the unsigned differences wrap if it holds
// more.
RunCounts RunCounts::since(const RunCounts& earlier) const {
    RunCounts d;
    d.instructions = instructions - earlier.instructions;
    for (std::size_t k = 0; k < repeated.size(); ++k) d.repeated[k] = repeated[k] - earlier.repeated[k];
    d.polling_instructions = polling_instructions - earlier.polling_instructions;
    d.polling_seconds = polling_seconds - earlier.polling_seconds;
    d.service_calls = service_calls - earlier.service_calls;
    d.file_reads = file_reads - earlier.file_reads;
    d.bytes_read = bytes_read - earlier.bytes_read;
    return d;
}

void run_counted(sim::Machine& machine, RunCounts& counts) {
    Counter counter(counts);
    sim::run_emulated_watched(machine, counter);
}

}  // namespace bench
