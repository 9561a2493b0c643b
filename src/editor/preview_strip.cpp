// The Preview Window strip: the current line at full size in its font,
// and the layout attributes 10-13 the player places the text by.
#include "editor/editor.h"
#include "editor/line_rules.h"
#include "toolkit/draw.h"
#include "toolkit/keys.h"
#include "toolkit/text.h"

namespace glowtype {

namespace {

// A waiting key stops the drawing; it is kept and handled as the next key.
bool TakeKey(EditorState& ed) {
  if (!ed.pendingKey.empty()) return true;
  ed.pendingKey = ReadKey(ed.m);
  return !ed.pendingKey.empty();
}

}  // namespace

void DrawPreviewLine(EditorState& ed) {
  Machine& m = ed.m;
  MessageLine& line = ed.line();
  auto& a = line.attr;
  // Any height but Double is drawn as Normal, as the player does, so a
  // damaged value read from a file cannot draw outside the strip.
  const int height = a[kHeight] == 2 ? 2 : 1;
  const int baseline = 425 - 44 * (height - 1);
  const bool underline = a[kUnderline] == 1;
  const PreviewLayout lay = ComputePreviewLayout(line);
  StoreLayoutBeforeDrawing(line, lay);
  if (TakeKey(ed)) return;
  if (underline && lay.xe > lay.x0) {
    if (height == 2)
      FillBox(m, lay.x0 + 1, 451, lay.xe - 1, 454, a[kTextColor]);
    else
      FillBox(m, lay.x0 + 1, 461, lay.xe - 1, 463, a[kTextColor]);
  }
  StoreLayoutAfterUnderline(line, lay);
  if (a[kJustify] != 2 && TakeKey(ed)) return;
  GraphColor(m, a[kTextColor], a[kScreenColor]);
  TextRunHooks hooks;
  hooks.afterChar = [&ed] { return !TakeKey(ed); };
  DrawTextRun(m, ed.player.strokeFont, line.text, lay.firstChar, lay.lastChar, lay.x0, baseline, height, &hooks);
}

}  // namespace glowtype
