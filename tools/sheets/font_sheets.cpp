// font_sheets: contact sheets of the five stroke fonts and of dfont.fnt,
// drawn with the program's own routines.
//   font_sheets <output folder> [data folder]
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "frame/state.h"
#include "frame/step_texts.h"
#include "platform/png.h"
#include "platform/sim/sim_host.h"
#include "player/stroke_font.h"
#include "toolkit/draw.h"
#include "toolkit/text.h"

namespace {

using namespace glowtype;

constexpr int kCodesPerBand = 20;
constexpr int kGridColor = 1;       // blue cell borders
constexpr int kUnderlineColor = 4;  // red: where the player's underline goes
constexpr int kBaselineColor = 8;   // grey dots: the baseline
constexpr int kInkColor = 15;

struct Height {
  int factor, band, originBelowTop, underlineTop, underlineBottom;
};
// The player's bands: the origin 1 pixel below the top of a 48-pixel band
// at Normal height, 3 below the top of a 96-pixel band at Double height;
// the underline at band rows 38-40 and 74-77.
constexpr Height kNormal{1, 48, 1, 38, 40};
constexpr Height kDouble{2, 96, 3, 74, 77};

void DrawCell(Machine& m, const StrokeFontArray& font, int code, int x, int top, const Height& h) {
  DrawBox(m, x, top, x + 31, top + h.band - 1, kGridColor);
  FillBox(m, x + 1, top + h.underlineTop, x + 30, top + h.underlineBottom, kUnderlineColor);
  int baseline = top + h.originBelowTop + 35 * h.factor;
  for (int i = 1; i < 31; i += 3) DrawLine(m, x + i, baseline, x + i, baseline, kBaselineColor);
  GraphColor(m, kInkColor, 0);
  DrawGlyph(m, font, code, x, top + h.originBelowTop, h.factor);
}

// Codes first..last, 20 a band, from y top down.
void DrawBands(Machine& m, const StrokeFontArray& font, int first, int last, int top, const Height& h) {
  for (int code = first; code <= last; ++code) {
    int k = code - first;
    DrawCell(m, font, code, 32 * (k % kCodesPerBand), top + h.band * (k / kCodesPerBand), h);
  }
}

void Save(Machine& m, const std::string& path) {
  WritePng(m.screen, path);
  std::printf("%s\n", path.c_str());
}

void StrokeFontSheets(Machine& m, const std::string& out) {
  for (int n = 1; n <= 5; ++n) {
    StrokeFontArray font;
    LoadFontFile(m.files, n, font);
    std::string name = FontFileName(n).substr(0, FontFileName(n).size() - 4);

    m.screen.setGraphicsMode();
    DrawBands(m, font, 32, 175, 0, kNormal);
    const std::string sample = "Glowtype\x81\x8E\xA4 Sign 42!";
    for (size_t i = 0; i < sample.size(); ++i)
      DrawCell(m, font, static_cast<unsigned char>(sample[i]), 32 * int(i), 384, kDouble);
    Save(m, out + "/font-" + name + ".png");

    m.screen.setGraphicsMode();
    DrawBands(m, font, 32, 131, 0, kDouble);
    Save(m, out + "/font-" + name + "-double-1.png");
    m.screen.setGraphicsMode();
    DrawBands(m, font, 132, 175, 0, kDouble);
    Save(m, out + "/font-" + name + "-double-2.png");
  }
}

std::string Record(const std::string& text, int x, int y, int color) {
  char place[9];
  std::snprintf(place, sizeof place, "%03d%03d%02d", x, y, color);
  return text + place;
}

void InterfaceFontSheets(Glowtype& g, const std::string& out) {
  Machine& m = g.m;
  LoadInterfaceFont(m.files, g.interfaceFont);
  // The 95 characters, 19 a row, each in a 32 x 28 cell: its 15 x 20
  // pattern box in blue, its advance as a green bar under it.
  m.screen.setGraphicsMode();
  for (int code = 32; code <= 126; ++code) {
    int k = code - 32;
    int x = 8 + 32 * (k % 19), y = 8 + 32 * (k / 19);
    DrawBox(m, x - 1, y, x + 15, y + 21, kGridColor);
    int advance = g.interfaceFont.words[code + 1869];
    if (advance > 0) FillBox(m, x, y + 23, x + advance - 1, y + 24, 2);
    DrawStepTexts(m, g.interfaceFont, {Record(std::string(1, char(code)), x, y, kInkColor)});
  }
  const char* samples[] = {"Step 2: Select the order in which you would", "F1  - Random   F2  - Alphabetical",
                           "Backspace - Go back to Step 1.  Esc - Exit to Main Menu.",
                           "0123456789 ()[]{}<>,.;:!?'\"@#$%&*+-=/\\|_^~`"};
  int colors[] = {14, 12, 11, 10};
  for (int i = 0; i < 4; ++i) DrawStepTexts(m, g.interfaceFont, {Record(samples[i], 8, 190 + 28 * i, colors[i])});
  Save(m, out + "/font-dfont.png");

  for (int t = 1; t <= 7; ++t) {
    m.screen.setGraphicsMode();
    LoadStepTexts(m, g.interfaceFont, t);
    Save(m, out + "/font-dfont-step-" + std::to_string(t) + ".png");
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: font_sheets <output folder> [data folder]\n");
    return 2;
  }
  try {
    SimOptions options;
    options.maxSeconds = std::numeric_limits<double>::infinity();
    SimHost host(options);
    host.screen().setGraphicsMode();
    Files files(".", argc == 3 ? argv[2] : GLOWTYPE_DATA_DIR);
    Machine m(host, files);
    StrokeFontSheets(m, argv[1]);
    Glowtype g(m);
    InterfaceFontSheets(g, argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "font_sheets: %s\n", e.what());
    return 1;
  }
  return 0;
}
