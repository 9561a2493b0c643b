/*
 * Shows the set-up screens that follow the choice of messages and turns keys into show settings.
 * Each screen clears its area, then waits for keys in a loop until one of them gives the ShowStep
 * to go to. Settings are changed in place as the keys arrive, so going back with Backspace keeps
 * what was entered. Esc leaves by an exception that also ends the caller's loop.
 */
#include "show/show_steps.h"

#include <algorithm>

#include "frame/flow.h"
#include "frame/step_texts.h"
#include "show/quickshow_file.h"
#include "toolkit/draw.h"
#include "toolkit/keys.h"
#include "toolkit/music.h"
#include "toolkit/palette.h"
#include "toolkit/strings.h"
#include "toolkit/text.h"
#include "toolkit/timing.h"

namespace glowtype {

namespace {

// Entering a step: everything below the title band is cleared and the
// step's text table drawn.
void ClearStepArea(Machine& m, const InterfaceFont& font, int table) {
  FillBox(m, 0, 72, 639, 479, 0);
  LoadStepTexts(m, font, table);
}

// A number in its printed form (a leading blank), right-aligned to end at
// the given column, light cyan on black.
void PrintValueEndingAt(Machine& m, int row, int lastColumn, int value) {
  // StrNumber's leading blank also wipes the digit left over when a value gets shorter: going from
  // 10 to 9 with last column 36, the blank lands on column 35, where the 1 stood.
  const std::string s = StrNumber(value);
  GraphColor(m, 11, 0);
  GraphLocate(m, row, lastColumn - static_cast<int>(s.size()) + 1);
  GraphPrint(m, s);
}

bool IsKey(const std::string& key, char c) { return KeyChar(key) == static_cast<unsigned char>(c); }

int FunctionKey(const std::string& key) {
  const int sc = ScanCode(key);
  return sc >= scan::kF1 && sc <= scan::kF10 ? sc - scan::kF1 + 1 : 0;
}

void EscapeCheck(const std::string& key) {
  if (IsKey(key, kEsc)) throw ReturnToMainMenu{};
}

bool DelayIsZero(const ShowSettings& s) { return s.delayMinutes == 0 && s.delaySeconds == 0; }

}  // namespace

void TimedMinutesUp(ShowSettings& s) {
  // The hours are tested before the minutes are reset, so 1:59 becomes 2:00 but 999:59 stays
  // whole.
  if (s.timedMinutes < 59) {
    ++s.timedMinutes;
  } else if (s.timedHours < 999) {
    s.timedMinutes = 0;
    ++s.timedHours;
  }
}

void TimedMinutesDown(ShowSettings& s) {
  if (s.timedMinutes > 0) {
    --s.timedMinutes;
  } else if (s.timedHours > 0) {
    s.timedMinutes = 59;
    --s.timedHours;
  }
}

void DelaySecondsUp(ShowSettings& s) {
  if (s.delaySeconds < 59) {
    ++s.delaySeconds;
  } else {
    // The seconds wrap even when the minutes are at their limit: 2:59 becomes 3:00, and 999:59
    // becomes 999:00.
    s.delaySeconds = 0;
    s.delayMinutes = static_cast<int16_t>(std::min(999, s.delayMinutes + 1));
  }
}

void DelaySecondsDown(ShowSettings& s) {
  if (s.delaySeconds > 0) {
    --s.delaySeconds;
  } else if (s.delayMinutes > 0) {
    s.delaySeconds = 59;
    --s.delayMinutes;
  }
}

// For 1 hour and 30 minutes this gives "TIMED: 1 Hour(s), 30 Minute(s).", the blanks before the
// numbers coming from StrNumber.
std::string RepeatSummary(const ShowSettings& s) {
  switch (s.repeatMode) {
    case Repeat::Timed:
      return "TIMED:" + StrNumber(s.timedHours) + " Hour(s)," + StrNumber(s.timedMinutes) + " Minute(s).";
    case Repeat::Counted:
      return "COUNTED:" + StrNumber(s.timesToShow) + " Times.";
    default:
      return "CONTINUOUS";
  }
}

std::string IntermissionName(int type) {
  // The index is the number of the function key pressed in Step 5, so the order here must follow
  // that screen's keys: F5 stores 5, which is "Boxes".
  static const char* const names[] = {"",      "Blank Screen (No Effects)", "Random (All Effects)",
                                      "Lines", "Circles",                   "Boxes",
                                      "Filled Boxes", "Combination",        "Twister",
                                      "Picture"};
  return type >= 0 && type <= 9 ? names[type] : "";
}

ShowStep RunStep2(Machine& m, const InterfaceFont& font, ShowSettings& s) {
  ClearStepArea(m, font, 1);
  for (;;) {
    const std::string key = WaitKey(m);
    EscapeCheck(key);
    if (IsKey(key, kBackspace)) return ShowStep::Step1;
    const int f = FunctionKey(key);
    if (f == 1 || f == 2) {
      // The key number is itself the stored value: F1 gives 1 for RANDOM, F2 gives 2 for
      // ALPHABETICAL.
      s.displayOrder = static_cast<int16_t>(f);
      return ShowStep::Step3;
    }
  }
}

ShowStep RunStep3(Machine& m, const InterfaceFont& font, ShowSettings& s) {
  ClearStepArea(m, font, 2);
  for (;;) {
    const std::string key = WaitKey(m);
    EscapeCheck(key);
    if (IsKey(key, kBackspace)) return ShowStep::Step2;
    switch (FunctionKey(key)) {
      case 1: s.repeatMode = Repeat::Continuous; return ShowStep::Step4;
      case 2: s.repeatMode = Repeat::Timed; return ShowStep::Timed;
      case 3: s.repeatMode = Repeat::Counted; return ShowStep::Counted;
      default: break;
    }
  }
}

ShowStep RunTimed(Machine& m, const InterfaceFont& font, ShowSettings& s) {
  ClearStepArea(m, font, 3);
  for (;;) {
    PrintValueEndingAt(m, 14, 36, s.timedHours);
    PrintValueEndingAt(m, 14, 48, s.timedMinutes);
    const std::string key = WaitKey(m);
    EscapeCheck(key);
    if (IsKey(key, kBackspace)) return ShowStep::Step2;
    // Enter is ignored at 0:00, so a TIMED show set up here lasts at least one minute.
    if (IsKey(key, kEnter) && (s.timedHours != 0 || s.timedMinutes != 0)) return ShowStep::Step4;
    switch (FunctionKey(key)) {
      case 1: TimedMinutesUp(s); break;
      case 2: TimedMinutesDown(s); break;
      // F3 and F4 move the hours alone and keep the minutes; the limits are applied in int, before
      // the cast to int16_t.
      case 3: s.timedHours = static_cast<int16_t>(std::min(999, s.timedHours + 1)); break;
      case 4: s.timedHours = static_cast<int16_t>(std::max(0, s.timedHours - 1)); break;
      default: break;
    }
  }
}

ShowStep RunCounted(Machine& m, const InterfaceFont& font, ShowSettings& s) {
  ClearStepArea(m, font, 4);
  for (;;) {
    PrintValueEndingAt(m, 13, 50, s.timesToShow);
    const std::string key = WaitKey(m);
    EscapeCheck(key);
    if (IsKey(key, kBackspace)) return ShowStep::Step2;
    if (IsKey(key, kEnter) && s.timesToShow != 0) return ShowStep::Step4;
    switch (FunctionKey(key)) {
      case 1: s.timesToShow = static_cast<int16_t>(std::min(9999, s.timesToShow + 1)); break;
      case 2: s.timesToShow = static_cast<int16_t>(std::max(0, s.timesToShow - 1)); break;
      default: break;
    }
  }
}

ShowStep RunStep4(Machine& m, const InterfaceFont& font, ShowSettings& s) {
  ClearStepArea(m, font, 5);
  for (;;) {
    PrintValueEndingAt(m, 18, 36, s.delayMinutes);
    PrintValueEndingAt(m, 18, 50, s.delaySeconds);
    const std::string key = WaitKey(m);
    EscapeCheck(key);
    if (IsKey(key, kBackspace)) return ShowStep::Step3;
    // Unlike the TIMED screen, this one accepts 0:00; Step 5 then passes straight on.
    if (IsKey(key, kEnter)) return ShowStep::Step5;
    switch (FunctionKey(key)) {
      case 1: DelaySecondsUp(s); break;
      case 2: DelaySecondsDown(s); break;
      case 3: s.delayMinutes = static_cast<int16_t>(std::min(999, s.delayMinutes + 1)); break;
      case 4: s.delayMinutes = static_cast<int16_t>(std::max(0, s.delayMinutes - 1)); break;
      default: break;
    }
  }
}

ShowStep RunStep5(Machine& m, const InterfaceFont& font, ShowSettings& s) {
  // With no delay there is no intermission to choose, so a type picked earlier is dropped and the
  // step moves on without drawing.
  if (DelayIsZero(s)) {
    s.intermissionType = 0;
    return ShowStep::Step6;
  }
  ClearStepArea(m, font, 6);
  for (;;) {
    const std::string key = WaitKey(m);
    EscapeCheck(key);
    if (IsKey(key, kBackspace)) return ShowStep::Step4;
    const int f = FunctionKey(key);
    if (f >= 1 && f <= 9) {  // F9: the picture intermission
      s.intermissionType = static_cast<int16_t>(f);
      return ShowStep::Step6;
    }
  }
}

ShowStep RunStep6(Machine& m, const InterfaceFont& font, const ShowState& show) {
  const ShowSettings& s = show.show;
  // A show may have run just before this screen, so the graphics mode and palette are put back
  // before drawing.
  m.screen.ensureGraphicsMode();
  RestoreDefaultPalette(m);
  ClearStepArea(m, font, 7);
  GraphColor(m, 11, 0);
  // Numbers are printed from column 42 and words from 43, since the leading blank puts the first
  // digit at 43 too.
  PrintAt(m, 19, 42, StrNumber(s.messageCount));
  PrintAt(m, 21, 43, s.displayOrder == 1 ? "RANDOM" : "ALPHABETICAL");
  PrintAt(m, 23, 43, RepeatSummary(s));
  PrintAt(m, 25, 42, StrNumber(s.delayMinutes) + " Minutes(s)," + StrNumber(s.delaySeconds) + " Second(s).");
  PrintAt(m, 27, 43, IntermissionName(s.intermissionType));
  for (;;) {
    const std::string key = WaitKey(m);
    EscapeCheck(key);
    if (IsKey(key, kEnter)) return ShowStep::Run;
    // With a zero delay Step 5 would return here at once, so Backspace must skip it to get back at
    // all.
    if (IsKey(key, kBackspace)) return DelayIsZero(s) ? ShowStep::Step4 : ShowStep::Step5;
    if (FunctionKey(key) == 10) {
      saveQuickShow(m.files, s, show.showList);
      GraphColor(m, 10, 12);
      PrintAt(m, 29, 25, " QuickShow Information Saved! ");
      PlayMusic(m, "L24cedf");
      RetraceWait(m, 2000);
      GraphColor(m, 0, 0);
      // The 31 blanks cover the 30 characters of the notice; the loop then waits on, so the show
      // can still be started.
      PrintAt(m, 29, 25, std::string(31, ' '));
    }
  }
}

}  // namespace glowtype
