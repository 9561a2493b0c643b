// Shift+F10: the message played over and over until a key, then the
// editor screen built again.
#include <algorithm>

#include "editor/editor.h"
#include "message/message_file.h"
#include "player/player.h"
#include "toolkit/draw.h"

namespace glowtype {

void TestPlay(Glowtype& g) {
  const int lastRow = std::max(lastNonEmptyRow(g.message), kFirstLineRow);
  while (PlayMessage(g.m, g, g.message, lastRow, 0) != PlayEnd::Stopped) {
  }
  g.m.screen.setGraphicsMode();
  FillBox(g.m, 0, 0, 639, 479, 0);
  ShowEditorPicture(g);
}

}  // namespace glowtype
