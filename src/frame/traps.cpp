/*
 * Shows the disk-error message on a cleared graphics screen and holds the program there until
 * Enter is pressed; the drawing is a function of its own, so it can be used without the wait.
 */
#include "frame/traps.h"

#include "toolkit/draw.h"
#include "toolkit/keys.h"
#include "toolkit/text.h"

namespace glowtype {

void DiskErrorHandler(Machine& m) {
  DrawDiskErrorScreen(m);
  // Other keys are read and dropped.
  while (KeyChar(WaitKey(m)) != kEnter) {
  }
}

void DrawDiskErrorScreen(Machine& m) {
  m.screen.setGraphicsMode();
  FillBox(m, 0, 0, 639, 479, 0);
  GraphColor(m, 12, 0);
  GraphLocate(m, 8, 5);
  GraphPrint(m, "There has been a disk error.  There may not be enough disk space, a file");
  GraphLocate(m, 9, 7);
  GraphPrint(m, "may be missing or corrupted, or a drive may not be ready to be used.  ");
  GraphColor(m, 11, 0);
  GraphLocate(m, 11, 29);
  GraphPrint(m, "Press Enter To Continue");
}

}  // namespace glowtype
