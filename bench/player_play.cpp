// How fast the player and the wipes run on a virtual clock: a 40-line
// message (mixed fonts, Double lines, scrolling, no pauses) at 100%, as
// virtual seconds played per wall second, and the drawing time of each wipe.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "frame/state.h"
#include "platform/sim/sim_host.h"
#include "player/effects.h"
#include "player/player.h"

namespace glowtype {
namespace {

struct Rig {
  Rig()
      : host(Options()),
        dir(std::filesystem::temp_directory_path() / ("gt-bench-player-" + std::to_string(::getpid()))),
        files((std::filesystem::create_directories(dir), dir.string()), GLOWTYPE_DATA_DIR),
        m(host, files),
        g(std::make_unique<Glowtype>(m)) {
    host.screen().setGraphicsMode();
  }
  ~Rig() { std::filesystem::remove_all(dir); }

  static SimOptions Options() {
    SimOptions o;
    o.maxSeconds = 1e9;  // never the end of the run
    return o;
  }

  SimHost host;
  std::filesystem::path dir;
  Files files;
  Machine m;
  std::unique_ptr<Glowtype> g;
};

// Forty lines of 20 characters: `fonts` fonts in turn (each change is a
// font load), every fourth line Double, colours changing, so the screen
// scrolls many times.
int FortyLines(MessageBuffer& b, int fonts) {
  b.clear();
  b.master().attr[kScreenColor] = 1;
  b.master().attr[kFont] = 1;
  for (int i = 0; i < 40; ++i) {
    MessageLine& line = b[7 + i];
    line.text = "THE QUICK BROWN FOX ";
    line.text[19] = static_cast<char>('a' + i % 26);
    auto& a = line.attr;
    a[kScreenColor] = static_cast<int16_t>(i % 7 + 1);
    a[kTextColor] = 15;
    a[kUnderline] = i % 3 == 0;
    a[kJustify] = 1;
    a[kHeight] = i % 4 == 3 ? 2 : 1;
    a[kSpeed] = 1;
    a[kFirstPixel] = 0;
    a[kUnderlineEnd] = 639;
    a[kFirstChar] = 1;
    a[kLastChar] = 20;
    a[kTopTitle] = 1;
    a[kBottomTitle] = 1;
    a[kFont] = static_cast<int16_t>(i % fonts + 1);
  }
  return 46;
}

void BM_PlayFortyLineMessage(benchmark::State& state) {
  Rig rig;
  const int lastRow = FortyLines(rig.g->message, static_cast<int>(state.range(0)));
  state.SetLabel(state.range(0) == 1 ? "one font" : "font changes on every line");
  int64_t virtualNs = 0;
  for (auto _ : state) {
    const int64_t start = rig.host.nowNs();
    benchmark::DoNotOptimize(PlayMessage(rig.g->m, *rig.g, rig.g->message, lastRow, 1));
    virtualNs += rig.host.nowNs() - start;
  }
  // As a rate: virtual seconds played per wall second.
  state.counters["virtual_s_per_s"] = benchmark::Counter(virtualNs / 1e9, benchmark::Counter::kIsRate);
  state.counters["virtual_ms_per_play"] = virtualNs / 1e6 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PlayFortyLineMessage)->Arg(5)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Wipe(benchmark::State& state) {
  Rig rig;
  const char letter = static_cast<char>('A' + state.range(0));
  state.SetLabel(std::string("wipe ") + letter);
  int64_t virtualNs = 0;
  for (auto _ : state) {
    const int64_t start = rig.host.nowNs();
    RunWipe(rig.g->m, letter, static_cast<int>(state.iterations() % 15 + 1));
    virtualNs += rig.host.nowNs() - start;
  }
  state.counters["virtual_ms"] = virtualNs / 1e6 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Wipe)->DenseRange(0, 6)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace glowtype
