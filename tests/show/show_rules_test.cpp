/*
 * Checks the arithmetic behind a show's settings: which position comes next, how one step up or
 * down carries between two fields, and what the summaries and the column count come to. Position
 * tests feed each result back in as the last position, with a fixed seed so that a run can be
 * repeated. Step tests change fresh settings in place and read both fields back, since one step
 * may alter the two.
 */
#include <gtest/gtest.h>

#include <vector>

#include "show/run_show.h"
#include "show/show_cursor.h"
#include "show/show_steps.h"
#include "show/step_one.h"

namespace glowtype {
namespace {

std::vector<int> Positions(int order, int count, int steps, uint32_t seed = 3) {
  Random random;
  random.seed(seed);
  std::vector<int> out;
  int p = 0;
  // The assignment inside the call both records the position and makes it the last one for the
  // next step; the first step starts from 0, nothing shown yet.
  for (int i = 0; i < steps; ++i) out.push_back(p = NextShowPosition(order, count, p, random));
  return out;
}

TEST(ShowPosition, AlphabeticalCyclesThroughTheList) {
  EXPECT_EQ(Positions(2, 3, 7), (std::vector<int>{1, 2, 3, 1, 2, 3, 1}));
  EXPECT_EQ(Positions(2, 1, 3), (std::vector<int>{1, 1, 1}));
}

TEST(ShowPosition, RandomNeverRepeatsAndNeverGivesZero) {
  EXPECT_EQ(Positions(1, 1, 4), (std::vector<int>{1, 1, 1, 1}));
  auto two = Positions(1, 2, 6);  // two messages alternate strictly
  for (size_t i = 1; i < two.size(); ++i) EXPECT_EQ(two[i], 3 - two[i - 1]);
  // Six slots let positions 1 to 5 index directly. The range checks in the loop must come before
  // the count, or a bad position would write outside.
  std::vector<int> counts(6);
  auto many = Positions(1, 5, 20000, 11);
  for (size_t i = 0; i < many.size(); ++i) {
    ASSERT_GE(many[i], 1);
    ASSERT_LE(many[i], 5);
    if (i > 0) {
      ASSERT_NE(many[i], many[i - 1]);
    }
    ++counts[many[i]];
  }
  // 0 is thrown away, so the last name comes up about half as often.
  EXPECT_LT(counts[5] * 1.6, counts[2]);
}

TEST(ShowSteps, TimedMinutesCarryAndStop) {
  struct Case { int h, m; bool up; int eh, em; } cases[] = {
      {0, 59, true, 1, 0}, {0, 0, false, 0, 0}, {1, 0, false, 0, 59},
      {999, 59, true, 999, 59}, {0, 5, true, 0, 6}, {2, 5, false, 2, 4},
  };
  for (const auto& c : cases) {
    ShowSettings s;
    s.timedHours = static_cast<int16_t>(c.h);
    s.timedMinutes = static_cast<int16_t>(c.m);
    c.up ? TimedMinutesUp(s) : TimedMinutesDown(s);
    EXPECT_EQ(s.timedHours, c.eh) << c.h << ":" << c.m;
    EXPECT_EQ(s.timedMinutes, c.em) << c.h << ":" << c.m;
  }
}

// The top differs from the timed steps: 999:59 up gives 999:00 here, while a timed length stays at
// 999:59.
TEST(ShowSteps, DelaySecondsCarryAndStop) {
  struct Case { int m, s; bool up; int em, es; } cases[] = {
      {1, 0, false, 0, 59}, {0, 0, false, 0, 0}, {0, 59, true, 1, 0}, {999, 59, true, 999, 0}, {3, 10, true, 3, 11},
  };
  for (const auto& c : cases) {
    ShowSettings s;
    s.delayMinutes = static_cast<int16_t>(c.m);
    s.delaySeconds = static_cast<int16_t>(c.s);
    c.up ? DelaySecondsUp(s) : DelaySecondsDown(s);
    EXPECT_EQ(s.delayMinutes, c.em);
    EXPECT_EQ(s.delaySeconds, c.es);
  }
}

TEST(ShowSteps, SummaryTexts) {
  ShowSettings s;
  s.repeatMode = Repeat::Timed;
  s.timedHours = 2;
  s.timedMinutes = 30;
  EXPECT_EQ(RepeatSummary(s), "TIMED: 2 Hour(s), 30 Minute(s).");
  s.repeatMode = Repeat::Counted;
  s.timesToShow = 12;
  EXPECT_EQ(RepeatSummary(s), "COUNTED: 12 Times.");
  s.repeatMode = Repeat::Continuous;
  EXPECT_EQ(RepeatSummary(s), "CONTINUOUS");
  EXPECT_EQ(IntermissionName(0), "");
  EXPECT_EQ(IntermissionName(1), "Blank Screen (No Effects)");
  EXPECT_EQ(IntermissionName(8), "Twister");
}

// The total is 3,599,940 seconds, far above the 32,767 that the int16_t fields can hold.
TEST(ShowSteps, TimedSecondsDoNotOverflowSixteenBits) {
  ShowSettings s;
  s.timedHours = 999;
  s.timedMinutes = 59;
  EXPECT_EQ(TimedShowSeconds(s), 999L * 3600 + 59 * 60);
}

// Halves go to the even number: 15 names are 1.5 tens, so 2 + 1 = 3 columns, and 25 are 2.5, so
// again 3. At 60 the sum is 7 and the limit gives 5.
TEST(MessageListColumns, NearestTenthsPlusOneAtMostFive) {
  struct Case { int names, columns; } cases[] = {{1, 1}, {5, 1}, {9, 2}, {12, 2}, {15, 3}, {25, 3}, {35, 5}, {60, 5}};
  for (const auto& c : cases) EXPECT_EQ(MessageListColumns(c.names), c.columns) << c.names;
}

}  // namespace
}  // namespace glowtype
