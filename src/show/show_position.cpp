/*
 * Picks the next list position, by counting up with a wrap or by repeated random draws.
 */
#include "show/show_position.h"

#include "toolkit/strings.h"

namespace glowtype {

int NextShowPosition(int displayOrder, int messageCount, int lastPosition, Random& random) {
  if (displayOrder == 1) {
    // The loop below would never end once position 1 had been played.
    if (messageCount == 1) return 1;
    for (;;) {
      int p = static_cast<int>(RoundHalfEven(random.next() * messageCount));
      if (p != 0 && p != lastPosition) return p;
    }
  }
  return lastPosition >= messageCount ? 1 : lastPosition + 1;
}

}  // namespace glowtype
