// Main-menu item 3: a new message, its master format screen, then the
// editor. A new message has no Shift+F5, but should the editor hand over
// to the picker all the same, the picker takes it from its re-entry point.
#include "editor/editor.h"
#include "message/picker.h"

namespace glowtype {

void CreateMessages(Glowtype& g) {
  g.editing = true;
  StartNewMessage(g);
  RunEditor(g);
  for (;;) {
    g.editing = false;
    RunPicker(g);
    g.editing = true;
    StartLoadedMessage(g);
    RunEditor(g);
  }
}

}  // namespace glowtype
