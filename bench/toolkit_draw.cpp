// The real cost of the toolkit's drawing into the frame (the virtual cost
// charged to the host is a separate matter): lines, a whole-screen fill,
// a screen of text and image puts, and the effects' random shapes (each
// row saying how many pixels it set and the real time a pixel took).
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "platform/draw_cost.h"
#include "platform/files.h"
#include "platform/sim/sim_host.h"
#include "player/random_shape.h"
#include "toolkit/random.h"
#include "toolkit/draw.h"
#include "toolkit/image.h"
#include "toolkit/machine.h"
#include "toolkit/text.h"

namespace glowtype {
namespace {

// The charged drawing cost adds up to years of virtual time over a run;
// the simulated machine must not switch off in the middle.
SimOptions LongRun() {
  SimOptions o;
  o.maxSeconds = 1e9;
  return o;
}

struct Bench {
  SimHost host{LongRun()};
  Files files{"/tmp", ""};
  Machine m{host, files};
  Bench() { m.screen.setGraphicsMode(); }
};

void BM_GraphLineRandom(benchmark::State& state) {
  Bench b;
  std::mt19937 rng(1);
  std::vector<int> c(4096);
  for (int& v : c) v = static_cast<int>(rng() % 640);
  size_t i = 0;
  for (auto _ : state) {
    GraphColor(b.m, static_cast<int>(i & 15), 0);
    GraphLine(b.m, c[i % 4096], c[(i + 1) % 4096] % 480, c[(i + 2) % 4096], c[(i + 3) % 4096] % 480);
    i += 4;
  }
  benchmark::DoNotOptimize(b.m.screen.pixels.data());
}
BENCHMARK(BM_GraphLineRandom);

// Across the screen: horizontal, diagonal (corner to corner) and steep.
void BM_GraphLineAcross(benchmark::State& state) {
  Bench b;
  const int kind = static_cast<int>(state.range(0));
  GraphColor(b.m, 14, 0);
  for (auto _ : state) {
    if (kind == 0) GraphLine(b.m, 0, 240, 639, 240);
    if (kind == 1) GraphLine(b.m, 0, 0, 639, 479);
    if (kind == 2) GraphLine(b.m, 300, 0, 340, 479);
    if (kind == 3) GraphLine(b.m, -2000, -1000, 2639, 1479);  // mostly off the screen
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_GraphLineAcross)->Arg(0)->Arg(1)->Arg(2)->Arg(3);

// The shapes the effects draw, from their random values: 3 lines, 4
// circles, 5 boxes, 6 filled boxes. The charged time a shape adds to the
// virtual clock beside the real time it took.
void BM_EffectShape(benchmark::State& state) {
  Bench b;
  const int type = static_cast<int>(state.range(0));
  Random random;
  std::vector<RandomShapeValues> shapes(4096);
  for (auto& v : shapes) v = RandomShape(random);
  size_t i = 0;
  const int64_t start = b.host.nowNs();
  for (auto _ : state) {
    const RandomShapeValues& v = shapes[i++ % shapes.size()];
    if (type == 3) DrawLine(b.m, v.x1, v.y1, v.x2, v.y2, v.color);
    if (type == 4) DrawCircle(b.m, v.x1, v.y1, v.r, v.color);
    if (type == 5) DrawBox(b.m, v.x1, v.y1, v.x2, v.y2, v.color);
    if (type == 6) FillBox(b.m, v.x1, v.y1, v.x2, v.y2, v.color);
  }
  benchmark::DoNotOptimize(b.m.screen.pixels.data());
  state.counters["charged_ns_per_shape"] =
      static_cast<double>(b.host.nowNs() - start) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_EffectShape)->DenseRange(3, 6);

void BM_FillBoxScreen(benchmark::State& state) {
  Bench b;
  int c = 0;
  for (auto _ : state) {
    FillBox(b.m, 0, 0, 639, 479, c++ & 15);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FillBoxScreen);

// 30 rows of 80 characters, without scrolling.
void BM_GraphPrintScreen(benchmark::State& state) {
  Bench b;
  const std::string row(80, 'W');
  for (auto _ : state) {
    for (int r = 1; r <= 30; ++r) {
      GraphLocate(b.m, r, 1);
      GraphPrint(b.m, r == 30 ? row.substr(0, 79) : row);
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_GraphPrintScreen);

// A main-menu item (242 x 27) and a whole-screen image.
void BM_PutImage(benchmark::State& state) {
  Bench b;
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.m.screen.at(x, y) = static_cast<uint8_t>((x ^ y) & 15);
  std::vector<int16_t> img(GetImageWords(w, h));
  GetImage(b.m, 0, 0, w - 1, h - 1, img, 0);
  const PutMode mode = state.range(2) ? PutMode::Xor : PutMode::Pset;
  for (auto _ : state) {
    PutImage(b.m, 640 - w, 480 - h, img, 0, mode);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PutImage)->Args({242, 27, 0})->Args({242, 27, 1})->Args({640, 480, 0});

void BM_GetImage(benchmark::State& state) {
  Bench b;
  std::vector<int16_t> img(GetImageWords(242, 27));
  for (auto _ : state) {
    GetImage(b.m, 100, 100, 341, 126, img, 0);
    benchmark::DoNotOptimize(img.data());
  }
}
BENCHMARK(BM_GetImage);

}  // namespace
}  // namespace glowtype
