// The message player: plays MessageBuffer rows 7..lastRow the way they were
// designed in the editor.
#pragma once

#include <functional>

#include "message/message_buffer.h"
#include "player/player_state.h"
#include "toolkit/machine.h"

namespace glowtype {

enum class PlayEnd {
  EndOfMessage,  // the message was played to its end
  Stopped,       // a key stopped it; the stop path has been taken
};

// showMode 1: inside a QuickShow; 0: test play from the editor. Plays the
// message once and says how it ended; the caller decides what follows (the
// editor plays it again, the show goes on to its next step).
PlayEnd PlayMessage(Machine& m, PlayerState& p, MessageBuffer& message, int lastRow, int showMode);
// The same, and when the message plays to its end, beforeEndClear is
// called with the screen as the last line left it, just before the
// end-of-message clear (the still picture of a message).
PlayEnd PlayMessage(Machine& m, PlayerState& p, MessageBuffer& message, int lastRow, int showMode,
                    const std::function<void()>& beforeEndClear);

// The default palette back, and the screen counted as shown again (after
// a fade took it away).
void RestorePlayerPalette(Machine& m, PlayerState& p);

// The stop path: the pressed key has been dropped already; ensures the
// graphics mode, restores the default palette, screenVisible = 1, fills
// the screen with colour 0.
void PlayerStopPath(Machine& m, PlayerState& p);

}  // namespace glowtype
