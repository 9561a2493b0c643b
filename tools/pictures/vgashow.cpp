// QuickShow Step 1. The top 72 rows are the QuickShow title band that
// Steps 2 to 6 keep; below it the Step 1 title and key legend, a black
// well for the five-column message list with its marks, and one for the
// preview of the highlighted message.
#include "pictures.h"
#include "toolkit/draw.h"

namespace glowtype::pictures {
namespace {

using namespace colors;

struct Key {
  const char* cap;
  int capWidth;
  const char* text;
};

void KeyColumn(Machine& m, int x, int y, const std::vector<Key>& keys) {
  for (const Key& k : keys) {
    KeyCap(m, x, y - 1, k.capWidth, k.cap);
    ShadowText(m, x + 37, y, k.text, kWhite, kBlack);
    y += 22;
  }
}

}  // namespace

void DrawVgaShow(Canvas& c, const Fonts& f) {
  Machine& m = c.m;
  c.clear(kDesk);

  // Title band (rows 0-71), which must look right over black as well.
  FillBox(m, 0, 0, 639, 71, kBlue);
  DrawLine(m, 0, 66, 639, 66, kLightBlue);
  DrawLine(m, 0, 68, 639, 68, kLightCyan);
  DrawLine(m, 0, 70, 639, 70, kLightBlue);
  StrokeStyle title{1.05, 2, 2};
  StrokeText(m, *f.roman, 26, 6, "QuickShow", kBlack, title);
  StrokeText(m, *f.roman, 24, 4, "QuickShow", kYellow, title);
  // The tag line shares the title's baseline (origin + 35 font units).
  StrokeStyle sub{0.45, 2, 2};
  const char* tagline = "Set up and run a show of your messages";
  int w = StrokeTextWidth(*f.sans, tagline, sub);
  StrokeText(m, *f.sans, 616 - w, 4 + 37 - 16, tagline, kLightCyan, sub);

  // Step 1 title and its keys.
  ShadowText(m, 200, 80, "Step 1:", kYellow, kBlack);
  ShadowText(m, 201, 80, "Step 1:", kYellow, kBlack);
  ShadowText(m, 264, 80, "Choose the messages to show", kWhite, kBlack);
  KeyColumn(m, 200, 108,
            {{"Space", 33, "Mark or unmark"}, {"F1", 33, "Mark or clear all"}, {"Del", 33, "Delete a message"},
             {"\x1b\x18\x19\x1a", 33, "Move through list"}});
  KeyColumn(m, 408, 108, {{"Enter", 33, "Go on to Step 2"}, {"F10", 33, "Start saved show"}, {"Esc", 33, "Main Menu"}});

  // The list: names at text rows 14-23, columns 27-79; marks from x 198.
  Well(m, {194, 204, 639, 371}, 2);
  // The preview: text rows 8-29, columns 3-22.
  ShadowText(m, 96 - PixelTextWidth("Preview") / 2, 86, "Preview", kLightCyan, kBlack);
  Well(m, {14, 108, 177, 465}, 2);

  ShadowText(m, 200, 388, "A red square marks a message for the show.", kLightCyan, kBlack);
  ShadowText(m, 200, 408, "The preview on the left shows the first", kLightCyan, kBlack);
  ShadowText(m, 200, 428, "lines of the highlighted message.", kLightCyan, kBlack);
}

}  // namespace glowtype::pictures
