/*
 * Checks the rules of the program's start by calling its functions directly, with no host or
 * machine: reading the command tail, moving the menu choice, planning the title animation and
 * laying out the menu's fade table and item images. Most tests are tables of inputs and expected
 * results, so a new rule usually means a new row. The animation walk must take the phases and
 * their steps in order, because it builds up each segment's colour history. No test leaves state
 * for another.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "frame/command_tail.h"
#include "frame/menu_keys.h"
#include "frame/title_animation.h"
#include "frame/title_menu.h"
#include "platform/screen.h"
#include "player/effects.h"
#include "toolkit/keys.h"

namespace glowtype {
namespace {

TEST(CommandTail, AnSAnywhereInEitherCaseSelectsSetupOnly) {
  // Any s counts, even inside a word such as "test". Bytes above 127 neither match by themselves
  // nor hide an s that follows.
  const std::pair<const char*, bool> cases[] = {
      {"", false},      {"   ", false},     {"s", true},         {"S", true},     {"/s", true},
      {"  /S", true},   {"test", true},     {"xyz", false},      {"/q /w", false}, {"a b c s", true},
      {"\xe9s", true},  {"\xe1", false},
  };
  for (const auto& [tail, setup] : cases) EXPECT_EQ(WantsSetupOnly(tail), setup) << '"' << tail << '"';
}

TEST(MenuKeys, MovesWrapAndLeaves) {
  const std::string up = ExtendedKey(scan::kUp), down = ExtendedKey(scan::kDown);
  struct Case {
    std::string key;
    int choice;
    MenuKeyResult result;
  };
  // Up from 1 wraps to 4 and down from 4 wraps to 1. Enter leaves with the current choice, Esc
  // leaves with 4 whatever was highlighted, and other keys change nothing.
  const Case cases[] = {
      {up, 1, {4, false}},    {up, 3, {2, false}},     {down, 4, {1, false}},  {down, 2, {3, false}},
      {"\r", 2, {2, true}},   {"\r", 4, {4, true}},    {"\x1b", 2, {4, true}}, {"\x1b", 4, {4, true}},
      {"x", 3, {3, false}},   {" ", 1, {1, false}},    {ExtendedKey(scan::kLeft), 2, {2, false}},
      {ExtendedKey(scan::kF1), 1, {1, false}}, {std::string(1, '\0') + "H", 1, {4, false}},  // 'H' = 72
  };
  for (const Case& c : cases) {
    const MenuKeyResult r = MenuKey(c.key, c.choice);
    EXPECT_EQ(r.choice, c.result.choice) << "choice " << c.choice << " key size " << c.key.size();
    EXPECT_EQ(r.leave, c.result.leave) << "choice " << c.choice;
  }
}

// Over one whole pass every segment goes grey, white, grey, dark grey (a
// front may repeat its colour on the same segment where two phases meet)
// and ends dark grey; nothing is drawn outside 1..588.
TEST(TitleAnimation, EverySegmentRunsThroughTheWaveAndSettles) {
  std::map<int, std::vector<int>> colours;
  int steps = 0;
  for (int phase = 1; phase <= kTitlePhases; ++phase) {
    const PhaseRange r = kTitlePhaseRanges[static_cast<size_t>(phase - 1)];
    for (int k = r.first; k <= r.last; ++k, ++steps)
      for (const SegmentDraw& d : TitleStepDraws(phase, k)) {
        ASSERT_GE(d.segment, 1);
        ASSERT_LE(d.segment, kTitleSegments);
        std::vector<int>& seq = colours[d.segment];
        // Only a change of colour is recorded, so a repeat where two phases meet does not lengthen
        // the sequence.
        if (seq.empty() || seq.back() != d.color) seq.push_back(d.color);
      }
  }
  EXPECT_EQ(steps, 13 + 25 + 12 + 538 + 13 + 26 + 13);
  ASSERT_EQ(colours.size(), static_cast<size_t>(kTitleSegments));
  for (const auto& [segment, seq] : colours) EXPECT_EQ(seq, (std::vector<int>{7, 15, 7, 8})) << "segment " << segment;
}

TEST(TitleAnimation, StepsDrawTheHeadFirstThenTheFronts) {
  EXPECT_EQ(TitleStepDraws(1, 5), (std::vector<SegmentDraw>{{5, 7}}));
  // At step 100 the fronts trail the head by 13, 38 and 50 segments: 87, 62 and 50.
  EXPECT_EQ(TitleStepDraws(4, 100), (std::vector<SegmentDraw>{{100, 7}, {87, 15}, {62, 7}, {50, 8}}));
  EXPECT_EQ(TitleStepDraws(5, 580), (std::vector<SegmentDraw>{{580, 15}, {554, 7}, {542, 8}}));
  EXPECT_EQ(TitleStepDraws(6, 570), (std::vector<SegmentDraw>{{570, 7}, {557, 8}}));
  EXPECT_EQ(TitleStepDraws(7, 588), (std::vector<SegmentDraw>{{588, 8}}));
}

TEST(TitleMenu, FadeReferenceIsTheStandardPaletteAndLeavesTheWorkingColumns) {
  FadeTable t{};
  // A marker in a working column, which filling columns 3 to 5 must not overwrite.
  t[3][0] = 9;
  FillFadeReference(t);
  for (int c = 0; c < 16; ++c) {
    EXPECT_EQ(t[c][3], kStandardPalette[c].red) << c;
    EXPECT_EQ(t[c][4], kStandardPalette[c].green) << c;
    EXPECT_EQ(t[c][5], kStandardPalette[c].blue) << c;
  }
  EXPECT_EQ(t[6][3], 42);
  EXPECT_EQ(t[6][4], 21);
  EXPECT_EQ(t[3][0], 9);
}

TEST(TitleMenu, ItemImagesFitTheirSlots) {
  for (size_t i = 0; i < kMenuItemAreas.size(); ++i) {
    const MenuItemArea& a = kMenuItemAreas[i];
    // Two header words, then four planes of rows padded to whole bytes, at two bytes a word. An
    // area 17 pixels wide and 10 rows high would take 2 + 10 * 4 * 3 / 2 = 62 words.
    const int words = 2 + (a.y2 - a.y1 + 1) * 4 * ((a.x2 - a.x1 + 1 + 7) / 8) / 2;
    const int end = i + 1 < kMenuItemAreas.size() ? kMenuItemAreas[i + 1].start : 6801;
    EXPECT_LE(a.start + words, end) << "item " << i + 1;
  }
}

}  // namespace
}  // namespace glowtype
