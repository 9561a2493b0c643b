// QuickShow Step 1: choosing the messages of the show.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "show/show_settings.h"
#include "toolkit/machine.h"

namespace glowtype {

inline constexpr int kMessageListEntries = 356;
inline constexpr int kMessageListMaxNames = 347;

// What Step 1 keeps while the user goes to Step 2 and back.
struct StepOneState {
  std::vector<std::string> entries = std::vector<std::string>(kMessageListEntries);  // bare names at 8..last
  std::array<int, kMessageListEntries> marks{};
  int last = 7;       // entry of the last name (n + 7)
  int top = 7;        // the entry just before the first one shown
  int cursor = 8;     // slot 8-57 of the highlighted entry
  int selectAll = 0;

  int names() const { return last - 7; }
  int highlighted() const { return top + cursor - 7; }
};

enum class StepOneExit {
  ToStep2,         // the ShowList was built from the marks
  StartSavedShow,  // fileconf.dat was loaded into the settings
};

// Fills the list from the "*.MES" files: marks cleared, cursor 8, top 7.
void FillMessageList(Machine& m, StepOneState& state);
// The number of columns of the window for n names.
int MessageListColumns(int names);

// Runs Step 1, which sets up the show's list (or loads the saved show). entering: true when coming from the main menu (the list is
// filled), false when coming back from Step 2 (marks, cursor and top kept).
// Esc throws ReturnToMainMenu.
StepOneExit RunStepOne(Machine& m, ShowState& show, StepOneState& state, bool entering);

}  // namespace glowtype
