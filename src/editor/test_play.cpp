// Shift+F10: the message played over and over until a key, then the
// editor screen built again.
#include <algorithm>

#include "editor/editor.h"
#include "message/message_file.h"
#include "player/player.h"
#include "toolkit/draw.h"

namespace glowtype {

void TestPlay(Machine& m, EditState& edit, PlayerState& player) {
  const int lastRow = std::max(lastNonEmptyRow(edit.message), kFirstLineRow);
  while (PlayMessage(m, player, edit.message, lastRow, 0) != PlayEnd::Stopped) {
  }
  m.screen.setGraphicsMode();
  FillBox(m, 0, 0, 639, 479, 0);
  ShowEditorPicture(m, edit.session);
}

}  // namespace glowtype
