// Which polls belong to an idle loop: only a run of empty polls with
// nothing drawn, waited or read between them.
#include "platform/idle_polls.h"

#include <gtest/gtest.h>

#include <string>

namespace glowtype {
namespace {

// Plays a sequence of events and returns, for each empty poll, whether it
// was idle ('I') or not ('.'). Events: 'e' empty poll, 'k' a key read, 'w'
// a wait or a drawing charge, 'p' a palette write (the screen changed
// without a charge).
std::string Play(const std::string& events) {
  IdlePolls polls;
  uint64_t changes = 0;
  std::string out;
  for (char e : events) {
    switch (e) {
      case 'e':
        out += polls.emptyPoll(changes) ? 'I' : '.';
        break;
      case 'k':
        polls.keyRead();
        break;
      case 'w':
        polls.activity();
        break;
      case 'p':
        ++changes;
        break;
    }
  }
  return out;
}

std::string Repeat(const std::string& part, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += part;
  return out;
}

TEST(IdlePolls, OnlyARunOfEmptyPollsIsIdle) {
  const int n = IdlePolls::kIdleAfter;
  const std::string busy = Repeat(".", n - 1);  // the polls of a row before it is idle
  struct Case {
    const char* name;
    std::string events, want;
  } cases[] = {
      {"a key wait", Repeat("e", n + 3), busy + "IIII"},
      {"a wait between every poll (PAUSE)", Repeat("ew", 2 * n), Repeat(".", 2 * n)},
      {"drawing between the polls (letters)", Repeat("we", 2 * n), Repeat(".", 2 * n)},
      {"a fixed count of polls shorter than a row (emptying the keyboard)", Repeat("e", 100), Repeat(".", 100)},
      {"a wait breaks the row", Repeat("e", n) + "w" + Repeat("e", n + 1), busy + "I" + busy + "II"},
      {"a key read breaks the row", Repeat("e", n) + "k" + Repeat("e", n), busy + "I" + busy + "I"},
      {"a palette write breaks the row", Repeat("e", n + 1) + "p" + Repeat("e", n), busy + "II" + busy + "I"},
      {"a fade: palette writes between polls", Repeat("ep", 2 * n), Repeat(".", 2 * n)},
  };
  for (const Case& c : cases) EXPECT_EQ(Play(c.events), c.want) << c.name;
}

}  // namespace
}  // namespace glowtype
