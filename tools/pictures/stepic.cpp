// The setup screen: its title, the framed sample box the program fills and
// draws "Test" into, the key legend, and a black well for the five labels
// and values the program prints at rows 25-29 from column 54.
#include "pictures.h"
#include "toolkit/draw.h"

namespace glowtype::pictures {

using namespace colors;

void DrawStePic(Canvas& c, const Fonts& f) {
  Machine& m = c.m;
  c.clear(kDesk);
  DrawBox(m, 4, 4, 635, 475, kLightBlue);

  StrokeStyle title{1.0, 2, 2};
  const char* heading = "Glowtype Setup";
  int w = StrokeTextWidth(*f.roman, heading, title);
  StrokeText(m, *f.roman, 322 - w / 2, 18, heading, kBlack, title);
  StrokeText(m, *f.roman, 320 - w / 2, 16, heading, kYellow, title);
  StrokeStyle sub{0.6, 2, 2};
  const char* tagline = "The format every new message starts with";
  w = StrokeTextWidth(*f.sans, tagline, sub);
  StrokeText(m, *f.sans, 320 - w / 2, 74, tagline, kLightCyan, sub);
  DrawLine(m, 40, 118, 599, 118, kLightBlue);
  DrawLine(m, 40, 120, 599, 120, kLightBlue);

  // The sample box (67,197)-(348,408): the program fills the inside.
  ShadowText(m, 208 - PixelTextWidth("Sample") / 2, 166, "Sample", kWhite, kBlack);
  RaisedPanel(m, {56, 186, 359, 419}, kPanelFace, 2);
  Well(m, {64, 194, 351, 411}, 2);

  // The key legend.
  Well(m, {400, 146, 607, 331}, 2);
  ShadowText(m, 504 - PixelTextWidth("Keys") / 2, 152, "Keys", kYellow, kBlack);
  DrawLine(m, 412, 172, 595, 172, kDarkGrey);
  struct Key {
    const char* cap;
    const char* text;
    int color;
  };
  const Key keys[] = {{"F1", "Justify", kLightCyan},     {"F2", "Text Color", kLightCyan},
                      {"F3", "Screen Color", kLightCyan}, {"F4", "Speed", kLightCyan},
                      {"F5", "Font", kLightCyan},         {"F10", "Save", kLightGreen},
                      {"Esc", "Exit", kLightRed}};
  int y = 180;
  for (const Key& k : keys) {
    KeyCap(m, 424, y - 1, 23, k.cap);
    PixelText(m, 456, y, k.text, k.color);
    y += 21;
  }

  // Labels and values: rows 25-29, columns 54-72.
  ShadowText(m, 504 - PixelTextWidth("Settings") / 2, 352, "Settings", kWhite, kBlack);
  Well(m, {418, 380, 589, 466}, 2);
}

}  // namespace glowtype::pictures
