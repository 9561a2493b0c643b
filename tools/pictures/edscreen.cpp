// The Change/Create Messages screen. The program prints into its wells
// (name box, line counter, Entry Window, centre panel, Preview Window
// strip), covers the right-hand panel (192,77)-(639,358) with its menus
// and dialogs and puts it back, and re-uses three pieces of the key legend
// on the master format screen: the F1-F4 entries from (319,148)-(461,230),
// the Esc cap with "Exit to" from (471,120)-(549,141) and the word
// "Message" from (561,98)-(626,119), put back at (340,244), (340,332) and
// (424,331). The legend below is laid out so that each piece holds just
// that, and so that "Exit to" and "Message" land one blank apart on the
// same line there.
#include "pictures.h"
#include "toolkit/draw.h"

namespace glowtype::pictures {
namespace {

using namespace colors;

constexpr int kNarrowCap = 19, kWideCap = 33;

struct LegendEntry {
  const char* cap;
  int capWidth;
  const char* text;
  int capX, top;  // cap's left edge; top row of the text
  int color;
};

// Column A: caps at x 322, texts at 344; rows 20 pixels apart so that F1-F4
// fill the first legend piece and nothing else does.
// Column B: caps at x 472; texts 3 pixels after the cap. End's "Message"
// lands at x 564, Esc's "Exit to" at 494-549, Shift+F5 inside
// (465,232)-(615,251).
const LegendEntry kLegend[] = {
    {"\x18", kNarrowCap, "Up 1 Line", 322, 92, kLightCyan},
    {"\x19", kNarrowCap, "Down 1 Line", 322, 112, kLightCyan},
    {"Ins", kNarrowCap, "Insert Line", 322, 132, kLightCyan},
    {"F1", kNarrowCap, "Justification", 322, 152, kWhite},
    {"F2", kNarrowCap, "Text Color", 322, 172, kWhite},
    {"F3", kNarrowCap, "Screen Color", 322, 192, kWhite},
    {"F4", kNarrowCap, "Display Speed", 322, 212, kWhite},
    {"F5", kNarrowCap, "Text Size", 322, 232, kWhite},
    {"F6", kNarrowCap, "Underline Text", 322, 252, kWhite},
    {"F7", kNarrowCap, "Pause Display", 322, 272, kWhite},
    {"F8", kNarrowCap, "Clear Screen", 322, 292, kWhite},
    {"F9", kNarrowCap, "Blinking Text", 322, 312, kWhite},
    {"F10", kNarrowCap, "Next Font", 322, 332, kWhite},
    {"Home", kWideCap, "Top of Message", 472, 81, kLightCyan},
    {"End", kWideCap, "End of Message", 472, 102, kLightCyan},
    {"Esc", kNarrowCap, "Exit to Main Menu", 472, 123, kLightCyan},
    {"PgUp", kWideCap, "Up 1 Page", 472, 144, kLightCyan},
    {"PgDn", kWideCap, "Down 1 Page", 472, 165, kLightCyan},
    {"Del", kWideCap, "Delete Line", 472, 186, kLightCyan},
    {"F3", kNarrowCap, "Special Effects", 472, 213, kLightGreen},
    {"F5", kNarrowCap, "Load Message", 472, 234, kLightGreen},
    {"F6", kNarrowCap, "Make Top Title", 472, 255, kLightGreen},
    {"F7", kNarrowCap, "Make Bottom Title", 472, 276, kLightGreen},
    {"F8", kNarrowCap, "Master Format", 472, 297, kLightGreen},
    {"F9", kNarrowCap, "Save Message", 472, 318, kLightGreen},
    {"F10", kNarrowCap, "Preview Message", 472, 339, kLightGreen},
};

void LegendRow(Machine& m, const LegendEntry& e) {
  KeyCap(m, e.capX, e.top - 1, e.capWidth, e.cap);
  PixelText(m, e.capX + e.capWidth + 3, e.top, e.text, e.color);
}

// A label centred over text columns first..last on `row`, printed on the
// grid so that it reads back as text.
void CentredLabel(Machine& m, int row, int first, int last, std::string_view text, int fg, int bg) {
  int span = last - first + 1;
  CellText(m, row, first + (span - static_cast<int>(text.size())) / 2, text, fg, bg);
}

}  // namespace

void DrawEdScreen(Canvas& c, const Fonts& f) {
  Machine& m = c.m;
  c.clear(kDesk);

  // Title band.
  StrokeStyle title{0.78, 2, 2};
  const char* heading = "Change/Create Messages";
  int w = StrokeTextWidth(*f.roman, heading, title);
  int tx = 416 - w / 2;
  StrokeText(m, *f.roman, tx + 2, 12, heading, kBlack, title);
  StrokeText(m, *f.roman, tx, 10, heading, kYellow, title);
  DrawLine(m, 200, 66, 632, 66, kLightBlue);
  DrawLine(m, 200, 68, 632, 68, kLightBlue);

  // Name box: the program prints 13 blanks at row 3, columns 7-19.
  ShadowText(m, 104 - PixelTextWidth("Message Name") / 2, 9, "Message Name", kLightCyan, kBlack);
  Well(m, {45, 29, 162, 50}, 2);
  // Line counter on row 7: "Line" at column 9, the number at column 14.
  Well(m, {60, 93, 163, 114}, 2);
  // Entry Window: rows 9-22, columns 3-22, and column 23 of row 15, where
  // the cursor of a full line stands.
  Well(m, {14, 126, 185, 353}, 2);
  int ew = PixelTextWidth("Entry Window");
  ShadowText(m, 100 - ew / 2, 361, "Entry Window", kLightCyan, kBlack);

  // The right-hand panel, framed as the program's own menus are framed
  // (top row 77, right column 639, bottom row 358, all in white, row 78
  // black), so that covering and restoring it leaves no seam. The left
  // edge stands at x 190, because the centre panel's size text at row 18,
  // column 25 starts on x 192 and would cut a frame there.
  FillBox(m, 190, 77, 639, 358, kBlack);
  DrawBox(m, 190, 77, 639, 358, kWhite);

  // Centre panel: labels on the rows above the cells the program fills.
  CentredLabel(m, 8, 25, 39, "Line Format", kYellow, kBlack);
  DrawLine(m, 204, 134, 302, 134, kDarkGrey);
  CentredLabel(m, 11, 25, 39, "Justification", kLightCyan, kBlack);
  CentredLabel(m, 14, 25, 39, "Underline", kLightCyan, kBlack);
  CentredLabel(m, 17, 25, 39, "Text Type", kLightCyan, kBlack);
  CentredLabel(m, 21, 25, 39, "Speed", kLightCyan, kBlack);
  DrawLine(m, 315, 84, 315, 351, kDarkGrey);

  for (const LegendEntry& e : kLegend) LegendRow(m, e);
  // The shifted keys under their heading.
  int sw = SmallTextWidth("SHIFT");
  int sx = 554 - sw / 2;
  SmallText(m, sx, 203, "SHIFT", kYellow);
  DrawLine(m, 472, 206, sx - 5, 206, kDarkGrey);
  DrawLine(m, sx + sw + 4, 206, 632, 206, kDarkGrey);

  // Preview Window: a tab on top of the black strip.
  RaisedPanel(m, {250, 361, 389, 383}, kPanelFace, 1);
  PixelText(m, 320 - PixelTextWidth("Preview Window") / 2, 365, "Preview Window", kBlack);
  FillBox(m, 0, 383, 639, 479, kBlack);
}

}  // namespace glowtype::pictures
