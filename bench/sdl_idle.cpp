// What a program waiting for a key costs on the SDL host: it polls without
// pause, and the host must turn that into sleep. Reports the CPU share of
// one core over a second of polling, under SDL's dummy drivers unless a
// video driver is chosen in the environment. Goal: close to 0%.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdlib>

#include "platform/sdl/sdl_host.h"

namespace {

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
         usage.ru_stime.tv_usec / 1e6;
}

void BM_IdleKeyWait(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  glowtype::SdlHost host(glowtype::SdlHostOptions{.open_audio = false});
  host.screen().setGraphicsMode();
  double cpu = 0, wall = 0;
  int64_t polls = 0;
  for (auto _ : state) {
    const double cpu_start = CpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    const auto until = start + std::chrono::seconds(1);
    while (std::chrono::steady_clock::now() < until) {
      benchmark::DoNotOptimize(host.pollKey());
      ++polls;
    }
    cpu += CpuSeconds() - cpu_start;
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["cpu_percent"] = 100 * cpu / wall;
  state.counters["polls_per_s"] = polls / wall;
}
BENCHMARK(BM_IdleKeyWait)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
