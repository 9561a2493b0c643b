// The centre panel: the current line's justification and title, underline,
// size and blinking, font and speed, under the picture's labels.
#include "editor/editor.h"
#include "editor/line_rules.h"
#include "toolkit/text.h"

namespace glowtype {

void DrawCentrePanel(EditorState& ed) {
  Machine& m = ed.m;
  auto& a = ed.line().attr;
  GraphColor(m, 15, 0);
  GraphLocate(m, 12, 26);
  GraphPrint(m, PanelJustifyText(a[kJustify], a[kTopTitle], a[kBottomTitle]));
  GraphLocate(m, 15, 30);
  GraphPrint(m, PanelUnderlineText(a[kUnderline]));
  GraphLocate(m, 18, 25);
  GraphPrint(m, PanelSizeText(a[kHeight], a[kBlink]));
  if (a[kFont] < 1) a[kFont] = 1;
  if (a[kFont] > 5) a[kFont] = 5;
  EnsureLineFont(ed);
  GraphColor(m, 14, 0);
  GraphLocate(m, 19, 26);
  GraphPrint(m, "FONT: ");
  GraphColor(m, 15, 0);
  GraphLocate(m, 19, 32);
  GraphPrint(m, FontDisplayName(a[kFont]));
  GraphLocate(m, 22, 30);
  GraphPrint(m, PanelSpeedText(a[kSpeed]));
}

}  // namespace glowtype
