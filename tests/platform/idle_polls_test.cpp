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

TEST(IdlePolls, OnlyARunOfEmptyPollsIsIdle) {
  struct Case {
    const char* name;
    const char* events;
    const char* want;
  } cases[] = {
      {"a key wait", "eeeeeeeeeee", ".......IIII"},
      {"a wait between every poll (PAUSE)", "wewewewewewewewewewe", ".........."},
      {"drawing between the polls (letters)", "ewewewewewewewewewew", ".........."},
      {"a wait breaks the run", "eeeeeeeeweeeeeeeeee", ".......I.......III"},
      {"a key read breaks the run", "eeeeeeeekeeeeeeee", ".......I.......I"},
      {"a palette write breaks the run", "eeeeeeeeepeeeeeeee", ".......II.......I"},
      {"a fade: palette writes between polls", "epepepepepepepepepep", ".........."},
  };
  for (const Case& c : cases) EXPECT_EQ(Play(c.events), c.want) << c.name;
}

}  // namespace
}  // namespace glowtype
