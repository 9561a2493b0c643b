/*
 * Searches for widths by greedy descent on one integer cost that combines missed landings, short
 * clearances and distance from the natural widths. SolveWidths tries each allowed change, takes
 * the cheapest and repeats until none lowers the cost. It stops at a local minimum, so misses and
 * collisions may remain and are returned with the widths.
 */
#include "width_solver.h"

#include <cmath>
#include <cstdlib>
#include <set>
#include <vector>

namespace dfont {

namespace {

struct Scored {
  int64_t cost = 0;
  int missed = 0, collisions = 0;
};

Scored Score(const Widths& w, const Widths& natural, const Layout& layout) {
  Scored s;
  for (const Landing& l : layout.landings) s.missed += std::abs(LandsAt(w, l) - Target(w, l));
  for (const Clearance& c : layout.clearances) {
    int room = Room(w, c);
    if (room < kMinGap) s.collisions += kMinGap - room;
  }
  int64_t drift = 0;
  for (size_t i = 0; i < w.size(); ++i) drift += int64_t(w[i] - natural[i]) * (w[i] - natural[i]);
  // One landing pixel outweighs 99 clearance pixels, and drift grows by squares: moving one width
  // by 2 costs 4, two widths by 1 cost 2.
  s.cost = int64_t(s.missed) * 100000 + int64_t(s.collisions) * 1000 + drift;
  return s;
}

}  // namespace

Solution SolveWidths(const Widths& natural, const Layout& layout, int maxWidth) {
  // Only characters of the step texts are moved; the others keep the
  // face's widths.
  std::set<int> movable;
  for (const Clearance& c : layout.clearances)
    for (unsigned char ch : c.text) movable.insert(ch - 32);
  for (const Landing& l : layout.landings)
    for (unsigned char ch : l.toText) movable.insert(ch - 32);
  std::vector<int> chars(movable.begin(), movable.end());

  // Steepest descent over moves of one width by 1 and of two widths by 1
  // in opposite directions, from the face's own widths.
  Widths w = natural;
  Scored cur = Score(w, natural, layout);
  for (;;) {
    Widths bestNext = w;
    Scored bestNextScore = cur;
    auto consider = [&](const Widths& next) {
      for (int v : next)
        if (v < 1 || v > maxWidth) return;
      Scored s = Score(next, natural, layout);
      if (s.cost < bestNextScore.cost) bestNext = next, bestNextScore = s;
    };
    for (int a : chars) {
      for (int da : {-1, 1}) {
        Widths next = w;
        next[a] += da;
        consider(next);
        for (int b : chars) {
          if (b == a) continue;
          Widths pair = next;
          // Moving the other width back keeps the advance of a text that holds both equally often,
          // which a single move would disturb.
          pair[b] -= da;
          consider(pair);
        }
      }
    }
    // Each accepted step strictly lowers a cost that cannot fall below 0, so the loop ends.
    if (bestNextScore.cost >= cur.cost) break;
    w = bestNext;
    cur = bestNextScore;
  }
  Widths best = w;
  Scored bestScore = cur;
  return {best, bestScore.missed, bestScore.collisions};
}

}  // namespace dfont
