// strokefont: makes the five stroke fonts of data/ from the Hershey faces
// of hershey-fonts-data.
//   strokefont <hershey folder> <output folder>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "cell_fit.h"
#include "cp437_letters.h"
#include "font_image.h"
#include "hershey_face.h"

namespace {

struct FontChoice {
  const char* file;  // written as <file>.FFF
  const char* face;  // the Hershey face it is made from
  strokefont::FaceStyle style;
};

// couriern: the even double stroke of Roman duplex with flat serifs added,
// a typewriter's face;
// century: Times Roman with its thick and thin strokes and serifs; arial:
// Futura light, a plain single-stroke sans; deco: English Gothic; vogue:
// Script complex.
const FontChoice kFonts[] = {
    {"couriern", "rowmand", {2, true}}, {"century", "timesr", {1}}, {"arial", "futural", {1}},
    {"deco", "gothiceng", {2}},  {"vogue", "scriptc", {1}},
};

int MakeFont(const std::string& hersheyDir, const std::string& outDir, const FontChoice& choice) {
  using namespace strokefont;
  HersheyFace face = ReadHersheyFace(hersheyDir + "/" + choice.face + ".jhf");
  std::vector<Shape> shapes;
  double minY = 0, maxY = 0;
  for (int code = kFirstCode; code <= kLastCode; ++code) {
    shapes.push_back(ComposeGlyph(face, code, choice.style));
    Bounds b = InkBounds(shapes.back());
    // The face's own descenders set the depth; composed signs fit under it.
    if (!b.empty && code < 127 && b.y1 > maxY) maxY = b.y1;
    if (!b.empty && b.y0 < minY) minY = b.y0;
  }
  CellFit fit = FitForFace(minY, maxY);
  GlyphSet glyphs;
  size_t segments = 0;
  for (int code = kFirstCode; code <= kLastCode; ++code) {
    glyphs[code - kFirstCode] = FitGlyph(shapes[code - kFirstCode], fit);
    segments += glyphs[code - kFirstCode].size();
  }
  std::vector<int16_t> words;
  try {
    words = FontWords(glyphs);
  } catch (const std::exception&) {
    // Too big for the array: join the collinear runs, nothing else.
    for (auto& g : glyphs) g = MergeCollinear(g);
    words = FontWords(glyphs);
  }
  std::string path = outDir + "/" + choice.file + ".FFF";
  std::ofstream out(path, std::ios::binary);
  std::string bytes = BsaveBytes(words);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  if (!out) {
    std::cerr << "cannot write " << path << "\n";
    return 1;
  }
  std::printf("%-9s from %-9s %5zu segments, %5zu words, %6zu data bytes\n", choice.file, choice.face, segments,
              words.size(), words.size() * 2);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: strokefont <hershey folder> <output folder>\n";
    return 2;
  }
  int status = 0;
  try {
    for (const FontChoice& f : kFonts) status |= MakeFont(argv[1], argv[2], f);
  } catch (const std::exception& e) {
    std::cerr << "strokefont: " << e.what() << "\n";
    return 1;
  }
  return status;
}
