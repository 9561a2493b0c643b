// One frame shown on a 1920x1080 output under SDL's dummy driver (no
// graphics card: the processor scales), by each scaling rule, of the title
// picture and of noise. Goal: sharp under 1 ms, and no more than twice
// integer in the same run.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "platform/files.h"
#include "platform/picture.h"
#include "platform/screen.h"
#include "platform/sdl/frame_convert.h"
#include "platform/sdl/presenter.h"
#include "platform/sharp_scale.h"

namespace {

// The title picture as the program shows it (the frame a sign shows most,
// with rows alike as in any picture), or noise: no two rows alike, every
// pixel's edge blended (the worst case).
std::vector<uint32_t> Frame(bool noise) {
  std::vector<uint32_t> frame(glowtype::kScreenPixels);
  if (noise) {
    std::mt19937 random(7);
    for (uint32_t& p : frame) p = 0xFF000000u | (random() & 0x00FFFFFFu);
    return frame;
  }
  glowtype::Screen screen;
  glowtype::Files files(".", GLOWTYPE_DATA_DIR);
  glowtype::RunPicture(screen, files, "vgaintro");
  glowtype::ConvertFrame(screen, frame.data(), glowtype::kScreenWidth);
  return frame;
}

void BM_PresentAt1920x1080(benchmark::State& state) {
  const auto scaling = static_cast<glowtype::Scaling>(state.range(0));
  const int rotation = static_cast<int>(state.range(1));
  const std::vector<uint32_t> frame = Frame(state.range(2) != 0);
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 1920, 1080, 0);
  {
    glowtype::Presenter presenter(window, scaling, rotation);
    for (auto _ : state) presenter.show(frame.data());
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
}
BENCHMARK(BM_PresentAt1920x1080)
    ->ArgNames({"scaling", "rotation", "noise"})
    ->Args({static_cast<int>(glowtype::Scaling::Sharp), 0, 0})
    ->Args({static_cast<int>(glowtype::Scaling::Integer), 0, 0})
    ->Args({static_cast<int>(glowtype::Scaling::Stretch), 0, 0})
    ->Args({static_cast<int>(glowtype::Scaling::Sharp), 90, 0})
    ->Args({static_cast<int>(glowtype::Scaling::Sharp), 0, 1})
    ->Args({static_cast<int>(glowtype::Scaling::Integer), 0, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The processor's scaling alone, without SDL: what a frame costs on a
// machine without a graphics card, apart from handing it to the window.
void BM_SharpScaleAlone(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  const std::vector<uint32_t> frame = Frame(true);
  std::vector<uint32_t> out(static_cast<size_t>(w) * h);
  for (auto _ : state) {
    glowtype::SharpScale(frame.data(), 0, w, h, out.data(), w);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SharpScaleAlone)->Args({1440, 1080})->Args({1280, 960})->Unit(benchmark::kMicrosecond);

}  // namespace
