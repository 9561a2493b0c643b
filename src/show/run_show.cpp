/*
 * Plays the listed messages in a loop, with an intermission after each, until the repeat mode's
 * limit or a key ends it. A pass clears the screen, tests the limit, picks a position, plays and
 * pauses. The limit is tested only between messages, so a timed show finishes the message it is
 * in.
 */
#include "show/run_show.h"

#include "message/message_file.h"
#include "platform/picture.h"
#include "player/effects.h"
#include "player/player.h"
#include "show/show_position.h"
#include "toolkit/draw.h"
#include "toolkit/keys.h"
#include "toolkit/palette.h"
#include "toolkit/timing.h"

namespace glowtype {

namespace {

// Type 9, "Picture": the title picture stays on the screen for the delay.
bool RunPictureIntermission(Glowtype& g, int32_t limitSeconds) {
  RunPicture(g.m.screen, g.m.files, "vgaintro.exe /vga /w00 /dis");
  const double start = Timer(g.m);
  for (;;) {
    if (!ReadKey(g.m).empty()) {
      PlayerStopPath(g);
      return false;
    }
    const double now = Timer(g.m);
    // A clock that runs backwards has passed midnight; without the second test the picture could
    // stay for most of a day.
    if (now - start >= limitSeconds || now < start) return true;
    WaitVerticalRetrace(g.m);
  }
}

}  // namespace

bool RunIntermission(Glowtype& g) { return RunIntermissionFor(g, IntermissionSeconds(g.show)); }

bool RunIntermissionFor(Glowtype& g, int32_t seconds) {
  // No delay counts as an intermission that ran to its end, so the show goes on.
  if (seconds <= 0) return true;
  if (g.show.intermissionType == 9) return RunPictureIntermission(g, seconds);
  return RunEffect(g, g.show.intermissionType, seconds) == EffectEnd::TimeUp;
}

void ClearShowScreen(Glowtype& g) {
  g.m.screen.ensureGraphicsMode();
  FillBox(g.m, 0, 0, 639, 479, 0);
  RestoreDefaultPalette(g.m);
  g.screenVisible = 1;
}

PlayEnd PlayShowMessage(Glowtype& g, const std::string& name) {
  g.message.clear();
  RestoreDefaultPalette(g.m);
  g.screenVisible = 1;
  const int lastRow = readMessageForPlayer(g.m.files, name, g.message);
  return PlayMessage(g, lastRow, 1);
}

void RunShow(Glowtype& g) {
  // The destructor clears the flag on every way out, also when a message cannot be read and
  // DiskError passes through.
  struct Playing {
    bool& flag;
    explicit Playing(bool& f) : flag(f) { flag = true; }
    ~Playing() { flag = false; }
  } playing(g.showPlaying);
  const ShowSettings& s = g.show;
  // 0 stands for nothing played yet: alphabetical order then begins at 1.
  int position = 0;
  int played = 0;
  double start = Timer(g.m);
  for (;;) {
    ClearShowScreen(g);

    if (s.repeatMode == 3) {
      ++played;
      // Counts messages, not rounds of the list: with timesToShow 3, the fourth pass returns after
      // three messages.
      if (played == s.timesToShow + 1) return;
    }
    if (s.repeatMode == 2) {
      const double now = Timer(g.m);
      if (now - start >= TimedShowSeconds(s)) return;
      if (now < start) {  // midnight passed: the time before it is not counted
        start = now;
        continue;
      }
    }

    position = NextShowPosition(s.displayOrder, s.messageCount, position, g.m.random);
    if (PlayShowMessage(g, g.showList[position]) == PlayEnd::Stopped) return;
    if (!RunIntermission(g)) return;
  }
}

}  // namespace glowtype
