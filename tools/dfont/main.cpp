// dfont: makes the interface font dfont.fnt from a TrueType face.
//   dfont <face.ttf> <dfont.fnt> [pixel size]
// Words (n - 32) x 20 + 1 .. + 20 hold the rows of code n, word n + 1869
// its advance width without the 2-pixel gap; the file is a BSAVE image of
// the 2 045 words.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "glyph_raster.h"
#include "step_layout.h"
#include "width_solver.h"

namespace {

constexpr int kWords = 2045;

std::string BsaveBytes(const std::vector<int16_t>& words) {
  size_t length = words.size() * 2;
  std::string out = {char(0xFD), 0, char(0xA0), 0, 0, char(length & 0xFF), char(length >> 8)};
  for (int16_t w : words) {
    out.push_back(char(uint16_t(w) & 0xFF));
    out.push_back(char(uint16_t(w) >> 8));
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace dfont;
  if (argc < 3 || argc > 4) {
    std::cerr << "usage: dfont <face.ttf> <dfont.fnt> [pixel size]\n";
    return 2;
  }
  int size = argc == 4 ? std::stoi(argv[3]) : 17;
  try {
    RasterFace face(argv[1], size);
    std::printf("pixel size %d: baseline in row %d, %d rows below it\n", size, face.baselineRow(),
                face.descentRows());
    Widths natural = face.NaturalWidths();
    // Which piece of text comes next on a line depends on the widths: lay
    // out again with the first solution and solve once more.
    Layout layout = StepLayout(natural);
    Solution sol = SolveWidths(natural, layout, 15);
    layout = StepLayout(sol.widths);
    sol = SolveWidths(natural, layout, 15);

    int changed = 0;
    for (int c = 32; c <= 126; ++c) {
      if (sol.widths[c - 32] == natural[c - 32]) continue;
      std::printf("  '%c' %d -> %d\n", c, natural[c - 32], sol.widths[c - 32]);
      ++changed;
    }
    std::printf("%d widths moved from the face's own\n", changed);
    for (const Landing& l : layout.landings) {
      int at = LandsAt(sol.widths, l), want = Target(sol.widths, l);
      std::printf("%s %s: lands at %d, wanted %d\n", at == want ? "ok  " : "MISS", l.what.c_str(), at, want);
    }
    for (const Clearance& c : layout.clearances) {
      int room = Room(sol.widths, c);
      if (room < kMinGap || c.nextText.empty())
        std::printf("%s %s: %d pixels to the %s\n", room < kMinGap ? "TIGHT" : "ok   ", c.what.c_str(), room,
                    c.nextText.empty() ? "right edge" : "next record");
    }

    std::vector<int16_t> words(kWords, 0);
    for (int c = 32; c <= 126; ++c) {
      GlyphRows rows = face.Render(c, sol.widths[c - 32]);
      for (int m = 1; m <= 20; ++m) words[(c - 32) * 20 + m] = int16_t(rows[m - 1]);
      words[c + 1869] = int16_t(sol.widths[c - 32]);
    }
    std::ofstream out(argv[2], std::ios::binary);
    std::string bytes = BsaveBytes(words);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out) throw std::runtime_error(std::string("cannot write ") + argv[2]);
    if (sol.missedLandings || sol.collisions) {
      std::fprintf(stderr, "dfont: %d pixels of landings missed, %d of clearances\n", sol.missedLandings,
                   sol.collisions);
      return 1;
    }
  } catch (const std::exception& e) {
    std::cerr << "dfont: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
