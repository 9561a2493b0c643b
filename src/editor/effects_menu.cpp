// Shift+F3, the Special Effects menu: a fade at once, or an effect with
// its seconds, or a wipe with the colour it leaves, as a "%%" command line.
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/editor.h"
#include "editor/line_rules.h"
#include "toolkit/color_names.h"
#include "toolkit/draw.h"
#include "toolkit/image.h"
#include "toolkit/keys.h"
#include "toolkit/strings.h"
#include "toolkit/text.h"

namespace glowtype {

namespace {

// Entry 0 goes to screen row 7 and entry 15 to row 22. DrawMenu prints the key letters again at
// fixed columns, so moving text here means changing the columns there.
constexpr std::array<std::string_view, 16> kMenuText = {
    "This menu allows you to select an effect, a wipe, or a",
    "fade to use during message display.  To select a fade,",
    "a wipe, or an effect, press the character next to your",
    "choice.  If you select a fade, remember that you have",
    "to fade out before you fade in.  Press Escape to exit.",
    "",
    "",
    " EFFECTS              WIPES                  FADES",
    "",
    "1:Random     A:Left To Right & Back        H: Fade In",
    "2:Lines      B:Top Left To Bottom Right    I: Fade Out",
    "3:Circles    C:Box Center To Edges & Back",
    "4:Boxes      D:Colored Lines Edge To Edge",
    "5:Fill Box   E:Random Boxes",
    "6:Combo      F:Spiral Center To Edges",
    "7:Twister    G:Center To Left & Right Edges",
};

constexpr std::array<std::string_view, 5> kSecondsHelp = {
    "Since you picked an effect, you need to select the",
    "number of seconds you want to display the effect.",
    "Use the Left and Right Cursor keys to set the number",
    "of seconds to display.  Press Enter to use these",
    "settings, or Escape to exit without saving.",
};

// Printed from row 10, so the last entry is on row 17. It starts in column 27 and is 38 characters
// long, which ends it in column 64 and leaves column 66 free for the colour's name.
constexpr std::array<std::string_view, 8> kWipeHelp = {
    "Since you picked an wipe, you need to select the",
    "color that you want to leave on the screen after",
    "the wipe is complete.  Use the Left and Right",
    "Cursor keys to set the color.  Press Enter to save",
    "the color setting, or Escape to exit without saving.",
    "",
    "",
    "  Color To Leave On Screen After Wipe:",
};

void DrawMenu(Machine& m) {
  FillBox(m, 192, 77, 639, 357, 0);
  DrawBox(m, 192, 77, 639, 358, 15);
  for (int i = 0; i < 16; ++i) {
    const int row = 7 + i;
    // Rows 7-13 hold the explanation, 14 and 15 the headings and the gap, and the rest the
    // choices.
    const int color = row <= 13 ? 10 : row <= 15 ? 14 : 15;
    PrintAt(m, row, 26, color, 0, kMenuText[static_cast<size_t>(i)]);
  }
  DrawLine(m, 192, 229, 638, 229, 14);
  for (int i = 1; i <= 7; ++i) {
    // Overprints the keys in colour 13 on the text already there. For i = 3 that is "3:" in column
    // 26 and "C:" in column 39, both on row 18.
    PrintAt(m, 15 + i, 26, 13, 0, std::to_string(i) + ":");
    PrintAt(m, 15 + i, 39, 13, 0, std::string(1, static_cast<char>('A' + i - 1)) + ":");
  }
  PrintAt(m, 16, 69, 13, 0, "H:");
  PrintAt(m, 17, 69, 13, 0, "I:");
}

// The effect-seconds chooser: 1-999 seconds, or nothing on Esc.
std::optional<int> ChooseSeconds(Machine& m) {
  // One pixel inside the menu's frame, so the frame stays around the chooser.
  FillBox(m, 193, 78, 638, 356, 0);
  for (size_t i = 0; i < kSecondsHelp.size(); ++i) PrintAt(m, 10 + static_cast<int>(i), 27, 10, 0, kSecondsHelp[i]);
  PrintAt(m, 17, 31, 14, 0, "Number Of Seconds To Display Effect:");
  int seconds = 0;
  for (;;) {
    // The two blanks wipe old digits, as when 100 becomes 99.
    PrintAt(m, 17, 68, 11, 0, std::to_string(seconds) + "  ");
    const std::string key = WaitKey(m);
    const int sc = ScanCode(key);
    if (sc == scan::kRight) seconds = std::min(999, seconds + 1);
    if (sc == scan::kLeft) seconds = std::max(0, seconds - 1);
    // Enter does nothing at the starting value 0, so a returned number is in the range 1-999.
    if (KeyChar(key) == kEnter && seconds > 0) return seconds;
    if (KeyChar(key) == kEsc) return std::nullopt;
  }
}

// The wipe-colour chooser: 0-15, or nothing on Esc.
std::optional<int> ChooseWipeColor(Machine& m) {
  FillBox(m, 193, 78, 638, 356, 0);
  for (size_t i = 0; i < kWipeHelp.size(); ++i)
    PrintAt(m, 10 + static_cast<int>(i), 27, i < 5 ? 10 : 14, 0, kWipeHelp[i]);
  // Black is the first colour and a valid answer: unlike in ChooseSeconds, Enter works at once.
  int color = 0;
  for (;;) {
    // Black is shown black on white so that it can be seen.
    if (color == 0)
      PrintAt(m, 17, 66, 0, 15, ColorName(0));
    else
      PrintAt(m, 17, 66, color, 0, ColorName(color));
    const std::string key = WaitKey(m);
    const int sc = ScanCode(key);
    // The value stops at 0 and 15 and does not wrap round.
    if (sc == scan::kRight) color = std::min(15, color + 1);
    if (sc == scan::kLeft) color = std::max(0, color - 1);
    if (KeyChar(key) == kEnter) return color;
    if (KeyChar(key) == kEsc) return std::nullopt;
  }
}

// The menu's keys until a command is made or the menu is left.
std::optional<std::string> ChooseCommand(Machine& m) {
  // Only keys that are not on the menu stay in this loop. Esc in one of the choosers leaves the
  // whole menu and does not come back to the list.
  for (;;) {
    const std::string key = UpperCase(WaitKey(m));
    const int c = KeyChar(key);
    if (c == kEsc) return std::nullopt;
    if (c >= '1' && c <= '7') {
      const std::optional<int> seconds = ChooseSeconds(m);
      if (!seconds) return std::nullopt;
      // The digit becomes its number, '3' giving 3, while a wipe below keeps its letter.
      return EffectCommand(c - '0', *seconds);
    }
    if (c >= 'A' && c <= 'G') {
      const std::optional<int> color = ChooseWipeColor(m);
      if (!color) return std::nullopt;
      return WipeCommand(static_cast<char>(c), *color);
    }
    if (c == 'H') return FadeCommand(true);
    if (c == 'I') return FadeCommand(false);
  }
}

}  // namespace

// Saves the picture, runs the menu over it and puts the picture back. Only a finished command
// changes the current line; Esc leaves line, row and screen as they were.
EditorNext SpecialEffectsMenu(EditorState& ed) {
  Machine& m = ed.m;
  // The two parts meet without a gap or an overlap: y 77-217 and 218-358, 141 rows each. Together
  // they cover the menu's frame, and both must be saved before DrawMenu.
  const std::vector<int16_t> upper = SaveRectangle(m, 192, 77, 639, 217);
  const std::vector<int16_t> lower = SaveRectangle(m, 192, 218, 639, 358);
  DrawMenu(m);
  const std::optional<std::string> command = ChooseCommand(m);
  // Must come before MoveDown, after which ed.line() is the next line.
  if (command) MakeCommandLine(ed.line(), *command);
  PutImage(m, 192, 77, upper, 0, PutMode::Pset);
  PutImage(m, 192, 218, lower, 0, PutMode::Pset);
  // Comes after the restore, since the saved picture covers part of the centre panel and would put
  // the old panel over the new one. The redraw in MoveDown also shows the new command in the Entry
  // Window, so Wait is enough.
  if (command) MoveDown(ed);
  return EditorNext::Wait;
}

}  // namespace glowtype
