// Minimal entry until the start-up screens land: the graphics mode, one
// line of text, and Esc to end.
#include "frame/program.h"

#include "toolkit/keys.h"
#include "toolkit/text.h"

namespace glowtype {

int RunProgram(Machine& m, const std::string&) {
  m.screen.setGraphicsMode();
  GraphColor(m, 15, 0);
  GraphLocate(m, 15, 30);
  GraphPrint(m, "Glowtype - Esc to end");
  for (;;) {
    std::string key = WaitKey(m);
    if (KeyChar(key) == kEsc) break;
  }
  m.screen.setTextMode();
  return 0;
}

}  // namespace glowtype
