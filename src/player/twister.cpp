/*
 * Draws a moving band of line segments, adding one at the head and painting the oldest over in
 * colour 0. StartTwister makes the run with its points and empty ring, and each TwisterStep adds
 * one segment; the counters in TwisterMemory outlast the run.
 */
#include "player/twister.h"

#include "toolkit/draw.h"
#include "toolkit/strings.h"

namespace glowtype {

namespace {

int RandomUpTo(Random& random, int top) { return static_cast<int>(RoundHalfEven(random.next() * top)); }

// A coordinate that would leave 0..limit turns round and stays put for
// this step.
void Move(int& coordinate, int& velocity, int limit) {
  // From 637 with velocity 6 the sum 643 passes 639, so only the velocity changes, to -6.
  const int moved = coordinate + velocity;
  if (moved < 0 || moved > limit)
    velocity = -velocity;
  else
    coordinate = moved;
}

}  // namespace

TwisterRun StartTwister(Random& random) {
  TwisterRun run;
  run.p.x = RandomUpTo(random, 320);
  run.p.y = RandomUpTo(random, 200);
  run.q.x = RandomUpTo(random, 320);
  run.q.y = RandomUpTo(random, 200);
  run.p.dx = 6;
  run.p.dy = 5;
  run.q.dx = 7;
  run.q.dy = 1;
  return run;
}

void TwisterStep(Machine& m, TwisterMemory& t, TwisterRun& run) {
  if (++t.stepCounter > 55) {
    t.stepCounter = 1;
    run.color = run.color == 16 ? 1 : run.color + 1;
  }
  DrawLine(m, run.p.x, run.p.y, run.q.x, run.q.y, run.color);
  t.ringPosition = (t.ringPosition + 1) % kTwisterRing;
  std::array<int, 4>& slot = run.ring[t.ringPosition];
  // Counting from 0, step 251 comes round to the slot of step 1 and must erase that segment before
  // the slot is overwritten.
  if (++t.count > kTwisterRing) {
    t.count = kTwisterRing;
    DrawLine(m, slot[0], slot[1], slot[2], slot[3], 0);
  }
  slot = {run.p.x, run.p.y, run.q.x, run.q.y};
  Move(run.p.x, run.p.dx, 639);
  Move(run.p.y, run.p.dy, 479);
  Move(run.q.x, run.q.dx, 639);
  Move(run.q.y, run.q.dy, 479);
}

}  // namespace glowtype
