// The frame through the DAC into window pixels, and its place in a window.
#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl/deadline_clock.h"
#include "platform/sdl/frame_convert.h"
#include "platform/sdl/letterbox.h"

namespace glowtype {
namespace {

TEST(FrameConvert, SixBitLevelsSpreadOverEightBits) {
  EXPECT_EQ(DacToArgb({0, 0, 0}), 0xFF000000u);
  EXPECT_EQ(DacToArgb({63, 63, 63}), 0xFFFFFFFFu);
  EXPECT_EQ(DacToArgb({42, 21, 0}), 0xFFAA5500u);  // brown
  EXPECT_EQ(DacToArgb({1, 32, 62}), 0xFF0481FAu);
  EXPECT_EQ(PaletteToArgb(kStandardPalette)[9], 0xFF5555FFu);
}

TEST(FrameConvert, EveryPixelThroughTheCurrentRegisters) {
  Screen screen;
  screen.setGraphicsMode();
  screen.at(0, 0) = 1;
  screen.at(639, 0) = 14;
  screen.at(320, 479) = 15;
  screen.dac[1] = {63, 0, 0};
  std::vector<uint32_t> out(kScreenPixels, 0);
  ConvertFrame(screen, out.data(), kScreenWidth);
  EXPECT_EQ(out[0], 0xFFFF0000u);
  EXPECT_EQ(out[639], 0xFFFFFF55u);
  EXPECT_EQ(out[479 * 640 + 320], 0xFFFFFFFFu);
  EXPECT_EQ(out[1], 0xFF000000u);

  // A wider pitch leaves the padding alone.
  std::vector<uint32_t> padded(700 * 480, 7);
  ConvertFrame(screen, padded.data(), 700);
  EXPECT_EQ(padded[700 + 0], 0xFF000000u);
  EXPECT_EQ(padded[639], 0xFFFFFF55u);
  EXPECT_EQ(padded[640], 7u);
}

TEST(FrameConvert, TextModeShowsBlack) {
  Screen screen;
  screen.setGraphicsMode();
  screen.pixels.fill(15);
  screen.mode = VideoMode::Text;
  std::vector<uint32_t> out(kScreenPixels, 0);
  ConvertFrame(screen, out.data(), kScreenWidth);
  for (uint32_t p : {out[0], out[kScreenPixels / 2], out[kScreenPixels - 1]}) EXPECT_EQ(p, 0xFF000000u);
}

TEST(FitPicture, WholeFactorsCentredOtherwiseLargest4By3) {
  struct Case {
    int w, h;
    PictureRect want;
  };
  const Case cases[] = {
      {640, 480, {0, 0, 640, 480}},
      {1280, 960, {0, 0, 1280, 960}},
      {1920, 1080, {320, 60, 1280, 960}},   // factor 2, bars all round
      {2560, 1440, {320, 0, 1920, 1440}},   // factor 3
      {800, 600, {80, 60, 640, 480}},       // factor 1 with bars
      {1279, 959, {319, 239, 640, 480}},
      {320, 480, {0, 120, 320, 240}},       // smaller and narrow
      {400, 200, {67, 0, 266, 200}},        // smaller and wide
      {0, 480, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(FitPicture(c.w, c.h), c.want) << c.w << "x" << c.h;
}

TEST(DeadlineClock, WaitsMoveNowByTheirExactLength) {
  DeadlineClock clock;
  clock.addCycles(31469);
  EXPECT_EQ(clock.now_ns, 1'000'000'000);
  clock.addCycles(0);
  clock.addCycles(-5);
  EXPECT_EQ(clock.now_ns, 1'000'000'000);
  clock.add(250);
  EXPECT_EQ(clock.now_ns, 1'000'000'250);
}

TEST(DeadlineClock, RetraceGoesToTheNextFrameBoundary) {
  DeadlineClock clock;
  clock.toNextFrame();
  EXPECT_EQ(clock.now_ns, kFrameNs);
  clock.toNextFrame();  // already on a boundary: the next one
  EXPECT_EQ(clock.now_ns, 2 * kFrameNs);
  clock.add(1);
  clock.toNextFrame();
  EXPECT_EQ(clock.now_ns, 3 * kFrameNs);
}

TEST(DeadlineClock, SleepsOnlyOnADebtAndForgetsALongLag) {
  DeadlineClock clock;
  clock.add(900'000);
  EXPECT_FALSE(clock.mustSleep(0, DeadlineClock::kSleepDebtNs));
  clock.add(200'000);
  EXPECT_TRUE(clock.mustSleep(0, DeadlineClock::kSleepDebtNs));
  EXPECT_FALSE(clock.mustSleep(1'000'000, DeadlineClock::kSleepDebtNs));

  // Wall time ran 50 ms ahead: kept, so waits return at once until it is made up.
  clock.now_ns = 0;
  clock.limitLag(50'000'000);
  EXPECT_EQ(clock.now_ns, 0);
  // 3 s ahead: only the last 100 ms are made up.
  clock.limitLag(3'000'000'000);
  EXPECT_EQ(clock.now_ns, 3'000'000'000 - DeadlineClock::kMaxLagNs);
  clock.catchUp(3'000'000'000);
  EXPECT_EQ(clock.now_ns, 3'000'000'000);
  clock.catchUp(1);  // never backwards
  EXPECT_EQ(clock.now_ns, 3'000'000'000);
}

}  // namespace
}  // namespace glowtype
