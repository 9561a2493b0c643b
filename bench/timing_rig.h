// What the timing benchmarks share: a host that watches another one (when
// it polls, waits, reads the clock and is charged for drawing, on that
// host's own clock), the messages they play, and the measurements, each
// the same on the SDL host (wall time) and the simulated host (virtual
// time), so that both can be set beside each other and beside the figure
// the display cycles and the drawing costs give.
#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frame/state.h"
#include "frame/title_menu.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/sim/sim_host.h"
#include "player/effects.h"
#include "player/player.h"
#include "toolkit/machine.h"

namespace glowtype::bench {

// One display cycle, and what the machine we stand in for takes to test
// the keyboard once.
inline constexpr double kScanLineSeconds = 1.0 / 31469;
inline constexpr double kKeyTestSeconds = 20e-6;

inline int64_t SteadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Passes every call on to the host it watches and notes when each came,
// on the clock given (the SDL host's wall, the sim's virtual time).
class WatchingHost : public Host {
 public:
  WatchingHost(Host& inner, std::function<int64_t()> clock) : inner_(inner), clock_(std::move(clock)) {}

  std::string pollKey() override {
    polls.push_back(clock_());
    if (stop_after_timer_reads > 0 && timer_reads.size() >= stop_after_timer_reads) throw HostShutdown{0};
    return inner_.pollKey();
  }
  void waitDisplayCycles(int64_t cycles) override {
    waits.push_back({clock_(), cycles});
    waited_cycles += std::max<int64_t>(cycles, 0);
    inner_.waitDisplayCycles(cycles);
  }
  void waitVerticalRetrace() override { inner_.waitVerticalRetrace(); }
  double timer() override {
    timer_reads.push_back(clock_());
    return inner_.timer();
  }
  void tone(double freq_hz, double seconds) override { inner_.tone(freq_hz, seconds); }
  void chargeDrawing(int64_t nanoseconds) override {
    inner_.chargeDrawing(nanoseconds);
    charges.push_back({clock_(), nanoseconds});
  }
  LocalTime localTime() override { return inner_.localTime(); }
  uint32_t randomSeed() override { return inner_.randomSeed(); }
  Screen& screen() override { return inner_.screen(); }

  int64_t now() const { return clock_(); }

  struct Mark {
    int64_t at_ns;
    int64_t amount;  // cycles of a wait, nanoseconds of a charge
  };
  std::vector<int64_t> polls;        // when each key poll began
  std::vector<int64_t> timer_reads;  // when each clock read began
  std::vector<Mark> waits;           // when each wait began, and its length
  std::vector<Mark> charges;         // when each drawing charge was done, and its cost
  int64_t waited_cycles = 0;
  // The program is stopped (HostShutdown) at the first poll after this
  // many clock reads (0: never).
  size_t stop_after_timer_reads = 0;

 private:
  Host& inner_;
  std::function<int64_t()> clock_;
};

// A temporary current folder for a run, removed after it.
struct TempFolder {
  explicit TempFolder(const std::string& what)
      : path(std::filesystem::temp_directory_path() / ("gt-bench-" + what + "-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~TempFolder() { std::filesystem::remove_all(path); }
  std::filesystem::path path;
};

// A text line of the message buffer: white on blue, centred by hand,
// Normal height, one font.
inline void TextLine(MessageLine& line, const std::string& text, int speed, int font) {
  line.text = text;
  auto& a = line.attr;
  a[kScreenColor] = 1;
  a[kTextColor] = 15;
  a[kUnderline] = 0;
  a[kJustify] = 1;
  a[kHeight] = 1;
  a[kSpeed] = static_cast<int16_t>(speed);
  a[kFirstPixel] = static_cast<int16_t>(320 - 16 * static_cast<int>(text.size()));
  a[kUnderlineEnd] = 639;
  a[kFirstChar] = 1;
  a[kLastChar] = static_cast<int16_t>(text.size());
  a[kTopTitle] = 1;
  a[kBottomTitle] = 1;
  a[kFont] = static_cast<int16_t>(font);
}

inline void PauseLine(MessageLine& line, int seconds) {
  TextLine(line, "---PAUSE " + std::to_string(seconds) + " SECONDS--", 1, 1);
  line.attr[kPauseLine] = 1;
  line.attr[kPauseSeconds] = static_cast<int16_t>(seconds);
}

inline void PrepareMessage(MessageBuffer& b) {
  b.clear();
  b.master().attr[kScreenColor] = 1;
  b.master().attr[kFont] = 1;
  b.master().text = " ";
}

// The program's state on a host, with the shipped data files.
struct Program {
  Program(Host& host, const std::string& dir)
      : files(dir, GLOWTYPE_DATA_DIR), m(host, files), g(std::make_unique<Glowtype>(m)) {
    host.screen().setGraphicsMode();
  }
  Files files;
  Machine m;
  std::unique_ptr<Glowtype> g;
};

// "A", a PAUSE line of `seconds` and "B": the length of the pause, from
// the last drawing of "A" to the first of "B" (the longest time without
// any drawing), in seconds.
inline double PauseSeconds(WatchingHost& host, const std::string& dir, int seconds) {
  Program p(host, dir);
  PrepareMessage(p.g->message);
  TextLine(p.g->message[kFirstLineRow], "A", 1, 1);
  PauseLine(p.g->message[kFirstLineRow + 1], seconds);
  TextLine(p.g->message[kFirstLineRow + 2], "B", 1, 1);
  PlayMessage(p.g->m, *p.g, p.g->message, kFirstLineRow + 2, 1);
  int64_t longest = 0;
  for (size_t i = 1; i < host.charges.size(); ++i)
    longest = std::max(longest, host.charges[i].at_ns - host.charges[i - 1].at_ns);
  return longest / 1e9;
}

// One pass of the title animation: from its first wait to the clock read
// that starts the rest after it, in seconds. The program is stopped there.
inline double TitlePassSeconds(WatchingHost& host, const std::string& dir) {
  Program p(host, dir);
  host.stop_after_timer_reads = 1;
  try {
    TitleMenu(*p.g);
  } catch (const HostShutdown&) {
  }
  if (host.waits.empty() || host.timer_reads.empty()) return 0;
  return (host.timer_reads.front() - host.waits.front().at_ns) / 1e9;
}

// Lines of 20 characters at one speed (10 lines fill the screen without a
// scroll): from the first key test of the first line to the key test after
// the last one, per line, beside what the display cycles, the charged
// drawing and the key tests of that stretch add up to.
struct LineTimes {
  double measured_s;  // per line
  double model_s;     // per line
};
inline LineTimes TwentyCharacterLines(WatchingHost& host, const std::string& dir, int speed, int lines) {
  Program p(host, dir);
  PrepareMessage(p.g->message);
  for (int i = 0; i < lines; ++i) TextLine(p.g->message[kFirstLineRow + i], "THE QUICK BROWN FOX!", speed, 1);
  // The font is loaded before the stretch, as the player loads it once.
  PlayMessage(p.g->m, *p.g, p.g->message, kFirstLineRow, 1);
  host.polls.clear();
  host.waits.clear();
  host.charges.clear();
  host.waited_cycles = 0;
  PlayMessage(p.g->m, *p.g, p.g->message, kFirstLineRow + lines - 1, 1);
  // Each line: a key test before and after each character, then one after
  // the line.
  const size_t first = 0, last = static_cast<size_t>(41 * lines - 1);
  if (host.polls.size() <= last) return {0, 0};
  const int64_t from = host.polls[first], to = host.polls[last];
  int64_t charged = 0, cycles = 0;
  for (const auto& c : host.charges)
    if (c.at_ns > from && c.at_ns <= to) charged += c.amount;
  for (const auto& w : host.waits)
    if (w.at_ns >= from && w.at_ns < to) cycles += w.amount;
  const double model = charged / 1e9 + cycles * kScanLineSeconds + static_cast<double>(last - first) * kKeyTestSeconds;
  return {(to - from) / 1e9 / lines, model / lines};
}

// Wipe G over a full screen, in seconds.
inline double WipeGSeconds(WatchingHost& host, const std::string& dir) {
  Program p(host, dir);
  const int64_t start = host.now();
  RunWipe(p.g->m, 'G', 4);
  return (host.now() - start) / 1e9;
}

// Runs fn on a fresh simulated host watched on its virtual clock.
template <typename Fn>
auto OnSim(Fn fn) {
  SimOptions options;
  options.maxSeconds = 1e9;
  SimHost sim(options);
  WatchingHost host(sim, [&sim] { return sim.nowNs(); });
  return fn(host);
}

// "+0.12%"
inline std::string Percent(double value, double goal) {
  char text[32];
  std::snprintf(text, sizeof text, "%+.2f%%", 100 * (value / goal - 1));
  return text;
}

inline std::string Fixed(double value, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

inline const char* Verdict(bool met) { return met ? "goal met" : "GOAL MISSED"; }

}  // namespace glowtype::bench
