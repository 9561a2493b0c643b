/*
 * Lets the user mark the messages of a show in a scrolling window of up to five columns of ten
 * names, beside a preview of the highlighted one. Keys change the StepOneState, and the screen is
 * drawn again from it. Drawing polls the keyboard and gives up when a key comes, so a held key
 * need not wait for slow redraws; PendingKey hands that key to the main loop. Enter copies the
 * marked names into the ShowState, while F10 loads a saved show over it.
 */
#include "show/step_one.h"

#include <algorithm>
#include <vector>

#include "frame/flow.h"
#include "frame/step_texts.h"
#include "message/message_file.h"
#include "message/sortst.h"
#include "platform/picture.h"
#include "show/quickshow_file.h"
#include "toolkit/draw.h"
#include "toolkit/image.h"
#include "toolkit/keys.h"
#include "toolkit/listing.h"
#include "toolkit/strings.h"
#include "toolkit/text.h"

namespace glowtype {

namespace {

constexpr int kFirstSlot = 8;
constexpr int kLastSlot = 57;

const std::vector<ShowTextRecord>& NoMessagesTable() {
  static const std::vector<ShowTextRecord> table = {
      {9, 24, 12, "I cannot find any messages to show."},
      {11, 20, 15, "You must first create at least one message"},
      {12, 21, 15, "with Create Messages from the Main Menu."},
      {12, 26, 14, "Create Messages"},
      {15, 21, 10, "Press any key to return to the Main Menu"},
  };
  return table;
}

// Slots run down one column and then the next: slot 23 is in column 1, counted from 0, and row 6,
// counted from 1.
int SlotColumn(int slot) { return (slot - 8) / 10; }
int SlotRow(int slot) { return (slot - 8) % 10 + 1; }

std::string PaddedName(const std::string& name) {
  std::string s = name;
  if (s.size() < 8) s.resize(8, ' ');
  return s;
}

// A key taken while a drawing loop gave up, handled before waiting again.
struct PendingKey {
  std::string key;
  // Overwrites key even when nothing is waiting, so once this returns true the drawing must stop
  // at once, or the next call would lose the key.
  bool take(Machine& m) {
    key = ReadKey(m);
    return !key.empty();
  }
};

void PrintSlotName(Machine& m, const StepOneState& st, int slot, int fg, int bg) {
  // top is the entry before the window: with top 7 slot 8 shows entry 8, with top 17 it shows
  // entry 18.
  const int entry = st.top + slot - 7;
  const std::string& name = entry < kMessageListEntries ? st.entries[entry] : std::string();
  GraphColor(m, fg, bg);
  GraphLocate(m, SlotRow(slot) + 13, 27 + 11 * SlotColumn(slot));
  // An empty entry prints blanks: on the clear list area that shows nothing,
  // and it wipes a name left there by a window that scrolled before a delete.
  GraphPrint(m, PaddedName(name));
}

void DrawMark(Machine& m, const StepOneState& st, int slot) {
  const int entry = st.top + slot - 7;
  const int j = SlotColumn(slot), r = SlotRow(slot);
  const bool marked = entry < kMessageListEntries && st.marks[entry] != 0;
  // Filling with 0 erases an old mark. The pitch of 88 by 16 pixels keeps the marks level with the
  // names, which stand 11 text columns apart.
  FillBox(m, 198 + 88 * j, 192 + 16 * r, 205 + 88 * j, 206 + 16 * r, marked ? 12 : 0);
}

int DrawnSlots(const StepOneState& st) { return kFirstSlot + 10 * MessageListColumns(st.names()) - 1; }

// Steps 4 and 5 of showing the list: the marks and the preview. Returns
// false when a key is waiting (taken into pending).
bool DrawMarksAndPreview(Machine& m, const StepOneState& st, PendingKey& pending) {
  for (int slot = kFirstSlot; slot <= DrawnSlots(st); ++slot) {
    if (pending.take(m)) return false;
    DrawMark(m, st, slot);
  }
  std::array<PreviewRow, 37> rows{};
  bool interrupted = false;
  // The callback records the interruption, so a preview cut short by a key can be told from one
  // that ended. The old preview stays on the screen until the new one has been read.
  const int lastRead = readMessagePreview(m.files, st.entries[st.highlighted()], PreviewKind::ShowStep1, rows,
                                          [&] { return interrupted = pending.take(m); });
  if (interrupted) return false;
  FillBox(m, 16, 110, 175, 463, 0);
  for (int r = 7; r <= lastRead; ++r) {
    std::string text = rows[r].text;
    std::replace(text.begin(), text.end(), kPadChar, ' ');
    text.resize(20, ' ');
    GraphColor(m, rows[r].attr[kTextColor], rows[r].attr[kScreenColor]);
    GraphLocate(m, r + 1, 3);
    GraphPrint(m, text);
  }
  return true;
}

// Showing the list, steps 1 to 5; false when a key interrupted it.
bool DrawList(Machine& m, StepOneState& st, PendingKey& pending) {
  for (;;) {
    for (int slot = kFirstSlot; slot <= DrawnSlots(st); ++slot) {
      if (pending.take(m)) return false;
      PrintSlotName(m, st, slot, 15, 0);
    }
    if (st.cursor <= kLastSlot) break;
    // The sum of top and cursor is kept, so the same entry stays highlighted while the window
    // scrolls: cursor 59 with top 7 ends as cursor 57 with top 9.
    --st.cursor;
    ++st.top;
  }
  if (pending.take(m)) return false;
  PrintSlotName(m, st, st.cursor, 0, 14);
  return DrawMarksAndPreview(m, st, pending);
}

[[noreturn]] void NoMessagesScreen(Machine& m) {
  FillBox(m, 97, 67, 544, 347, 0);
  DrawBox(m, 97, 67, 544, 348, 15);
  DrawShowTextRecords(m, NoMessagesTable());
  WaitKey(m);
  FillBox(m, 0, 0, 639, 479, 0);
  throw ReturnToMainMenu{};
}

// Saves a screen area, blanks it and frames it; the returned image puts it
// back with RestoreArea.
std::vector<int16_t> OpenBox(Machine& m, int x1, int y1, int x2, int y2, int fx1, int fy1, int fx2, int fy2) {
  std::vector<int16_t> saved = SaveRectangle(m, x1, y1, x2, y2);
  FillBox(m, x1, y1, x2, y2, 0);
  DrawBox(m, fx1, fy1, fx2, fy2, 15);
  return saved;
}

void RestoreArea(Machine& m, int x1, int y1, int x2, int y2, const std::vector<int16_t>& saved) {
  FillBox(m, x1, y1, x2, y2, 0);
  // Xor onto the black just filled gives back the saved pixels exactly; over other colours it
  // would mix the two.
  PutImage(m, x1, y1, saved, 0, PutMode::Xor);
}

// The delete dialog; true when the file was deleted.
bool DeleteDialog(Machine& m, const StepOneState& st) {
  const std::string name = st.entries[st.highlighted()];
  auto saved = OpenBox(m, 61, 141, 560, 224, 66, 146, 555, 219);
  GraphLocate(m, 13, 12);
  GraphColor(m, 12, 0);
  GraphPrint(m, "Are you sure you want to delete ");
  GraphColor(m, 15, 0);
  GraphPrint(m, name);
  GraphColor(m, 12, 0);
  GraphPrint(m, "? ");
  PrintYesNo(m);
  std::string answer;
  for (;;) {
    answer = UpperCase(WaitKey(m));
    if (answer == "Y" || answer == "N" || answer == std::string(1, kEsc)) break;
  }
  // The screen is put back whatever the answer, so after a refusal the caller needs no redraw.
  RestoreArea(m, 61, 141, 560, 224, saved);
  if (answer != "Y") return false;
  m.files.remove(TrimBlanks(name) + ".MES");
  return true;
}

void NoSelectionBox(Machine& m) {
  auto saved = OpenBox(m, 61, 141, 560, 261, 66, 146, 555, 256);
  GraphColor(m, 12, 0);
  GraphLocate(m, 11, 23);
  GraphPrint(m, "You haven't selected any messages!");
  GraphColor(m, 15, 0);
  GraphLocate(m, 13, 19);
  GraphPrint(m, "You must select a message to display first.");
  GraphColor(m, 10, 0);
  GraphLocate(m, 15, 23);
  GraphPrint(m, "Press any key to return to Step 1.");
  WaitKey(m);
  RestoreArea(m, 61, 141, 560, 261, saved);
}

void ResetWindow(StepOneState& st) {
  st.marks.fill(0);
  st.cursor = kFirstSlot;
  st.top = 7;
  st.selectAll = 0;
}

}  // namespace

int MessageListColumns(int names) {
  // The extra column makes up for rounding down: 14 names give 1 + 1 = 2 columns, 16 give 2 + 1 =
  // 3.
  return std::min(5, static_cast<int>(RoundHalfEven(names / 10.0)) + 1);
}

void FillMessageList(Machine& m, StepOneState& st) {
  st.entries.assign(kMessageListEntries, std::string());
  int n = 0;
  // The names go in from entry 7, and the sort moves them up by one because the empty entries come
  // first: 3 names put at 7 to 9 end at 8 to 10, and last is 10.
  for (const std::string& name : MessageNames(m, kMessageListMaxNames)) st.entries[7 + n++] = name;
  SORTST(st.entries, n + 7);
  st.last = n + 7;
  if (n + 8 < kMessageListEntries) st.entries[n + 8] = "        ";
  ResetWindow(st);
}

StepOneExit RunStepOne(Machine& m, ShowState& show, StepOneState& st, bool entering) {
  RunPicture(m.screen, m.files, "vgashow.EXE /W00 /VGA /DIS");
  if (entering) FillMessageList(m, st);
  if (st.names() == 0) NoMessagesScreen(m);

  PendingKey pending;
  bool full = true;   // the whole list (steps 1-6) or only marks and preview (4-6)
  bool redraw = true;
  for (;;) {
    if (redraw && pending.key.empty()) {
      if (full) DrawList(m, st, pending);
      else DrawMarksAndPreview(m, st, pending);
    }
    // A key that broke off the drawing is handled now, without another wait.
    std::string key = pending.key.empty() ? WaitKey(m) : pending.key;
    pending.key.clear();
    full = true;
    redraw = true;
    const int code = KeyChar(key);
    switch (ScanCode(key)) {
      case scan::kUp:
        if (st.cursor > kFirstSlot) --st.cursor;
        else if (st.top > 7) --st.top;
        continue;
      case scan::kRight:
      case scan::kPgDn:
        // The cursor may pass slot 57 here; DrawList then scrolls the window to it.
        st.cursor += 10;
        if (st.highlighted() > st.last) st.cursor = st.last - st.top + 7;
        continue;
      case scan::kLeft:
      case scan::kPgUp:
        st.cursor -= 10;
        // Cursor 12 with top 27 becomes cursor 8 with top 17, a whole page back. A top that falls
        // below 7 is then pulled to the start of the list.
        if (st.cursor < kFirstSlot && st.top > 7) {
          st.cursor = kFirstSlot;
          st.top -= 10;
        }
        if (st.top < 7) {
          st.top = 7;
          st.cursor = kFirstSlot;
        }
        if (st.cursor < kFirstSlot) st.cursor = kFirstSlot;
        continue;
      case scan::kHome:
        st.cursor = kFirstSlot;
        st.top = 7;
        continue;
      case scan::kEnd:
        // Up to 50 names fit the window, so top is still 7 and slot and entry numbers agree. A
        // longer list puts its last name in slot 57: last 100 gives top 50.
        if (st.last < 58) {
          st.cursor = st.last;
        } else {
          st.top = st.last - 50;
          st.cursor = kLastSlot;
        }
        continue;
      case scan::kF1:
        st.selectAll = 1 - st.selectAll;
        for (int e = 8; e <= st.last; ++e) st.marks[e] = st.selectAll;
        full = false;
        continue;
      case scan::kDel:
        if (DeleteDialog(m, st)) {
          // Marks are kept by entry number and a deletion shifts the entries, so the list is
          // filled afresh and all marks are cleared.
          FillMessageList(m, st);
          if (st.names() == 0) NoMessagesScreen(m);
        } else {
          redraw = false;
        }
        continue;
      case scan::kF10:
        if (!FileExists(m, kQuickShowFile)) {
          m.host.tone(100.0, 20 / 18.2);
          redraw = false;
          continue;
        }
        loadQuickShow(m.files, show.show, show.showList);
        return StepOneExit::StartSavedShow;
      default:
        break;
    }
    if (code == ' ') {
      st.marks[st.highlighted()] ^= 1;
      full = false;
      continue;
    }
    if (code == kEnter) {
      // Element 0 is a filler, so positions count from 1 and messageCount is the size less one.
      // Names are added in entry order, which gives the ALPHABETICAL display its sorted sequence.
      show.showList.assign(1, std::string());
      for (int e = 7; e <= st.last; ++e)
        if (st.marks[e]) show.showList.push_back(st.entries[e]);
      show.show.messageCount = static_cast<int16_t>(show.showList.size() - 1);
      if (show.show.messageCount != 0) return StepOneExit::ToStep2;
      NoSelectionBox(m);
      redraw = false;
      continue;
    }
    if (code == kEsc) throw ReturnToMainMenu{};
    // Down, and any other key acting as Down.
    if (st.highlighted() < st.last) ++st.cursor;
  }
}

}  // namespace glowtype
