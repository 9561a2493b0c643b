// The title screen and main menu: a black title panel for the animated
// title drawing and the four menu items as buttons, each filling exactly
// the area the menu saves and inverts, so that the inverted copy reads as
// a pressed yellow button with black lettering.
#include "pictures.h"
#include "title_drawing.h"
#include "toolkit/draw.h"
#include "toolkit/text.h"

namespace glowtype::pictures {
namespace {

using namespace colors;

// The four item areas the main menu saves and highlights.
constexpr Box kItems[4] = {{195, 239, 436, 265}, {195, 266, 436, 292}, {195, 293, 436, 318}, {195, 320, 436, 346}};
constexpr const char* kLabels[4] = {"Show Messages", "Change Messages", "Create Messages", "Quit"};
constexpr Box kTitleInside{24, 20, 615, 222};

void MenuButton(Machine& m, Box b, const char* label) {
  FillBox(m, b.x1, b.y1, b.x2, b.y2, kBlue);
  // Lit top and left in light blue, shaded bottom and right in black: the
  // inverted copy (15 - n) turns them into brown and white, a pressed key.
  DrawLine(m, b.x1, b.y1, b.x2, b.y1, kLightBlue);
  DrawLine(m, b.x1, b.y1, b.x1, b.y2, kLightBlue);
  DrawLine(m, b.x1 + 1, b.y1 + 1, b.x2 - 1, b.y1 + 1, kLightBlue);
  DrawLine(m, b.x1 + 1, b.y1 + 1, b.x1 + 1, b.y2 - 1, kLightBlue);
  DrawLine(m, b.x1, b.y2, b.x2, b.y2, kBlack);
  DrawLine(m, b.x2, b.y1, b.x2, b.y2, kBlack);
  DrawLine(m, b.x1 + 1, b.y2 - 1, b.x2 - 1, b.y2 - 1, kBlack);
  DrawLine(m, b.x2 - 1, b.y1 + 1, b.x2 - 1, b.y2 - 1, kBlack);
  std::string_view text(label);
  int x = b.x1 + (b.width() - PixelTextWidth(text) - 1) / 2;
  int y = b.y1 + (b.height() - 16) / 2 + 1;
  // Bold: the glyphs twice, one pixel apart.
  PixelText(m, x, y, text, kWhite);
  PixelText(m, x + 1, y, text, kWhite);
}

}  // namespace

void DrawVgaIntro(Canvas& c, const Fonts& f) {
  Machine& m = c.m;
  c.clear(kDesk);
  DrawBox(m, 4, 4, 635, 475, kLightBlue);
  DrawBox(m, 6, 6, 633, 473, kLightBlue);

  // Title panel: the animation draws the word over black; the picture
  // holds it already in the settled dark grey, over a blue drop shadow.
  Well(m, kTitleInside, 2);
  std::vector<Segment> title = TitleSegmentsOnScreen();
  GraphColor(m, kBlue, 0);
  for (const Segment& s : title) GraphLine(m, s.x1 + 3, s.y1 + 3, s.x2 + 3, s.y2 + 3);
  GraphColor(m, kDarkGrey, 0);
  for (const Segment& s : title) GraphLine(m, s.x1, s.y1, s.x2, s.y2);
  StrokeStyle sub{0.62, 2, 2};
  const char* subtitle = "Messages in Lights for the VGA Screen";
  int w = StrokeTextWidth(*f.sans, subtitle, sub);
  StrokeText(m, *f.sans, 320 - w / 2, 168, subtitle, kLightCyan, sub);

  // Menu panel around the four buttons.
  RaisedPanel(m, {183, 229, 448, 357}, kPanelFace, 2);
  FillBox(m, 193, 237, 438, 348, kDarkGrey);
  for (int i = 0; i < 4; ++i) MenuButton(m, kItems[i], kLabels[i]);

  // How to use the menu.
  int y = 384;
  const int helpWidth = 46 + PixelTextWidth("Choose") + 24 + 38 + PixelTextWidth("Select") + 24 + 24 +
                        PixelTextWidth("Quit");
  int x = 320 - helpWidth / 2;
  KeyCap(m, x, y, 19, "\x18");
  KeyCap(m, x + 22, y, 19, "\x19");
  ShadowText(m, x + 46, y + 1, "Choose", kWhite, kBlack);
  x += 46 + PixelTextWidth("Choose") + 24;
  KeyCap(m, x, y, 33, "Enter");
  ShadowText(m, x + 38, y + 1, "Select", kWhite, kBlack);
  x += 38 + PixelTextWidth("Select") + 24;
  KeyCap(m, x, y, 19, "Esc");
  ShadowText(m, x + 24, y + 1, "Quit", kWhite, kBlack);

  const char* credit = "Glowtype  -  electronic sign messages";
  PixelText(m, 320 - PixelTextWidth(credit) / 2, 440, credit, kLightBlue);
}

}  // namespace glowtype::pictures
