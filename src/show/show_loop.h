// The show loop under the menu's show, the sign and the export: turn after
// turn, the next message by the ShowCursor, read, played, and its
// intermission after it, until the show is over or a key stops it. Each
// program says through hooks what it does besides.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "frame/activity.h"
#include "message/message_buffer.h"
#include "platform/disk_error.h"
#include "platform/files.h"
#include "player/player_state.h"
#include "show/show_settings.h"
#include "toolkit/machine.h"

namespace glowtype {

enum class Between {
  Go,       // the show in force plays on
  NewShow,  // another show was put in the ShowState: it starts from its beginning
  Stop,     // a key came (the screen was black): the loop ends
};

struct ShowLoopHooks {
  // Before every turn and between the parts of an intermission. Empty: Go.
  std::function<Between()> refresh;
  // Reads the named message into the message buffer and gives its lastRow, or
  // nullopt when it cannot be read (another one is then chosen). Empty:
  // ReadShowMessage, which lets a DiskError pass.
  std::function<std::optional<int>(const std::string& name)> read;
  // None of the show's messages could be read. True: the loop goes on
  // with the next turn; false: a key came, the loop ends. Empty: the show
  // is over.
  std::function<bool()> nothingReadable;
  // The message at this position of the ShowList is about to play.
  std::function<void(int position)> started;
  // How many of the intermission's seconds left to run before the next
  // refresh. Empty: all of them.
  std::function<int32_t(int32_t left)> intermissionPart;
  // The show is over (COUNTED or TIMED done). True: it begins again;
  // false (and empty): the loop ends.
  std::function<bool()> over;
  // A DiskError while the named message plays, or ("") the intermission:
  // a damaged font or picture is found only then. True: that message or
  // intermission is passed over and the loop goes on with the next turn;
  // false (and empty): the error goes on to the caller's trap.
  std::function<bool(const std::string& name, const DiskError& error)> failed;
};

enum class ShowLoopEnd {
  Over,            // the show was over
  StoppedInShow,   // a key stopped a message or an intermission (the stop path was taken)
  StoppedOnBlank,  // a key came while the screen was black
};

// Runs the show in `show`, playing each message from `message`;
// activity.showPlaying is true while it runs.
ShowLoopEnd RunShowLoop(Machine& m, PlayerState& p, const ShowState& show, MessageBuffer& message, Activity& activity,
                        const ShowLoopHooks& hooks = {});

// Reads a message into the buffer as the show reads it and gives its
// lastRow (a DiskError when it cannot be read).
int ReadShowMessage(Files& files, const std::string& name, MessageBuffer& message);

}  // namespace glowtype
