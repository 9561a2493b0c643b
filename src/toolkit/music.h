// BASIC's PLAY music strings on the speaker: notes A-G with # + -, dots,
// L (length), O (octave), T (tempo), N (note number), < >, P (pause), MN
// ML MS styles. Default tempo 120, octave 4, length 4; octave 3 begins at
// middle C, so "L24cedf" plays 523.25, 659.26, 587.33 and 698.46 Hz, each
// note 83.3 ms of which the normal style sounds 7/8.
#pragma once

#include <string_view>

#include "toolkit/machine.h"

namespace glowtype {

void PlayMusic(Machine& m, std::string_view music);

}  // namespace glowtype
