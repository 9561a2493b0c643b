// When to show a frame on a display that holds each present until its
// vertical blank (no tearing), without making the program's waits longer:
// a present is made only while the program sleeps anyway and the next
// blank comes before its wait ends. A present seen to come back at once
// (a display without vsync, a compositor that takes the frame at once)
// opens the gate again. A frame kept back for three frame periods is shown
// all the same; the deadline clock makes up the time it cost.
#pragma once

#include <cstdint>

namespace glowtype {

class VsyncGate {
 public:
  // A present that took this long waited for a blank.
  static constexpr int64_t kBlockedNs = 2'000'000;
  // Room left between the blank and the end of the wait: the present's
  // own work and the wake-up.
  static constexpr int64_t kMarginNs = 1'000'000;

  explicit VsyncGate(int64_t period_ns) : period_ns_(period_ns > 0 ? period_ns : 16'683'333) {}

  // Whether a present may start at now_ns while the program sleeps until
  // until_ns; due_ns: since when a frame is waiting to be shown.
  bool mayPresent(int64_t now_ns, int64_t until_ns, int64_t due_ns) const {
    if (!blocking()) return true;
    if (now_ns - due_ns >= 3 * period_ns_) return true;
    return nextBlank(now_ns) + kMarginNs <= until_ns;
  }
  // A present ran from start_ns to end_ns.
  void presented(int64_t start_ns, int64_t end_ns) {
    if (end_ns - start_ns >= kBlockedNs) {
      last_blank_ns_ = end_ns;
      slow_recent_ = 8;
    } else if (slow_recent_ > 0) {
      --slow_recent_;
    }
  }
  // Presents wait for the blank (one of the last eight did).
  bool blocking() const { return slow_recent_ > 0; }
  // The first blank at or after now (a whole period on when the phase is
  // not known yet).
  int64_t nextBlank(int64_t now_ns) const {
    if (last_blank_ns_ < 0) return now_ns + period_ns_;
    if (now_ns <= last_blank_ns_) return last_blank_ns_;
    const int64_t periods = (now_ns - last_blank_ns_ + period_ns_ - 1) / period_ns_;
    return last_blank_ns_ + periods * period_ns_;
  }

 private:
  int64_t period_ns_;
  int64_t last_blank_ns_ = -1;
  int slow_recent_ = 0;
};

}  // namespace glowtype
