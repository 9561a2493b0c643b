// The start-up on the simulated host: the configuration check, the title
// menu's keys, the quit.
#include <gtest/gtest.h>

#include "scenarios/startup_fixture.h"

namespace glowtype {
namespace {

using startup::HighlightedItem;

class StartupMenu : public startup::StartupTest {};

TEST_F(StartupMenu, ArrowsMoveTheHighlightWithWrapAround) {
  folder.writeFile("config.dat", startup::kDefaultConfig);
  const std::pair<const char*, int> cases[] = {
      {"", 1},
      {"Up", 4},
      {"Up Up", 3},
      {"Down", 2},
      {"Down Down Down Down", 1},
      {"Down Down Down Down Down", 2},
      {"Up Down", 1},
      {"\"x\" F1 Left Space Tab Down", 2},  // other keys are ignored
  };
  for (const auto& [keys, item] : cases) {
    const auto r = folder.run(std::string(keys) + " wait:400 stop");
    EXPECT_EQ(r.status, 0) << keys;
    EXPECT_EQ(HighlightedItem(r), item) << "keys: " << keys;
  }
}

TEST_F(StartupMenu, EscAndEnterOnItemFourQuit) {
  folder.writeFile("config.dat", startup::kDefaultConfig);
  for (const char* keys : {"Esc", "Up Enter", "Down Down Down Enter"}) {
    const auto r = folder.run(keys, {"--max-seconds", "60"});
    EXPECT_EQ(r.status, 0) << keys;  // ended by itself, not by the time limit
    EXPECT_TRUE(startup::AllBlack(r)) << keys;
  }
}

// An ignored key leaves the title drawing exactly where it was: the screen
// a moment later is the same as without the key.
TEST_F(StartupMenu, AnIgnoredKeyDoesNotDisturbTheAnimation) {
  folder.writeFile("config.dat", startup::kDefaultConfig);
  const auto plain = folder.run("wait:700 stop");
  const auto keyed = folder.run("\"q\" wait:450 stop");
  int differing = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) differing += plain.pixel(x, y) != keyed.pixel(x, y);
  EXPECT_LT(differing, 200);
}

}  // namespace
}  // namespace glowtype
