// A machine on the simulated host for the toolkit's tests, in a temporary
// folder. The host is wrapped so that a test can see each call the toolkit
// made to it (drawing charges, tones, display-cycle waits) while the
// simulated host still keeps the time and the keyboard.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/host.h"
#include "platform/sim/sim_host.h"
#include "support/sim_run.h"
#include "toolkit/machine.h"

namespace glowtype {

struct ToneCall {
  double freq_hz = 0;
  double seconds = 0;
};

class RecordingHost : public Host {
 public:
  explicit RecordingHost(SimHost& sim) : sim_(sim) {}

  std::string pollKey() override { return sim_.pollKey(); }
  void waitDisplayCycles(int64_t cycles) override {
    cycleWaits.push_back(cycles);
    sim_.waitDisplayCycles(cycles);
  }
  void waitVerticalRetrace() override { sim_.waitVerticalRetrace(); }
  double timer() override { return sim_.timer(); }
  LocalTime localTime() override { return sim_.localTime(); }
  void tone(double freq_hz, double seconds) override {
    tones.push_back({freq_hz, seconds});
    sim_.tone(freq_hz, seconds);
  }
  void chargeDrawing(int64_t nanoseconds) override {
    charges.push_back(nanoseconds);
    sim_.chargeDrawing(nanoseconds);
  }
  uint32_t randomSeed() override { return sim_.randomSeed(); }
  Screen& screen() override { return sim_.screen(); }

  int64_t nowNs() const { return sim_.nowNs(); }
  // Puts these key texts into the keyboard buffer, in order.
  void Type(const std::vector<std::string>& keys) {
    for (const std::string& k : keys) sim_.typeKey(k);
  }

  std::vector<int64_t> charges;
  std::vector<int64_t> cycleWaits;
  std::vector<ToneCall> tones;

 private:
  SimHost& sim_;
};

class ToolkitTest : public ::testing::Test {
 protected:
  ToolkitTest() { m.screen.setGraphicsMode(); }
  const std::vector<int64_t>& Charges() const { return host.charges; }

  SimFolder folder;
  const std::string& dir = folder.dir();
  SimHost sim{SimOptions{}};
  RecordingHost host{sim};
  Files files{dir, ""};
  Machine m{host, files};
};

}  // namespace glowtype
