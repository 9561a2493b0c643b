/*
 * Plays the rows of a message in order on a 640x480 screen built of 48-pixel bands. PlayMessage
 * makes a fresh PlayState and hands the rows to RowPlayer, which runs each as a fade, wipe or
 * effect command, or as an ordinary row that draws a line, holds a title, clears or pauses. The
 * rows share lineY, the held titles and the blinking line, so their order decides where things
 * land. A false result means a key ended the playing and passes straight up to PlayMessage.
 */
#include "player/player.h"

#include <algorithm>

#include "player/command_line.h"
#include "player/effects.h"
#include "player/scroll_table.h"
#include "player/stop_key.h"
#include "toolkit/draw.h"
#include "toolkit/palette.h"
#include "toolkit/strings.h"
#include "toolkit/text.h"
#include "toolkit/timing.h"

namespace glowtype {

namespace {

// What the player keeps while it plays one message; all of it is reset at
// the start of every message.
struct PlayState {
  int lineY = 0;
  bool topHeld = false;
  int topRows = 0;
  bool bottomHeld = false;
  int bottomRows = 0;
  bool returnAfterBottom = false;
  bool blinkActive = false;
  int blinkRow = 0;
  int blinkY = 0;
  int loadedFont = 0;  // none yet

  void cancelBlink() {
    blinkActive = false;
    blinkY = 0;
  }
  void releaseTitles() {
    topHeld = bottomHeld = false;
    topRows = bottomRows = 0;
  }
};

// Band heights come in two sizes; any height other than Double is drawn
// as Normal, so a damaged attribute cannot move the bands off the grid.
int RowsOf(const MessageLine& line) { return line.attr[kHeight] == 2 ? 2 : 1; }

int MasterScreenColor(const MessageBuffer& message) { return message.master().attr[kScreenColor]; }

void FillScreen(Machine& m, int color) { FillBox(m, 0, 0, 639, 479, color); }

// The ordinary steps return false when a key took the stop path.
class RowPlayer {
 public:
  RowPlayer(Machine& m, PlayerState& p, MessageBuffer& message, PlayState& s) : m_(m), p_(p), message_(message), s_(s) {}

  bool playRow(int r) {
    MessageLine& line = message_[r];
    if (line.isCommand()) {
      // The third character names the command. Text too short to have one gives '\0', matches no
      // command and is played as an ordinary row.
      const char command = line.text.size() >= 3 ? UpperCase(line.text.substr(2, 1))[0] : '\0';
      // A fade returns before cancelBlink, so a blinking line outlives it and still blinks in a
      // later pause.
      if (command == 'F') {
        fade(line);
        return true;
      }
      s_.cancelBlink();
      if (command == 'W') return wipe(line);
      if (command == 'E') return effect(line);
    }
    return ordinaryRow(r);
  }

 private:
  // The screenVisible tests make a repeated fade do nothing. A second fade out would take the
  // black registers as its reference, and the next fade in would then add 0 at every step and stay
  // black.
  void fade(const MessageLine& line) {
    if (CommandValue(line.text, 4, 1) == 1) {
      if (p_.screenVisible == 0) {
        FadeIn(m_, p_);
        p_.screenVisible = 1;
      }
    } else if (p_.screenVisible == 1) {
      FadeOut(m_, p_);
      p_.screenVisible = 0;
    }
  }

  bool wipe(const MessageLine& line) {
    const char letter = line.text.size() >= 4 ? UpperCase(line.text.substr(3, 1))[0] : '\0';
    // An integer colour, as the wipe takes it ("9E9" would not be one).
    const int color = static_cast<int>(RoundHalfEven(std::clamp(CommandValue(line.text, 5, 3), -32768.0, 32767.0)));
    RunWipe(m_, letter, color);
    // The wipe counts as covering the titles too, so lines start again at the top, even after a
    // letter for which RunWipe draws nothing.
    s_.lineY = 0;
    s_.releaseTitles();
    s_.cancelBlink();
    return true;
  }

  bool effect(const MessageLine& line) {
    int code = static_cast<int>(RoundHalfEven(CommandValue(line.text, 4, 1)));
    if (code < 2 || code > 8) code = 8;
    const double seconds = std::min(CommandValue(line.text, 5, 3), 999.0);
    s_.lineY = 0;
    s_.releaseTitles();
    s_.cancelBlink();
    if (RunEffect(m_, p_, code, static_cast<int32_t>(RoundHalfEven(seconds))) == EffectEnd::Stopped) return false;
    if (!keyTest()) return false;
    RestorePlayerPalette(m_, p_);
    FillScreen(m_, 0);
    return true;
  }

  void loadFont(int font) {
    // A new PlayState holds 0 here, so the first ordinary row of a message reads its font file
    // even when strokeFont already has that font.
    if (font == s_.loadedFont) return;
    LoadFontFile(m_.files, font, p_.strokeFont);
    s_.loadedFont = font;
  }

  bool ordinaryRow(int r) {
    MessageLine& line = message_[r];
    // Written into the caller's message, so a later blink of this row finds font 1 as well.
    if (line.attr[kFont] == 0) line.attr[kFont] = 1;
    loadFont(line.attr[kFont]);
    const int rows = RowsOf(line);
    const int screenColor = line.attr[kScreenColor];

    // The first attribute that applies decides: a title row is not tested for clear, pause or
    // blink, and a pause row draws no text of its own.
    if (line.attr[kTopTitle] == 2) {
      s_.topHeld = true;
      s_.topRows = rows;
      s_.lineY = 0;
      // With a Double top title and a Normal bottom one the fill covers y 96 to 431 and leaves the
      // bottom title standing.
      const int bottom = s_.bottomHeld ? 479 - 48 * s_.bottomRows : 479;
      FillBox(m_, 0, 48 * rows, 639, bottom, screenColor);
      s_.cancelBlink();
      return drawLine(line);
    }
    if (line.attr[kBottomTitle] == 2) {
      s_.bottomHeld = true;
      s_.bottomRows = rows;
      s_.lineY = 480 - 48 * rows;
      const int top = s_.topHeld ? 48 * s_.topRows : 0;
      FillBox(m_, 0, top, 639, 479 - 48 * rows, screenColor);
      s_.cancelBlink();
      // Set before drawLine, which uses it up to take lineY from the bottom title back to the top
      // of the free area.
      s_.returnAfterBottom = true;
      return drawLine(line);
    }
    if (line.attr[kClearLine] == 1) {
      clearScreen(r);
      return true;
    }
    if (line.attr[kPauseSeconds] != 0) return pause(line.attr[kPauseSeconds]);

    if (line.attr[kBlink] == 1) {
      // Noted before scrollIfFull, which subtracts the scroll's shift from blinkY; a lineY read
      // after the scroll would have moved already.
      s_.blinkY = s_.lineY;
      s_.blinkRow = r;
      s_.blinkActive = true;
    }
    scrollIfFull(line);
    return drawLine(line);
  }

  void clearScreen(int r) {
    s_.cancelBlink();
    const int color = MasterScreenColor(message_);
    // A first clear row keeps the held titles; a second one directly below it fills the whole
    // screen and releases them.
    if (message_[r - 1].attr[kClearLine] == 1) {
      FillScreen(m_, color);
      s_.lineY = 0;
      s_.releaseTitles();
    } else if (!s_.topHeld && !s_.bottomHeld) {
      FillScreen(m_, color);
      s_.lineY = 0;
    } else if (!s_.topHeld) {
      // One row into the bottom title, as the program always did.
      FillBox(m_, 0, 0, 639, 480 - 48 * s_.bottomRows, color);
      s_.lineY = 0;
    } else if (!s_.bottomHeld) {
      FillBox(m_, 0, 48 * s_.topRows, 639, 479, color);
      s_.lineY = 48 * s_.topRows;
    } else {
      FillBox(m_, 0, 48 * s_.topRows, 639, 480 - 48 * s_.bottomRows, color);
      s_.lineY = 48 * s_.topRows;
    }
  }

  bool pause(int seconds) {
    if (s_.blinkActive) return blink(seconds);
    // A pause of 2 makes 200 short waits with a key test after each, so a key need not wait for
    // the end.
    for (int i = 0; i < seconds * 100; ++i) {
      RetraceWait(m_, 10);
      if (!keyTest()) return false;
    }
    return true;
  }

  // The blinking line is redrawn alternately in its screen colour (which
  // erases the strokes) and its text colour until the pause is over.
  bool blink(int seconds) {
    const MessageLine& line = message_[s_.blinkRow];
    // Lines drawn since then may have loaded another font. The next ordinary row loads its own
    // again if it differs.
    loadFont(line.attr[kFont]);
    const double start = Timer(m_);
    double now = Timer(m_);
    while (now <= start + seconds) {
      if (p_.memory.blinkHidden) {
        GraphColor(m_, line.attr[kScreenColor], line.attr[kScreenColor]);
        p_.memory.blinkHidden = false;
      } else {
        GraphColor(m_, line.attr[kTextColor], line.attr[kScreenColor]);
        p_.memory.blinkHidden = true;
      }
      if (!drawCharacters(line, s_.blinkY, 0, true)) return false;
      now = Timer(m_);
      if (now < start) break;  // midnight passed
      RetraceWait(m_, 300);
    }
    // The line always ends visible.
    GraphColor(m_, line.attr[kTextColor], line.attr[kScreenColor]);
    // Drawn without key tests, so no key can cut this pass short; one pressed now is left for the
    // next keyTest.
    drawCharacters(line, s_.blinkY, 0, false);
    return true;
  }

  void scrollIfFull(const MessageLine& line) {
    const ScrollStep step = ScrollFor(s_.bottomHeld ? s_.bottomRows : 0, s_.lineY, RowsOf(line));
    if (!step.scrolls) return;
    // The window is counted in text rows, so a Double top title puts its top at row 6. Below, 17
    // times the colour sets both halves of the attribute byte: colour 4 gives 68, or 0x44.
    const int top = s_.topHeld ? 3 * s_.topRows : 0;
    for (int i = 0; i < step.calls; ++i)
      ScrollWindow(m_, step.rowsPerCall, 17 * line.attr[kScreenColor], top, 0, step.bottomTextRow, 79);
    s_.lineY = step.newLineY;
    s_.blinkY -= step.blinkShift;
    // A blinking line that has scrolled under the top title or off the screen must stop, or the
    // next pause would draw it there.
    if (s_.blinkY < (s_.topHeld ? 48 * s_.topRows : 0)) s_.cancelBlink();
  }

  // Characters firstChar..lastChar at the line's place in the current
  // colours; with keyTests, the keyboard is tested before and after each.
  bool drawCharacters(const MessageLine& line, int y, int delayUnits, bool keyTests) {
    const int rows = RowsOf(line);
    const int originY = rows == 2 ? y + 3 : y + 1;
    TextRunHooks hooks;
    hooks.beforeChar = [&] { return keyTest(); };
    hooks.afterChar = [&] {
      if (!keyTest()) return false;
      if (delayUnits > 0) RetraceWait(m_, delayUnits);
      return true;
    };
    return DrawTextRun(m_, p_.strokeFont, line.text, line.attr[kFirstChar], line.attr[kLastChar],
                       line.attr[kFirstPixel], originY, rows, keyTests ? &hooks : nullptr);
  }

  bool drawLine(const MessageLine& line) {
    const int y = s_.lineY;
    const int rows = RowsOf(line);
    FillBox(m_, 0, y, 639, y + 48 * rows - 1, line.attr[kScreenColor]);
    if (line.attr[kUnderline] == 1) {
      if (rows == 1)
        FillBox(m_, line.attr[kFirstPixel], y + 38, line.attr[kUnderlineEnd], y + 40, line.attr[kTextColor]);
      else
        FillBox(m_, line.attr[kFirstPixel], y + 74, line.attr[kUnderlineEnd], y + 77, line.attr[kTextColor]);
    }
    GraphColor(m_, line.attr[kTextColor], line.attr[kScreenColor]);
    // Speed 3 waits 110 units after each character; speed 1 or lower gives 0, which skips the
    // wait.
    if (!drawCharacters(line, y, std::max(0, (line.attr[kSpeed] - 1) * 55), true)) return false;
    s_.lineY = y + 48 * rows;
    if (!keyTest()) return false;
    if (s_.returnAfterBottom) {
      s_.returnAfterBottom = false;
      s_.lineY = s_.topHeld ? 48 * s_.topRows : 0;
    }
    return true;
  }

  // False when a key was waiting: it has been dropped and the stop path
  // taken.
  bool keyTest() {
    if (!TakeStopKey(m_)) return true;
    PlayerStopPath(m_, p_);
    return false;
  }

  Machine& m_;
  PlayerState& p_;
  MessageBuffer& message_;
  PlayState& s_;
};

}  // namespace

void RestorePlayerPalette(Machine& m, PlayerState& p) {
  RestoreDefaultPalette(m);
  p.screenVisible = 1;
}

void PlayerStopPath(Machine& m, PlayerState& p) {
  m.screen.ensureGraphicsMode();
  RestorePlayerPalette(m, p);
  FillScreen(m, 0);
}

PlayEnd PlayMessage(Machine& m, PlayerState& p, MessageBuffer& message, int lastRow, int showMode) {
  return PlayMessage(m, p, message, lastRow, showMode, {});
}

PlayEnd PlayMessage(Machine& m, PlayerState& p, MessageBuffer& message, int lastRow, int showMode,
                    const std::function<void()>& beforeEndClear) {
  (void)showMode;  // both modes play the same way; the caller decides what follows
  PlayState state;
  RestorePlayerPalette(m, p);
  FillScreen(m, message[kFirstLineRow].isCommand() ? 0 : MasterScreenColor(message));

  RowPlayer player(m, p, message, state);
  // With lastRow below the first line row no row is played, yet beforeEndClear and the final clear
  // still run.
  const int last = std::min(lastRow, kLastLineRow);
  for (int r = kFirstLineRow; r <= last; ++r)
    if (!player.playRow(r)) return PlayEnd::Stopped;
  if (beforeEndClear) beforeEndClear();

  state.lineY = 0;
  state.releaseTitles();
  // Cleared before the palette comes back; the other way round, a message that ended faded out
  // would flash up again.
  FillScreen(m, 0);
  RestorePlayerPalette(m, p);
  // A message with nothing to draw must still be stoppable.
  if (TakeStopKey(m)) {
    PlayerStopPath(m, p);
    return PlayEnd::Stopped;
  }
  return PlayEnd::EndOfMessage;
}

}  // namespace glowtype
