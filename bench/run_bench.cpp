// Whole runs of a screen file on the simulated PC, in process: the 80 x 25
// example shown on a VGA until a key, by the host build of the viewer and by
// the file's own real-mode code under emulation; and the whole-run fuzz
// target over its seeds.

#include <benchmark/benchmark.h>

#include <string>

#include "files/whole_file.h"
#include "import/to_screen.h"
#include "sim/emulated_run.h"
#include "sim/key_feeder.h"
#include "sim/screen_file_run.h"
#include "seeds/seeds.h"
#include "targets.h"
#include "writer/screen_file.h"

namespace {

std::vector<u8> welcome_file() {
    const std::vector<u8> dump = files::read_file(std::string(VITRINE_SOURCE_DIR) + "/examples/welcome.raw");
    return writer::build_screen_file(import::screen_of_art("dump", dump, {.type = import::SourceType::raw}));
}

// As show and render run it: no trace kept.
void welcome_run_core(benchmark::State& state, const char* preset) {
    const std::vector<u8> file = welcome_file();
    sim::ScreenFileRun run;
    run.file = file;
    run.machine.video = sim::video_preset(preset);
    run.machine.trace = sim::TraceDetail::none;
    run.keys = {{sim::ENTER_KEY, std::nullopt}};
    for (auto _ : state) {
        sim::RunShown shown = sim::run_screen_file(run);
        benchmark::DoNotOptimize(shown.exit_code);
    }
}
BENCHMARK_CAPTURE(welcome_run_core, vga, "vga")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(welcome_run_core, cga, "cga")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(welcome_run_core, mda, "mda")->Unit(benchmark::kMicrosecond);

// The machine alone: memory, DOS with the file loaded, the cards and the
// BIOS's entry display.
void machine_build(benchmark::State& state) {
    const std::vector<u8> file = welcome_file();
    for (auto _ : state) {
        sim::Machine machine;
        machine.load(file, "");
        benchmark::DoNotOptimize(machine.start().cs);
    }
}
BENCHMARK(machine_build)->Unit(benchmark::kMicrosecond);

void welcome_run_image(benchmark::State& state) {
    const std::vector<u8> file = welcome_file();
    for (auto _ : state) {
        sim::Machine machine;
        machine.load(file, "");
        sim::feed_keys(machine, {{sim::ENTER_KEY, std::nullopt}}, [] {});
        benchmark::DoNotOptimize(sim::run_emulated(machine).exit_code);
    }
}
BENCHMARK(welcome_run_image)->Unit(benchmark::kMicrosecond);

// Runs a second, as libFuzzer would count them on these inputs.
void whole_run_fuzz_seeds(benchmark::State& state) {
    const std::vector<fuzz::Seed> seeds = fuzz::seeds_for("whole_run");
    std::size_t runs = 0;
    for (auto _ : state) {
        for (const fuzz::Seed& seed : seeds) benchmark::DoNotOptimize(fuzz::whole_run(seed.bytes));
        runs += seeds.size();
    }
    state.counters["runs_per_second"] = benchmark::Counter(static_cast<double>(runs), benchmark::Counter::kIsRate);
}
BENCHMARK(whole_run_fuzz_seeds)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
