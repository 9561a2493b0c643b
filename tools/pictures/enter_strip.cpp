// The picker's strip: an Enter key and the words "Press Enter to edit",
// drawn over black. The picker puts it with exclusive-or over its black
// panel, which shows the strip's own colours.
#include "pictures.h"
#include "toolkit/draw.h"
#include "toolkit/image.h"

namespace glowtype::pictures {
namespace {

using namespace colors;

// The tall Enter key of the PC keyboard: a wide upper part and a narrower
// lower part, as one bevelled cap.
void EnterKey(Machine& m, int x, int y) {
  const int right = x + 80, step = y + 40, bottom = y + 88, inner = x + 18;
  FillBox(m, x, y, right, step, kGrey);
  FillBox(m, inner, step, right, bottom, kGrey);
  // Outline in black.
  DrawLine(m, x - 1, y - 1, right + 1, y - 1, kBlack);
  for (int i = 0; i < 2; ++i) {
    // Lit edges: top, left of the upper part, left of the lower part.
    DrawLine(m, x + i, y + i, right - i, y + i, kWhite);
    DrawLine(m, x + i, y + i, x + i, step - i, kWhite);
    DrawLine(m, inner + i, step - i, inner + i, bottom - i, kWhite);
    // Shaded edges: under the upper part's overhang, the bottom, the right.
    DrawLine(m, x + i, step - i, inner + i, step - i, kDarkGrey);
    DrawLine(m, inner + i, bottom - i, right - i, bottom - i, kDarkGrey);
    DrawLine(m, right - i, y + i, right - i, bottom - i, kDarkGrey);
  }
  PixelText(m, x + 22, y + 9, "Enter", kBlack);
  // The return arrow: down from the right, then left to an arrow head.
  const int ax = x + 58, ay = y + 52;
  DrawLine(m, ax, ay - 14, ax, ay, kBlack);
  DrawLine(m, ax + 1, ay - 14, ax + 1, ay + 1, kBlack);
  DrawLine(m, ax - 28, ay, ax + 1, ay, kBlack);
  DrawLine(m, ax - 28, ay + 1, ax + 1, ay + 1, kBlack);
  for (int d = 1; d <= 5; ++d) {
    DrawLine(m, ax - 28 + d, ay - d, ax - 28 + d, ay + 1 + d, kBlack);
  }
}

}  // namespace

std::vector<int16_t> EnterStrip(Canvas& c, const Fonts& f) {
  Machine& m = c.m;
  c.clear(kBlack);
  const int x = kStripX, y = kStripY;
  EnterKey(m, x + 10, y + 10);

  StrokeStyle big{0.72, 2, 2};
  StrokeText(m, *f.roman, x + 112, y + 6, "Press Enter", kYellow, big);
  StrokeText(m, *f.roman, x + 112, y + 42, "to edit", kYellow, big);
  PixelText(m, x + 112, y + 86, "the highlighted message", kLightGreen);

  std::vector<int16_t> words(GetImageWords(kStripWidth, kStripHeight));
  GetImage(m, x, y, x + kStripWidth - 1, y + kStripHeight - 1, words, 0);
  return words;
}

}  // namespace glowtype::pictures
