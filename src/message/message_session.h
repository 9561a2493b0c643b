// What the editor, the picker and the save flow share about the message
// being edited, besides the MessageBuffer itself.
#pragma once

#include <string>

namespace glowtype {

struct MessageSession {
  // The message name, 0-8 characters; empty for a new message (shown as
  // "Unnamed").
  std::string name;
  // The message came from the picker: skip the master format screen. Cleared
  // when the editing loop is entered.
  bool skipMasterFormat = false;
  // The message was loaded from a file: Shift+F5 works, and the "Load
  // Message" legend stays after a preview. Kept until Create Messages or
  // the main menu.
  bool loadedFromFile = false;
  // Pending actions of the save flow.
  bool leaveAfterSaving = false;
  bool pickerAfterSaving = false;
};

}  // namespace glowtype
