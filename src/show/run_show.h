// Running the QuickShow: the messages of the ShowList one after another by
// the ShowSettings, with the intermission between them. Returns when the
// show is over (COUNTED or TIMED done) or a key stopped it; the caller
// shows Step 6 either way.
#pragma once

#include <string>

#include "frame/state.h"
#include "player/player.h"
#include "player/player_state.h"
#include "show/show_cursor.h"
#include "show/show_settings.h"

namespace glowtype {

void RunShow(Glowtype& g);

// The two halves of one step of the show. ClearShowScreen: the graphics
// mode, the screen filled with colour 0, the default palette.
// PlayShowMessage: reads the message as the show reads it and plays it
// from there to its end (a DiskError when it cannot be read).
void ClearShowScreen(Machine& m, PlayerState& p);
PlayEnd PlayShowMessage(Machine& m, PlayerState& p, MessageBuffer& message, const std::string& name);

// The intermission after a message: RunEffect of the settings' type for
// the delay, or the picture intermission (type 9). Returns false when a
// key stopped it (the stop path has been taken).
bool RunIntermission(Machine& m, PlayerState& p, const ShowSettings& s);
// The same intermission for the given time instead of the settings' delay.
// pictureFails: a picture that cannot be shown throws DiskError (for a
// caller that passes the intermission over) instead of being named on
// stderr and leaving the screen black.
bool RunIntermissionFor(Machine& m, PlayerState& p, const ShowSettings& s, int32_t seconds, bool pictureFails = false);
inline int32_t IntermissionSeconds(const ShowSettings& s) { return s.delayMinutes * 60 + s.delaySeconds; }


}  // namespace glowtype
