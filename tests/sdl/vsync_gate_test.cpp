// The rule for presents on a display with vsync: only in a wait that the
// next blank falls inside, open when presents do not wait, and never
// holding a frame back for long.
#include "platform/sdl/vsync_gate.h"

#include <gtest/gtest.h>

namespace glowtype {
namespace {

constexpr int64_t kMs = 1'000'000;
constexpr int64_t kPeriod = 16 * kMs;

TEST(VsyncGate, OpenUntilAPresentIsSeenToWait) {
  VsyncGate gate(kPeriod);
  EXPECT_TRUE(gate.mayPresent(0, 0, 0));  // no vsync seen: present whenever due
  gate.presented(0, kMs / 2);
  EXPECT_TRUE(gate.mayPresent(kMs, kMs, kMs));
  gate.presented(10 * kMs, 16 * kMs);  // waited 6 ms for the blank at 16 ms
  EXPECT_TRUE(gate.blocking());
}

TEST(VsyncGate, PresentsOnlyWhereTheNextBlankFallsInsideTheWait) {
  VsyncGate gate(kPeriod);
  gate.presented(10 * kMs, 16 * kMs);  // blanks at 16, 32, 48 ms ...
  struct Case {
    int64_t now, until;
    bool may;
  };
  const Case cases[] = {
      {20 * kMs, 21 * kMs, false},  // a 1 ms sleep far from the blank
      {31 * kMs, 33 * kMs, true},   // the blank at 32 ms and a millisecond to spare
      {31 * kMs, 32 * kMs, false},  // the blank at the very end: no room
      {20 * kMs, 20 * kMs, false},  // no sleep at all
      {40 * kMs, 60 * kMs, true},   // a long wait always holds a blank
  };
  for (const Case& c : cases) EXPECT_EQ(gate.mayPresent(c.now, c.until, c.now), c.may) << c.now << "-" << c.until;
  EXPECT_EQ(gate.nextBlank(33 * kMs), 48 * kMs);
  EXPECT_EQ(gate.nextBlank(32 * kMs), 32 * kMs);
}

TEST(VsyncGate, AFrameHeldBackThreePeriodsIsShownAllTheSame) {
  VsyncGate gate(kPeriod);
  gate.presented(10 * kMs, 16 * kMs);
  EXPECT_FALSE(gate.mayPresent(60 * kMs, 60 * kMs, 20 * kMs));
  EXPECT_TRUE(gate.mayPresent(68 * kMs, 68 * kMs, 20 * kMs));
}

TEST(VsyncGate, PresentsThatComeBackAtOnceOpenItAgain) {
  VsyncGate gate(kPeriod);
  gate.presented(10 * kMs, 16 * kMs);
  for (int i = 0; i < 7; ++i) gate.presented(20 * kMs, 20 * kMs + 100);
  EXPECT_TRUE(gate.blocking());
  gate.presented(20 * kMs, 20 * kMs + 100);
  EXPECT_FALSE(gate.blocking());
  EXPECT_TRUE(gate.mayPresent(21 * kMs, 21 * kMs, 21 * kMs));
}

TEST(VsyncGate, WithoutTheBlanksPhaseAWholePeriodIsNeeded) {
  VsyncGate gate(0);  // the display did not say its rate: 59.94 Hz
  EXPECT_EQ(gate.nextBlank(5 * kMs), 5 * kMs + 16'683'333);
}

}  // namespace
}  // namespace glowtype
