// The page's old order for the screen at the top of the folder: handed to
// the folder's one sign, and with any other number of signs left where no
// sign obeys it, with the reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/sim_run.h"
#include "web/folder_display_order.h"

namespace glowtype {
namespace {

TEST(FolderDisplayOrder, TheOneSignTakesItAnyOtherFolderKeepsItAndSaysWhy) {
  struct Case {
    std::vector<std::string> signs;
    std::optional<std::string> own;  // the sign's own order already there
    const char* said;                // what the log says, "" for nothing
    bool moved;
  };
  const Case cases[] = {
      {{"door"}, std::nullopt, "moved display.txt to signs/door/display.txt, the order of the folder's one sign", true},
      {{"door"}, "on\n",
       "display.txt at the top of the folder is obeyed by no sign: signs/door/display.txt is there already: remove it",
       false},
      {{"door", "window"}, std::nullopt,
       "display.txt at the top of the folder is obeyed by no sign: 2 signs share the folder, and it would be an order "
       "to all; each sign's is its own signs/NAME/display.txt (the buttons on its card): remove it",
       false},
      {{}, std::nullopt,
       "display.txt at the top of the folder is obeyed by no sign: no sign has a folder in signs/ yet; each sign's is "
       "its own signs/NAME/display.txt (the buttons on its card): remove it",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    SimFolder folder;
    folder.writeFile("display.txt", "off until 2027-01-04T08:00\n");
    for (const std::string& name : c.signs) std::filesystem::create_directories(folder.path("signs/" + name));
    if (c.own) folder.writeFile("signs/door/display.txt", *c.own);
    EXPECT_EQ(AdoptFolderDisplayOrder(folder.dir()), c.said);
    EXPECT_EQ(folder.exists("display.txt"), !c.moved);
    if (c.moved) {
      EXPECT_EQ(folder.readFile("signs/door/display.txt"), "off until 2027-01-04T08:00\n");
    } else if (c.own) {
      EXPECT_EQ(folder.readFile("signs/door/display.txt"), *c.own);
    }
    EXPECT_EQ(AdoptFolderDisplayOrder(folder.dir()).has_value(), !c.moved);  // once
  }
  // No file of that name, or no regular one: nothing to say.
  SimFolder folder;
  std::filesystem::create_directories(folder.path("signs/door"));
  EXPECT_EQ(AdoptFolderDisplayOrder(folder.dir()), std::nullopt);
  std::filesystem::create_symlink(folder.path("signs/door"), folder.path("display.txt"));
  EXPECT_EQ(AdoptFolderDisplayOrder(folder.dir()), std::nullopt);
}

}  // namespace
}  // namespace glowtype
