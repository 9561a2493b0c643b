// Saving the message being edited: the save question that the editor asks
// before leaving, and the save flow behind Shift+F9 and a Yes to it.
#pragma once

#include "message/edit_state.h"
#include "toolkit/machine.h"

namespace glowtype {

// "Do You Want To Save This Message First? (Y)es, (N)o, or (C)ancel." on
// row 12; the caller has cleared and outlined its box and reads the answer.
void PrintSaveQuestion(Machine& m);

// A name key of the dialog: a letter, a digit or one of - _ ! @ # &.
bool IsNameCharacter(int code);

// Where the editor goes after the save flow.
enum class SaveEnd {
  Editor,  // wait for the next key; the screen is as it was
  Picker,  // the picker's re-entry point (the go-to-picker flag was set)
};

// Runs the dialog and, unless it was left with Esc, writes the message.
// After a save with the leave-after-saving flag set it throws
// ReturnToMainMenu; Esc in the dialog clears both pending flags and puts
// the old name back.
SaveEnd RunSaveFlow(Machine& m, EditState& edit);

}  // namespace glowtype
