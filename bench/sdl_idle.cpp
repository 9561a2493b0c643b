// What a program waiting for a key costs on the SDL host: it polls without
// pause, and the host must turn that into sleep without making a key late.
// Under SDL's dummy drivers unless a video driver is chosen in the
// environment (make bench runs it under Xvfb too when xvfb-run is there).
//   - CPU share of one core over 10 s of polling, beside a bare program
//     that waits with SDL_WaitEventTimeout in the same run. Goal: under X
//     at most 0.3%; under the dummy driver (where SDL itself looks for
//     events every millisecond) at most 1.2 times the bare program.
//   - Latency from an SDL event to the program reading it as a key.
//     Goal: 95% within 1 ms, or (where SDL itself polls) within what a
//     bare SDL_WaitEventTimeout program gets.
//   - Wake-ups a second of a sign whose screen is black (nothing to play:
//     it looks again every 10 seconds), counted as the program thread's
//     context switches over 10 s. Goal under X: at most 10 a second
//     (under the dummy driver SDL itself looks for events every
//     millisecond, so there it is only reported).
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/files.h"
#include "platform/sdl/sdl_host.h"
#include "program/program.h"
#include "timing_rig.h"
#include "toolkit/machine.h"

namespace glowtype::bench {
namespace {

constexpr double kWaitSeconds = 10;

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
         usage.ru_stime.tv_usec / 1e6;
}

// The CPU share of one core that body takes, called until `seconds` of
// wall time have passed.
template <typename Body>
double CpuPercent(double seconds, Body body) {
  const double cpu_start = CpuSeconds();
  const int64_t start = SteadyNs();
  const int64_t until = start + static_cast<int64_t>(seconds * 1e9);
  while (SteadyNs() < until) body();
  return 100 * (CpuSeconds() - cpu_start) / ((SteadyNs() - start) / 1e9);
}

std::unique_ptr<SdlHost> MakeHost() {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  auto host = std::make_unique<SdlHost>(SdlHostOptions{.open_audio = false});
  host->screen().setGraphicsMode();
  return host;
}

void BM_KeyWaitCpu(benchmark::State& state) {
  auto host = MakeHost();
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?";
  double waiting = 0, bare = 0;
  int64_t polls = 0;
  for (auto _ : state) {
    waiting = CpuPercent(kWaitSeconds, [&] {
      benchmark::DoNotOptimize(host->pollKey());
      ++polls;
    });
    // The bare program: a frame's wait for an event, again and again.
    bare = CpuPercent(kWaitSeconds, [] {
      SDL_Event event;
      SDL_WaitEventTimeout(&event, 16);
    });
  }
  const bool x = driver == "x11" || driver == "wayland";
  const bool met = x ? waiting <= 0.3 : waiting <= 1.2 * bare;
  state.counters["cpu_percent"] = waiting;
  state.counters["bare_percent"] = bare;
  state.counters["polls_per_s"] = polls / kWaitSeconds;
  state.SetLabel("key wait CPU (" + driver + "): " + Fixed(waiting, 3) + "% of a core, bare SDL_WaitEventTimeout " +
                 Fixed(bare, 3) + "% (" + Fixed(bare > 0 ? waiting / bare : 0, 2) + "x); goal " +
                 (x ? std::string("at most 0.3%") : std::string("at most 1.2x the bare program")) + ": " +
                 Verdict(met));
}
BENCHMARK(BM_KeyWaitCpu)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

// A typist on another thread: a key every 20-60 ms as an SDL event, the
// time it was made noted; read_key waits for a key and returns once it
// has one. The latencies in ms, sorted.
template <typename ReadKey>
std::vector<double> Latencies(int keys, ReadKey read_key) {
  std::atomic<int64_t> pushed_ns{0};
  std::atomic<bool> read{true};
  std::thread typist([&] {
    std::mt19937 random(3);
    for (int i = 0; i < keys; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20 + random() % 41));
      while (!read.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      read = false;
      SDL_Event event{};
      event.type = SDL_TEXTINPUT;
      std::strcpy(event.text.text, "k");
      pushed_ns = SteadyNs();
      SDL_PushEvent(&event);
    }
  });
  std::vector<double> out;
  for (int got = 0; got < keys; ++got) {
    read_key();
    out.push_back((SteadyNs() - pushed_ns.load()) / 1e6);
    read = true;
  }
  typist.join();
  std::sort(out.begin(), out.end());
  return out;
}

double Mean(const std::vector<double>& v) {
  double sum = 0;
  for (double x : v) sum += x;
  return v.empty() ? 0 : sum / static_cast<double>(v.size());
}
double P95(const std::vector<double>& v) { return v.empty() ? 0 : v[v.size() * 95 / 100]; }

// Beside it, a bare program reading the same events with
// SDL_WaitEventTimeout: where SDL itself looks for events only every
// millisecond (the dummy driver), no program waiting with it does better.
void BM_KeyLatency(benchmark::State& state) {
  auto host = MakeHost();
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?";
  constexpr int kKeys = 200;
  std::vector<double> latencies, bare;
  for (auto _ : state) {
    latencies = Latencies(kKeys, [&] {
      while (host->pollKey().empty()) {
      }
    });
    bare = Latencies(kKeys, [] {
      SDL_Event event;
      while (!(SDL_WaitEventTimeout(&event, 16) && event.type == SDL_TEXTINPUT)) {
      }
    });
  }
  const double p95 = P95(latencies), bare_p95 = P95(bare);
  const bool met = p95 <= std::max(1.0, bare_p95 * 1.05);
  state.counters["mean_ms"] = Mean(latencies);
  state.counters["p95_ms"] = p95;
  state.counters["max_ms"] = latencies.back();
  state.counters["bare_p95_ms"] = bare_p95;
  state.SetLabel("key latency (" + driver + "): mean " + Fixed(Mean(latencies), 3) + " ms, 95% within " +
                 Fixed(p95, 3) + " ms, worst " + Fixed(latencies.back(), 3) + " ms; bare SDL_WaitEventTimeout: mean " +
                 Fixed(Mean(bare), 3) + " ms, 95% within " + Fixed(bare_p95, 3) +
                 " ms; goal 95% within 1 ms (or within the bare program's): " + Verdict(met));
}
BENCHMARK(BM_KeyLatency)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

// Voluntary and forced context switches of the calling thread: each time
// it slept and woke, or was put off the processor.
int64_t ContextSwitches() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_nvcsw + usage.ru_nivcsw;
}

void BM_BlackSignWakeups(benchmark::State& state) {
  namespace fs = std::filesystem;
  auto host = MakeHost();
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?";
  const fs::path dir = fs::temp_directory_path() / ("glowtype-bench-black-" + std::to_string(getpid()));
  fs::create_directories(dir);
  double per_second = 0, cpu = 0;
  for (auto _ : state) {
    Files files(dir.string(), GLOWTYPE_DATA_DIR);
    Machine machine(*host, files);
    std::thread closer([&] {
      std::this_thread::sleep_for(std::chrono::duration<double>(kWaitSeconds));
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    });
    const int64_t before = ContextSwitches();
    const double cpu_start = CpuSeconds();
    const int64_t wall_start = SteadyNs();
    try {
      RunProgram(machine, "", SignOptions{.on = true});
    } catch (const HostShutdown&) {
    }
    closer.join();
    const int64_t switches = ContextSwitches() - before;
    const double wall = (SteadyNs() - wall_start) / 1e9;
    per_second = switches / wall;
    cpu = 100 * (CpuSeconds() - cpu_start) / wall;
  }
  fs::remove_all(dir);
  const bool x = driver == "x11" || driver == "wayland";
  state.counters["wakeups_per_s"] = per_second;
  state.counters["cpu_percent"] = cpu;
  state.SetLabel("black sign (" + driver + "): " + Fixed(per_second, 1) + " wake-ups a second, " + Fixed(cpu, 3) +
                 "% of a core; goal under X at most 10 a second: " + (x ? Verdict(per_second <= 10) : "not measured"));
}
BENCHMARK(BM_BlackSignWakeups)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
}  // namespace glowtype::bench
