// The four background pictures: their form, and the areas the screens
// drawn over them rely on.
#include <gtest/gtest.h>

#include "platform/screen_text.h"
#include "shipped_picture.h"

namespace glowtype::testdata {
namespace {

const char* const kPictures[] = {"vgaintro", "vgashow", "edscreen", "stepic"};

TEST(Pictures, AreFullScreenInTheSixteenStandardColours) {
  for (const char* name : kPictures) {
    SCOPED_TRACE(name);
    RgbImage img = ReadRgbPng(DataDir() + "/" + name + ".png");
    ASSERT_EQ(img.width, 640);
    ASSERT_EQ(img.height, 480);
    std::array<bool, 16> used{};
    int strangers = 0;
    for (const auto& p : img.pixels) {
      int c = StandardColorOf(p);
      if (c < 0) ++strangers;
      else used[c] = true;
    }
    EXPECT_EQ(strangers, 0);
    int colours = 0;
    for (bool u : used) colours += u;
    EXPECT_GE(colours, 4) << "a picture, not a blank screen";
  }
}

struct ClearArea {
  const char* picture;
  const char* what;
  Rect box;
};

// Where the screens print, list and preview on black.
const ClearArea kClearAreas[] = {
    {"edscreen", "name box, row 3 columns 7-19", {48, 32, 159, 47}},
    {"edscreen", "line counter, row 7 columns 9-19", {64, 96, 159, 111}},
    {"edscreen", "Entry Window, rows 9-22 columns 3-22", {16, 128, 175, 351}},
    {"edscreen", "cursor of a full line, row 15 column 23", {176, 224, 183, 239}},
    {"edscreen", "justification, row 12 column 26", {200, 176, 303, 191}},
    {"edscreen", "underline, row 15 column 30", {232, 224, 279, 239}},
    {"edscreen", "text type, row 18 column 25", {192, 272, 311, 287}},
    {"edscreen", "font, row 19 column 26", {200, 288, 303, 303}},
    {"edscreen", "speed, row 22 column 30", {232, 336, 279, 351}},
    {"edscreen", "Preview Window strip", {0, 383, 639, 479}},
    {"vgashow", "list, rows 14-23 columns 27-79", {208, 208, 639, 367}},
    {"vgashow", "marks", {198, 208, 557, 366}},
    {"vgashow", "preview", {16, 110, 175, 463}},
    {"stepic", "labels and values, rows 25-29 from column 54", {424, 384, 583, 463}},
};

TEST(Pictures, KeepTheProgramsAreasBlack) {
  for (const ClearArea& a : kClearAreas) {
    SCOPED_TRACE(std::string(a.picture) + ": " + a.what);
    auto screen = ShownPicture(a.picture);
    EXPECT_EQ(ColorCounts(*screen, a.box)[0], Area(a.box));
  }
}

TEST(Pictures, SetupSampleBoxIsFramedAndClear) {
  auto screen = ShownPicture("stepic");
  const Rect sample{67, 197, 348, 408};
  EXPECT_EQ(ColorCounts(*screen, sample)[0], Area(sample));
  // Something other than black all round it.
  for (Rect edge : {Rect{56, 186, 359, 190}, Rect{56, 415, 359, 419}, Rect{56, 186, 60, 419}, Rect{355, 186, 359, 419}})
    EXPECT_LT(ColorCounts(*screen, edge)[0], Area(edge));
}

// The four main-menu items hold their labels, and inverting a saved item
// (colour n shown as 15 - n) changes every pixel of it.
TEST(Pictures, MenuItemsHoldTheirLabels) {
  auto screen = ShownPicture("vgaintro");
  const Rect items[] = {{195, 239, 436, 265}, {195, 266, 436, 292}, {195, 293, 436, 318}, {195, 320, 436, 346}};
  for (const Rect& r : items) {
    auto counts = ColorCounts(*screen, r);
    int face = 0;
    for (int c = 1; c < 16; ++c)
      if (counts[c] > counts[face]) face = c;
    int label = Area(r) - counts[face];
    EXPECT_GT(label, 150) << "item at y " << r.y1 << " shows a label over its face";
    // The label is in its middle part, clear of the item's edges.
    Rect middle{r.x1 + 20, r.y1 + 5, r.x2 - 20, r.y2 - 5};
    EXPECT_GT(Area(middle) - ColorCounts(*screen, middle)[face], 100);
  }
}

TEST(Pictures, EditorPanelFrameMatchesTheOverlaysFrame) {
  // The save dialog leaves its outline on row 77, column 639 and row 358
  // and fills row 78 black; the picture has them so.
  auto screen = ShownPicture("edscreen");
  for (int x = 317; x <= 639; ++x) {
    EXPECT_EQ(screen->at(x, 77), 15) << x;
    EXPECT_EQ(screen->at(x, 358), 15) << x;
  }
  for (int x = 317; x <= 638; ++x) EXPECT_EQ(screen->at(x, 78), 0) << x;
  for (int y = 77; y <= 358; ++y) EXPECT_EQ(screen->at(639, y), 15) << y;
}

TEST(Pictures, EditorLegendPiecesHoldTheirEntries) {
  auto screen = ShownPicture("edscreen");
  // The master format screen re-uses these pieces; each holds key caps or
  // words, and the Load Message entry is there to be blanked.
  const Rect pieces[] = {{319, 148, 461, 230}, {471, 120, 549, 141}, {561, 98, 626, 119}, {465, 232, 615, 251}};
  for (const Rect& r : pieces) EXPECT_GT(Area(r) - ColorCounts(*screen, r)[0], 80) << r.x1 << "," << r.y1;
  // The piece edges are clear, so no neighbouring entry is cut in half.
  for (const Rect& r : pieces) {
    for (Rect edge : {Rect{r.x1, r.y1, r.x2, r.y1}, Rect{r.x1, r.y2, r.x2, r.y2}, Rect{r.x1, r.y1, r.x1, r.y2},
                      Rect{r.x2, r.y1, r.x2, r.y2}})
      EXPECT_EQ(ColorCounts(*screen, edge)[0], Area(edge)) << r.x1 << "," << r.y1;
  }
}

TEST(Pictures, EditorLabelsReadBackAsText) {
  auto screen = ShownPicture("edscreen");
  auto text = ScreenText(*screen);
  EXPECT_NE(text[10].find("Justification"), std::string::npos);
  EXPECT_NE(text[13].find("Underline"), std::string::npos);
  EXPECT_NE(text[16].find("Text Type"), std::string::npos);
  EXPECT_NE(text[20].find("Speed"), std::string::npos);
}

TEST(Pictures, QuickShowTitleBandIsDrawn) {
  auto screen = ShownPicture("vgashow");
  const Rect band{0, 0, 639, 71};
  auto counts = ColorCounts(*screen, band);
  int colours = 0;
  for (int n : counts) colours += n > 0;
  EXPECT_GE(colours, 3);
}

}  // namespace
}  // namespace glowtype::testdata
