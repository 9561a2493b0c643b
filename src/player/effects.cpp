/*
 * Plays one effect on a cleared screen until its time is up or a key stops it. RunEffect blacks
 * the screen, restores the palette and only then notes the start time, so the preparation doesn't
 * count against the limit. Each round draws one step, then tests for the stop key and the clock,
 * so a valid type draws at least once even with a limit of 0. The shapes, the random choice of
 * effect and the twister's start all draw on the machine's one random generator, so the order of
 * those calls decides what a given seed shows.
 */
#include "player/effects.h"

#include "player/player.h"
#include "player/random_shape.h"
#include "player/stop_key.h"
#include "player/twister.h"
#include "toolkit/draw.h"
#include "toolkit/palette.h"
#include "toolkit/strings.h"
#include "toolkit/timing.h"

namespace glowtype {

namespace {

enum class Tick { GoOn, TimeUp, Stop };

// The test after every drawing step of an effect.
Tick EffectTick(Machine& m, double start, int32_t limitSeconds) {
  // The key is tested before the clock, so a key waiting when the limit passes still counts as a
  // stop.
  if (TakeStopKey(m)) return Tick::Stop;
  const double now = Timer(m);
  if (now - start >= limitSeconds) return Tick::TimeUp;
  // A run across midnight ends early: started at 86390 with a limit of 20, it ends at the first
  // reading after midnight, some 10 seconds in.
  if (now < start) return Tick::TimeUp;  // midnight passed
  return Tick::GoOn;
}

void DrawShapeStep(Machine& m, int type) {
  switch (type) {
    case 3: {
      const RandomShapeValues v = RandomShape(m.random);
      DrawLine(m, v.x1, v.y1, v.x2, v.y2, v.color);
      break;
    }
    case 4: {
      const RandomShapeValues v = RandomShape(m.random);
      DrawCircle(m, v.x1, v.y1, v.r, v.color);
      break;
    }
    case 5: {
      const RandomShapeValues v = RandomShape(m.random);
      DrawBox(m, v.x1, v.y1, v.x2, v.y2, v.color);
      break;
    }
    case 6: {
      const RandomShapeValues v = RandomShape(m.random);
      FillBox(m, v.x1, v.y1, v.x2, v.y2, v.color);
      break;
    }
    // Four shapes, each with random values of its own, make one step, so the key and the clock are
    // tested once per four.
    case 7:
      DrawShapeStep(m, 3);
      DrawShapeStep(m, 4);
      DrawShapeStep(m, 3);
      DrawShapeStep(m, 6);
      break;
    default:  // type 1: nothing, the screen stays black
      break;
  }
}

}  // namespace

// For example, 0.05 gives 3.25 and so 3, while 0.95 gives 7.75 and so 8.
int ChooseRandomEffect(Random& random) { return static_cast<int>(RoundHalfEven(random.next() * 5 + 3)); }

EffectEnd RunEffect(Machine& m, PlayerState& p, int type, int32_t limitSeconds) {
  FillBox(m, 0, 0, 639, 479, 0);
  RestorePlayerPalette(m, p);
  const double start = Timer(m);
  if (type == 2) type = ChooseRandomEffect(m.random);
  // Type 0 and unknown types return at once, but leave the screen already cleared.
  if (type < 1 || type > 8) return EffectEnd::TimeUp;

  TwisterRun twister;
  if (type == 8) twister = StartTwister(m.random);
  for (;;) {
    if (type == 8)
      TwisterStep(m, p.memory.twister, twister);
    else
      DrawShapeStep(m, type);
    switch (EffectTick(m, start, limitSeconds)) {
      case Tick::GoOn:
        break;
      case Tick::TimeUp:
        return EffectEnd::TimeUp;
      case Tick::Stop:
        PlayerStopPath(m, p);
        return EffectEnd::Stopped;
    }
  }
}

}  // namespace glowtype
