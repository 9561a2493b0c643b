/*
 * Scales and rounds six random numbers, drawn in separate statements so that their order stays
 * fixed.
 */
#include "player/random_shape.h"

#include "toolkit/strings.h"

namespace glowtype {

namespace {

// Rounding lets the top value occur: 0.98 * 16 = 15.68 gives 16.
int Nearest(Random& random, double scale) { return static_cast<int>(RoundHalfEven(random.next() * scale)); }

}  // namespace

RandomShapeValues RandomShape(Random& random) {
  RandomShapeValues v;
  v.x1 = Nearest(random, 639);
  v.x2 = Nearest(random, 639);
  v.y1 = Nearest(random, 479);
  v.y2 = Nearest(random, 479);
  v.color = Nearest(random, 16);
  v.r = Nearest(random, 639);
  return v;
}

}  // namespace glowtype
