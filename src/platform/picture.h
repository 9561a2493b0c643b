// The background picture programs: "vgaintro.exe /vga /w00 /dis" and the
// like. The program name (before the first blank, ".exe" dropped in any
// case) names <name>.png among the data files: a 640x480 picture in the 16
// standard colours. Running it sets the graphics mode with the standard
// palette and shows the picture; a missing picture leaves a black screen
// and a line on stderr, as a missing program would under DOS.
#pragma once

#include <string_view>

#include "platform/files.h"
#include "platform/screen.h"

namespace glowtype {

void RunPicture(Screen& screen, Files& files, std::string_view commandLine);

}  // namespace glowtype
