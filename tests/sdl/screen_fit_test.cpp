// The frame through the DAC into window pixels, and its place in a window.
#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl/deadline_clock.h"
#include "platform/sdl/frame_convert.h"
#include "platform/letterbox.h"

namespace glowtype {
namespace {

// A level v becomes v * 255 / 63 with the fraction dropped: 42 gives 170 (0xAA) and 21 gives 85
// (0x55). The alpha byte is 0xFF throughout.
TEST(FrameConvert, SixBitLevelsSpreadOverEightBits) {
  EXPECT_EQ(DacToArgb({0, 0, 0}), 0xFF000000u);
  EXPECT_EQ(DacToArgb({63, 63, 63}), 0xFFFFFFFFu);
  EXPECT_EQ(DacToArgb({42, 21, 0}), 0xFFAA5500u);  // brown
  // These levels pin down the rounding: 32 * 255 / 63 is 129.5 and gives 0x81, 62 gives 250.95 and
  // becomes 0xFA. Rounding to nearest, or repeating the top bits in the low ones, would give other
  // values.
  EXPECT_EQ(DacToArgb({1, 32, 62}), 0xFF0481FAu);
  EXPECT_EQ(PaletteToArgb(kStandardPalette)[9], 0xFF5555FFu);
}

TEST(FrameConvert, EveryPixelThroughTheCurrentRegisters) {
  Screen screen;
  screen.setGraphicsMode();
  screen.at(0, 0) = 1;
  screen.at(639, 0) = 14;
  screen.at(320, 479) = 15;
  // Changed after the pixel of colour 1 was written, so the red expected at out[0] shows that
  // colours are looked up when the frame is converted, not when a pixel is set.
  screen.dac[1] = {63, 0, 0};
  std::vector<uint32_t> out(kScreenPixels, 0);
  ConvertFrame(screen, out.data(), kScreenWidth);
  EXPECT_EQ(out[0], 0xFFFF0000u);
  EXPECT_EQ(out[639], 0xFFFFFF55u);
  EXPECT_EQ(out[479 * 640 + 320], 0xFFFFFFFFu);
  EXPECT_EQ(out[1], 0xFF000000u);

  // A wider pitch leaves the padding alone.
  std::vector<uint32_t> padded(700 * 480, 7);
  // The pitch counts pixels, not bytes: row 1 starts at index 700, and indexes 640 to 699 are
  // padding that must keep its 7.
  ConvertFrame(screen, padded.data(), 700);
  EXPECT_EQ(padded[700 + 0], 0xFF000000u);
  EXPECT_EQ(padded[639], 0xFFFFFF55u);
  EXPECT_EQ(padded[640], 7u);
}

TEST(FrameConvert, TextModeShowsBlack) {
  Screen screen;
  screen.setGraphicsMode();
  // White pixels stay in the buffer while only the mode changes, so black output can come only
  // from the mode check.
  screen.pixels.fill(15);
  screen.mode = VideoMode::Text;
  std::vector<uint32_t> out(kScreenPixels, 0);
  ConvertFrame(screen, out.data(), kScreenWidth);
  for (uint32_t p : {out[0], out[kScreenPixels / 2], out[kScreenPixels - 1]}) EXPECT_EQ(p, 0xFF000000u);
}

TEST(FitPicture, SizesOfThePictureByScalingAndRotation) {
  struct Case {
    int w, h, rotation;
    // Sizes before centring. With a quarter turn the picture is 480x640, so 1080x1920 holds it
    // twice in Integer (960x1280). Below 1x Integer has no whole factor and gives the same size as
    // Sharp. Fractions are dropped: 200 * 4 / 3 gives 266.
    int sharp_w, sharp_h, integer_w, integer_h;  // stretch is always the whole output
  };
  const Case cases[] = {
      {640, 480, 0, 640, 480, 640, 480},
      {1366, 768, 0, 1024, 768, 640, 480},
      {1280, 720, 0, 960, 720, 640, 480},
      {1920, 1080, 0, 1440, 1080, 1280, 960},
      {3840, 2160, 0, 2880, 2160, 2560, 1920},
      {1080, 1920, 90, 1080, 1440, 960, 1280},
      {1080, 1920, 270, 1080, 1440, 960, 1280},
      {1920, 1080, 180, 1440, 1080, 1280, 960},
      {400, 300, 0, 400, 300, 400, 300},  // a small window: below 1x, never nothing
      {320, 480, 0, 320, 240, 320, 240},  // small and narrow
      {400, 200, 0, 266, 200, 266, 200},  // small and wide
  };
  for (const Case& c : cases) {
    const auto centred = [&](int w, int h) { return PictureRect{(c.w - w) / 2, (c.h - h) / 2, w, h}; };
    EXPECT_EQ(FitPicture(c.w, c.h, Scaling::Sharp, c.rotation), centred(c.sharp_w, c.sharp_h))
        << c.w << "x" << c.h << " " << c.rotation;
    EXPECT_EQ(FitPicture(c.w, c.h, Scaling::Integer, c.rotation), centred(c.integer_w, c.integer_h))
        << c.w << "x" << c.h << " " << c.rotation;
    EXPECT_EQ(FitPicture(c.w, c.h, Scaling::Stretch, c.rotation), (PictureRect{0, 0, c.w, c.h}))
        << c.w << "x" << c.h << " " << c.rotation;
  }
  // Written out in numbers, as a check that does not lean on the centring formula above: (1920 -
  // 1440) / 2 = 240.
  EXPECT_EQ(FitPicture(1920, 1080, Scaling::Sharp, 0), (PictureRect{240, 0, 1440, 1080}));
  // An output with no width gives the empty rectangle under each scaling.
  for (Scaling s : {Scaling::Sharp, Scaling::Integer, Scaling::Stretch})
    EXPECT_EQ(FitPicture(0, 480, s, 0), PictureRect{});
}

TEST(DeadlineClock, WaitsMoveNowByTheirExactLength) {
  DeadlineClock clock;
  // 31469 cycles make exactly one second; zero and negative counts leave the clock alone.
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
  // One nanosecond past the second boundary already leads to the third.
  clock.add(1);
  clock.toNextFrame();
  EXPECT_EQ(clock.now_ns, 3 * kFrameNs);
}

TEST(DeadlineClock, SleepsOnlyOnADebtAndForgetsALongLag) {
  DeadlineClock clock;
  // The debt is how far now_ns is ahead of the wall time passed in. 0.9 ms is below the threshold
  // and 1.1 ms above it; once the wall reaches 1 ms only 0.1 ms is owed.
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
}

TEST(DeadlineClock, AnIdleWaitMovesNowByTheTimeWaitedUpToItsTarget) {
  struct Case {
    const char* name;
    // The result is the earlier of target and woke, but never less than now, so the clock does not
    // run backwards: in the fourth case woke is 5 ms and now stays at 9 ms.
    int64_t now, target, woke, want;
  } cases[] = {
      {"slept to the target", 1'000'000, 16'683'350, 16'683'350, 16'683'350},
      {"a key woke it early", 1'000'000, 16'683'350, 5'000'000, 5'000'000},
      // The overshoot is lag: the next waits make it up, so their
      // deadlines stay where they were.
      {"woke late", 1'000'000, 16'683'350, 17'900'000, 16'683'350},
      {"owed time is still owed", 9'000'000, 16'683'350, 5'000'000, 9'000'000},
      {"the wall was already past the target", 1'000'000, 16'683'350, 40'000'000, 16'683'350},
  };
  for (const Case& c : cases) {
    DeadlineClock clock;
    clock.now_ns = c.now;
    clock.idledUntil(c.target, c.woke);
    EXPECT_EQ(clock.now_ns, c.want) << c.name;
  }
  DeadlineClock clock;
  // 20 ms lies between the first and second frame boundaries, so the second is the next target.
  clock.now_ns = 20'000'000;
  EXPECT_EQ(clock.nextFrame(), 2 * kFrameNs);
}

}  // namespace
}  // namespace glowtype
