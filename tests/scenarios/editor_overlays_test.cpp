// The editor's overlays (the Special Effects menu and its choosers, the
// master format screen, the save dialog and the save question) each draw
// over the editing screen; left with Esc, Cancel or Enter they must give it
// back pixel for pixel, legend, centre panel and preview strip included.
#include <gtest/gtest.h>

#include <string>

#include "scenarios/picker_messages.h"
#include "setup/program_config.h"
#include "support/sim_run.h"

namespace glowtype {
namespace {

// A loaded message (so Shift+F5 asks too), on its second line, a yellow
// on red text line whose preview strip is drawn.
const std::string kOnLineTwo = "Down Enter wait:500 Enter wait:800 Down wait:300 ";

TEST(EditorOverlays, EachOverlayLeftPutsTheEditingScreenBackExactly) {
  SimFolder folder;
  ProgramConfig c;
  c.justify = 1;
  folder.writeFile("config.dat", FormatConfig(c));
  WriteMessage(folder.dir(), "OVER", {"FIRST", "SECOND LINE", "THIRD"}, 14, 4);

  const SimResult before = folder.run(kOnLineTwo + "stop");
  ASSERT_EQ(before.pixels.size(), 640u * 480u);
  const struct {
    const char* what;
    const char* keys;
  } overlays[] = {
      {"effects menu, Esc", "Shift+F3 wait:200 Esc"},
      {"effect-seconds chooser, Esc", "Shift+F3 \"5\" Right Esc"},
      {"wipe-colour chooser, Esc", "Shift+F3 \"d\" Right Esc"},
      {"master format screen, Enter", "Shift+F8 wait:300 Enter"},
      {"save dialog, Esc", "Shift+F9 wait:800 \"x\" Esc"},
      {"save question of Esc, Cancel", "Esc wait:200 C"},
      {"save question of Shift+F5, Esc", "Shift+F5 wait:200 Esc"},
  };
  for (const auto& o : overlays) {
    const SimResult after = folder.run(kOnLineTwo + o.keys + " wait:500 stop");
    ASSERT_EQ(after.pixels.size(), before.pixels.size()) << o.what;
    int differ = 0;
    for (size_t i = 0; i < before.pixels.size(); ++i) differ += before.pixels[i] != after.pixels[i];
    EXPECT_EQ(differ, 0) << o.what << "\n" << after.screen();
  }
}

}  // namespace
}  // namespace glowtype
