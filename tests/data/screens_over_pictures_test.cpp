// What a user sees where the program draws over the pictures: the main
// menu's inverted item, and the editor's panel under its labels.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "support/sim_run.h"

namespace glowtype::testdata {
namespace {

// config.dat with the defaults, so that the program goes straight to the
// title screen.
std::string DefaultConfig() {
  auto number = [](const std::string& digits) {
    std::string item = " " + digits + " ";
    return item + std::string(14 - item.size(), ' ');
  };
  return number("2") + number("0") + number("15") + number("1") + number("1") + "none\r" + std::string(14, ' ') + "M\r\n";
}

struct ItemLook {
  int face = -1;   // the colour most of the item shows
  int label = 0;   // pixels of the item in other colours
};

ItemLook Look(const SimResult& r, int y1, int y2) {
  std::array<int, 16> counts{};
  for (int y = y1; y <= y2; ++y)
    for (int x = 195; x <= 436; ++x) ++counts[r.pixel(x, y) & 15];
  ItemLook look;
  look.face = 0;
  for (int c = 1; c < 16; ++c)
    if (counts[c] > counts[look.face]) look.face = c;
  for (int c = 0; c < 16; ++c)
    if (c != look.face) look.label += counts[c];
  return look;
}

TEST(ScreensOverPictures, MenuHighlightIsAYellowButtonWithBlackLettering) {
  SimFolder folder;
  folder.writeFile("config.dat", DefaultConfig());
  SimResult first = folder.run("wait:4000 stop");
  ItemLook item1 = Look(first, 239, 265), item2 = Look(first, 266, 292);
  EXPECT_EQ(item1.face, 14);
  EXPECT_GT(item1.label, 150);
  EXPECT_EQ(item2.face, 1);
  EXPECT_GT(item2.label, 150);

  SimResult down = folder.run("wait:2000 Down wait:1000 stop");
  EXPECT_EQ(Look(down, 239, 265).face, 1) << "item 1 put back as the picture has it";
  EXPECT_EQ(Look(down, 266, 292).face, 14);
}

TEST(ScreensOverPictures, EditorPanelValuesStandUnderTheirLabels) {
  SimFolder folder;
  folder.writeFile("config.dat", DefaultConfig());
  SimResult r = folder.run("wait:2000 Down Down Enter wait:2000 Esc wait:1500 stop");
  EXPECT_NE(r.textRow(3).find("Unnamed"), std::string::npos) << r.screen();
  EXPECT_NE(r.textRow(7).find("Line"), std::string::npos);
  const std::pair<int, const char*> rows[] = {{11, "Justification"}, {12, "Center"}, {14, "Underline"}, {15, "Off"},
                                              {17, "Text Type"},     {18, "Normal"}, {19, "COURIER"},   {21, "Speed"},
                                              {22, "100%"}};
  for (auto [row, text] : rows) EXPECT_NE(r.textRow(row).find(text), std::string::npos) << row << ": " << r.textRow(row);
  // A new message: the Load Message entry is blanked, its neighbours stay.
  auto lit = [&](int y1, int y2) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
      for (int x = 465; x <= 615; ++x) n += r.pixel(x, y) != 0;
    return n;
  };
  EXPECT_EQ(lit(232, 251), 0);
  EXPECT_GT(lit(212, 228), 100) << "Shift+F3's entry above it";
  EXPECT_GT(lit(254, 270), 100) << "Shift+F6's entry below it";
}

}  // namespace
}  // namespace glowtype::testdata
