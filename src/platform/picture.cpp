/*
 * Turns a command line into a picture name, reads that PNG through Files, maps it to colour
 * indices and copies them to the screen. The graphics mode is set first, whether or not the
 * picture can be read.
 */
#include "platform/picture.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/ascii_case.h"
#include "platform/png.h"

namespace glowtype {

namespace {

// The picture's name: the program name before the first blank, without
// ".exe" in any case.
std::string PictureName(std::string_view commandLine) {
  std::string name(commandLine.substr(0, commandLine.find(' ')));
  // A name of just ".exe" is kept whole; "vgaintro.EXE" becomes "vgaintro".
  if (name.size() > 4) {
    if (AsciiLower(std::string_view(name).substr(name.size() - 4)) == ".exe") name.resize(name.size() - 4);
  }
  return name;
}

}  // namespace

bool RunPicture(Screen& screen, Files& files, std::string_view commandLine, std::string* why) {
  screen.setGraphicsMode();
  const std::string name = PictureName(commandLine) + ".png";
  try {
    // Reading and decoding end before the copy, so a DiskError never leaves half a picture.
    const std::vector<uint8_t> indices = ReadPng16(files.readData(name, kMaxPictureFileBytes));
    std::copy(indices.begin(), indices.end(), screen.pixels.begin());
    screen.touch();
    return true;
  } catch (const DiskError& e) {
    if (why) *why = name + ": " + e.what();
    else std::fprintf(stderr, "glowtype: picture %s not shown: %s\n", name.c_str(), e.what());
    return false;
  }
}

}  // namespace glowtype
