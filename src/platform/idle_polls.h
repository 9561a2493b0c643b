// Tells a program that waits (for a key, or for the clock to reach a time)
// from one that looks at the keyboard between drawing and waits. Both hosts
// use it on every key poll and clock read: a poll costs one key test, and
// only the polls of an idle loop may sleep (SDL host) or take bigger
// virtual steps (simulated host), so durations agree on both.
#pragma once

#include <cstdint>

namespace glowtype {

struct IdlePolls {
  // A loop is idle from this many empty polls in a row on, with nothing
  // drawn and no wait between them: 10 ms of key tests. Short loops that
  // poll a fixed number of times (the title screen reads the keyboard 100
  // times to empty it) stay busy and take what they took on the machine.
  static constexpr int kIdleAfter = 500;

  int empty_in_row = 0;
  uint64_t changes_seen = 0;  // the screen's change counter at the last poll

  // A drawing charge or a wait: the polls around it belong to a busy loop.
  void activity() { empty_in_row = 0; }
  // The poll found a key: whatever comes next starts a new row.
  void keyRead() { empty_in_row = 0; }

  // An empty poll or a clock read, with the screen's change counter at that
  // moment (a palette write draws nothing, yet the screen changed). True
  // when this poll belongs to an idle loop.
  bool emptyPoll(uint64_t screen_changes) {
    if (screen_changes != changes_seen) {
      changes_seen = screen_changes;
      empty_in_row = 0;
    }
    if (empty_in_row < kIdleAfter) ++empty_in_row;
    return empty_in_row >= kIdleAfter;
  }
  bool idle() const { return empty_in_row >= kIdleAfter; }
};

}  // namespace glowtype
