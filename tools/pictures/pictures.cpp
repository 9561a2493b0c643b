/*
 * Loads the three stroke fonts for the lettering and lists each picture's name with the function
 * that draws it.
 */
#include "pictures.h"

namespace glowtype::pictures {

Fonts::Fonts(Files& files)
    : roman(std::make_unique<StrokeFontArray>(LoadStrokeFont(files, 2))),
      sans(std::make_unique<StrokeFontArray>(LoadStrokeFont(files, 3))),
      script(std::make_unique<StrokeFontArray>(LoadStrokeFont(files, 5))) {}

const std::vector<PictureJob>& AllPictures() {
  // Built on the first call and kept, so the returned reference stays valid.
  static const std::vector<PictureJob> jobs = {
      {"vgaintro", DrawVgaIntro}, {"edscreen", DrawEdScreen}, {"vgashow", DrawVgaShow}, {"stepic", DrawStePic}};
  return jobs;
}

}  // namespace glowtype::pictures
