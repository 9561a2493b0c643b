/*
 * Keeps the picture under the save dialog, lets a name be typed, writes the message and puts the
 * picture back unless the program leaves for the main menu. The keys edit session.name itself, so
 * RunSaveFlow holds a copy to restore after Esc. The session's two pending flags are looked at
 * only once the dialog has ended, and leaving for the main menu goes before the picker.
 */
#include "message/save_flow.h"

#include <string>
#include <vector>

#include "frame/flow.h"
#include "frame/step_texts.h"
#include "message/message_file.h"
#include "message/name_box.h"
#include "message/savetext.h"
#include "toolkit/draw.h"
#include "toolkit/image.h"
#include "toolkit/keys.h"
#include "toolkit/strings.h"
#include "toolkit/text.h"

namespace glowtype {

namespace {

const std::string kCursorBlock(1, static_cast<char>(219));

// Rows 21 and 22 of the dialog hold its messages; each key clears them.
void ClearMessageRows(Machine& m) {
  PrintAt(m, 21, 42, 0, 0, std::string(38, ' '));
  PrintAt(m, 22, 42, 0, 0, std::string(38, ' '));
  GraphColor(m, 15, 1);
}

void PrintNameField(Machine& m, const std::string& name) { PrintAt(m, 19, 56, 15, 1, name + kCursorBlock); }

enum class ReplaceAnswer { Yes, No, Cancel };

ReplaceAnswer AskReplace(Machine& m) {
  PrintAt(m, 21, 42, 15, 9, "A Message By That Name Already Exists.");
  PrintAt(m, 22, 42, 11, 9, "  Replace The Message? ");
  PrintYesNo(m);
  // Other keys are ignored and the question stays.
  for (;;) {
    const std::string key = UpperCase(WaitKey(m));
    if (key == "Y") return ReplaceAnswer::Yes;
    if (key == "N") return ReplaceAnswer::No;
    if (KeyChar(key) == kEsc) return ReplaceAnswer::Cancel;
  }
}

// Steps 2 to 10 of the flow: the name field, the replace question and the
// write. Returns false when the dialog was left with Esc.
bool AskNameAndWrite(Machine& m, EditState& g) {
  std::string& name = g.session.name;
  name = TrimBlanks(name);
  PrintNameField(m, name);
  for (;;) {
    const std::string key = WaitKey(m);
    ClearMessageRows(m);
    const int c = KeyChar(key);
    if (c == kEsc) return false;
    if (c == kEnter && !name.empty()) {
      // Upper case comes first so that the lookup and the write use the same spelling.
      name = UpperCase(name);
      if (m.files.exists(name + ".MES")) {
        const ReplaceAnswer answer = AskReplace(m);
        if (answer == ReplaceAnswer::Cancel) return false;
        // No goes back to reading keys with the name kept for editing.
        if (answer == ReplaceAnswer::No) {
          ClearMessageRows(m);
          continue;
        }
      }
      ClearMessageRows(m);
      name = TrimBlanks(name);
      // Centres the line by the name's length: 3 letters give 33 / 2 = 16.5, rounded to the even
      // 16, so column 49.
      const int k = static_cast<int>(RoundHalfEven((36 - static_cast<int>(name.size())) / 2.0));
      PrintAt(m, 21, 33 + k, 15, 2, " SAVING MESSAGE ");
      GraphColor(m, 11, 2);
      GraphPrint(m, name + " ");
      writeMessageFile(m.files, g.message, name);
      return true;
    }
    if (c == kBackspace) {
      if (name.empty()) continue;
      name.pop_back();
      PrintNameField(m, name);
      // The shorter name's cursor block now covers the deleted letter; this black blank, printed
      // right after it, wipes the old block.
      GraphColor(m, 0, 0);
      GraphPrint(m, " ");
      GraphColor(m, 15, 1);
      continue;
    }
    if (IsNameCharacter(c) && name.size() < 8) {
      name += static_cast<char>(c);
      PrintNameField(m, name);
    }
  }
}

}  // namespace

void PrintSaveQuestion(Machine& m) {
  PrintAt(m, 12, 8, 14, 0, "Do You Want To Save This Message First? ");
  // Follows the 40-character question, so it starts at column 48; the gaps put the brackets around
  // columns 49, 56 and 65, where the letters go.
  GraphColor(m, 15, 0);
  GraphPrint(m, "( )    ( )      ( )       ");
  PrintAt(m, 12, 49, 10, 0, "Y");
  PrintAt(m, 12, 56, 10, 0, "N");
  PrintAt(m, 12, 65, 10, 0, "C");
  PrintAt(m, 12, 51, 12, 0, "es,");
  PrintAt(m, 12, 58, 12, 0, "o, or");
  PrintAt(m, 12, 67, 12, 0, "ancel.");
}

bool IsNameCharacter(int c) { return IsMessageNameCharacter(c); }

SaveEnd RunSaveFlow(Machine& m, EditState& g) {
  MessageSession& session = g.session;
  const std::string oldName = session.name;
  const std::vector<int16_t> upper = SaveRectangle(m, 317, 79, 638, 218);
  const std::vector<int16_t> lower = SaveRectangle(m, 317, 219, 638, 357);
  SAVETEXT(m);
  // With both flags cleared, Esc falls through the tests below and ends in the editor.
  if (!AskNameAndWrite(m, g)) {
    session.name = oldName;
    session.leaveAfterSaving = false;
    session.pickerAfterSaving = false;
  }
  if (session.leaveAfterSaving) throw ReturnToMainMenu{};
  FillBox(m, 317, 78, 638, 357, 0);
  PutImage(m, 317, 79, upper, 0, PutMode::Pset);
  PutImage(m, 317, 219, lower, 0, PutMode::Pset);
  session.name = TrimBlanks(session.name);
  ShowNameBox(m, session.name);
  if (session.pickerAfterSaving) {
    session.pickerAfterSaving = false;
    return SaveEnd::Picker;
  }
  return SaveEnd::Editor;
}

}  // namespace glowtype
