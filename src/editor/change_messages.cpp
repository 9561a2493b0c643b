// Main-menu item 2: the picker, then the editor on the chosen message; the
// editor's Shift+F5 comes back to the picker's re-entry point.
#include "editor/editor.h"
#include "message/picker.h"

namespace glowtype {

void ChangeMessages(Machine& m, EditState& edit, PlayerState& player, Activity& activity) {
  EnterPicker(m, edit.session);
  for (;;) {
    activity.editing = false;
    RunPicker(m, edit);
    activity.editing = true;
    StartLoadedMessage(m, edit, player);
    RunEditor(m, edit, player);  // returns only to go to the picker
  }
}

}  // namespace glowtype
