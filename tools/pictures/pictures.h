// The four background pictures and the picker's strip, each drawn on a
// canvas with the program's toolkit, and the areas the program draws into
// over each picture (for the contact sheets).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "canvas.h"
#include "paint.h"

namespace glowtype::pictures {

// The stroke fonts the pictures letter their titles with.
struct Fonts {
  explicit Fonts(Files& files);
  std::unique_ptr<StrokeFontArray> roman;   // century: titles
  std::unique_ptr<StrokeFontArray> sans;    // arial: sub-titles and labels
  std::unique_ptr<StrokeFontArray> script;  // vogue: the touch of flourish
};

void DrawVgaIntro(Canvas& c, const Fonts& f);
void DrawEdScreen(Canvas& c, const Fonts& f);
void DrawVgaShow(Canvas& c, const Fonts& f);
void DrawStePic(Canvas& c, const Fonts& f);

// The picker's strip: drawn over black with its top left at kStripX,
// kStripY and returned as a GET image (words).
inline constexpr int kStripX = 196, kStripY = 200, kStripWidth = 328, kStripHeight = 112;
std::vector<int16_t> EnterStrip(Canvas& c, const Fonts& f);

// An area the program draws into over a picture, named for the sheets.
struct Area {
  std::string what;
  Box box;
  bool mustBeBlack;  // the program relies on it being clear
};
std::vector<Area> ProgramAreas(const std::string& picture);

struct PictureJob {
  std::string name;  // file name without .png
  void (*draw)(Canvas&, const Fonts&);
};
const std::vector<PictureJob>& AllPictures();

}  // namespace glowtype::pictures
