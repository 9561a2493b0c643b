// The picture on outputs of every shape under SDL's dummy driver: where it
// lands, crisp at any factor, turned, and kept through a lost device;
// and the full-screen state as the window system has it.
#include "platform/sdl/presenter.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/screen.h"
#include "platform/sdl/window_state.h"

namespace glowtype {
namespace {

constexpr uint32_t kBlack = 0xFF000000u, kWhite = 0xFFFFFFFFu, kRed = 0xFFFF0000u, kBlue = 0xFF0000FFu;

class PresenterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  void TearDown() override {
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }
  // Shows frame on a w x h window and reads the window back.
  std::vector<uint32_t> Show(int w, int h, Scaling scaling, int rotation, const std::vector<uint32_t>& frame) {
    window = SDL_CreateWindow("test", 0, 0, w, h, 0);
    Presenter presenter(window, scaling, rotation);
    EXPECT_TRUE(presenter.ok()) << SDL_GetError();
    presenter.show(frame.data());
    fit = presenter.lastFit();
    int out_w = 0, out_h = 0;
    std::vector<uint32_t> out = presenter.readOutput(&out_w, &out_h);
    EXPECT_EQ(out_w, w);
    EXPECT_EQ(out_h, h);
    this->w = w;
    return out;
  }
  uint32_t At(const std::vector<uint32_t>& out, int x, int y) const { return out[static_cast<size_t>(y) * w + x]; }
  // Pixels outside the picture's rectangle that are not black.
  int LitOutside(const std::vector<uint32_t>& out) const {
    int lit = 0;
    for (int y = 0; y < static_cast<int>(out.size()) / w; ++y)
      for (int x = 0; x < w; ++x) {
        const bool inside = x >= fit.x && x < fit.x + fit.w && y >= fit.y && y < fit.y + fit.h;
        if (!inside && At(out, x, y) != kBlack) ++lit;
      }
    return lit;
  }

  SDL_Window* window = nullptr;
  PictureRect fit;
  int w = 0;
};

std::vector<uint32_t> Filled(uint32_t colour) { return std::vector<uint32_t>(kScreenPixels, colour); }

TEST_F(PresenterTest, EachRuleFillsItsRectangleAndLeavesBlackBars) {
  struct Case {
    int w, h;
    Scaling scaling;
    PictureRect want;
  };
  const Case cases[] = {
      {1366, 768, Scaling::Sharp, {171, 0, 1024, 768}},
      {1366, 768, Scaling::Integer, {363, 144, 640, 480}},
      {1366, 768, Scaling::Stretch, {0, 0, 1366, 768}},
      {1920, 1080, Scaling::Sharp, {240, 0, 1440, 1080}},
      {400, 300, Scaling::Sharp, {0, 0, 400, 300}},
  };
  for (const Case& c : cases) {
    const std::vector<uint32_t> out = Show(c.w, c.h, c.scaling, 0, Filled(kWhite));
    EXPECT_EQ(fit, c.want) << c.w << "x" << c.h;
    EXPECT_EQ(LitOutside(out), 0) << c.w << "x" << c.h;
    for (int x : {c.want.x, c.want.x + c.want.w - 1})
      for (int y : {c.want.y, c.want.y + c.want.h - 1}) EXPECT_EQ(At(out, x, y), kWhite) << x << "," << y;
    SDL_DestroyWindow(window);
    window = nullptr;
  }
}

TEST_F(PresenterTest, IntegerCopiesPixelForPixel) {
  std::vector<uint32_t> frame = Filled(kBlack);
  for (int i = 0; i < kScreenPixels; i += 7) frame[i] = kWhite;
  const std::vector<uint32_t> out = Show(1366, 768, Scaling::Integer, 0, frame);
  for (int y = 0; y < kScreenHeight; y += 37)
    for (int x = 0; x < kScreenWidth; ++x) ASSERT_EQ(At(out, 363 + x, 144 + y), frame[y * kScreenWidth + x]);
}

// At 1.6x a white column 10 pixels wide is 16 wide: pure white inside,
// pure black outside, at most one blended pixel at each edge; a plain
// linear scale smears it, nearest-neighbour makes columns 1 or 2 wide.
TEST_F(PresenterTest, SharpKeepsEdgesCrispAndPixelsEven) {
  std::vector<uint32_t> frame = Filled(kBlack);
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 100; x < 110; ++x) frame[y * kScreenWidth + x] = kWhite;
  // and single-pixel columns, every other one lit, from x = 300
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 300; x < 340; x += 2) frame[y * kScreenWidth + x] = kWhite;
  const std::vector<uint32_t> out = Show(1366, 768, Scaling::Sharp, 0, frame);
  const int y = 384;
  int white = 0, blended = 0;
  for (int x = 171 + 150; x < 171 + 190; ++x) {
    const uint32_t p = At(out, x, y);
    if (p == kWhite) ++white;
    else if (p != kBlack) ++blended;
  }
  EXPECT_GE(white, 15);
  EXPECT_LE(white, 16);
  EXPECT_LE(blended, 2);
  // Every lit single column keeps a pixel of nearly full light (never two
  // half-lit ones), so the stripes stay stripes, and gives as much light as
  // its 1.6 pixels' width: none is one pixel wide and the next two.
  for (int x = 300; x < 340; x += 2) {
    const int from = 171 + x * 16 / 10, to = 171 + ((x + 1) * 16 + 9) / 10;
    uint32_t brightest = 0;
    double light = 0;
    for (int p = from; p < to; ++p) {
      brightest = std::max(brightest, At(out, p, y) & 0xFFu);
      light += (At(out, p, y) & 0xFFu) / 255.0;
    }
    EXPECT_GE(brightest, 0xC0u) << x;
    EXPECT_NEAR(light, 1.6, 0.3) << x;
  }
}

// Turned 90 degrees clockwise the picture's first row is its right edge;
// 180 its bottom; 270 its left edge.
TEST_F(PresenterTest, RotationPutsTheFirstRowOnTheTurnedEdge) {
  std::vector<uint32_t> frame = Filled(kBlue);
  for (int x = 0; x < kScreenWidth; ++x) frame[x] = frame[kScreenWidth + x] = kRed;  // rows 0 and 1
  struct Case {
    int rotation, w, h;
    PictureRect want;
    int edge_x, edge_y, far_x, far_y;  // a point of the first row, and one of the last
  };
  const Case cases[] = {
      {90, 1080, 1920, {0, 240, 1080, 1440}, 1079, 960, 0, 960},
      {90, 1366, 768, {395, 0, 576, 768}, 970, 384, 395, 384},
      {180, 1366, 768, {171, 0, 1024, 768}, 683, 767, 683, 0},
      {270, 1366, 768, {395, 0, 576, 768}, 395, 384, 970, 384},
  };
  for (const Case& c : cases) {
    const std::vector<uint32_t> out = Show(c.w, c.h, Scaling::Sharp, c.rotation, frame);
    EXPECT_EQ(fit, c.want) << c.rotation;
    EXPECT_EQ(At(out, c.edge_x, c.edge_y), kRed) << c.rotation;
    EXPECT_EQ(At(out, c.far_x, c.far_y), kBlue) << c.rotation;
    EXPECT_EQ(LitOutside(out), 0) << c.rotation;
    SDL_DestroyWindow(window);
    window = nullptr;
  }
}

TEST_F(PresenterTest, ALostDeviceIsRebuiltAndTheNextFrameShows) {
  window = SDL_CreateWindow("test", 0, 0, 1024, 768, 0);
  Presenter presenter(window, Scaling::Sharp, 0);
  presenter.show(Filled(kRed).data());
  presenter.deviceReset();
  ASSERT_TRUE(presenter.ok());
  presenter.show(Filled(kWhite).data());
  int w = 0, h = 0;
  const std::vector<uint32_t> out = presenter.readOutput(&w, &h);
  EXPECT_EQ(out[384 * 1024 + 512], kWhite);
  // A window made larger: the enlarged picture follows.
  SDL_SetWindowSize(window, 1920, 1080);
  presenter.show(Filled(kBlue).data());
  EXPECT_EQ(presenter.lastFit(), (PictureRect{240, 0, 1440, 1080}));
  EXPECT_EQ(presenter.readOutput(&w, &h)[540 * 1920 + 960], kBlue);
}

TEST(WindowState, FullScreenWhenFlaggedOrCoveringTheDisplay) {
  const PictureRect display{0, 0, 1366, 768}, second{1366, 0, 1920, 1080};
  EXPECT_TRUE(IsFullscreen(true, {100, 100, 640, 480}, display));
  EXPECT_TRUE(IsFullscreen(false, {0, 0, 1366, 768}, display));  // the window manager made it so
  EXPECT_TRUE(IsFullscreen(false, {1366, 0, 1920, 1080}, second));
  EXPECT_FALSE(IsFullscreen(false, {0, 0, 1366, 768}, second));
  EXPECT_FALSE(IsFullscreen(false, {0, 24, 1366, 744}, display));  // maximized under a panel
  EXPECT_FALSE(IsFullscreen(false, {363, 144, 640, 480}, display));
  EXPECT_FALSE(IsFullscreen(false, {0, 0, 0, 0}, {}));
}

}  // namespace
}  // namespace glowtype
