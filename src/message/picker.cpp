/*
 * Lets the user choose a stored message by name and loads it into the edit state. RunPicker
 * repeats PickerPass until a message is loaded; a delete ends a pass so that the next one builds
 * the list from the disk again. Within a pass, HandleKey turns each key into a PickerNext, which
 * decides whether to redraw, wait or leave. Escape and an empty list leave by throwing
 * ReturnToMainMenu instead. The screen behind the picker is saved at the start of a pass and put
 * back after a load or a delete.
 */
#include "message/picker.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "frame/flow.h"
#include "frame/step_texts.h"
#include "message/message_file.h"
#include "message/name_box.h"
#include "message/sortst.h"
#include "platform/picture.h"
#include "toolkit/draw.h"
#include "toolkit/image.h"
#include "toolkit/keys.h"
#include "toolkit/listing.h"
#include "toolkit/strings.h"
#include "toolkit/text.h"

namespace glowtype {

namespace {

// Messages occupy list elements 8 to n + 7; the blank entries on both sides let the 13-row window
// reach 6 beyond either end.
constexpr int kFirstEntry = 8;
constexpr int kEnterlinWords = 9201;
const std::string kBlankEntry(8, ' ');

struct SavedAreas {
  std::vector<int16_t> upper, lower;
};

SavedAreas SaveAreas(Machine& m) {
  return {SaveRectangle(m, 192, 77, 639, 217), SaveRectangle(m, 192, 218, 639, 358)};
}

void RestoreAreas(Machine& m, const SavedAreas& s) {
  FillBox(m, 192, 77, 639, 358, 0);
  PutImage(m, 192, 77, s.upper, 0, PutMode::Pset);
  PutImage(m, 192, 218, s.lower, 0, PutMode::Pset);
}

// It leaves only by the throw, so PickerPass goes on only with at least one message.
[[noreturn]] void EmptyListScreen(Machine& m) {
  FillBox(m, 192, 77, 639, 357, 0);
  DrawBox(m, 192, 77, 639, 358, 15);
  PrintAt(m, 10, 35, 12, 0, "I cannot find any messages to edit.");
  PrintAt(m, 12, 31, 15, 0, "You must first create at least one message");
  PrintAt(m, 13, 32, 15, 0, "with Create Messages from the Main Menu.");
  // Prints over the same words of the line above in another colour: "with " takes columns 32 to
  // 36, so they start at 37.
  PrintAt(m, 13, 37, 14, 0, "Create Messages");
  PrintAt(m, 15, 32, 10, 0, "Press any key to return to the Main Menu");
  WaitKey(m);
  FillBox(m, 0, 0, 639, 479, 0);
  throw ReturnToMainMenu{};
}

}  // namespace

void DrawEnterStrip(Machine& m) {
  std::vector<int16_t> strip(kEnterlinWords);
  LoadBsave(m.files.readData("enterlin.bit", kMaxBsaveFileBytes), strip.data(), kEnterlinWords);
  // Xor shows the strip in its own colours only over colour 0, to which DrawPickerScreen has
  // cleared the box by then.
  PutImage(m, 196, 200, strip, 0, PutMode::Xor);
}

namespace {

void DrawPickerScreen(Machine& m) {
  FillBox(m, 192, 77, 639, 357, 0);
  DrawBox(m, 192, 77, 639, 358, 15);
  PrintAt(m, 7, 26, 10, 0, "Please select a message from the list");
  PrintAt(m, 8, 26, 10, 0, "that appears in the box on the right.");
  PrintAt(m, 10, 26, 10, 0, "A preview of the first 14 lines of each");
  PrintAt(m, 11, 26, 10, 0, "message appears in the Entry Window on");
  PrintAt(m, 12, 26, 10, 0, "the left side of the screen.");
  DrawEnterStrip(m);
  DrawBox(m, 535, 82, 634, 315, 11);
}

struct Picker {
  Machine& machine;
  EditState& g;
  std::vector<std::string> list;
  int n = 0;
  int current = kFirstEntry;
  // A key read before or during drawing, kept until PickerPass hands it to HandleKey.
  std::string pendingKey;
  SavedAreas areas;

  Machine& m() { return machine; }
  std::string currentName() const { return TrimBlanks(list[static_cast<size_t>(current)]); }
  bool takeKey() {
    // Nothing is read while a key is held, so a held key is not overwritten.
    if (pendingKey.empty()) pendingKey = ReadKey(machine);
    return !pendingKey.empty();
  }
};

void DrawListWindow(Picker& p) {
  for (int i = -6; i <= 6; ++i) {
    const bool here = i == 0;
    // The current entry stays on row 13 and the list moves past it: with current at 8, rows 7 to
    // 12 show the blank elements 2 to 7.
    PrintAt(p.m(), 13 + i, 69, here ? 14 : 15, here ? 9 : 0, " " + p.list[static_cast<size_t>(p.current + i)] + " ");
  }
}

// The preview of the current entry's first lines; a waiting key ends it.
void DrawPreview(Picker& p) {
  Machine& m = p.m();
  std::array<PreviewRow, 37> rows{};
  const int last = readMessagePreview(m.files, p.currentName(), PreviewKind::Picker, rows);
  FillBox(m, 16, 128, 175, 351, 0);
  // File rows 7 to 20 appear on screen rows 9 to 22. When nothing could be read, last is 6 and the
  // window stays empty.
  for (int r = 7; r <= std::min(last, 20); ++r) {
    if (p.takeKey()) return;
    std::string text = rows[static_cast<size_t>(r)].text;
    std::replace(text.begin(), text.end(), kPadChar, ' ');
    // Padded to the full 20 columns so that the line's background colour covers its whole row,
    // even for a short or empty text.
    text.resize(20, ' ');
    PrintAt(m, r + 2, 3, rows[static_cast<size_t>(r)].attr[kTextColor], rows[static_cast<size_t>(r)].attr[kScreenColor],
          text);
  }
}

// NewPass draws the list and preview again, WaitAgain keeps the screen and takes the next key,
// Reenter ends the pass to rebuild the list, and Loaded ends the picker.
enum class PickerNext { NewPass, WaitAgain, Reenter, Loaded };

// Y deletes the message; the list is then built again from the disk.
PickerNext DeleteCurrent(Picker& p) {
  Machine& m = p.m();
  FillBox(m, 196, 329, 635, 355, 0);
  DrawBox(m, 196, 329, 635, 355, 11);
  PrintAt(m, 22, 26, 12, 0, "Are you sure you want to delete ");
  GraphColor(m, 15, 0);
  GraphPrint(m, p.list[static_cast<size_t>(p.current)] + " ");
  PrintYesNo(m);
  for (;;) {
    const std::string key = UpperCase(WaitKey(m));
    if (key == "Y") {
      m.files.remove(p.currentName() + ".MES");
      // The next pass saves these areas anew, so the background has to be back first; otherwise
      // the picker's own drawing would be saved as the background.
      RestoreAreas(m, p.areas);
      return PickerNext::Reenter;
    }
    if (key == "N" || KeyChar(key) == kEsc) {
      FillBox(m, 196, 329, 635, 355, 0);
      return PickerNext::WaitAgain;
    }
  }
}

void LoadCurrent(Picker& p) {
  EditState& g = p.g;
  Machine& m = p.m();
  FillBox(m, 256, 157, 468, 210, 0);
  DrawBox(m, 260, 160, 464, 206, 15);
  DrawBox(m, 262, 162, 462, 204, 15);
  PrintAt(m, 12, 39, 14, 0, "Loading Message");
  g.message.clear();
  const std::string name = p.currentName();
  const int lastRow = readMessageForEditor(m.files, name, g.message);
  const auto& master = g.message.master().attr;
  // Lines beyond the end take the master format (their font 1), the
  // filler rows a plain blank format.
  for (int r = lastRow + 1; r <= kLastLineRow; ++r) {
    for (int a = 1; a <= 16; ++a) g.message[r].attr[a] = master[a];
    g.message[r].attr[kFont] = 1;
  }
  for (int r = kFillerFirstRow; r <= kFillerLastRow; ++r) {
    auto& a = g.message[r].attr;
    for (int i = 1; i <= 14; ++i) a[i] = 0;
    a[kJustify] = 1;
    a[kHeight] = 1;
    a[kSpeed] = master[kSpeed];
    a[kTopTitle] = 1;
    a[kBottomTitle] = 1;
    a[kFont] = 1;
  }
  ShowNameBox(m, name);
  g.session.skipMasterFormat = true;
  g.session.loadedFromFile = true;
  // Set only after the reading, which can throw DiskError, so the session does not take the name
  // of a message that failed to load.
  g.session.name = name;
  RestoreAreas(m, p.areas);
}

PickerNext HandleKey(Picker& p, const std::string& key) {
  // The last message's element: 3 messages occupy 8 to 10. Every move is held between kFirstEntry
  // and this, so PgDn from 20 with last at 27 goes to 27, not 35.
  const int last = p.n + 7;
  const int c = KeyChar(key);
  if (c == kEnter) {
    LoadCurrent(p);
    return PickerNext::Loaded;
  }
  if (c == kEsc) throw ReturnToMainMenu{};
  switch (ScanCode(key)) {
    case scan::kDown:
      p.current = std::min(p.current + 1, last);
      return PickerNext::NewPass;
    case scan::kUp:
      p.current = std::max(p.current - 1, kFirstEntry);
      return PickerNext::NewPass;
    case scan::kPgDn:
      p.current = std::min(p.current + 15, last);
      return PickerNext::NewPass;
    case scan::kPgUp:
      p.current = std::max(p.current - 15, kFirstEntry);
      return PickerNext::NewPass;
    case scan::kHome:
      p.current = kFirstEntry;
      return PickerNext::NewPass;
    case scan::kEnd:
      p.current = last;
      return PickerNext::NewPass;
    case scan::kDel:
      return DeleteCurrent(p);
    default:
      return PickerNext::WaitAgain;
  }
}

// One entry at the re-entry point: true when a message was loaded, false
// when the picker is to be entered again (after a delete).
bool PickerPass(Machine& m, EditState& g) {
  FillBox(m, 0, 383, 639, 479, 0);
  Picker p{m, g, {}, 0, kFirstEntry, {}, {}};
  p.n = BuildPickerList(m, p.list);
  if (p.n == 0) EmptyListScreen(m);
  // Has to come before DrawPickerScreen, which paints over the same area.
  p.areas = SaveAreas(m);
  DrawPickerScreen(m);
  for (;;) {
    if (p.takeKey()) {
      // A key that was waiting is handled before anything is drawn.
    } else {
      DrawListWindow(p);
      DrawPreview(p);
    }
    PickerNext next = PickerNext::WaitAgain;
    // Keys that change nothing stay in this loop, so the list and the preview are not drawn again
    // for them.
    while (next == PickerNext::WaitAgain) {
      std::string key;
      if (!p.pendingKey.empty()) {
        key = p.pendingKey;
        // Emptied before the key is handled, or the same key would be handled again on the next
        // turn.
        p.pendingKey.clear();
      } else {
        key = WaitKey(m);
      }
      next = HandleKey(p, key);
    }
    if (next == PickerNext::Loaded) return true;
    if (next == PickerNext::Reenter) return false;
  }
}

}  // namespace

int BuildPickerList(Machine& m, std::vector<std::string>& list) {
  list.assign(kPickerListEntries, std::string());
  int n = 0;
  for (std::string name : MessageNames(m, kPickerMaxNames)) {
    // Padded to 8 so that each name covers the one drawn before it in the window; currentName
    // takes the blanks off again for the file name.
    name.resize(8, ' ');
    list[static_cast<size_t>(7 + n++)] = name;
  }
  if (n == 0) return 0;
  SORTST(list, n + 7, 1);
  // Only after the sort: until then element 7 holds the first name stored, which this would
  // overwrite.
  for (int i = 1; i <= 7; ++i) list[static_cast<size_t>(i)] = kBlankEntry;
  for (int i = n + 8; i <= n + 15; ++i) list[static_cast<size_t>(i)] = kBlankEntry;
  return n;
}

void EnterPicker(Machine& m, MessageSession& session) {
  m.screen.setGraphicsMode();
  session.skipMasterFormat = true;
  session.loadedFromFile = true;
  // Painted here, outside RunPicker's loop, so a pass after a delete relies on the screen
  // RestoreAreas has put back.
  RunPicture(m.screen, m.files, "edscreen.EXE /W00 /VGA /DIS");
}

// A normal return means that a message was loaded. Deleting the last message leads to another
// pass, which finds no names and shows the empty-list screen.
void RunPicker(Machine& m, EditState& edit) {
  while (!PickerPass(m, edit)) {
  }
}

}  // namespace glowtype
