// Sign mode's return to the show after a while without keys. The watch is
// a host between the program and the real one: it sees every key read,
// and when none has come for the set time on a screen that holds nothing
// unsaved (no show playing, no message being edited), its next keyboard
// poll throws ResumeShow, which only the restart loop catches.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "frame/activity.h"
#include "platform/host.h"

namespace glowtype {

// Deliberately not derived from std::exception, like HostShutdown.
struct ResumeShow {};

class IdleWatchHost : public Host {
 public:
  // resumeAfterMinutes 0: never.
  IdleWatchHost(Host& inner, int resumeAfterMinutes) : inner_(inner), limitSeconds_(resumeAfterMinutes * 60.0) {}

  // What the watched screens are doing; nullptr stops watching (the
  // sign's own show, its black screens and its disk-error screen).
  void watch(const Activity* activity) {
    watched_ = activity;
    since_ = -1;
  }

  // Called with timer() about once a second from the program's polls,
  // waits and holds, whatever screen is up: the sign keeps its status and
  // its screen picture true from there.
  void onTick(std::function<void(double now)> tick) { tick_ = std::move(tick); }

  std::string pollKey() override;
  void reportStatus(const std::string& line) override { inner_.reportStatus(line); }
  void waitDisplayCycles(int64_t cycles) override {
    inner_.waitDisplayCycles(cycles);
    countCall();
  }
  void waitVerticalRetrace() override {
    inner_.waitVerticalRetrace();
    countCall();
  }
  double timer() override { return inner_.timer(); }
  std::string keyWithin(double start, double seconds) override;
  LocalTime localTime() override { return inner_.localTime(); }
  void tone(double freq_hz, double seconds) override { inner_.tone(freq_hz, seconds); }
  void chargeDrawing(int64_t nanoseconds) override { inner_.chargeDrawing(nanoseconds); }
  uint32_t randomSeed() override { return inner_.randomSeed(); }
  Screen& screen() override { return inner_.screen(); }

 private:
  // The clock is read once every this many empty polls: a screen waiting
  // for a key polls far more often than the resume needs.
  static constexpr int kPollsPerLook = 64;

  // Every kPollsPerLook calls, the clock is read for the tick.
  void countCall();
  // The tick, when a second has passed since the last one.
  void tickAt(double now);

  Host& inner_;
  double limitSeconds_;
  std::function<void(double now)> tick_;
  double lastTick_ = -1;
  bool ticking_ = false;
  int calls_ = 0;
  const Activity* watched_ = nullptr;
  double since_ = -1;  // timer() when the quiet began; -1: not yet looked
  int polls_ = 0;
};

}  // namespace glowtype
