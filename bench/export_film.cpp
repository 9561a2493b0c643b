// How fast glowtype-export films a minute of a QuickShow at 30 frames a
// second, as a multiple of real time on one core (processor time of the
// one thread), and whether its memory stays flat however long the film:
// three messages with a pause each and 5 seconds of intermission between
// them, a blank screen or the Twister (lines all over the screen in every
// frame, the hardest case for both encoders), as MP4 at 1280x960 (one
// encoder thread) and as GIF at its 640x480. Each GIF is set beside what
// gifsicle -O3 makes of it (when gifsicle is installed; the row says so
// when it is not). Goal: within 1.3 times gifsicle's bytes, 50x real time.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "export/export.h"
#include "platform/files.h"
#include "show_fixture.h"

namespace glowtype {
namespace {

long ResidentKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
  return 0;
}

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

struct ShowDir {
  explicit ShowDir(int intermission) : dir(std::filesystem::temp_directory_path() / ("gt-bench-export-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(dir);
    Files files(dir.string(), GLOWTYPE_DATA_DIR);
    for (int i = 1; i <= 3; ++i) bench::WriteColorMessage(files, "MSG" + std::to_string(i), i);
    // CONTINUOUS, alphabetical, three messages, 5 s of the intermission.
    files.write("fileconf.dat", " 1 \r\n 2 \r\n 3 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 5 \r\n " +
                                    std::to_string(intermission) + " \r\nMSG1\r\nMSG2\r\nMSG3\r\n");
  }
  ~ShowDir() { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

void BM_ExportShow(benchmark::State& state) {
  const bool gif = state.range(0) == 1;
  const int seconds = static_cast<int>(state.range(1));
  const bool twister = state.range(2) == 8;
  ShowDir show(static_cast<int>(state.range(2)));
  ExportRequest r;
  r.dir = show.dir.string();
  r.dataDir = GLOWTYPE_DATA_DIR;
  r.input = "fileconf.dat";
  r.output = (show.dir / (gif ? "out/show.gif" : "out/show.mp4")).string();
  std::filesystem::create_directories(show.dir / "out");
  r.seconds = seconds;
  r.threads = 1;
  // A fourth argument of 1: in full HD, the sharp picture of 1440x1080.
  const bool hd = state.range(3) == 1;
  if (hd) r.width = 1920, r.height = 1080;
  state.SetLabel(std::string(gif ? (hd ? "GIF 1920x1080 sharp, " : "GIF 640x480, ")
                                 : (hd ? "MP4 1920x1080 sharp, " : "MP4 1280x960, ")) +
                 std::to_string(seconds) + " s, " + (twister ? "Twister" : "blank") + " intermission");
  double cpu = 0;
  for (auto _ : state) {
    const double start = CpuSeconds();
    std::string error;
    if (!ExportMessage(r, &error)) state.SkipWithError(error.c_str());
    cpu += CpuSeconds() - start;
  }
  // Everything runs on one thread: its processor time is the time on one
  // core, whatever else the machine is doing.
  state.counters["x_real_time"] = seconds * static_cast<double>(state.iterations()) / cpu;
  state.counters["peak_rss_MiB"] = ResidentKiB() / 1024.0;
  const double bytes = static_cast<double>(std::filesystem::file_size(r.output));
  state.counters["file_KiB"] = bytes / 1024.0;
  if (!gif) return;
  const double speed = seconds * static_cast<double>(state.iterations()) / cpu;
  std::string label = std::string(hd ? "GIF 1920x1080 sharp, " : "GIF 640x480, ") + std::to_string(seconds) + " s, " +
                      (twister ? "Twister" : "blank") + " intermission: " + std::to_string(speed).substr(0, 6) +
                      "x real time (goal 50x: " + (speed >= 50 ? "met" : "MISSED") + ")";
  const std::string optimised = (show.dir / "out/gifsicle.gif").string();
  const std::string command = "gifsicle -O3 '" + r.output + "' -o '" + optimised + "' 2>/dev/null";
  if (std::system("command -v gifsicle >/dev/null 2>&1") != 0) {
    state.SetLabel(label + "; gifsicle is not installed: no comparison");
    return;
  }
  const auto start = std::chrono::steady_clock::now();
  if (std::system(command.c_str()) != 0) {
    state.SetLabel(label + "; gifsicle failed");
    return;
  }
  const double gifsicleSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double theirs = static_cast<double>(std::filesystem::file_size(optimised));
  state.counters["gifsicle_KiB"] = theirs / 1024.0;
  state.counters["gifsicle_s"] = gifsicleSeconds;
  const double ratio = bytes / theirs;
  state.SetLabel(label + "; " + std::to_string(ratio).substr(0, 4) + "x the bytes of gifsicle -O3 (goal 1.3x: " +
                 (ratio <= 1.3 ? "met" : "MISSED") + ")");
}
// The peak memory is the process's: run each on its own
// (--benchmark_filter) to compare a minute with four.
BENCHMARK(BM_ExportShow)
    ->ArgsProduct({{0, 1}, {60, 240}, {1, 8}, {0}})
    ->ArgsProduct({{0, 1}, {60}, {8}, {1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
}  // namespace glowtype
