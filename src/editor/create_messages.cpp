// Main-menu item 3: a new message, its master format screen, then the
// editor. A new message has no Shift+F5, but should the editor hand over
// to the picker all the same, the picker takes it from its re-entry point.
#include "editor/editor.h"
#include "message/picker.h"

namespace glowtype {

void CreateMessages(Machine& m, EditState& edit, PlayerState& player, Activity& activity) {
  activity.editing = true;
  StartNewMessage(m, edit, player);
  RunEditor(m, edit, player);
  for (;;) {
    activity.editing = false;
    RunPicker(m, edit);
    activity.editing = true;
    StartLoadedMessage(m, edit, player);
    RunEditor(m, edit, player);
  }
}

}  // namespace glowtype
