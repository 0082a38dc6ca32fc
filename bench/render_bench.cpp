// An 80 x 25 VGA text screen to PNG bytes in memory, and the share of that
// time spent in the PNG encoder.

#include <benchmark/benchmark.h>

#include <chrono>

#include "render/png.h"

namespace {

// Every character and attribute once, with a font of varied patterns, so the
// encoder sees a picture as busy as real screens.
sim::Snapshot busy_text_screen() {
    sim::Snapshot s;
    s.visible = true;
    s.mode = 3;
    s.columns = 80;
    s.rows = 25;
    s.char_width = 9;
    s.char_height = 16;
    s.attribute_mode = 0x0C;
    s.blink = true;
    s.video.assign(sim::Snapshot::VIDEO_BYTES, 0);
    for (unsigned i = 0; i < 80 * 25; ++i) {
        s.video[2 * i] = static_cast<u8>(i * 7);
        s.video[2 * i + 1] = static_cast<u8>(i / 80 * 16 + i % 16);
    }
    for (u8 i = 0; i < 16; ++i) s.attribute_palette[i] = i;
    s.dac.resize(768);
    for (unsigned i = 0; i < 768; ++i) s.dac[i] = static_cast<u8>(i * 37 % 64);
    s.font_block0.assign(sim::Snapshot::FONT_BLOCK_BYTES, 0);
    s.font_block1.assign(sim::Snapshot::FONT_BLOCK_BYTES, 0);
    for (unsigned c = 0; c < 256; ++c)
        for (unsigned line = 2; line < 14; ++line) s.font_block0[c * 32 + line] = static_cast<u8>(c * line ^ line << 3);
    return s;
}

void text_screen_to_png(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const sim::Snapshot s = busy_text_screen();
    Clock::duration rendering{}, encoding{};
    std::size_t png_bytes = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const render::Image image = render::render_image(s);
        const auto rendered = Clock::now();
        const std::vector<u8> png = render::encode_png(image);
        encoding += Clock::now() - rendered;
        rendering += rendered - start;
        png_bytes = png.size();
        benchmark::DoNotOptimize(png.data());
    }
    state.counters["png_share"] = std::chrono::duration<double>(encoding).count() /
                                  std::chrono::duration<double>(encoding + rendering).count();
    state.counters["png_bytes"] = static_cast<double>(png_bytes);
}
BENCHMARK(text_screen_to_png)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
