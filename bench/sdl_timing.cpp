// Whether time on the SDL host is true to the machine we stand in for, and
// agrees with the simulated host: the length of a PAUSE, one pass of the
// title animation, a 20-character line at each speed and wipe G, each on
// the SDL host (under SDL's dummy drivers unless a video driver is chosen
// in the environment) and on the simulated host in the same run, beside
// the figure the display cycles and the drawing costs give. Each row's
// label gives the figures and the goal.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "timing_rig.h"
#include "platform/sdl/sdl_host.h"

namespace glowtype::bench {
namespace {

// Runs fn on a fresh SDL host watched on the wall clock.
template <typename Fn>
auto OnSdl(Fn fn) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  SdlHost sdl(SdlHostOptions{.open_audio = false});
  WatchingHost host(sdl, [] { return SteadyNs(); });
  return fn(host);
}

// PAUSE s: s x 100 waits of 11 x 25 display cycles. Goal: within 0.5% of
// that on both hosts (the key test after each wait adds 0.23%).
void BM_Pause(benchmark::State& state) {
  const int seconds = static_cast<int>(state.range(0));
  TempFolder folder("pause");
  double sdl = 0, sim = 0;
  for (auto _ : state) {
    sdl = OnSdl([&](WatchingHost& h) { return PauseSeconds(h, folder.path.string(), seconds); });
    sim = OnSim([&](WatchingHost& h) { return PauseSeconds(h, folder.path.string(), seconds); });
  }
  const double goal = seconds * 100 * 275 * kScanLineSeconds;
  const bool met = std::abs(sdl / goal - 1) <= 0.005 && std::abs(sim / goal - 1) <= 0.005;
  state.counters["sdl_s"] = sdl;
  state.counters["sim_s"] = sim;
  state.SetLabel("PAUSE " + std::to_string(seconds) + ": SDL " + Fixed(sdl, 4) + " s (" + Percent(sdl, goal) +
                 "), sim " + Fixed(sim, 4) + " s (" + Percent(sim, goal) + "); goal " + Fixed(goal, 4) +
                 " s +-0.5%: " + Verdict(met));
}
BENCHMARK(BM_Pause)->Arg(10)->Arg(60)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

// One pass of the title animation. Goal: the two hosts agree within 1%.
void BM_TitlePass(benchmark::State& state) {
  TempFolder folder("title");
  double sdl = 0, sim = 0;
  for (auto _ : state) {
    sdl = OnSdl([&](WatchingHost& h) { return TitlePassSeconds(h, folder.path.string()); });
    sim = OnSim([&](WatchingHost& h) { return TitlePassSeconds(h, folder.path.string()); });
  }
  state.counters["sdl_s"] = sdl;
  state.counters["sim_s"] = sim;
  state.SetLabel("title pass: SDL " + Fixed(sdl, 4) + " s, sim " + Fixed(sim, 4) + " s (SDL " + Percent(sdl, sim) +
                 "); goal: agree within 1%: " + Verdict(sim > 0 && std::abs(sdl / sim - 1) <= 0.01));
}
BENCHMARK(BM_TitlePass)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

// A 20-character line at speed 1-4 (100%, 75%, 50%, 25%), per line, with
// its band fill. Goal: within 10% of the cost model's figure.
void BM_TwentyCharacterLine(benchmark::State& state) {
  const int speed = static_cast<int>(state.range(0));
  // Enough lines at 100% that the host's millisecond of slack at either
  // end of the stretch is small beside it.
  const int lines = speed == 1 ? 10 : 1;
  TempFolder folder("line");
  LineTimes sdl{}, sim{};
  for (auto _ : state) {
    sdl = OnSdl([&](WatchingHost& h) { return TwentyCharacterLines(h, folder.path.string(), speed, lines); });
    sim = OnSim([&](WatchingHost& h) { return TwentyCharacterLines(h, folder.path.string(), speed, lines); });
  }
  const double goal = sim.model_s;
  const bool met = goal > 0 && std::abs(sdl.measured_s / goal - 1) <= 0.10 && std::abs(sim.measured_s / goal - 1) <= 0.10;
  state.counters["sdl_ms"] = sdl.measured_s * 1e3;
  state.counters["sim_ms"] = sim.measured_s * 1e3;
  state.SetLabel("20-character line at " + std::to_string(125 - 25 * speed) + "%: SDL " +
                 Fixed(sdl.measured_s * 1e3, 2) + " ms (" + Percent(sdl.measured_s, goal) + "), sim " +
                 Fixed(sim.measured_s * 1e3, 2) + " ms (" + Percent(sim.measured_s, goal) + "); cost model " +
                 Fixed(goal * 1e3, 2) + " ms +-10%: " + Verdict(met));
}
BENCHMARK(BM_TwentyCharacterLine)->DenseRange(1, 4)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// Wipe G. Goal: about 0.6 s (the cost model's tuning), both hosts within
// 10% of the simulated host's figure, which is the model's.
void BM_WipeG(benchmark::State& state) {
  TempFolder folder("wipe");
  double sdl = 0, sim = 0;
  for (auto _ : state) {
    sdl = OnSdl([&](WatchingHost& h) { return WipeGSeconds(h, folder.path.string()); });
    sim = OnSim([&](WatchingHost& h) { return WipeGSeconds(h, folder.path.string()); });
  }
  state.counters["sdl_s"] = sdl;
  state.counters["sim_s"] = sim;
  state.SetLabel("wipe G: SDL " + Fixed(sdl, 4) + " s (" + Percent(sdl, sim) + "), sim (the cost model) " +
                 Fixed(sim, 4) + " s; goal about 0.6 s, SDL within 10%: " +
                 Verdict(std::abs(sdl / sim - 1) <= 0.10 && std::abs(sim / 0.6 - 1) <= 0.10));
}
BENCHMARK(BM_WipeG)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
}  // namespace glowtype::bench
