// QuickShow Steps 2 to 6 and the TIMED and COUNTED sub-screens. Each step
// runs until one of its keys chooses where to go; Esc throws
// ReturnToMainMenu.
#pragma once

#include <string>

#include "frame/state.h"

namespace glowtype {

enum class ShowStep { Step1, Step2, Step3, Timed, Counted, Step4, Step5, Step6, Run };

// Main-menu item 1: QuickShow Step 1 onwards, and the show. Leaves by
// throwing ReturnToMainMenu (or a DiskError for the disk trap).
void ShowMessages(Glowtype& g);
// The steps from the given one on, as item 1 runs them from Step 1.
void RunShowSteps(Glowtype& g, ShowStep first);

// The steps draw their texts in the interface font and set the show up.
ShowStep RunStep2(Machine& m, const InterfaceFont& font, ShowSettings& s);
ShowStep RunStep3(Machine& m, const InterfaceFont& font, ShowSettings& s);
ShowStep RunTimed(Machine& m, const InterfaceFont& font, ShowSettings& s);
ShowStep RunCounted(Machine& m, const InterfaceFont& font, ShowSettings& s);
ShowStep RunStep4(Machine& m, const InterfaceFont& font, ShowSettings& s);
ShowStep RunStep5(Machine& m, const InterfaceFont& font, ShowSettings& s);
ShowStep RunStep6(Machine& m, const InterfaceFont& font, const ShowState& show);

// The three value rules of the time screens, as pure steps.
// TIMED F1/F2: minutes up/down with the carry into the hours; F1 stops at
// 999 hours 59 minutes, F2 at 0 hours 0 minutes.
void TimedMinutesUp(ShowSettings& s);
void TimedMinutesDown(ShowSettings& s);
// Step 4 F1/F2: seconds up/down with the carry into the minutes (at most
// 999 minutes; F2 at 0 minutes 0 seconds leaves 0:00).
void DelaySecondsUp(ShowSettings& s);
void DelaySecondsDown(ShowSettings& s);

// The "Number of Times to Display:" and intermission lines of Step 6.
std::string RepeatSummary(const ShowSettings& s);
std::string IntermissionName(int type);

}  // namespace glowtype
