// The SDL host's time: a virtual "now" that every wait and every charge of
// drawing moves forward by its exact length, against the wall clock that
// the host sleeps on. Pure arithmetic on nanoseconds of a steady clock, so
// that its rules can be checked without waiting.
#pragma once

#include <algorithm>
#include <cstdint>

namespace glowtype {

inline constexpr int64_t kScanLineNs = 1'000'000'000 / 31469;  // one display cycle
// 1/59.94 s: the frame period of the 640x480 mode.
inline constexpr int64_t kFrameNs = 16'683'350;

struct DeadlineClock {
  // How far the virtual clock may be ahead of the wall before the host
  // sleeps it off: sleeping for less is not worth its inaccuracy.
  static constexpr int64_t kSleepDebtNs = 1'000'000;
  // How far the wall clock may run ahead of the virtual clock. Waits return
  // at once while it is ahead; beyond this (the window was dragged, the
  // machine was suspended) the rest is forgotten rather than caught up in
  // a burst.
  static constexpr int64_t kMaxLagNs = 100'000'000;

  int64_t now_ns = 0;

  // A wait of n display cycles (n <= 0: none).
  void addCycles(int64_t cycles) {
    if (cycles > 0) now_ns += cycles * 1'000'000'000 / 31469;
  }
  void add(int64_t ns) {
    if (ns > 0) now_ns += ns;
  }
  // The next frame boundary strictly after now.
  int64_t nextFrame() const { return (now_ns / kFrameNs + 1) * kFrameNs; }
  void toNextFrame() { now_ns = nextFrame(); }

  // Keeps the lag within kMaxLagNs.
  void limitLag(int64_t wall_ns) { now_ns = std::max(now_ns, wall_ns - kMaxLagNs); }
  // An idle poll that waited for target_ns and woke at wall_ns (a key may
  // wake it early, the system late): the time it waited moves now forward,
  // up to the target and never back. A late wake-up is lag, made up by the
  // waits after it, so their deadlines stay where they were.
  void idledUntil(int64_t target_ns, int64_t wall_ns) { now_ns = std::max(now_ns, std::min(target_ns, wall_ns)); }

  // Whether the host must sleep now, and until when: only once the virtual
  // clock is more than min_debt_ns ahead of the wall.
  bool mustSleep(int64_t wall_ns, int64_t min_debt_ns) const { return now_ns - wall_ns > min_debt_ns; }
};

}  // namespace glowtype
