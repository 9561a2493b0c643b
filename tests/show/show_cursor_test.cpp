// The show's place, turn by turn: when each repeat mode is over, the
// midnight rule, and the next position past messages that cannot be read.
#include "show/show_cursor.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace glowtype {
namespace {

// Times and minutes default to 0, which makes a counted or timed show over on its first turn, so a
// case must give the value its mode reads.
ShowSettings Show(Repeat repeat, int times = 0, int minutes = 0) {
  ShowSettings s;
  s.repeatMode = repeat;
  s.displayOrder = 2;
  s.messageCount = 3;
  s.timesToShow = static_cast<int16_t>(times);
  s.timedMinutes = static_cast<int16_t>(minutes);
  return s;
}

// Turns taken at the given times of day from a show started at `start`;
// "P" for a turn that plays, "O" for over, after which the show begins
// again ("again" cases) or the rest is not taken.
std::string Turns(const ShowSettings& s, double start, const std::vector<double>& times, bool again) {
  ShowCursor c = StartShow(start);
  std::string out;
  for (double now : times) {
    // The cursor carries over from turn to turn, so equal times can give different answers:
    // counted 2 at noon, noon, noon gives PPO.
    if (TakeTurn(s, c, now) == Turn::Play) {
      out += 'P';
      continue;
    }
    out += 'O';
    if (!again) break;
    // The turn that found the show over is not taken a second time, yet the new pass counts it:
    // after PPO, counted 2 gives one P and then O.
    BeginAgain(c, now);
  }
  return out;
}

TEST(ShowCursor, EachRepeatModeIsOverWhenItShouldBe) {
  constexpr double kNoon = 12 * 3600;
  constexpr double kLate = 86'400 - 20;  // 23:59:40
  struct Case {
    const char* what;
    ShowSettings s;
    double start;
    // In the midnight row the 60 seconds run from the turn at 5, so 64.9 still plays and 65 is
    // over. In the timed row that begins again, the count restarts at 61: 100 is 39 seconds in,
    // 121 is 60 and over.
    std::vector<double> times;
    bool again;
    std::string turns;
  } cases[] = {
      {"continuous never ends", Show(Repeat::Continuous), kNoon, {kNoon, kNoon + 1e5, 0, 5}, false, "PPPP"},
      {"a show not set up plays as continuous", Show(Repeat{}), kNoon, {kNoon, kNoon}, false, "PP"},
      {"counted 2", Show(Repeat::Counted, 2), kNoon, {kNoon, kNoon, kNoon, kNoon}, false, "PPO"},
      {"counted 0 is over at once", Show(Repeat::Counted, 0), kNoon, {kNoon}, false, "O"},
      {"counted again: the turn that found it over is the first of the next pass",
       Show(Repeat::Counted, 2), kNoon, {kNoon, kNoon, kNoon, kNoon, kNoon}, true, "PPOPO"},
      {"timed 1 minute", Show(Repeat::Timed, 0, 1), kNoon, {kNoon, kNoon + 59.9, kNoon + 60}, false, "PPO"},
      {"timed 0:00 is over at once", Show(Repeat::Timed), kNoon, {kNoon}, false, "O"},
      {"timed again counts from the turn that found it over", Show(Repeat::Timed, 0, 1), kNoon,
       {kNoon + 61, kNoon + 100, kNoon + 121, kNoon + 122}, true, "OPOP"},
      {"midnight: the time before it is not counted", Show(Repeat::Timed, 0, 1), kLate,
       {kLate + 10, 5, 64.9, 65}, false, "PPPO"},
  };
  for (const Case& c : cases) EXPECT_EQ(Turns(c.s, c.start, c.times, c.again), c.turns) << c.what;
}

TEST(ShowCursor, ShowsThatPlayNoMessage) {
  EXPECT_FALSE(ShowPlaysAMessage(Show(Repeat::Counted, 0)));
  EXPECT_FALSE(ShowPlaysAMessage(Show(Repeat::Timed)));
  EXPECT_TRUE(ShowPlaysAMessage(Show(Repeat::Counted, 1)));
  EXPECT_TRUE(ShowPlaysAMessage(Show(Repeat::Timed, 0, 1)));
  EXPECT_TRUE(ShowPlaysAMessage(Show(Repeat::Continuous)));
}

TEST(ShowCursor, OnePassPlaysTheListOnceByItsOwnOrder) {
  ShowSettings s = Show(Repeat::Timed, 0, 5);
  s.displayOrder = 1;
  const ShowSettings once = OnePass(s);
  EXPECT_EQ(once.repeatMode, Repeat::Counted);
  EXPECT_EQ(once.timesToShow, 3);
  EXPECT_EQ(once.displayOrder, 1);
  // All four turns come at second 0, where a 5-minute show would still play, so the O comes from
  // the count of 3, taken from messageCount.
  EXPECT_EQ(Turns(once, 0, {0, 0, 0, 0}, false), "PPPO");
}

// Positions count from 1, so three messages need four flags. The write is unchecked: a position
// must lie within 0 to 3.
std::vector<bool> Skipped(std::set<int> positions) {
  std::vector<bool> out(4, false);
  for (int p : positions) out[p] = true;
  return out;
}

// The search wraps: after 2 with 3 skipped comes 1. With 3 and 1 skipped it comes back to 2
// itself, and with all three skipped the answer is 0.
TEST(ShowCursor, AlphabeticalPassesOverSkippedPositions) {
  struct Case { int last; std::set<int> skipped; int next; } cases[] = {
      {0, {}, 1}, {3, {}, 1}, {1, {2}, 3}, {2, {3}, 1}, {2, {3, 1}, 2},  // the last one, alone left, again
      {0, {1, 2}, 3}, {1, {1, 2, 3}, 0},
  };
  Random random;
  for (const Case& c : cases)
    EXPECT_EQ(NextShowPosition(Show(Repeat::Continuous), c.last, random, Skipped(c.skipped)), c.next)
        << "after " << c.last;
}

TEST(ShowCursor, RandomNeverGivesTheLastOneNorASkippedOne) {
  ShowSettings s = Show(Repeat::Continuous);
  s.displayOrder = 1;
  Random random;
  random.seed(7);
  for (int i = 0; i < 200; ++i) {
    const int p = NextShowPosition(s, 1, random, Skipped({2}));
    ASSERT_EQ(p, 3);
  }
  EXPECT_EQ(NextShowPosition(s, 1, random, Skipped({2, 3})), 1);  // only the last one left
  EXPECT_EQ(NextShowPosition(s, 0, random, Skipped({1, 2, 3})), 0);
  std::set<int> seen;
  // The last position stays 2 instead of following the draws, so both other messages must turn up
  // and 2 must not.
  for (int i = 0; i < 200; ++i) seen.insert(NextShowPosition(s, 2, random, Skipped({})));
  EXPECT_EQ(seen, (std::set<int>{1, 3}));
}

}  // namespace
}  // namespace glowtype
