// The program's two ways of leaving a screen other than returning: the
// return to the main menu (a full reset at the restart point) and the end
// of the program. DiskError (platform/disk_error.h) is the third exception
// of the program flow. Only the restart loop catches them.
#pragma once

namespace glowtype {

struct ReturnToMainMenu {};

struct ProgramExit {
  int code = 0;
};

}  // namespace glowtype
