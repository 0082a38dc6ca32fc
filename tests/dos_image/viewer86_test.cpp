// The 8086 viewer against the C++ core: the scenario tables and randomised
// runs, each run by the host build and by the 8086 viewer under emulation,
// must leave the same run behind; together they execute every instruction
// of the viewer and take every conditional branch both ways, and every
// instruction is one that an 8086 has.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cstdio>
#include <mutex>
#include <thread>

#include "i8086_decoder.h"
#include "input_classes.h"
#include "platform/dos86/viewer86.h"
#include "random_scenarios.h"
#include "sim/run_error.h"
#include "support/run_comparison.h"
#include "viewer86_coverage.h"

using namespace testing_support;

namespace {

// The longest test of the suite, minutes on two cores: every run is emulated
// instruction by instruction. Full coverage comes after about 3,000 runs of
// the random sequence; the rest finds what coverage alone does not. Under the
// sanitizers an emulated run is ten times slower: there the tables run
// emulated in BothBuilds, and this test takes the rare cases and the start of
// the random sequence, for memory faults. scripts/soak runs a longer
// sequence (VIEWER86_RANDOM_RUNS in the environment).
constexpr std::size_t WHOLE_SEQUENCE = 10000;
#ifdef VIEWER86_SANITIZED
constexpr bool TABLES = false;
constexpr std::size_t RANDOM_RUNS = 40;
#else
constexpr bool TABLES = true;
constexpr std::size_t RANDOM_RUNS = WHOLE_SEQUENCE;
#endif

std::size_t random_runs() {
    const char* runs = std::getenv("VIEWER86_RANDOM_RUNS");
    return runs ? std::stoul(runs) : RANDOM_RUNS;
}

constexpr u32 RANDOM_SEED = 17;

struct Outcome {
    std::optional<ScenarioRun> run;
    std::string error;  // the RunError that ended it instead
};

// An emulated run's error names the instruction too, " (at CS:IP)", which
// the host build has none of.
std::string without_code_address(std::string error) {
    const std::size_t at = error.rfind(" (at ");
    if (at != std::string::npos && error.ends_with(")")) error.erase(at);
    return error;
}

Outcome outcome(const Scenario& s, const std::function<sim::RunResult(sim::Machine&)>& runner) {
    try {
        return {run_scenario(s, runner), {}};
    } catch (const sim::RunError& e) {
        return {std::nullopt, without_code_address(e.what())};
    }
}

std::vector<std::string> compare(const Scenario& s, Viewer86Coverage& coverage) {
    const Outcome host = outcome(s, native);
    const Outcome image = outcome(s, [&coverage](sim::Machine& m) {
        coverage.start_run();
        return sim::run_emulated_watched(m, coverage);
    });
    if (host.run.has_value() != image.run.has_value() || host.error != image.error)
        return {fmt::format("the runs end differently: {} | {}", image.error, host.error)};
    if (!host.run) return {};
    return run_differences(*image.run, *host.run, s.config.video.extended_mode_call);
}

// A run as a failure names it: enough to make it again.
std::string describe(const Scenario& s) {
    const writer::StoredScreen& screen = s.screen;
    return fmt::format("{} ({} knobs{}, type {:02X}h mode {:02X}h {}x{} row bytes {}, {}{}{}, tail \"{}\", keys \"{}\"{})",
                       s.name, s.config.video.preset, s.config.video.no_retrace ? " no retrace" : "",
                       screen.screen_type, screen.screen_mode, screen.columns, screen.rows, screen.row_bytes,
                       screen.block ? "block " : "", screen.extension ? "extended " : "",
                       screen.extension && screen.extension->ice ? "iCE" : "", s.tail, s.keys,
                       s.prepare ? ", damaged" : "");
}

std::vector<Scenario> unfiltered_scenarios() {
    std::vector<Scenario> all;
    if (TABLES) {
        all = scenarios();
        for (const Scenario& s : extended_scenarios()) all.push_back(s);
        for (const Scenario& s : row_block_scenarios()) all.push_back(s);
        for (const Scenario& s : played_scenarios()) all.push_back(s);
        for (Scenario s : scenarios()) {
            s.config.video.no_retrace = true;
            s.name += "_no_retrace";
            all.push_back(s);
        }
    }
    for (Scenario& s : rare_scenarios()) all.push_back(std::move(s));
    for (Scenario& s : random_scenarios(RANDOM_SEED, random_runs())) all.push_back(std::move(s));
    return all;
}

// The runs of every class of input, reported; a class that no run meets fails.
void check_input_classes(const std::vector<Scenario>& all) {
    std::string report;
    for (const auto& [name, count] : class_counts(all)) {
        report += fmt::format("  {:>6}  {}\n", count, name);
        EXPECT_GT(count, 0u) << "no run meets the input class \"" << name << "\"";
    }
    std::printf("runs of each input class:\n%s", report.c_str());
}

std::vector<Scenario> only_the_runs_asked_for(std::vector<Scenario> all) {
    // VIEWER86_ONLY=name (or part of names) runs only those runs: a failure
    // names its run, and this makes it again alone.
    if (const char* only = std::getenv("VIEWER86_ONLY")) {
        std::vector<Scenario> some;
        for (Scenario& s : all) if (s.name.find(only) != std::string::npos) some.push_back(s);
        return some;
    }
    return all;
}

TEST(Viewer86, EveryInstructionIsAnInstructionOfThe8086) {
    Viewer86Code code;
    EXPECT_GT(code.sites().size(), 1000u);
    EXPECT_LE(viewer86::VIEWER86_CODE_END, 0x0FC0) << "the code passes the ScreenHeader";
}

TEST(Viewer86, AgreesWithTheCoreOnEveryRunAndRunsAllOfItsCode) {
    const Viewer86Code code;
    std::vector<Scenario> every_run = unfiltered_scenarios();
    if (TABLES && random_runs() >= WHOLE_SEQUENCE) check_input_classes(every_run);
    const std::vector<Scenario> runs = only_the_runs_asked_for(std::move(every_run));
    const unsigned threads = std::max(2u, std::thread::hardware_concurrency());
    std::vector<Viewer86Coverage> coverage(threads, Viewer86Coverage(code));
    std::mutex lock;
    std::vector<std::string> failures;
    std::atomic<std::size_t> next = 0;
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            for (std::size_t i = next++; i < runs.size(); i = next++) {
                const std::vector<std::string> differences = compare(runs[i], coverage[t]);
                if (differences.empty()) continue;
                std::lock_guard<std::mutex> guard(lock);
                for (const std::string& d : differences) failures.push_back(describe(runs[i]) + ": " + d);
            }
        });
    for (std::thread& w : workers) w.join();
    for (std::size_t i = 0; i < std::min<std::size_t>(failures.size(), 40); ++i) ADD_FAILURE() << failures[i];
    EXPECT_EQ(failures.size(), 0u) << "differences";

    if (!TABLES || random_runs() < WHOLE_SEQUENCE) return;  // coverage is a property of the whole set
    for (unsigned t = 1; t < threads; ++t) coverage[0].add(coverage[t]);
    const Viewer86Coverage& all = coverage[0];
    RecordProperty("instructions", static_cast<int>(code.sites().size()));
    RecordProperty("executed", static_cast<int>(all.executed()));
    RecordProperty("branches", static_cast<int>(all.branches()));
    RecordProperty("branches_both_ways", static_cast<int>(all.branches_both_ways()));
    const std::vector<std::string> missed = all.missed();
    std::string list;
    for (const std::string& line : missed) list += line + "\n";
    EXPECT_TRUE(missed.empty()) << all.executed() << " of " << code.sites().size() << " instructions executed, "
                                << all.branches_both_ways() << " of " << all.branches()
                                << " branches both ways; not yet:\n"
                                << list;
}

struct Encoding {
    std::vector<u8> bytes;
    int length;  // 0: no 8086 instruction
    bool conditional = false;
};

TEST(I8086Decoder, KnowsThe8086sInstructionsAndNoLaterOnes) {
    const Encoding encodings[] = {
        {{0xB8, 0x34, 0x12}, 3},             // mov ax, 1234h
        {{0x26, 0x8A, 0x07}, 3},             // mov al, [es:bx]
        {{0x8B, 0x46, 0x06}, 3},             // mov ax, [bp+6]
        {{0x81, 0x3E, 0x08, 0x00, 0xB4, 0x03}, 6},  // cmp word [8], 3B4h
        {{0xF6, 0x06, 0x36, 0x10, 0x01}, 5}, // test byte [1036h], 1
        {{0xF3, 0xA5}, 2},                   // rep movsw
        {{0xE2, 0xFE}, 2, true},             // loop
        {{0x74, 0x00}, 2, true},             // jz
        {{0xE3, 0x10}, 2, true},             // jcxz
        {{0xEB, 0x00}, 2},                   // jmp short
        {{0xCD, 0x21}, 2},                   // int 21h
        {{0xD4, 0x0A}, 2},                   // aam
        {{0x60}, 0},                         // pusha
        {{0x68, 0x34, 0x12}, 0},             // push imm16
        {{0x6A, 0x01}, 0},                   // push imm8
        {{0xC1, 0xE0, 0x04}, 0},             // shl ax, 4
        {{0xC8, 0x00, 0x00, 0x00}, 0},       // enter
        {{0x0F, 0xB6, 0xC0}, 0},             // movzx
        {{0x66, 0x40}, 0},                   // operand size prefix
        {{0x67, 0x8B, 0x00}, 0},             // address size prefix
        {{0x64, 0x8A, 0x07}, 0},             // fs:
        {{0x8E, 0xC8}, 0},                   // mov cs, ax
        {{0x8C, 0xE0}, 0},                   // mov ax, fs
        {{0xD8, 0xC0}, 0},                   // a coprocessor instruction
        {{0xFF, 0xD8}, 0},                   // call far to a register
        {{0x8D, 0xC0}, 0},                   // lea from a register
        {{0xB8, 0x34}, 0},                   // cut short
    };
    for (const Encoding& e : encodings) {
        const std::optional<Decoded8086> d = decode_8086(e.bytes);
        ASSERT_EQ(d.has_value(), e.length != 0) << fmt::format("{:02X}", fmt::join(e.bytes, " "));
        if (!d) continue;
        EXPECT_EQ(d->length, e.length) << fmt::format("{:02X}", fmt::join(e.bytes, " "));
        EXPECT_EQ(d->conditional, e.conditional) << fmt::format("{:02X}", fmt::join(e.bytes, " "));
    }
}

}  // namespace
