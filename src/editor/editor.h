// The Change/Create Messages editor: its state between keys and the steps
// its parts share. Screens hand over by return values: the editing loop
// returns when the picker is to be entered; the main menu is reached by
// throwing ReturnToMainMenu.
#pragma once

#include <string>

#include "frame/activity.h"
#include "message/edit_state.h"
#include "player/player_state.h"
#include "toolkit/machine.h"

namespace glowtype {

enum class EditorExit { ToPicker };

struct EditorState {
  EditorState(Machine& machine, EditState& edited, PlayerState& playing) : m(machine), edit(edited), player(playing) {}
  Machine& m;
  EditState& edit;
  PlayerState& player;  // the preview's stroke font and the test play
  int row = 7;          // the current row, 7-1005 (line = row - 6)
  int cursorCol = 0;    // length of the current text, pads included
  bool centred = false; // justification flags of the current line
  bool right = false;
  // A key that stopped a drawing; it is handled before the next wait.
  std::string pendingKey;
  MessageLine& line() { return edit.message[row]; }
};

// What a key handler tells the editing loop to do next.
enum class EditorNext {
  Wait,     // read the next key
  Restart,  // the start of the editing loop (full redraw)
  Picker,   // leave to the picker's re-entry point
};

// Main-menu items 2 (the picker, then the editor on the chosen message)
// and 3 (a new message in the editor). Each leaves by throwing
// ReturnToMainMenu (or a DiskError for the disk trap). activity.editing is
// true while a message is in the editor.
void ChangeMessages(Machine& m, EditState& edit, PlayerState& player, Activity& activity);
void CreateMessages(Machine& m, EditState& edit, PlayerState& player, Activity& activity);

// The editor start of a new message (config.dat, the master format screen)
// and of a loaded one (the master font only).
void StartNewMessage(Machine& m, EditState& edit, PlayerState& player);
void StartLoadedMessage(Machine& m, EditState& edit, PlayerState& player);

// The editing loop, from its start at line 1.
EditorExit RunEditor(Machine& m, EditState& edit, PlayerState& player);

// Redraw steps from..to (1-10) of the current line and the Entry Window.
void Redraw(EditorState& ed, int from, int to = 10);
// The Entry Window's 14 rows around the current one (redraw step 1).
void DrawEntryWindow(EditorState& ed);
// The Preview Window drawing of the current line (redraw step 10 and after
// typing): computes attributes 10-13; a waiting key stops it and is kept
// as the pending key.
void DrawPreviewLine(EditorState& ed);
// The centre panel (redraw step 9), with the font clamp.
void DrawCentrePanel(EditorState& ed);
// Loads the current line's font when another one is in memory.
void EnsureLineFont(EditorState& ed);

// Line operations of the Ins, Del and Alt+I keys.
void InsertLine(MessageBuffer& buffer, int row);
void DeleteLine(MessageBuffer& buffer, int row);
void DuplicateLine(MessageBuffer& buffer, int row);

// Moves the current line like Down (or Up) and redraws.
void MoveDown(EditorState& ed);
void MoveUp(EditorState& ed);

// F1-F10, Shift+F6, Shift+F7: the line commands.
EditorNext LineCommand(EditorState& ed, int scanCode);
// Shift+F3.
EditorNext SpecialEffectsMenu(EditorState& ed);
// Shift+F8: the master format screen over the editor, then the apply of
// the items changed there.
void MasterFormatFromEditor(Machine& m, MessageBuffer& message);
// Shift+F10: plays the message until a key, then rebuilds the screen.
void TestPlay(Machine& m, EditState& edit, PlayerState& player);

// The editor's background picture with the "Load Message" legend blanked
// unless the message was loaded from a file.
void ShowEditorPicture(Machine& m, const MessageSession& session);

}  // namespace glowtype
