/*
 * Runs wipes, fades and effects on a virtual clock and screen, then checks the pixels, palette and
 * elapsed time they leave. The fixture tests share host_ (clock, retrace count, screen), g_ (fade
 * table, twister memory) and m_ (random generator), so what one call leaves carries into the next,
 * as from a fade out to the fade in after it. Two tests build a second host and machine, one to
 * look at the palette in mid-fade, one to replay a run for comparison. The box order, random
 * choice and scroll table are checked without a machine.
 */
#include "player/effects.h"

#include <gtest/gtest.h>

#include <set>

#include "player/player_fixture.h"
#include "player/random_box_order.h"
#include "player/scroll_table.h"
#include "toolkit/draw.h"

namespace glowtype::testing {
namespace {

using Effects = PlayerTest;

TEST_F(Effects, EveryWipeLeavesTheWholeScreenInItsColour) {
  for (char letter : std::string("ABCDEFG")) {
    // Colours above 15 paint as 15, so 20 must leave 15 everywhere.
    for (int color : {5, 0, 20}) {
      // Neither 9 nor 3 is an expected result, so any spot a wipe skips shows up.
      FillBox(*m_, 0, 0, 639, 479, 9);
      FillBox(*m_, 100, 100, 300, 200, 3);
      RunWipe(g_->m, letter, color);
      EXPECT_TRUE(All(host_.screen_, 0, 0, 639, 479, color > 15 ? 15 : color)) << letter << " " << color;
    }
  }
  FillBox(*m_, 0, 0, 639, 479, 9);
  RunWipe(g_->m, 'H', 5);
  EXPECT_TRUE(All(host_.screen_, 0, 0, 639, 479, 9)) << "other letters draw nothing";
}

TEST_F(Effects, WipesWithWaitsTakeTheirPace) {
  const struct {
    char letter;
    int waits, units;
  } cases[] = {{'A', 64, 1}, {'C', 242, 1}, {'E', 193, 3}};
  for (const auto& c : cases) {
    host_.nowNs = 0;
    RunWipe(g_->m, c.letter, 1);
    // Each wait lasts (units + 1) * 25 display cycles at 31469 a second: E gives 193 * 4 * 25 =
    // 19300 cycles, about 0.61 s. This is only a lower bound, since drawing may take time too.
    const double waits = c.waits * (c.units + 1) * 25 / 31469.0;
    EXPECT_GE(host_.seconds(), waits) << c.letter;
  }
}

TEST(RandomBoxOrder, CoversEveryBoxOfTheGridWithTheCornerTwice) {
  std::set<std::pair<int, int>> seen;
  int corner = 0;
  for (const BoxCorner& b : kRandomBoxOrder) {
    EXPECT_EQ(b.u % 4, 0);
    EXPECT_EQ(b.v % 4, 0);
    EXPECT_LE(b.u, 60);
    EXPECT_LE(b.v, 44);
    seen.insert({b.u, b.v});
    corner += b.u == 0 && b.v == 0;
  }
  // Multiples of 4 up to 60 and up to 44 make 16 * 12 = 192 corners. The set drops the repeated
  // corner, so the counter has to catch it.
  EXPECT_EQ(seen.size(), 192u);
  EXPECT_EQ(corner, 2);
  EXPECT_EQ(kRandomBoxOrder.front().u, 44);
  EXPECT_EQ(kRandomBoxOrder.back().v, 24);
}

TEST_F(Effects, FadeOutReachesBlackInTwentyOneStepsAndFadeInRestoresExactly) {
  FadeOut(g_->m, *g_);
  EXPECT_EQ(host_.retraces, 21);
  EXPECT_EQ(host_.screen_.dac, Palette{});
  for (const auto& f : g_->fadeTable) {
    EXPECT_EQ(f[0], 0);
    EXPECT_EQ(f[1], 0);
    EXPECT_EQ(f[2], 0);
  }
  FadeIn(g_->m, *g_);
  // The count runs on from the fade out: 21 + 21.
  EXPECT_EQ(host_.retraces, 42);
  EXPECT_EQ(host_.screen_.dac, kStandardPalette);
}

TEST_F(Effects, FadeStepsMoveEachComponentByAOneTwentyFirst) {
  // After one retrace of a fade out, white (63) shows 60 and grey-blue 21
  // shows 20: watch the DAC at the second retrace.
  struct WatchHost : ClockHost {
    Palette atSecond{};
    void waitVerticalRetrace() override {
      // Sampled before the base call, while retraces is still 1, so the palette holds exactly one
      // fade step.
      if (retraces == 1) atSecond = screen_.dac;
      ClockHost::waitVerticalRetrace();
    }
  } watch;
  Machine m(watch, *files_);
  auto g = std::make_unique<Glowtype>(m);
  FadeOut(g->m, *g);
  EXPECT_EQ(watch.atSecond[15], (DacColor{60, 60, 60}));
  EXPECT_EQ(watch.atSecond[8], (DacColor{20, 20, 20}));
  // Blue starts at 42 and loses 42 / 21 = 2.
  EXPECT_EQ(watch.atSecond[1], (DacColor{0, 0, 40}));
}

TEST_F(Effects, FadeInNeverSendsValuesOutsideTheDacRange) {
  // An unusual palette: a fade out leaves some working values below 0.
  for (int k = 0; k < 16; ++k) host_.screen_.dac[k] = DacColor{1, 62, 33};
  FadeOut(g_->m, *g_);
  // Set after the fade out, so that only the fade in works with it; 70 lies above the DAC's
  // maximum of 63.
  for (int k = 0; k < 16; ++k) g_->fadeTable[k][3] = 70;  // a reference that overshoots
  FadeIn(g_->m, *g_);
  for (const DacColor& c : host_.screen_.dac) {
    EXPECT_LE(c.red, 63);
    EXPECT_LE(c.green, 63);
    EXPECT_LE(c.blue, 63);
  }
}

TEST_F(Effects, BlankEffectShowsBlackForExactlyTheLimit) {
  FillBox(*m_, 0, 0, 639, 479, 7);
  const double start = host_.seconds();
  EXPECT_EQ(RunEffect(g_->m, *g_, 1, 4), EffectEnd::TimeUp);
  const double elapsed = host_.seconds() - start;
  // TIMER moves in ticks of 1/18.2 s.
  EXPECT_GT(elapsed, 4.0 - 1 / 18.2);
  EXPECT_LT(elapsed, 4.0 + 1 / 18.2 + 0.04);
  EXPECT_TRUE(All(host_.screen_, 0, 0, 639, 479, 0));
}

TEST_F(Effects, TypesOutsideOneToEightEndAtOnce) {
  const double start = host_.seconds();
  EXPECT_EQ(RunEffect(g_->m, *g_, 0, 100), EffectEnd::TimeUp);
  EXPECT_EQ(RunEffect(g_->m, *g_, 9, 100), EffectEnd::TimeUp);
  EXPECT_EQ(RunEffect(g_->m, *g_, -3, 100), EffectEnd::TimeUp);
  // Far below the limit of 100 s, so none of the three calls waited it out.
  EXPECT_LT(host_.seconds() - start, 0.5);
}

TEST_F(Effects, RandomPicksOneKindForTheWholeRun) {
  // Type 2 takes one random number for its kind and then plays that kind:
  // the same screen as that kind played on the generator that is left.
  Random after = m_->random;
  const int kind = ChooseRandomEffect(after);
  ASSERT_GE(kind, 3);
  ASSERT_LE(kind, 8);
  const int64_t start = host_.nowNs;
  RunEffect(g_->m, *g_, 2, 2);
  const Screen random = host_.screen_;

  ClockHost other;
  // The same start time makes the timer ticks, and so the end of the run, fall alike in both runs.
  other.nowNs = start;
  Machine m(other, *files_);
  m.random = after;
  auto g = std::make_unique<Glowtype>(m);
  RunEffect(g->m, *g, kind, 2);
  EXPECT_TRUE(random.pixels == other.screen_.pixels) << "kind " << kind;
}

TEST(RandomEffect, ThreeAndEightComeHalfAsOften) {
  Random random;
  std::array<int, 9> counts{};
  for (int i = 0; i < 100000; ++i) ++counts.at(ChooseRandomEffect(random));
  // The weights 1, 2, 2, 2, 2, 1 add up to 10, so 100000 draws give about 10000 or 20000 each. The
  // tolerances are some six standard deviations wide.
  for (int k = 4; k <= 7; ++k) EXPECT_NEAR(counts[k], 20000, 800) << k;
  EXPECT_NEAR(counts[3], 10000, 600);
  EXPECT_NEAR(counts[8], 10000, 600);
}

TEST_F(Effects, EffectRunningAtMidnightEndsThen) {
  host_.nowNs = (24LL * 3600 - 2) * kSecondNs;  // 23:59:58
  const int64_t start = host_.nowNs;
  // The limit of 600 s reaches past midnight, where the time of day falls back to 0; the run must
  // end there, after about 2 s.
  EXPECT_EQ(RunEffect(g_->m, *g_, 3, 600), EffectEnd::TimeUp);
  const double elapsed = static_cast<double>(host_.nowNs - start) / kSecondNs;
  EXPECT_GE(elapsed, 1.9);
  EXPECT_LT(elapsed, 2.2);
}

TEST_F(Effects, LongestLimitDoesNotOverflowAndAKeyStops) {
  // 999 minutes 59 seconds; a key after 100 s ends it.
  host_.keyAtNs = host_.nowNs + 100 * kSecondNs;
  const int64_t start = host_.nowNs;
  // 59999 is more than a signed 16-bit integer holds. Stopped, not TimeUp, shows that the key
  // ended the run.
  EXPECT_EQ(RunEffect(g_->m, *g_, 6, 59999), EffectEnd::Stopped);
  EXPECT_NEAR(static_cast<double>(host_.nowNs - start) / kSecondNs, 100, 0.1);
  EXPECT_TRUE(All(host_.screen_, 0, 0, 639, 479, 0));
  EXPECT_EQ(host_.screen_.dac, kStandardPalette);
}

TEST_F(Effects, TwisterKeepsItsCountersAcrossRunsAndErasesTheOldest) {
  // A limit of 0 seconds is up after the first step: one segment a run.
  for (int run = 1; run <= 3; ++run) {
    RunEffect(g_->m, *g_, 8, 0);
    EXPECT_EQ(g_->memory.twister.count, run);
    EXPECT_EQ(g_->memory.twister.ringPosition, run);
    EXPECT_EQ(g_->memory.twister.stepCounter, run);
  }
  // Long enough to fill the ring: count stays at 250 while ringPosition wraps within 0 to 249 and
  // stepCounter within 1 to 55.
  RunEffect(g_->m, *g_, 8, 30);
  const TwisterMemory& t = g_->memory.twister;
  EXPECT_EQ(t.count, 250);
  EXPECT_GE(t.stepCounter, 1);
  EXPECT_LE(t.stepCounter, 55);
  EXPECT_LT(t.ringPosition, 250);
  // Only the last 250 segments stay drawn: most of the screen is black.
  EXPECT_GT(Count(host_.screen_, 0, 0, 639, 479, 0), kScreenPixels / 2);
}

// A row of height h needs h * 48 pixels, and the bottom rows keep 48 each. What passes the
// remaining edge is the shift: with 2 bottom rows, lineY 384 and height 2, 384 + 96 - (480 - 96) =
// 96. That equals rowsPerCall * calls * 16, here 3 * 2 * 16, and newLineY is 384 - 96 = 288. A
// line that just fits does not scroll.
TEST(ScrollTable, EveryCaseAndNoMatch) {
  const struct {
    int bottomRows, lineY, height;
    bool scrolls;
    int bottomRow, rowsPerCall, calls, newLineY, shift;
  } cases[] = {
      {1, 432, 1, true, 26, 3, 1, 384, 48}, {1, 432, 2, true, 26, 6, 1, 336, 96},
      {1, 384, 2, true, 26, 3, 1, 336, 48}, {2, 384, 1, true, 23, 3, 1, 336, 48},
      {2, 384, 2, true, 23, 3, 2, 288, 96}, {2, 336, 2, true, 23, 3, 1, 288, 48},
      {0, 480, 1, true, 29, 3, 1, 432, 48}, {0, 480, 2, true, 29, 6, 1, 384, 96},
      {0, 432, 2, true, 29, 3, 1, 384, 48}, {0, 432, 1, false, 0, 0, 0, 432, 0},
      {1, 384, 1, false, 0, 0, 0, 384, 0},  {2, 336, 1, false, 0, 0, 0, 336, 0},
      {0, 0, 2, false, 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const ScrollStep s = ScrollFor(c.bottomRows, c.lineY, c.height);
    EXPECT_EQ(s.scrolls, c.scrolls) << c.bottomRows << " " << c.lineY << " " << c.height;
    EXPECT_EQ(s.newLineY, c.newLineY) << c.bottomRows << " " << c.lineY << " " << c.height;
    // Without a scroll, only the unchanged newLineY counts; the other fields are not compared.
    if (!c.scrolls) continue;
    EXPECT_EQ(s.bottomTextRow, c.bottomRow);
    EXPECT_EQ(s.rowsPerCall, c.rowsPerCall);
    EXPECT_EQ(s.calls, c.calls);
    EXPECT_EQ(s.blinkShift, c.shift);
  }
}

}  // namespace
}  // namespace glowtype::testing
