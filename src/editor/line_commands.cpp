// The line commands F1-F10, Shift+F6 and Shift+F7, with the PAUSE entry
// and the CLEAR SCREEN line.
#include <string>

#include "editor/editor.h"
#include "editor/line_rules.h"
#include "toolkit/draw.h"
#include "toolkit/keys.h"
#include "toolkit/text.h"

namespace glowtype {

namespace {

const std::string kCursorBlock(1, static_cast<char>(219));

// v + 1, back to `first` after `last`.
int16_t Cycle(int v, int first, int last) { return static_cast<int16_t>(v + 1 > last ? first : v + 1); }

// A special line goes on an empty-looking current line; any other line is
// first pushed down by a blank line inserted above it.
void MakeRoomForSpecialLine(EditorState& ed) {
  if (IsBlankLooking(ed.line().text)) return;
  InsertLine(ed.edit.message, ed.row);
  Redraw(ed, 1, 9);
}

// With eraseOne a blank follows the text. Taking a digit away moves " SECOND(S)" one column left,
// so its old last character would stay on the screen: going from 12 to 1, the blank covers the old
// closing bracket.
void PrintPauseEntry(Machine& m, const std::string& digits, bool eraseOne) {
  GraphColor(m, 15, 0);
  GraphLocate(m, 15, 3);
  GraphPrint(m, " PAUSE " + digits + kCursorBlock + " SECOND(S)" + (eraseOne ? " " : ""));
}

void MakePause(EditorState& ed) {
  Machine& m = ed.m;
  MakeRoomForSpecialLine(ed);
  MessageLine& line = ed.line();
  // The line is a pause of 0 while the number is typed; the call after the loop puts in the number
  // entered.
  MakePauseLine(line, 0);
  line.text = "PAUSE";
  FillBox(m, 0, 383, 639, 479, 0);
  GraphColor(m, 15, 0);
  GraphLocate(m, 15, 3);
  GraphPrint(m, " PAUSE " + kCursorBlock + " SECOND(S)   ");
  GraphLocate(m, 15, 10);
  GraphPrint(m, kCursorBlock);
  GraphColor(m, 11, 0);
  GraphLocate(m, 26, 4);
  GraphPrint(m, " Type a number in the range 1 to 999.  Press Enter when you are finished.");
  GraphLocate(m, 28, 4);
  GraphPrint(m, "During display, the message will pause this many seconds before proceding.");
  std::string digits;
  bool up = false;
  for (;;) {
    const std::string key = WaitKey(m);
    const int c = KeyChar(key);
    const int sc = ScanCode(key);
    if (c == kEnter || sc == scan::kDown) break;
    if (sc == scan::kUp) {
      up = true;
      break;
    }
    // Three digits at most, so the number cannot pass 999 and std::stoi below cannot overflow. A
    // fourth digit is ignored until Backspace frees a place.
    if (c >= '0' && c <= '9' && digits.size() < 3) {
      digits += static_cast<char>(c);
      PrintPauseEntry(m, digits, false);
    } else if (c == kBackspace && !digits.empty()) {
      digits.pop_back();
      PrintPauseEntry(m, digits, true);
    }
  }
  // std::stoi throws on an empty string, so leaving with nothing typed gives 0 instead.
  MakePauseLine(line, digits.empty() ? 0 : std::stoi(digits));
  if (up)
    MoveUp(ed);
  else
    MoveDown(ed);
}

void MakeClear(EditorState& ed) {
  MakeRoomForSpecialLine(ed);
  MakeClearLine(ed.line());
  MoveDown(ed);
}

}  // namespace

// F7, F8 and F10 are dealt with ahead of the guard that turns PAUSE and command lines away. A new
// command that must leave such lines alone belongs in the second switch.
EditorNext LineCommand(EditorState& ed, int sc) {
  MessageLine& line = ed.line();
  auto& a = line.attr;
  const bool pause = IsPauseLine(line);
  const bool command = line.isCommand();
  switch (sc) {
    case scan::kF7:
      MakePause(ed);
      return EditorNext::Wait;
    case scan::kF8:
      MakeClear(ed);
      return EditorNext::Wait;
    case scan::kF10:
      if (command) return EditorNext::Wait;
      // After 5 comes 1. A stored number above 5 also goes to 1: 7 steps to 8, which is past the
      // last.
      a[kFont] = Cycle(a[kFont], 1, 5);
      Redraw(ed, 1);
      return EditorNext::Wait;
    default:
      break;
  }
  // The remaining commands keep PAUSE and command lines as they are.
  if (pause || command) {
    if (pause) DrawCentrePanel(ed);
    return EditorNext::Wait;
  }
  switch (sc) {
    case scan::kF1:
      a[kJustify] = Cycle(a[kJustify], 1, 3);
      // Works from the justification just stepped, so the attribute has to change first.
      line.text = JustifyText(line.text, a[kJustify]);
      break;
    case scan::kF2:
      a[kTextColor] = static_cast<int16_t>(NextTextColor(a[kTextColor], a[kScreenColor]));
      break;
    case scan::kF3:
      a[kScreenColor] = static_cast<int16_t>(NextScreenColor(a[kScreenColor], a[kTextColor]));
      break;
    case scan::kF4:
      a[kSpeed] = Cycle(a[kSpeed], 1, 4);
      break;
    case scan::kF5:
      a[kHeight] = Cycle(a[kHeight], 1, 2);
      break;
    case scan::kF6:
      a[kUnderline] = Cycle(a[kUnderline], 0, 1);
      break;
    case scan::kF9:
      a[kBlink] = Cycle(a[kBlink], 0, 1);
      DrawCentrePanel(ed);
      return EditorNext::Wait;
    case scan::kShiftF6:
      a[kTopTitle] = Cycle(a[kTopTitle], 1, 2);
      // 2 means the title is on. Whichever way the top title steps, the bottom title goes back to
      // 1 and blinking stops; Shift+F7 mirrors this, so neither key leaves both titles on.
      a[kBottomTitle] = 1;
      a[kBlink] = 0;
      DrawCentrePanel(ed);
      return EditorNext::Wait;
    case scan::kShiftF7:
      a[kBottomTitle] = Cycle(a[kBottomTitle], 1, 2);
      a[kTopTitle] = 1;
      a[kBlink] = 0;
      DrawCentrePanel(ed);
      return EditorNext::Wait;
    default:
      return EditorNext::Wait;
  }
  // Reached by F1 to F6; F9 and the title keys return earlier, after drawing just the centre
  // panel.
  Redraw(ed, 1);
  return EditorNext::Wait;
}

}  // namespace glowtype
