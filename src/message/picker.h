// The message picker: the sorted list of the folder's messages with a
// preview of the highlighted one, delete, and loading into the editor.
#pragma once

#include <string>
#include <vector>

#include "message/edit_state.h"
#include "message/message_session.h"
#include "toolkit/machine.h"

namespace glowtype {

inline constexpr int kPickerListEntries = 356;  // list entries 0-355
inline constexpr int kPickerMaxNames = 340;     // names that fit with the blank entries

// The strip of enterlin.bit XORed onto the Entry Window at (196, 200).
// Throws DiskError when the file is missing or damaged.
void DrawEnterStrip(Machine& m);

// Entry from the main menu: the graphics mode, the editor's picture and
// the loaded-message flags.
void EnterPicker(Machine& m, MessageSession& session);

// From the re-entry point: builds the list, runs the picker loop and loads
// the chosen message into edit.message (name and flags set). Esc, and any key
// on the empty-list screen, throw ReturnToMainMenu.
void RunPicker(Machine& m, EditState& edit);

// The list as the picker builds it from a listing: entries 1-7 and
// n+8..n+15 eight blanks, the names (padded to 8) sorted in 8..n+7.
// Returns n; at most kPickerMaxNames names are taken.
int BuildPickerList(Machine& m, std::vector<std::string>& list);

}  // namespace glowtype
