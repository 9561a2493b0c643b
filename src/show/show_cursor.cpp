/*
 * Works out which position a show plays next and when a pass is over, from the settings, the
 * cursor and the caller's clock. The caller stores the chosen position in the cursor itself;
 * TakeTurn changes only the count and the start.
 */
#include "show/show_cursor.h"

#include "toolkit/strings.h"

namespace glowtype {

bool ShowPlaysAMessage(const ShowSettings& s) {
  if (s.repeatMode == Repeat::Counted) return s.timesToShow > 0;
  if (s.repeatMode == Repeat::Timed) return TimedShowSeconds(s) > 0;
  return true;
}

Turn TakeTurn(const ShowSettings& s, ShowCursor& c, double now) {
  // Counts before it compares: with timesToShow 2, turns 1 and 2 play and the third ends the pass.
  if (s.repeatMode == Repeat::Counted && ++c.played == s.timesToShow + 1) return Turn::Over;
  if (s.repeatMode == Repeat::Timed) {
    if (now < c.start) c.start = now;  // midnight passed
    if (now - c.start >= TimedShowSeconds(s)) return Turn::Over;
  }
  return Turn::Play;
}

// Position 0 lets ALPHABETICAL start from message 1, and played is 1 because the current turn is
// already counted.
void BeginAgain(ShowCursor& c, double now) { c = {0, 1, now}; }

int NextShowPosition(int displayOrder, int messageCount, int lastPosition, Random& random) {
  if (displayOrder == 1) {
    if (messageCount == 1) return 1;
    for (;;) {
      // With three messages a draw of 0.5 gives 1.5, rounded to 2; 0.1 gives 0 and is drawn again.
      int p = static_cast<int>(RoundHalfEven(random.next() * messageCount));
      if (p != 0 && p != lastPosition) return p;
    }
  }
  return lastPosition >= messageCount ? 1 : lastPosition + 1;
}

int NextShowPosition(const ShowSettings& s, int lastPosition, Random& random, const std::vector<bool>& skipped) {
  const int count = s.messageCount;
  auto skip = [&](int p) { return p < static_cast<int>(skipped.size()) && skipped[p]; };
  int left = 0;
  for (int p = 1; p <= count; ++p) left += skip(p) ? 0 : 1;
  if (left == 0) return 0;
  // Without this, RANDOM would draw for ever, since it refuses the only position left.
  if (left == 1 && lastPosition >= 1 && lastPosition <= count && !skip(lastPosition)) return lastPosition;
  // RANDOM never gives the last one again; ALPHABETICAL moves on past the
  // skipped ones.
  int from = lastPosition;
  for (;;) {
    const int p = NextShowPosition(s.displayOrder, count, from, random);
    if (!skip(p)) return p;
    if (s.displayOrder != 1) from = p;
  }
}

ShowSettings OnePass(ShowSettings s) {
  s.repeatMode = Repeat::Counted;
  // timesToShow counts messages, not passes through the list.
  s.timesToShow = s.messageCount;
  return s;
}

}  // namespace glowtype
