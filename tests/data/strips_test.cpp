// The title drawing (titlelin.bit) and the picker's strip (enterlin.bit).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/sim/sim_host.h"
#include "shipped_picture.h"
#include "toolkit/image.h"
#include "toolkit/machine.h"

namespace glowtype::testdata {
namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

struct Seg {
  int x1, y1, x2, y2;
};

// The segments where the title animation draws them (+105, +51).
std::vector<Seg> TitleOnScreen() {
  std::vector<int16_t> words(2357);
  LoadBsave(ReadFile(DataDir() + "/titlelin.bit"), words.data(), 2357);
  std::vector<Seg> segs;
  for (int k = 1; k <= 588; ++k)
    segs.push_back({words[4 * k - 3] + 105, words[4 * k - 2] + 51, words[4 * k - 1] + 105, words[4 * k] + 51});
  return segs;
}

TEST(TitleDrawing, FitsTheArrayAndHoldsSegmentsInWords1To2352) {
  std::string bytes = ReadFile(DataDir() + "/titlelin.bit");
  std::vector<uint8_t> data = BsaveData(bytes);
  EXPECT_LE(data.size(), 2357u * 2);
  EXPECT_GE(data.size(), 2353u * 2);
  std::vector<int16_t> words(2357);
  LoadBsave(bytes, words.data(), 2357);
  int nonZero = 0;
  for (int i = 1; i <= 2352; ++i) nonZero += words[i] != 0;
  EXPECT_GT(nonZero, 2000);
}

TEST(TitleDrawing, LiesInTheTitlePanelAboveTheMenu) {
  auto screen = ShownPicture("vgaintro");
  for (const Seg& s : TitleOnScreen()) {
    for (auto [x, y] : {std::pair{s.x1, s.y1}, std::pair{s.x2, s.y2}}) {
      ASSERT_GE(x, 0);
      ASSERT_LE(x, 639);
      ASSERT_GE(y, 0);
      ASSERT_LT(y, 235) << "above the menu items";
    }
  }
  // Inside the title panel of the picture: the title's frame holds it.
  int left = 639, right = 0, top = 479, bottom = 0;
  for (const Seg& s : TitleOnScreen()) {
    left = std::min({left, s.x1, s.x2});
    right = std::max({right, s.x1, s.x2});
    top = std::min({top, s.y1, s.y2});
    bottom = std::max({bottom, s.y1, s.y2});
  }
  EXPECT_LT(right - left, 600);
  // The picture is black around the title (the panel), not the desk.
  for (Rect margin : {Rect{left - 4, top - 4, right + 4, top - 4}, Rect{left - 4, bottom + 6, right + 4, bottom + 6}})
    EXPECT_EQ(ColorCounts(*screen, margin)[0], Area(margin));
}

TEST(TitleDrawing, RunsAlongConnectedOutlines) {
  // The colour wave runs along the segments in order: each segment starts
  // where the one before ended, except where a new outline begins (GLOWTYPE
  // has eight letters; O and P have inner outlines too).
  std::vector<Seg> segs = TitleOnScreen();
  int breaks = 0;
  for (size_t i = 1; i < segs.size(); ++i)
    if (segs[i].x1 != segs[i - 1].x2 || segs[i].y1 != segs[i - 1].y2) ++breaks;
  EXPECT_LE(breaks, 12);
  int dots = 0;
  for (const Seg& s : segs) dots += s.x1 == s.x2 && s.y1 == s.y2;
  EXPECT_EQ(dots, 0) << "every segment draws a stroke, not a dot";
}

TEST(EnterStrip, IsAGetImageThatFitsThePickersPanel) {
  std::string bytes = ReadFile(DataDir() + "/enterlin.bit");
  std::vector<uint8_t> data = BsaveData(bytes);
  ASSERT_LE(data.size(), 18402u);
  ASSERT_GE(data.size(), 4u);
  int w = data[0] | data[1] << 8, h = data[2] | data[3] << 8;
  EXPECT_EQ(data.size(), static_cast<size_t>(4 + h * 4 * ((w + 7) / 8)));
  // Put at (196, 200): clear of the list box at x 535 and of the delete
  // question box from y 329.
  EXPECT_LE(196 + w - 1, 534);
  EXPECT_LE(200 + h - 1, 328);

  SimHost host;
  Files files(DataDir(), "");
  Machine m(host, files);
  m.screen.setGraphicsMode();
  std::vector<int16_t> image(9201);
  LoadBsave(bytes, image.data(), 9201);
  PutImage(m, 196, 200, image, 0, PutMode::Xor);
  auto counts = ColorCounts(m.screen, {196, 200, 196 + w - 1, 200 + h - 1});
  int colours = 0;
  for (int n : counts) colours += n > 0;
  EXPECT_GE(colours, 4) << "a drawn key and words, in colour";
  EXPECT_GT(Area({196, 200, 196 + w - 1, 200 + h - 1}) - counts[0], 1000);
  // A second put with exclusive-or leaves the panel black again.
  PutImage(m, 196, 200, image, 0, PutMode::Xor);
  EXPECT_EQ(ColorCounts(m.screen, {0, 0, 639, 479})[0], 640 * 480);
}

}  // namespace
}  // namespace glowtype::testdata
