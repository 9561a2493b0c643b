/*
 * Carries out the pieces of a show on the machine: the blank screen, one message, and the
 * intermission, which is a held picture or an effect. RunShow passes the program's state to
 * RunShowLoop, which in turn uses ClearShowScreen and RunIntermissionFor between messages.
 */
#include "show/run_show.h"

#include "platform/disk_error.h"
#include "platform/picture.h"
#include "player/effects.h"
#include "player/player.h"
#include "show/show_loop.h"
#include "toolkit/draw.h"
#include "toolkit/keys.h"

namespace glowtype {

bool RunIntermission(Machine& m, PlayerState& p, const ShowSettings& s) {
  return RunIntermissionFor(m, p, s, IntermissionSeconds(s));
}

bool RunIntermissionFor(Machine& m, PlayerState& p, const ShowSettings& s, int32_t seconds, bool pictureFails) {
  // No delay means no intermission, and counts as one that ran to its end.
  if (seconds <= 0) return true;
  if (s.intermissionType == 9) {
    // "Picture": the title picture stays on the screen for the delay.
    std::string why;
    // Without pictureFails a failed picture is passed over here, and the delay is still held.
    if (!RunPicture(m.screen, m.files, "vgaintro.exe /vga /w00 /dis", pictureFails ? &why : nullptr) && pictureFails)
      throw DiskError(why);
    if (HoldUnlessKey(m, seconds)) return true;
    PlayerStopPath(m, p);
    return false;
  }
  return RunEffect(m, p, s.intermissionType, seconds) == EffectEnd::TimeUp;
}

void ClearShowScreen(Machine& m, PlayerState& p) {
  m.screen.ensureGraphicsMode();
  FillBox(m, 0, 0, 639, 479, 0);
  RestorePlayerPalette(m, p);
}

PlayEnd PlayShowMessage(Machine& m, PlayerState& p, MessageBuffer& message, const std::string& name) {
  return PlayMessage(m, p, message, ReadShowMessage(m.files, name, message), 1);
}

void RunShow(Glowtype& g) { RunShowLoop(g.m, g.playerState(), g.showState(), g.message, g.activity()); }

}  // namespace glowtype
