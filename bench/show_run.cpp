// How fast a day-long QuickShow runs on the simulated host, and whether
// its memory stays flat: a TIMED show of 23 hours 59 minutes started at
// midnight (a longer one would pass the next midnight, where the show
// starts counting again), three messages with a pause each, a Twister
// intermission of 20 seconds between them.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/sim/sim_host.h"
#include "show_fixture.h"
#include "show/run_show.h"

namespace glowtype {
namespace {

long ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void BM_TimedShowOfADay(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / ("gt-bench-show-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  Files files(dir.string(), GLOWTYPE_DATA_DIR);
  for (int i = 1; i <= 3; ++i) bench::WriteColorMessage(files, "MSG" + std::to_string(i), i);
  const int minutes = static_cast<int>(state.range(0));
  long rssBefore = 0, rssAfter = 0;
  for (auto _ : state) {
    SimOptions options;
    options.maxSeconds = minutes * 60.0 + 3600;
    options.startTime_s = 0;
    SimHost host(options);
    Machine m(host, files);
    auto g = std::make_unique<Glowtype>(m);
    bench::SetThreeMessageShow(*g, 2);
    g->show.timedHours = static_cast<int16_t>(minutes / 60);
    g->show.timedMinutes = static_cast<int16_t>(minutes % 60);
    rssBefore = ResidentKiB();
    RunShow(*g);
    rssAfter = ResidentKiB();
    state.counters["virtual_hours"] = static_cast<double>(host.nowNs()) / 3.6e12;
  }
  state.counters["rss_before_KiB"] = static_cast<double>(rssBefore);
  state.counters["rss_after_KiB"] = static_cast<double>(rssAfter);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_TimedShowOfADay)->Arg(60)->Arg(24 * 60 - 1)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace glowtype
