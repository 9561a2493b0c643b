// Contact sheets of the pictures: each picture with the areas the program
// draws into outlined (magenta: must stay clear, light green: the program
// saves or highlights what the picture holds there) and the title drawing's
// extent on the title screen; and three screens as the program builds them from the pictures:
// the main menu with item 1 highlighted (and the title wave in mid-run),
// the master format screen with the three legend pieces it re-uses, and
// the message picker with the strip.
//
//   picture_sheets OUTDIR [DATADIR]   writes OUTDIR/picture-<name>.png
// (OUTDIR is made if missing; DATADIR, where the fonts are, defaults to data/).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "pictures.h"
#include "platform/png.h"
#include "title_drawing.h"
#include "toolkit/draw.h"
#include "toolkit/image.h"
#include "toolkit/text.h"

int main(int argc, char** argv) {
  using namespace glowtype;
  using namespace glowtype::pictures;
  if (argc < 2) {
    std::fprintf(stderr, "usage: picture_sheets OUTDIR [DATADIR]\n");
    return 2;
  }
  std::string out = argv[1];
  std::string data = argc > 2 ? argv[2] : GLOWTYPE_DATA_DIR;
  try {
    std::filesystem::create_directories(out);
    Canvas canvas(data);
    Fonts fonts(canvas.files);
    for (const PictureJob& job : AllPictures()) {
      job.draw(canvas, fonts);
      Machine& m = canvas.m;
      for (const Area& a : ProgramAreas(job.name)) {
        DrawBox(m, a.box.x1, a.box.y1, a.box.x2, a.box.y2, a.mustBeBlack ? colors::kLightMagenta : colors::kLightGreen);
      }
      if (job.name == "vgaintro") {
        Box b{639, 479, 0, 0};
        for (const Segment& s : TitleSegmentsOnScreen()) {
          b.x1 = std::min({b.x1, s.x1, s.x2});
          b.y1 = std::min({b.y1, s.y1, s.y2});
          b.x2 = std::max({b.x2, s.x1, s.x2});
          b.y2 = std::max({b.y2, s.y1, s.y2});
        }
        DrawBox(m, b.x1, b.y1, b.x2, b.y2, colors::kYellow);
      }
      WritePng(m.screen, out + "/picture-" + job.name + ".png");
    }
    {
      // Main menu: item 1 inverted, as the menu highlights it.
      DrawVgaIntro(canvas, fonts);
      Machine& m = canvas.m;
      std::vector<int16_t> item(GetImageWords(242, 27));
      GetImage(m, 195, 239, 436, 265, item, 0);
      PutImage(m, 195, 239, item, 0, PutMode::Preset);
      WritePng(m.screen, out + "/picture-vgaintro-highlight.png");
      // The colour wave of the title animation in mid-run (phase 4, head
      // at segment 300): settled dark grey, cooling grey, the bright front
      // in white and the head in grey.
      std::vector<Segment> title = TitleSegmentsOnScreen();
      const int head = 300;
      for (int k = 1; k <= head; ++k) {
        int color = k <= head - 50 ? colors::kDarkGrey : k <= head - 38 ? colors::kGrey
                    : k <= head - 13 ? colors::kWhite : colors::kGrey;
        GraphColor(m, color, 0);
        const Segment& s = title[k - 1];
        GraphLine(m, s.x1, s.y1, s.x2, s.y2);
      }
      WritePng(m.screen, out + "/picture-vgaintro-wave.png");
    }
    {
      // Master format screen: the panel cleared and framed, the pieces
      // put back where that screen puts them.
      DrawEdScreen(canvas, fonts);
      Machine& m = canvas.m;
      struct Piece {
        Box from;
        int toX, toY;
      };
      const Piece pieces[] = {{{319, 148, 461, 230}, 340, 244}, {{471, 120, 549, 141}, 340, 332}, {{561, 98, 626, 119}, 424, 331}};
      std::vector<std::vector<int16_t>> saved;
      for (const Piece& p : pieces) {
        saved.emplace_back(GetImageWords(p.from.width(), p.from.height()));
        GetImage(m, p.from.x1, p.from.y1, p.from.x2, p.from.y2, saved.back(), 0);
      }
      FillBox(m, 194, 77, 639, 358, colors::kBlack);
      DrawBox(m, 194, 77, 639, 358, colors::kWhite);
      DrawBox(m, 491, 93, 635, 226, colors::kLightCyan);
      DrawBox(m, 493, 95, 633, 224, colors::kLightCyan);
      for (size_t i = 0; i < saved.size(); ++i) PutImage(m, pieces[i].toX, pieces[i].toY, saved[i], 0, PutMode::Pset);
      WritePng(m.screen, out + "/picture-edscreen-master.png");
    }
    {
      // The picker over the editor screen: its panel, texts, list box and
      // the strip put with exclusive-or where the picker puts it.
      std::vector<int16_t> strip = EnterStrip(canvas, fonts);
      DrawEdScreen(canvas, fonts);
      Machine& m = canvas.m;
      FillBox(m, 192, 77, 639, 357, colors::kBlack);
      DrawBox(m, 192, 77, 639, 358, colors::kWhite);
      const char* lines[] = {"Please select a message from the list", "that appears in the box on the right.", "",
                             "A preview of the first 14 lines of each", "message appears in the Entry Window on",
                             "the left side of the screen."};
      GraphColor(m, colors::kLightGreen, colors::kBlack);
      for (int i = 0; i < 6; ++i) {
        if (*lines[i] == 0) continue;
        GraphLocate(m, 7 + i, 26);
        GraphPrint(m, lines[i]);
      }
      PutImage(m, kStripX, kStripY, strip, 0, PutMode::Xor);
      DrawBox(m, 535, 82, 634, 315, colors::kLightCyan);
      WritePng(m.screen, out + "/picture-enterlin.png");
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "picture_sheets: %s\n", e.what());
    return 1;
  }
  return 0;
}
