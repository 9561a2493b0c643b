// The background picture programs: "vgaintro.exe /vga /w00 /dis" and the
// like. The program name (before the first blank, ".exe" dropped in any
// case) names <name>.png among the data files: a 640x480 picture in the 16
// standard colours. Running it sets the graphics mode with the standard
// palette and shows the picture; a missing picture leaves a black screen
// and a line on stderr, as a missing program would under DOS.
#pragma once

#include <string>
#include <string_view>

#include "platform/files.h"
#include "platform/screen.h"

namespace glowtype {

// True when the picture is shown. Without `why` a picture that cannot be
// shown is named on stderr; with it, nothing is said and the reason is
// put there for the caller to tell.
bool RunPicture(Screen& screen, Files& files, std::string_view commandLine, std::string* why = nullptr);

}  // namespace glowtype
