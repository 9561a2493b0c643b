// Where a show is: which message it plays next, and when it is over. Pure:
// the time of day and the random generator come from the caller.
#pragma once

#include <vector>

#include "show/show_settings.h"
#include "toolkit/random.h"

namespace glowtype {

struct ShowCursor {
  int position = 0;  // the message played last; 0 before the first
  int played = 0;    // COUNTED: the turns of this pass, the one begun included
  double start = 0;  // TIMED: the time of day the pass began
};

// A cursor for a show that begins at the time of day `now`.
inline ShowCursor StartShow(double now) { return {0, 0, now}; }

// The running time of a TIMED show in seconds (up to 999 h 59 min, no
// 16-bit overflow).
inline long TimedShowSeconds(const ShowSettings& s) { return s.timedHours * 3600L + s.timedMinutes * 60L; }

// False for a COUNTED show of no times and a TIMED show of no time: such a
// show is over before its first message.
bool ShowPlaysAMessage(const ShowSettings& s);

enum class Turn { Play, Over };

// The beginning of one turn of the show (one message and its
// intermission). COUNTED counts the turn and is over once it has played
// timesToShow; TIMED is over once its time has run from the start of the
// pass. When the time of day went back (midnight passed), the time before
// it is not counted: the pass starts again at `now`. `now` is read only
// for TIMED.
Turn TakeTurn(const ShowSettings& s, ShowCursor& c, double now);

// A show that was over begins again with this turn as the first of a new
// pass.
void BeginAgain(ShowCursor& c, double now);

// displayOrder 1 RANDOM: position 1 when there is one message, otherwise
// the integer nearest to RND x messageCount (halves to even), drawn again
// until it is neither 0 nor the position played last. displayOrder 2
// ALPHABETICAL: the next position, 1 after messageCount.
int NextShowPosition(int displayOrder, int messageCount, int lastPosition, Random& random);

// The same, passing over the positions marked in `skipped` (indexed
// 1..messageCount): ALPHABETICAL takes the first one after the last that
// is not skipped, RANDOM draws until it finds one; when the last one
// played is the only one left, it is played again. 0 when every position
// is skipped.
int NextShowPosition(const ShowSettings& s, int lastPosition, Random& random, const std::vector<bool>& skipped);

// The show once through its list: as many messages as it names, by its
// own order, then over.
ShowSettings OnePass(ShowSettings s);

}  // namespace glowtype
