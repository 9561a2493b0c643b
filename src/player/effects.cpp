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
Tick EffectTick(Glowtype& g, double start, int32_t limitSeconds) {
  if (TakeStopKey(g)) return Tick::Stop;
  const double now = Timer(g.m);
  if (now - start >= limitSeconds) return Tick::TimeUp;
  if (now < start) return Tick::TimeUp;  // midnight passed
  return Tick::GoOn;
}

void DrawShapeStep(Glowtype& g, int type) {
  switch (type) {
    case 3: {
      const RandomShapeValues v = RandomShape(g.m.random);
      DrawLine(g.m, v.x1, v.y1, v.x2, v.y2, v.color);
      break;
    }
    case 4: {
      const RandomShapeValues v = RandomShape(g.m.random);
      DrawCircle(g.m, v.x1, v.y1, v.r, v.color);
      break;
    }
    case 5: {
      const RandomShapeValues v = RandomShape(g.m.random);
      DrawBox(g.m, v.x1, v.y1, v.x2, v.y2, v.color);
      break;
    }
    case 6: {
      const RandomShapeValues v = RandomShape(g.m.random);
      FillBox(g.m, v.x1, v.y1, v.x2, v.y2, v.color);
      break;
    }
    case 7:
      DrawShapeStep(g, 3);
      DrawShapeStep(g, 4);
      DrawShapeStep(g, 3);
      DrawShapeStep(g, 6);
      break;
    default:  // type 1: nothing, the screen stays black
      break;
  }
}

}  // namespace

int ChooseRandomEffect(Random& random) { return static_cast<int>(RoundHalfEven(random.next() * 5 + 3)); }

EffectEnd RunEffect(Glowtype& g, int type, int32_t limitSeconds) {
  FillBox(g.m, 0, 0, 639, 479, 0);
  RestorePlayerPalette(g);
  const double start = Timer(g.m);
  if (type == 2) type = ChooseRandomEffect(g.m.random);
  if (type < 1 || type > 8) return EffectEnd::TimeUp;

  TwisterRun twister;
  if (type == 8) twister = StartTwister(g);
  for (;;) {
    if (type == 8)
      TwisterStep(g, twister);
    else
      DrawShapeStep(g, type);
    switch (EffectTick(g, start, limitSeconds)) {
      case Tick::GoOn:
        break;
      case Tick::TimeUp:
        return EffectEnd::TimeUp;
      case Tick::Stop:
        PlayerStopPath(g);
        return EffectEnd::Stopped;
    }
  }
}

}  // namespace glowtype
