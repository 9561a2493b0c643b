// glowtype-web over HTTP, as a process of its own on the loopback: requests
// a second and the p50/p99 time of an answer on 1, 16 and 64 kept-alive
// connections for the page, the list of 10/100/300 messages and cached
// thumbnails (goals on one connection: 5000/s for the page, 1000/s for the
// list of 300); the memory after minutes of mixed load (flat); and the
// peak memory and the page's answer time while a 1 GiB chunked upload, or
// 300 idle and 30 slow connections, go on.
//
//   GLOWTYPE_BENCH_SECONDS  seconds of each load (default 1)
//   GLOWTYPE_BENCH_MINUTES  minutes of the mixed load (default 0.25; 10 for the long run)
//   GLOWTYPE_WEB            another glowtype-web to measure (an earlier build, say)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "web/web_process.h"

namespace {

using Clock = std::chrono::steady_clock;

double EnvNumber(const char* name, double fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atof(v) : fallback;
}

std::string Program() {
  const char* v = std::getenv("GLOWTYPE_WEB");
  return v && *v ? v : GLOWTYPE_WEB_PATH;
}

// A sign's folder of n messages, and its server; one per size, kept for
// the whole run.
struct Sign {
  std::string dir;
  std::unique_ptr<glowtype::WebProcess> web;
};

Sign& SignOf(int messages) {
  static std::map<int, Sign> signs;
  Sign& s = signs[messages];
  if (!s.web) {
    s.dir = std::filesystem::temp_directory_path() / ("glowtype-bench-http-" + std::to_string(::getpid()) + "-" +
                                                      std::to_string(messages));
    std::filesystem::create_directories(s.dir);
    for (int i = 0; i < messages; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "M%03d.MES", i);
      std::ofstream(s.dir + "/" + name, std::ios::binary) << glowtype::kHelloMessage;
    }
    s.web = std::make_unique<glowtype::WebProcess>(s.dir, std::vector<std::string>{"--data", GLOWTYPE_DATA_DIR}, Program());
    std::atexit([] {
      for (auto& [n, sign] : signs) {
        sign.web.reset();
        std::filesystem::remove_all(sign.dir);
      }
    });
  }
  return s;
}

std::string Get(int port, const std::string& path) {
  return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n\r\n";
}

// One kept-alive connection that asks again when the server closed it.
class Connection {
 public:
  explicit Connection(int port) : port_(port), client_(std::make_unique<glowtype::RawClient>(port)) {}
  // The answer's status (-1: none).
  int ask(const std::string& request) {
    for (int attempt = 0; attempt < 2; ++attempt) {
      if (!client_->send(request)) {
        client_ = std::make_unique<glowtype::RawClient>(port_);
        continue;
      }
      const std::string answer = client_->read(10000);
      if (answer.empty()) {
        client_ = std::make_unique<glowtype::RawClient>(port_);
        continue;
      }
      if (answer.find("Connection: close") != std::string::npos)
        client_ = std::make_unique<glowtype::RawClient>(port_);
      return glowtype::StatusOfAnswer(answer);
    }
    return -1;
  }

 private:
  int port_;
  std::unique_ptr<glowtype::RawClient> client_;
};

struct Load {
  double perSecond = 0, p50Ms = 0, p99Ms = 0;
  long failures = 0;
  int lastFailure = 0;  // the status of the last answer that was not 200 (-1: none came)
};

// `connections` clients asking the paths in turn for `seconds`.
Load RunLoad(int port, const std::vector<std::string>& paths, int connections, double seconds) {
  std::mutex mutex;
  std::vector<double> times;
  std::atomic<long> failures{0};
  std::atomic<int> lastFailure{0};
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  std::vector<std::thread> threads;
  for (int c = 0; c < connections; ++c) {
    threads.emplace_back([&, c] {
      Connection conn(port);
      std::vector<double> mine;
      for (size_t i = static_cast<size_t>(c); Clock::now() < end; ++i) {
        const auto t0 = Clock::now();
        if (const int status = conn.ask(Get(port, paths[i % paths.size()])); status != 200) {
          ++failures;
          lastFailure = status;
        }
        mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
      }
      std::lock_guard lock(mutex);
      times.insert(times.end(), mine.begin(), mine.end());
    });
  }
  for (auto& t : threads) t.join();
  Load load;
  load.failures = failures;
  load.lastFailure = lastFailure;
  if (times.empty()) return load;
  std::sort(times.begin(), times.end());
  load.perSecond = static_cast<double>(times.size()) / seconds;
  load.p50Ms = times[times.size() / 2];
  load.p99Ms = times[std::min(times.size() - 1, times.size() * 99 / 100)];
  return load;
}

void Report(benchmark::State& state, const Load& load) {
  state.counters["req_per_s"] = load.perSecond;
  state.counters["p50_ms"] = load.p50Ms;
  state.counters["p99_ms"] = load.p99Ms;
  state.counters["failures"] = static_cast<double>(load.failures);
  if (load.failures) state.counters["last_failure_status"] = load.lastFailure;
}

// range(0): connections; range(1): messages in the folder.
void BM_Page(benchmark::State& state) {
  Sign& sign = SignOf(10);
  for (auto _ : state)
    Report(state, RunLoad(sign.web->port(), {"/"}, static_cast<int>(state.range(0)), EnvNumber("GLOWTYPE_BENCH_SECONDS", 1)));
}
BENCHMARK(BM_Page)->Arg(1)->Arg(16)->Arg(64)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MessageList(benchmark::State& state) {
  Sign& sign = SignOf(static_cast<int>(state.range(1)));
  for (auto _ : state)
    Report(state, RunLoad(sign.web->port(), {"/api/messages"}, static_cast<int>(state.range(0)),
                          EnvNumber("GLOWTYPE_BENCH_SECONDS", 1)));
}
BENCHMARK(BM_MessageList)
    ->ArgsProduct({{1, 16, 64}, {10, 100, 300}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_CachedThumbnails(benchmark::State& state) {
  Sign& sign = SignOf(10);
  std::vector<std::string> paths;
  for (int i = 0; i < 10; ++i) {
    char path[64];
    std::snprintf(path, sizeof path, "/api/messages/M%03d/thumbnail.png", i);
    paths.push_back(path);
  }
  RunLoad(sign.web->port(), paths, 1, 0.2);  // each rendered once, then cached
  for (auto _ : state)
    Report(state, RunLoad(sign.web->port(), paths, static_cast<int>(state.range(0)), EnvNumber("GLOWTYPE_BENCH_SECONDS", 1)));
}
BENCHMARK(BM_CachedThumbnails)->Arg(1)->Arg(16)->Arg(64)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The page, the lists, thumbnails, sessions and saves together for minutes:
// the memory at the start, at the end and at its peak.
void BM_MixedLoadMemory(benchmark::State& state) {
  Sign& sign = SignOf(300);
  const int port = sign.web->port();
  const double seconds = 60 * EnvNumber("GLOWTYPE_BENCH_MINUTES", 0.25);
  for (auto _ : state) {
    const long before = sign.web->rssKiB();
    std::atomic<bool> done{false};
    std::atomic<long> saves{0};
    // A user saving a message now and then, with the page's session.
    std::thread saver([&] {
      while (!done) {
        char name[8];
        std::snprintf(name, sizeof name, "M%03ld", saves % 300);
        if (glowtype::UploadWithSession(port, name, glowtype::kHelloMessage) == 200) ++saves;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    });
    // The memory each second: flat once the caches are warm.
    std::vector<long> rss;
    std::thread sampler([&] {
      while (!done) {
        rss.push_back(sign.web->rssKiB());
        for (int i = 0; i < 10 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
    });
    std::vector<std::string> paths = {"/", "/app.js", "/api/messages", "/api/status", "/api/shows"};
    for (int i = 0; i < 300; i += 7) {
      char path[64];
      std::snprintf(path, sizeof path, "/api/messages/M%03d/thumbnail.png", i);
      paths.push_back(path);
    }
    const Load load = RunLoad(port, paths, 16, seconds);
    done = true;
    saver.join();
    sampler.join();
    Report(state, load);
    if (!rss.empty()) {
      state.counters["rss_at_10pct_MiB"] = rss[rss.size() / 10] / 1024.0;
      state.counters["rss_at_50pct_MiB"] = rss[rss.size() / 2] / 1024.0;
    }
    state.counters["saves"] = static_cast<double>(saves);
    state.counters["rss_start_MiB"] = before / 1024.0;
    state.counters["rss_end_MiB"] = sign.web->rssKiB() / 1024.0;
    state.counters["rss_peak_MiB"] = sign.web->peakRssKiB() / 1024.0;
  }
}
BENCHMARK(BM_MixedLoadMemory)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The page's answer time, on one connection, while an attack goes on; and
// the server's peak memory. range(0): 0 a 1 GiB chunked upload, 1 300 idle
// and 30 slow connections.
void BM_PageUnderAttack(benchmark::State& state) {
  const std::string dir = std::filesystem::temp_directory_path() / ("glowtype-bench-attack-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  for (auto _ : state) {
    glowtype::WebProcess web(dir, {"--data", GLOWTYPE_DATA_DIR}, Program());
    const int port = web.port();
    const long peakBefore = web.peakRssKiB();
    std::vector<std::unique_ptr<glowtype::RawClient>> held;
    std::atomic<bool> done{false};
    std::thread attack;
    if (state.range(0) == 0) {
      attack = std::thread([&] {
        glowtype::RawClient c(port);
        c.send("PUT /api/messages/BIG/raw HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
               "\r\nTransfer-Encoding: chunked\r\n\r\n");
        const std::string chunk = "10000\r\n" + std::string(65536, 'x') + "\r\n";
        for (size_t sent = 0; sent < (size_t(1) << 30) && !done && !c.readable(0); sent += 65536)
          if (!c.send(chunk)) break;
      });
    } else {
      for (int i = 0; i < 330; ++i) {
        held.push_back(std::make_unique<glowtype::RawClient>(port));
        if (i >= 300) held.back()->send("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ");
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const Load load = RunLoad(port, {"/"}, 1, EnvNumber("GLOWTYPE_BENCH_SECONDS", 1));
    done = true;
    if (attack.joinable()) attack.join();
    Report(state, load);
    state.counters["peak_rss_growth_MiB"] = (web.peakRssKiB() - peakBefore) / 1024.0;
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PageUnderAttack)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
