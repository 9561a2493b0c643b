// Main-menu item 2: the picker, then the editor on the chosen message; the
// editor's Shift+F5 comes back to the picker's re-entry point.
#include "editor/editor.h"
#include "message/picker.h"

namespace glowtype {

void ChangeMessages(Glowtype& g) {
  EnterPicker(g);
  for (;;) {
    g.editing = false;
    RunPicker(g);
    g.editing = true;
    StartLoadedMessage(g);
    RunEditor(g);  // returns only to go to the picker
  }
}

}  // namespace glowtype
