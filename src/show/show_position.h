// Which message of the ShowList the show plays next.
#pragma once

#include "toolkit/random.h"

namespace glowtype {

// displayOrder 1 RANDOM: position 1 when there is one message, otherwise
// the integer nearest to RND x messageCount (halves to even), drawn again
// until it is neither 0 nor the position played last. displayOrder 2
// ALPHABETICAL: the next position, 1 after messageCount.
int NextShowPosition(int displayOrder, int messageCount, int lastPosition, Random& random);

}  // namespace glowtype
