// Writes the shipped pictures and strips into the data folder:
// vgaintro.png, edscreen.png, vgashow.png, stepic.png, titlelin.bit and
// enterlin.bit. The stroke fonts are read from the same folder.
//
// Run by hand after a change here:
//   ninja -C build make_pictures && build/tools/pictures/make_pictures data
#include <cstdio>
#include <fstream>
#include <string>

#include "pictures.h"
#include "platform/png.h"
#include "title_drawing.h"
#include "toolkit/image.h"

namespace {

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace glowtype;
  using namespace glowtype::pictures;
  std::string dir = argc > 1 ? argv[1] : GLOWTYPE_DATA_DIR;
  try {
    Canvas canvas(dir);
    Fonts fonts(canvas.files);
    for (const PictureJob& job : AllPictures()) {
      job.draw(canvas, fonts);
      WritePng(canvas.m.screen, dir + "/" + job.name + ".png");
    }
    std::vector<int16_t> title = TitleArray();
    WriteBytes(dir + "/titlelin.bit", MakeBsave(title.data(), static_cast<int>(title.size())));
    std::vector<int16_t> strip = EnterStrip(canvas, fonts);
    WriteBytes(dir + "/enterlin.bit", MakeBsave(strip.data(), static_cast<int>(strip.size())));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_pictures: %s\n", e.what());
    return 1;
  }
  return 0;
}
