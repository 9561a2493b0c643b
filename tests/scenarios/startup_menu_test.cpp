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
  EXPECT_LT(differing, 60);  // a few segments at most: the key poll takes no time step
}

// Pixels of the title drawing's area (the bounds of its segments) in a
// colour: the wave draws in 15 and 7 and leaves everything in 8.
int TitleWavePixels(const SimResult& r) {
  const startup::Box b = startup::TitleDrawingBounds();
  return startup::CountColor(r, b.x1, b.y1, b.x2, b.y2, 15) + startup::CountColor(r, b.x1, b.y1, b.x2, b.y2, 7);
}

// One pass of the drawing takes about 1.06 s (from 0.01 s to 1.07 s here);
// then the drawing rests for 3 s before the wave starts again (at 4.05 s),
// and a key in the rest is handled at once without ending it.
TEST_F(StartupMenu, TheDrawingRestsThreeSecondsBetweenPasses) {
  folder.writeFile("config.dat", startup::kDefaultConfig);
  EXPECT_GT(TitleWavePixels(folder.run("wait:1000 stop")), 0);
  EXPECT_EQ(TitleWavePixels(folder.run("wait:1200 stop")), 0);
  EXPECT_EQ(TitleWavePixels(folder.run("wait:3900 stop")), 0);
  EXPECT_GT(TitleWavePixels(folder.run("wait:4200 stop")), 0);
  const auto r = folder.run("wait:2000 Down \"x\" wait:1200 stop");
  EXPECT_EQ(startup::HighlightedItem(r), 2);
  EXPECT_EQ(TitleWavePixels(r), 0);  // the ignored key did not end the rest
}

// The rest also ends when the time of day goes back at midnight.
TEST_F(StartupMenu, MidnightEndsTheRest) {
  folder.writeFile("config.dat", startup::kDefaultConfig);
  EXPECT_GT(TitleWavePixels(folder.run("wait:2500 stop", {"--start-time", "23:59:58"})), 0);
  EXPECT_EQ(TitleWavePixels(folder.run("wait:2500 stop", {"--start-time", "23:00:00"})), 0);
}

}  // namespace
}  // namespace glowtype
