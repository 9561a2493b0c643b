#include "toolkit/timing.h"

#include <cstdint>

namespace glowtype {

namespace {

// The measuring loop of the speed figure as it runs on the machine we
// stand in for: a 486 at 33 MHz, whose loop for generation code 5 (ten
// AAM, three AAS, two CBW and the LOOP) takes about 172 clocks a pass.
constexpr double kClockHz = 33.0e6;
constexpr double kClocksPerPass = 10 * 15 + 3 * 3 + 2 * 3 + 7;
constexpr double kPasses = 65536;
constexpr double kTicksPerSecond = 18.2065;

// Timer ticks the 65 536 passes span (the tick counter is read before and
// after, so a partial tick does not count).
int LoopTicks() { return static_cast<int>(kPasses * kClocksPerPass / kClockHz * kTicksPerSecond); }

}  // namespace

void RetraceWait(Machine& m, int n) {
  if (n <= 0) return;
  // n + 1 groups of 25 display cycles, not n.
  m.host.waitDisplayCycles((int64_t{n} + 1) * 25);
}

void WaitVerticalRetrace(Machine& m) { m.host.waitVerticalRetrace(); }

int SpeedFigure(int ticks) {
  const auto t = static_cast<uint16_t>(ticks);
  if (t == 0) return 0;
  // Unsigned 16-bit divisions: the figure 23 593 / (100 x ticks), rounded.
  return static_cast<uint16_t>(static_cast<uint16_t>(23593u / t + 50u) / 100u);
}

int CpuSpeed(Machine&) { return SpeedFigure(LoopTicks()); }

double Timer(Machine& m) { return m.host.timer(); }

}  // namespace glowtype
