// Effects, wipes and fades.
#pragma once

#include <cstdint>

#include "player/player_state.h"
#include "toolkit/machine.h"

namespace glowtype {

enum class EffectEnd {
  TimeUp,   // the limit passed (or midnight)
  Stopped,  // a key was pressed; it has been taken and the stop path done
};

// The kind that "Random" (type 2) plays for a whole run: N(RND x 5 + 3),
// 3 to 8, with 3 and 8 half as likely as the others.
int ChooseRandomEffect(Random& random);
// Runs effect type 0-8 for limitSeconds (0..59 999).
EffectEnd RunEffect(Machine& m, PlayerState& p, int type, int32_t limitSeconds);
// Wipe letter 'A'-'G' in colour (drawn as 15 above 15); others draw nothing.
void RunWipe(Machine& m, char letter, int color);
// The reference colours the fades work towards: the standard palette as
// DAC values, colour 0 black. The working columns are left as they are.
void FillFadeReference(FadeTable& fadeTable);
void FadeOut(Machine& m, PlayerState& p);
void FadeIn(Machine& m, PlayerState& p);

}  // namespace glowtype
