// The picture scaled on the processor: the same as enlarging by the whole
// factor just above with nearest-neighbour and then scaling linearly, done
// here the slow way in two steps; turned as the renderer turns it.
#include "platform/sharp_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "platform/screen.h"

namespace glowtype {
namespace {

TEST(SharpSteps, WholeFactorsAreNearestAndOthersBlendOnlyAtEdges) {
  EXPECT_EQ(SharpFactor(640, 640), 1);
  EXPECT_EQ(SharpFactor(400, 640), 1);
  EXPECT_EQ(SharpFactor(1024, 640), 2);
  EXPECT_EQ(SharpFactor(1280, 640), 2);
  EXPECT_EQ(SharpFactor(1080, 480), 3);
  EXPECT_EQ(SharpFactor(2880, 640), 5);

  // 2x: every pixel twice, nothing blended.
  const std::vector<ScaleStep> twice = SharpSteps(1280, 640);
  for (int o = 0; o < 1280; ++o) ASSERT_EQ(twice[o], (ScaleStep{o / 2, 0})) << o;

  // 1.6x: 1024 pixels from 640, each source pixel 1.6 wide: at most one
  // blended pixel at each edge, and the first and last source pixels in
  // full.
  const std::vector<ScaleStep> steps = SharpSteps(1024, 640);
  int blended = 0;
  for (int o = 0; o < 1024; ++o) {
    if (steps[o].weight != 0) ++blended;
    if (o > 0) {
      ASSERT_GE(steps[o].at, steps[o - 1].at);
      ASSERT_LE(steps[o].at, steps[o - 1].at + 1);
      // an edge is blended into one pixel, never smeared over two
      ASSERT_FALSE(steps[o].weight != 0 && steps[o - 1].weight != 0 && steps[o].at == steps[o - 1].at) << o;
    }
  }
  EXPECT_EQ(steps.front(), (ScaleStep{0, 0}));
  EXPECT_EQ(steps.back(), (ScaleStep{639, 0}));
  EXPECT_GT(blended, 200);
  EXPECT_LT(blended, 640);
}

// Enlarged by whole factors with nearest-neighbour, then each output pixel
// sampled linearly at its centre.
std::vector<uint32_t> TwoSteps(const std::vector<uint32_t>& src, int w, int h) {
  const int kx = SharpFactor(w, kScreenWidth), ky = SharpFactor(h, kScreenHeight);
  const int bw = kScreenWidth * kx, bh = kScreenHeight * ky;
  auto big = [&](int x, int y, int shift) {
    return static_cast<double>(src[(y / ky) * kScreenWidth + x / kx] >> shift & 0xFF);
  };
  std::vector<uint32_t> out(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double u = std::clamp((x + 0.5) * bw / w - 0.5, 0.0, bw - 1.0);
      const double v = std::clamp((y + 0.5) * bh / h - 0.5, 0.0, bh - 1.0);
      const int i = static_cast<int>(u), j = static_cast<int>(v);
      const int i1 = std::min(i + 1, bw - 1), j1 = std::min(j + 1, bh - 1);
      const double fu = u - i, fv = v - j;
      uint32_t p = 0xFF000000u;
      for (int shift : {0, 8, 16}) {
        const double top = big(i, j, shift) * (1 - fu) + big(i1, j, shift) * fu;
        const double bottom = big(i, j1, shift) * (1 - fu) + big(i1, j1, shift) * fu;
        p |= static_cast<uint32_t>(std::lround(top * (1 - fv) + bottom * fv)) << shift;
      }
      out[static_cast<size_t>(y) * w + x] = p;
    }
  return out;
}

int WorstChannel(uint32_t a, uint32_t b) {
  int worst = 0;
  for (int shift : {0, 8, 16, 24}) worst = std::max(worst, std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)));
  return worst;
}

std::vector<uint32_t> Noise() {
  std::vector<uint32_t> src(kScreenPixels);
  std::mt19937 random(3);
  for (uint32_t& p : src) p = 0xFF000000u | (random() & 0x00FFFFFFu);
  return src;
}

TEST(SharpScale, MatchesEnlargingThenScalingLinearly) {
  const std::vector<uint32_t> src = Noise();
  for (auto [w, h] : {std::pair{1024, 768}, {1440, 1080}, {1366, 768}, {400, 300}, {1280, 960}}) {
    const std::vector<uint32_t> want = TwoSteps(src, w, h);
    // Written into a wider output, which it leaves alone past w.
    const int pitch = w + 3;
    std::vector<uint32_t> got(static_cast<size_t>(pitch) * h, 0x12345678u);
    SharpScale(src.data(), 0, w, h, got.data(), pitch);
    int worst = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x)
        worst = std::max(worst, WorstChannel(got[static_cast<size_t>(y) * pitch + x], want[static_cast<size_t>(y) * w + x]));
      ASSERT_EQ(got[static_cast<size_t>(y) * pitch + w], 0x12345678u) << w << "x" << h;
    }
    EXPECT_LE(worst, 2) << w << "x" << h;
  }
}

TEST(SharpScale, TurnedIsTheUnturnedPictureTurned) {
  const std::vector<uint32_t> src = Noise();
  const int pw = 1024, ph = 768;  // the picture before it is turned
  std::vector<uint32_t> flat(static_cast<size_t>(pw) * ph);
  SharpScale(src.data(), 0, pw, ph, flat.data(), pw);
  auto at = [&](int x, int y) { return flat[static_cast<size_t>(y) * pw + x]; };
  for (int rotation : {90, 180, 270}) {
    const bool sideways = rotation != 180;
    const int w = sideways ? ph : pw, h = sideways ? pw : ph;
    std::vector<uint32_t> turned(static_cast<size_t>(w) * h);
    SharpScale(src.data(), rotation, w, h, turned.data(), w);
    for (int y = 0; y < h; y += 7)
      for (int x = 0; x < w; x += 5) {
        // Clockwise: the picture's top row becomes the right edge at 90.
        const uint32_t want = rotation == 90    ? at(y, ph - 1 - x)
                              : rotation == 180 ? at(pw - 1 - x, ph - 1 - y)
                                                : at(pw - 1 - y, x);
        ASSERT_EQ(turned[static_cast<size_t>(y) * w + x], want) << rotation << " at " << x << "," << y;
      }
  }
}

}  // namespace
}  // namespace glowtype
