#include "show/run_show.h"

#include "platform/picture.h"
#include "player/effects.h"
#include "player/player.h"
#include "show/show_loop.h"
#include "toolkit/draw.h"
#include "toolkit/keys.h"

namespace glowtype {

bool RunIntermission(Glowtype& g) { return RunIntermissionFor(g, IntermissionSeconds(g.show)); }

bool RunIntermissionFor(Glowtype& g, int32_t seconds) {
  if (seconds <= 0) return true;
  if (g.show.intermissionType == 9) {
    // "Picture": the title picture stays on the screen for the delay.
    RunPicture(g.m.screen, g.m.files, "vgaintro.exe /vga /w00 /dis");
    if (HoldUnlessKey(g.m, seconds)) return true;
    PlayerStopPath(g);
    return false;
  }
  return RunEffect(g, g.show.intermissionType, seconds) == EffectEnd::TimeUp;
}

void ClearShowScreen(Glowtype& g) {
  g.m.screen.ensureGraphicsMode();
  FillBox(g.m, 0, 0, 639, 479, 0);
  RestorePlayerPalette(g);
}

PlayEnd PlayShowMessage(Glowtype& g, const std::string& name) {
  return PlayMessage(g, ReadShowMessage(g, name), 1);
}

void RunShow(Glowtype& g) { RunShowLoop(g); }

}  // namespace glowtype
