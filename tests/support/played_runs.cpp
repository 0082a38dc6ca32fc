/*
 * Runs a viewer file on a simulated machine and reduces the run to times and screen cells that can
 * be checked against a stream. Observers collect cells and polls while the program runs; the ticks
 * of start, end and exit are read from the trace afterwards. The polls then go to
 * `poll_off_the_stream`, which compares them with what `played_cells` draws.
 */
#include "support/played_runs.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "record/bios_data.h"
#include "support/played_streams.h"

namespace testing_support {

namespace {
constexpr double PERIODS_A_TICK = 65536.0;
}

PlayedRun run_played(const std::vector<u8>& file, std::size_t cells, bool snapshots, const sim::MachineConfig& config,
                     const std::function<sim::RunResult(sim::Machine&)>& run) {
    sim::Machine machine(config);
    machine.load(file, " /F /T1");
    PlayedRun out;
    auto screen_cells = [&machine, cells] {
        const std::vector<u8> video = machine.video().snapshot().video;
        return std::vector<u8>(video.begin(), video.begin() + static_cast<std::ptrdiff_t>(cells));
    };
    constexpr double PICOSECONDS = 1e12;
    constexpr u8 POLL_KEY = 0x06;
    std::optional<unsigned long long> start;
    if (snapshots) {
        machine.set_tick_observer([&](u32 tick) { out.cells_at[tick] = screen_cells(); });
        machine.set_interrupt_observer([&](u8 number, const platform::Regs& r) {
            if (number == 0x1A && !start) {
                start = machine.clock().now();
                // With a quarter of a tick left until the next interrupt, the phase is 0.75.
                out.start_phase = 1 - double(machine.clock().next_interrupt() - *start) / sim::Clock::TICK;
            }
            if (number == 0x21 && high_byte(r.ax) == POLL_KEY && start)
                out.polls.push_back({double(machine.clock().now() - *start) / PICOSECONDS, screen_cells()});
        });
    }
    out.exit_code = (run ? run(machine) : machine.run()).exit_code;
    out.last_cells = screen_cells();
    bool started = false;
    for (const sim::TraceEvent& e : machine.trace().events()) {
        if (!started && e.kind == sim::TraceEvent::Kind::interrupt && e.number == 0x1A) {
            out.start_tick = e.tick;
            started = true;
        }
        // A later match overwrites an earlier one, so the last stays.
        if (e.kind == sim::TraceEvent::Kind::port_write && e.port == viewer::TIMER_COMMAND) out.end_tick = e.tick;
        if (e.kind == sim::TraceEvent::Kind::interrupt) out.exit_tick = e.tick;
    }
    return out;
}

std::function<sim::RunResult(sim::Machine&)> start_before_tick(sim::Clock::Picoseconds before,
                                                               std::function<sim::RunResult(sim::Machine&)> run) {
    return [before, run = std::move(run)](sim::Machine& machine) {
        sim::Clock& clock = machine.clock();
        if (before != 0) {
            // With `before` or less left, time first goes on to that tick, so the next step cannot
            // come out negative. For a quarter tick wanted and a tenth left, it passes the tenth,
            // then three quarters.
            if (clock.next_interrupt() - clock.now() <= before) clock.pass(clock.next_interrupt() - clock.now());
            clock.pass(clock.next_interrupt() - clock.now() - before);
        }
        return run(machine);
    };
}

// The viewer reads the time a few calls before it polls a key.
std::optional<double> poll_off_the_stream(const PlayedRun& run, const writer::PlayedStream& stream) {
    constexpr double READ_BEFORE_POLL = 100e-6;
    const auto at = [&](double seconds) { return static_cast<u32>(std::max(0.0, seconds) * stream.rate); };
    for (const PlayPoll& poll : run.polls) {
        bool matched = false;
        // Any character count in the window may match: at 11,520 a second that is two or three
        // counts. The run needs snapshots and 4,000 bytes of cells; without polls nothing is
        // compared.
        for (u32 c = at(poll.seconds - READ_BEFORE_POLL); c <= at(poll.seconds) && !matched; ++c)
            matched = poll.cells == played_cells(stream, 80, 25, c);
        if (!matched) return poll.seconds;
    }
    return std::nullopt;
}

double ticks_of(u32 characters, u16 rate) { return double(characters) / rate * viewer::TIMER_HZ / PERIODS_A_TICK; }

// Rounds down, leaving out a character still arriving: one tick at 1,440 a second gives 79.09, so
// 79.
u32 characters_after(double ticks, u16 rate) {
    return static_cast<u32>(std::floor(ticks * PERIODS_A_TICK * rate / viewer::TIMER_HZ));
}

}  // namespace testing_support
