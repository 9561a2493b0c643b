// The program state: everything the return to the main menu discards. One
// Glowtype is made at the restart point. It is the narrow states together
// (what the player, the show, the editor and the sign's idle watch work
// with) and the menu program's own fields; a screen takes the narrow state
// it touches, and only the restart loop hands the whole around. The
// machine (screen, colour state, cursor, files, random generator) is not
// part of it: it outlives every restart.
#pragma once

#include <functional>

#include "frame/activity.h"
#include "frame/interface_font.h"
#include "message/edit_state.h"
#include "player/player_state.h"
#include "show/show_settings.h"
#include "toolkit/machine.h"

namespace glowtype {

struct Glowtype : PlayerState, ShowState, EditState, Activity {
  explicit Glowtype(Machine& machine) : m(machine) {}

  Machine& m;

  int menuChoice = 1;
  InterfaceFont interfaceFont;
  // How the show steps start a show (Enter on Step 6, F10 on Step 1).
  // Empty: the menu program's show. Sign mode starts its own show, with
  // its schedule, its files looked at again and its status.
  std::function<void()> startShow;

  // The narrow states by name, for handing one to a screen.
  PlayerState& playerState() { return *this; }
  ShowState& showState() { return *this; }
  EditState& editState() { return *this; }
  Activity& activity() { return *this; }
};

}  // namespace glowtype
