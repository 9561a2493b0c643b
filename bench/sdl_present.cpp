// The SDL host's conversion of one 640x480 frame of colour indices through
// the 16 DAC registers into the texture's 32-bit pixels, done once for
// every frame shown. Goal: well under 0.3 ms on one core.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "platform/sdl/frame_convert.h"

namespace {

glowtype::Screen BusyScreen() {
  glowtype::Screen screen;
  screen.setGraphicsMode();
  std::mt19937 random(7);
  for (uint8_t& p : screen.pixels) p = static_cast<uint8_t>(random() & 15);
  return screen;
}

void BM_ConvertFrame(benchmark::State& state) {
  const glowtype::Screen screen = BusyScreen();
  std::vector<uint32_t> out(glowtype::kScreenPixels);
  for (auto _ : state) {
    glowtype::ConvertFrame(screen, out.data(), glowtype::kScreenWidth);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * glowtype::kScreenPixels);
}
BENCHMARK(BM_ConvertFrame)->Unit(benchmark::kMicrosecond);

// A fade changes the registers every frame: the table is rebuilt each time.
void BM_ConvertFrameWhileFading(benchmark::State& state) {
  glowtype::Screen screen = BusyScreen();
  std::vector<uint32_t> out(glowtype::kScreenPixels);
  uint8_t level = 0;
  for (auto _ : state) {
    level = static_cast<uint8_t>((level + 1) & 63);
    for (glowtype::DacColor& c : screen.dac) c = {level, level, level};
    glowtype::ConvertFrame(screen, out.data(), glowtype::kScreenWidth);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ConvertFrameWhileFading)->Unit(benchmark::kMicrosecond);

}  // namespace
