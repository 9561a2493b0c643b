// The processor's share while a Twister intermission runs on a 1920x1080
// output (sharp, the picture 1440x1080), against a bare SDL program that
// shows a 640x480 texture scaled to the same 1440x1080 at the same frame
// rate. Both under SDL's dummy driver, so both without a graphics card
// (SDL's own software renderer for the bare one). Goal: within twice the
// bare program's share. Under X (make bench runs it under Xvfb, whose
// OpenGL is Mesa's llvmpipe) the Twister runs once on each path: auto
// (the processor where the renderer is a software one), gpu (SDL's
// renderer all the same) and cpu; each says its threads and memory.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <sys/resource.h>

#include <dirent.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <memory>
#include <thread>
#include <vector>

#include "frame/state.h"
#include "platform/files.h"
#include "platform/sdl/sdl_host.h"
#include "show/run_show.h"
#include "toolkit/machine.h"

namespace {

using Clock = std::chrono::steady_clock;

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
}

constexpr int kSeconds = 5;

// The threads of this process, and its resident memory in MB.
int Threads() {
  int n = 0;
  if (DIR* d = opendir("/proc/self/task")) {
    while (dirent* e = readdir(d)) n += e->d_name[0] != '.';
    closedir(d);
  }
  return n;
}
double ResidentMb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * 4096.0 / (1 << 20);
}
double g_twister_fps = 0;  // the rate the bare program keeps to

void BM_TwisterAt1920x1080(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const auto choice = static_cast<glowtype::RendererChoice>(state.range(0));
  double cpu = 0, wall = 0, frames = 0;
  bool processor = false;
  std::string driver = "?";
  int threads = 0;
  double resident = 0;
  for (auto _ : state) {
    glowtype::SdlHost host(
        glowtype::SdlHostOptions{.open_audio = false, .scaling = glowtype::Scaling::Sharp, .renderer = choice});
    processor = host.onProcessor();
    if (SDL_GetCurrentVideoDriver()) driver = SDL_GetCurrentVideoDriver();
    // The dummy display is 1024x768: a window of the full screen's size
    // gives the same output.
    SDL_SetWindowSize(SDL_GetWindowFromID(1), 1920, 1080);
    host.pumpEvents();
    glowtype::Files files(".", GLOWTYPE_DATA_DIR);
    glowtype::Machine machine(host, files);
    auto g = std::make_unique<glowtype::Glowtype>(machine);
    g->show.intermissionType = 8;  // Twister
    host.screen().setGraphicsMode();
    const int64_t frames_before = host.framesShown();
    const double cpu_start = CpuSeconds();
    const auto start = Clock::now();
    glowtype::RunIntermissionFor(g->m, *g, g->show, kSeconds);
    cpu += CpuSeconds() - cpu_start;
    wall += std::chrono::duration<double>(Clock::now() - start).count();
    frames += static_cast<double>(host.framesShown() - frames_before);
    threads = Threads();
    resident = ResidentMb();
  }
  if (choice == glowtype::RendererChoice::Auto) g_twister_fps = frames / wall;
  state.counters["cpu_percent"] = 100 * cpu / wall;
  state.counters["frames_per_s"] = frames / wall;
  state.counters["threads"] = threads;
  state.counters["resident_mb"] = resident;
  const char* names[] = {"auto", "gpu", "cpu"};
  state.SetLabel(std::string("--renderer ") + names[state.range(0)] + ": " +
                 (processor ? "on the processor" : "SDL's renderer") + " (" + driver + ")");
}
BENCHMARK(BM_TwisterAt1920x1080)
    ->Arg(static_cast<int>(glowtype::RendererChoice::Auto))
    ->Arg(static_cast<int>(glowtype::RendererChoice::Gpu))
    ->Arg(static_cast<int>(glowtype::RendererChoice::Cpu))
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

void BM_BareSdlAtTheSameRate(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  const double fps = g_twister_fps > 0 ? g_twister_fps : 59.94;
  double cpu = 0, wall = 0;
  for (auto _ : state) {
    SDL_Init(SDL_INIT_VIDEO);
    SDL_Window* window = SDL_CreateWindow("bare", 0, 0, 1920, 1080, 0);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 640, 480);
    std::vector<uint32_t> pixels(640 * 480, 0xFF0000AAu);
    const SDL_Rect dest{240, 0, 1440, 1080};
    const double cpu_start = CpuSeconds();
    const auto start = Clock::now();
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1 / fps));
    auto next = start;
    for (int frame = 0; Clock::now() - start < std::chrono::seconds(kSeconds); ++frame) {
      pixels[static_cast<size_t>(frame * 7919) % pixels.size()] ^= 0x00FFFFFFu;
      SDL_UpdateTexture(texture, nullptr, pixels.data(), 640 * 4);
      SDL_RenderClear(renderer);
      SDL_RenderCopy(renderer, texture, nullptr, &dest);
      SDL_RenderPresent(renderer);
      SDL_Event event;
      while (SDL_PollEvent(&event)) {
      }
      next += period;
      std::this_thread::sleep_until(next);
    }
    cpu += CpuSeconds() - cpu_start;
    wall += std::chrono::duration<double>(Clock::now() - start).count();
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
  }
  state.counters["cpu_percent"] = 100 * cpu / wall;
  state.counters["frames_per_s"] = fps;
}
BENCHMARK(BM_BareSdlAtTheSameRate)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
