// How fast the player and the wipes run on a virtual clock: a 40-line
// message (mixed fonts, Double lines, scrolling, no pauses) at 100%, as
// virtual seconds played per wall second, and the drawing time of each wipe.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "frame/state.h"
#include "platform/host.h"
#include "player/effects.h"
#include "player/player.h"

namespace glowtype {
namespace {

// Virtual time only: waits and drawing costs move the clock, keys never come.
class VirtualClockHost : public Host {
 public:
  VirtualClockHost() { screen_.setGraphicsMode(); }
  std::string pollKey() override {
    nowNs += 500'000;
    return "";
  }
  void waitDisplayCycles(int64_t cycles) override {
    if (cycles > 0) nowNs += cycles * 1'000'000'000 / 31469;
  }
  void waitVerticalRetrace() override {
    const double frame = 1e9 / 59.94;
    nowNs = static_cast<int64_t>((std::floor(nowNs / frame) + 1) * frame) + 1;
  }
  double timer() override {
    nowNs += 100'000;
    return std::floor(std::fmod(nowNs / 1e9, 86400.0) * 18.2065) / 18.2065;
  }
  void tone(double, double seconds) override { nowNs += static_cast<int64_t>(seconds * 1e9); }
  void chargeDrawing(int64_t ns) override { nowNs += ns; }
  uint32_t randomSeed() override { return 1; }
  Screen& screen() override { return screen_; }

  Screen screen_;
  int64_t nowNs = 12LL * 3600 * 1'000'000'000;
};

struct Rig {
  Rig()
      : dir(std::filesystem::temp_directory_path() / ("gt-bench-player-" + std::to_string(::getpid()))),
        files((std::filesystem::create_directories(dir), dir.string()), GLOWTYPE_DATA_DIR),
        m(host, files),
        g(std::make_unique<Glowtype>(m)) {}
  ~Rig() { std::filesystem::remove_all(dir); }

  std::filesystem::path dir;
  VirtualClockHost host;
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
    const int64_t start = rig.host.nowNs;
    benchmark::DoNotOptimize(PlayMessage(*rig.g, lastRow, 1));
    virtualNs += rig.host.nowNs - start;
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
    const int64_t start = rig.host.nowNs;
    RunWipe(*rig.g, letter, static_cast<int>(state.iterations() % 15 + 1));
    virtualNs += rig.host.nowNs - start;
  }
  state.counters["virtual_ms"] = virtualNs / 1e6 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Wipe)->DenseRange(0, 6)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace glowtype
