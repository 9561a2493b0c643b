// The editing loop: the redraw, the key dispatch, typing, the movement
// keys, Ins, Del, Alt+I and the two exits (Esc, Shift+F5).
#include <algorithm>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "editor/line_rules.h"
#include "frame/flow.h"
#include "message/message_file.h"
#include "message/name_box.h"
#include "message/save_flow.h"
#include "toolkit/draw.h"
#include "toolkit/image.h"
#include "toolkit/keys.h"
#include "toolkit/strings.h"
#include "toolkit/text.h"

namespace glowtype {

namespace {

// Code 219 is the full block in the PC's code page 437.
const std::string kCursorBlock(1, static_cast<char>(219));

int LineFg(const MessageLine& line) { return line.attr[kTextColor]; }
int LineBg(const MessageLine& line) { return line.attr[kScreenColor]; }

// Redraw step 5 and the re-justification while typing: the text takes its
// justification, the flags and the cursor column follow it.
void Rejustify(EditorState& ed) {
  MessageLine& line = ed.line();
  line.text = JustifyText(line.text, line.attr[kJustify]);
  // Justification 2 is centred and 3 is right. Any other value clears both flags, and typing then
  // simply appends.
  ed.centred = line.attr[kJustify] == 2;
  ed.right = line.attr[kJustify] == 3;
  // Taken after the justification, so the pads it put in count as columns.
  ed.cursorCol = static_cast<int>(line.text.size());
}

// Row 15 from column 3: 20 blanks in the line's colours.
void BlankEntryRow(EditorState& ed) {
  Machine& m = ed.m;
  GraphColor(m, LineFg(ed.line()), LineBg(ed.line()));
  GraphLocate(m, 15, 3);
  GraphPrint(m, std::string(20, ' '));
}

// Redraw step 7: the text up to the cursor column and the cursor block.
void PrintEntryText(EditorState& ed) {
  Machine& m = ed.m;
  BlankEntryRow(ed);
  GraphLocate(m, 15, 3);
  const std::string& text = ed.line().text;
  // A text of 20 characters fills columns 3-22 and puts the block in column 23, outside the entry
  // row. That is why Backspace and redraw step 6 blank column 23 separately.
  GraphPrint(m, text.substr(0, std::min<size_t>(text.size(), static_cast<size_t>(ed.cursorCol))) + kCursorBlock);
}

// A line holds 20 characters. On a full one a new character fits only if a pad can go from the
// left end; otherwise it is dropped. On a shorter one it is appended, and then either the whole
// text is justified again or just the entry row and the preview are drawn.
void TypeCharacter(EditorState& ed, int code) {
  MessageLine& line = ed.line();
  ++ed.cursorCol;
  // With 20 characters there, the count goes to 21 and is set back to 20. If the first character
  // is a pad (blank or 255), erasing it and appending the new one keeps the length at 20.
  if (ed.cursorCol >= 21) {
    ed.cursorCol = 20;
    const int first = CharCodeAt(line.text, 1);
    if (first == ' ' || first == 255) {
      line.text.erase(0, 1);
      line.text += static_cast<char>(code);
      Redraw(ed, 7);
    } else {
      Redraw(ed, 10);
    }
    return;
  }
  line.text += static_cast<char>(code);
  // The pads may change with each character, which moves the whole text, so everything from step 6
  // on is drawn again.
  if (ed.centred || ed.right) {
    Rejustify(ed);
    Redraw(ed, 6);
    return;
  }
  PrintEntryText(ed);
  DrawPreviewLine(ed);
}

void Backspace(EditorState& ed) {
  if (ed.cursorCol == 0) return;
  Machine& m = ed.m;
  MessageLine& line = ed.line();
  if (!line.text.empty()) line.text.pop_back();
  // Taken from the text, not counted down, so that column and length agree again even if they had
  // drifted.
  ed.cursorCol = static_cast<int>(line.text.size());
  PrintEntryText(ed);
  // Clears the block that a full line had in column 23, which PrintEntryText does not reach.
  GraphColor(m, 0, 0);
  GraphLocate(m, 15, 23);
  GraphPrint(m, " ");
  if (ed.centred || ed.right) {
    Rejustify(ed);
    Redraw(ed, 6);
    return;
  }
  // The cell of the removed character; this also shortens the underline.
  const int x = 32 * ed.cursorCol;
  // A preview cell is 32 pixels wide. Going from 5 characters to 4 clears from x = 128 to 160; the
  // rest of the drawing stays, so no new preview is needed.
  FillBox(m, x, 383, x + 32, 479, LineBg(line));
}

// Every plain movement key ends here. The row is clamped first, so PgUp from row 12 asks for row 2
// and gets 7, and the callers need no range check.
void GoToRow(EditorState& ed, int row) {
  ed.row = std::clamp(row, kFirstLineRow, kLastLineRow);
  Redraw(ed, 1);
}

// The message counts as empty when no line holds more than the padding of
// an empty centred or right-justified line.
bool MessageLooksEmpty(const MessageBuffer& buffer) {
  for (int r = kFirstLineRow; r <= kLastLineRow; ++r)
    if (!IsBlankLooking(buffer[r].text)) return false;
  return true;
}

enum class Answer { Yes, No, Cancel };

// The save question in its box over the editor; the box is restored
// before the answer is acted on, except for a No that leaves the editor.
Answer AskSaveFirst(EditorState& ed) {
  Machine& m = ed.m;
  const std::vector<int16_t> saved = SaveRectangle(m, 46, 160, 587, 206);
  FillBox(m, 46, 160, 587, 206, 0);
  DrawBox(m, 46, 160, 587, 206, 15);
  PrintSaveQuestion(m);
  Answer answer;
  for (;;) {
    // Upper case lets y and Y both count. Any other key than the three answers and Esc is ignored,
    // so the box closes only with an answer set.
    const std::string key = UpperCase(WaitKey(m));
    if (key == "Y") answer = Answer::Yes;
    else if (key == "N") answer = Answer::No;
    else if (key == "C" || KeyChar(key) == kEsc) answer = Answer::Cancel;
    else continue;
    break;
  }
  // The area is made all 0 before the saved picture goes in with Xor: 0 xor a pixel gives that
  // pixel, while anything left of the box would spoil the result.
  FillBox(m, 46, 160, 587, 206, 0);
  PutImage(m, 46, 160, saved, 0, PutMode::Xor);
  return answer;
}

// Only the Picker end leaves the editing loop; after any other end the editor waits for the next
// key.
EditorNext AfterSave(SaveEnd end) { return end == SaveEnd::Picker ? EditorNext::Picker : EditorNext::Wait; }

// An empty message leaves without a question. The main menu is reached by an exception that passes
// through RunEditor, so nothing after the throw runs. The flag must be set before the save flow,
// which receives it in the session.
EditorNext ExitKey(EditorState& ed) {
  EditState& g = ed.edit;
  if (MessageLooksEmpty(g.message)) throw ReturnToMainMenu{};
  switch (AskSaveFirst(ed)) {
    case Answer::Yes:
      g.session.leaveAfterSaving = true;
      return AfterSave(RunSaveFlow(ed.m, g));
    case Answer::No:
      throw ReturnToMainMenu{};
    case Answer::Cancel:
      break;
  }
  return EditorNext::Wait;
}

// Does nothing for a message that was not loaded from a file. Unlike Esc it asks even when the
// message looks empty, and No leads to the picker instead of the main menu.
EditorNext LoadAnotherKey(EditorState& ed) {
  EditState& g = ed.edit;
  if (!g.session.loadedFromFile) return EditorNext::Wait;
  switch (AskSaveFirst(ed)) {
    case Answer::Yes:
      g.session.pickerAfterSaving = true;
      return AfterSave(RunSaveFlow(ed.m, g));
    case Answer::No:
      return EditorNext::Picker;
    case Answer::Cancel:
      break;
  }
  return EditorNext::Wait;
}

// Esc and Enter come before the test for command and pause lines, so one can still leave such a
// line; its text can't be typed over.
EditorNext TypedKey(EditorState& ed, int c) {
  if (c == kEsc) return ExitKey(ed);
  if (c == kEnter) {
    MoveDown(ed);
    return EditorNext::Wait;
  }
  const MessageLine& line = ed.line();
  if (line.isCommand() || IsPauseLine(line)) return EditorNext::Wait;
  if (c == kBackspace) {
    Backspace(ed);
  } else if (c < 32 || c == 127 || c > 175) {
    // Only codes 32-126 and 128-175 are typed. All others move down as Enter does, for instance
    // Tab (9).
    MoveDown(ed);
  } else {
    TypeCharacter(ed, c);
  }
  return EditorNext::Wait;
}

// On a command line only Alt+I, F7, F8 and the keys from Home on (but the
// two title keys) work.
bool WorksOnCommandLine(int sc) {
  // Relies on the order of the PC's scan codes: F1-F10 lie below Home, and the shifted function
  // keys above it.
  return sc == scan::kAltI || sc == scan::kF7 || sc == scan::kF8 ||
         (sc >= scan::kHome && sc != scan::kShiftF6 && sc != scan::kShiftF7);
}

EditorNext ExtendedKey(EditorState& ed, int sc) {
  EditState& g = ed.edit;
  if (ed.line().isCommand() && !WorksOnCommandLine(sc)) return EditorNext::Wait;
  if (sc >= scan::kF1 && sc <= scan::kF10) return LineCommand(ed, sc);
  switch (sc) {
    case scan::kAltI:
      DuplicateLine(g.message, ed.row);
      Redraw(ed, 1);
      break;
    case scan::kHome:
      GoToRow(ed, kFirstLineRow);
      break;
    case scan::kUp:
      GoToRow(ed, ed.row - 1);
      break;
    case scan::kPgUp:
      GoToRow(ed, ed.row - 10);
      break;
    case scan::kEnd:
      // The last line in use may lie above the first row, so the first row is the least that End
      // can reach.
      GoToRow(ed, std::max(lastNonEmptyRow(g.message), kFirstLineRow));
      break;
    case scan::kDown:
      GoToRow(ed, ed.row + 1);
      break;
    case scan::kPgDn:
      GoToRow(ed, ed.row + 10);
      break;
    case scan::kIns:
      InsertLine(g.message, ed.row);
      Redraw(ed, 1);
      break;
    case scan::kDel:
      DeleteLine(g.message, ed.row);
      Redraw(ed, 1);
      break;
    case scan::kShiftF3:
      return SpecialEffectsMenu(ed);
    case scan::kShiftF5:
      return LoadAnotherKey(ed);
    case scan::kShiftF6:
    case scan::kShiftF7:
      return LineCommand(ed, sc);
    case scan::kShiftF8:
      MasterFormatFromEditor(ed.m, g.message);
      // The screen that just ran drew over the editor, hence the full redraw. The current row is
      // kept.
      return EditorNext::Restart;
    case scan::kShiftF9:
      return AfterSave(RunSaveFlow(ed.m, g));
    case scan::kShiftF10:
      TestPlay(ed.m, g, ed.player);
      return EditorNext::Restart;
    default:
      break;
  }
  return EditorNext::Wait;
}

// A key of one byte is a character and one of two bytes an extended key; other lengths are
// ignored.
EditorNext HandleKey(EditorState& ed, const std::string& key) {
  if (key.size() == 1) return TypedKey(ed, KeyChar(key));
  if (key.size() == 2) return ExtendedKey(ed, ScanCode(key));
  return EditorNext::Wait;
}

// Copies attributes 1-17 and the text of one row into another.
void CopyRow(MessageBuffer& b, int to, int from) { b[to] = b[from]; }

// Attributes 1-17 come from the master line; index 0 is left alone.
void MakeMasterLine(MessageBuffer& b, int row) {
  b[row].text.clear();
  for (int a = 1; a <= 17; ++a) b[row].attr[a] = b.master().attr[a];
}

}  // namespace

// Runs from the bottom up so that each row is copied before it is overwritten; the last line's
// content is lost. For row 10, 1005 takes 1004 and so on until 11 takes 10, then 10 becomes an
// empty master line.
void InsertLine(MessageBuffer& b, int row) {
  for (int r = kLastLineRow; r > row; --r) CopyRow(b, r, r - 1);
  MakeMasterLine(b, row);
}

// Runs from the top down, the other way from InsertLine, for the same reason. The last row would
// otherwise stay doubled, so it becomes an empty master line.
void DeleteLine(MessageBuffer& b, int row) {
  for (int r = row; r < kLastLineRow; ++r) CopyRow(b, r, r + 1);
  MakeMasterLine(b, kLastLineRow);
}

// The shift of InsertLine without the clearing, so the row and the one below it end up equal. On
// the last row the loop does not run and nothing changes.
void DuplicateLine(MessageBuffer& b, int row) {
  for (int r = kLastLineRow; r > row; --r) CopyRow(b, r, r - 1);
}

void MoveDown(EditorState& ed) { GoToRow(ed, ed.row + 1); }
void MoveUp(EditorState& ed) { GoToRow(ed, ed.row - 1); }

void DrawEntryWindow(EditorState& ed) {
  Machine& m = ed.m;
  for (int i = 0; i < 14; ++i) {
    // The current line is at i = 6, which is screen row 15, the entry row. With rows 7-1005 this
    // reads message rows 1 to 1012, so the buffer must have rows beyond both ends of the lines.
    const MessageLine& line = ed.edit.message[ed.row - 6 + i];
    std::string text = line.text.substr(0, std::min<size_t>(line.text.size(), 20));
    // Padded to 20 so that the line's colours fill the row and a longer text shown there before is
    // wiped out.
    text.resize(20, ' ');
    GraphColor(m, LineFg(line), LineBg(line));
    GraphLocate(m, 9 + i, 3);
    GraphPrint(m, text);
  }
}

void EnsureLineFont(EditorState& ed) {
  StrokeFontArray& strokeFont = ed.player.strokeFont;
  const int font = ed.line().attr[kFont];
  if (font != strokeFont.loadedFont) LoadFontFile(ed.m.files, font, strokeFont);
}

// Callers start at the first step their change touches: 1 after a move, 6 after a new
// justification, 7 after a shifted text, 10 for the preview alone. The order matters: step 5 sets
// the column that step 7 prints to, and step 8 loads the font before step 10 draws.
void Redraw(EditorState& ed, int from, int to) {
  Machine& m = ed.m;
  for (int step = from; step <= to; ++step) {
    MessageLine& line = ed.line();
    switch (step) {
      case 1:
        DrawEntryWindow(ed);
        break;
      case 2:
        ed.cursorCol = static_cast<int>(line.text.size());
        break;
      case 3:
        GraphColor(m, 11, 0);
        GraphLocate(m, 7, 14);
        // The blanks wipe old digits when the number gets shorter, as from 999 to 1.
        GraphPrint(m, StrNumber(ed.row - 6) + "  ");
        break;
      case 4:
        FillBox(m, 0, 383, 639, 479, LineBg(line));
        break;
      case 5:
        Rejustify(ed);
        break;
      case 6:
        BlankEntryRow(ed);
        // BlankEntryRow ends its print just before column 23, so this blank lands there and
        // removes the cursor block of a full line.
        GraphColor(m, 0, 0);
        GraphPrint(m, " ");
        break;
      case 7:
        PrintEntryText(ed);
        break;
      case 8:
        EnsureLineFont(ed);
        break;
      case 9:
        DrawCentrePanel(ed);
        break;
      case 10:
        // Step 4 clears the same box, but a redraw may start here. A pause line keeps its preview
        // empty.
        FillBox(m, 0, 383, 639, 479, LineBg(line));
        if (!IsPauseLine(line)) DrawPreviewLine(ed);
        break;
      default:
        break;
    }
  }
}

// The state is made once, outside the loop, so a restart redraws the screen but keeps the current
// row and a pending key.
EditorExit RunEditor(Machine& m, EditState& g, PlayerState& player) {
  EditorState ed(m, g, player);
  for (;;) {
    // The start of the editing loop.
    g.session.skipMasterFormat = false;
    GraphColor(m, 15, 0);
    GraphLocate(m, 7, 9);
    GraphPrint(m, "Line");
    g.session.name = TrimBlanks(g.session.name);
    ShowNameBox(m, g.session.name);
    Redraw(ed, 1);
    EditorNext next = EditorNext::Wait;
    while (next == EditorNext::Wait) {
      std::string key;
      if (!ed.pendingKey.empty()) {
        // Taken out before it is handled, because handling it may draw, and a drawing that is
        // stopped stores a new pending key.
        key = ed.pendingKey;
        ed.pendingKey.clear();
      } else {
        key = WaitKey(m);
      }
      next = HandleKey(ed, key);
    }
    if (next == EditorNext::Picker) return EditorExit::ToPicker;
  }
}

}  // namespace glowtype
