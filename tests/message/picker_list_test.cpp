// The picker's list: names from the listing, sorted, between the blank
// entries that let the window show empty rows, and never past the table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "message/picker.h"
#include "platform/files.h"
#include "platform/sim/sim_host.h"
#include "toolkit/machine.h"

namespace glowtype {
namespace {

// Each test gets a folder of its own under /tmp, so the listing holds only what the test wrote.
// The machine is declared last and so is destroyed first, before the files and the host it was
// built on.
struct PickerFolder : ::testing::Test {
  void SetUp() override {
    char pattern[] = "/tmp/picker-list-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    files = std::make_unique<Files>(dir, "");
    machine = std::make_unique<Machine>(host, *files);
  }
  void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }

  std::string dir;
  SimHost host;
  std::unique_ptr<Files> files;
  std::unique_ptr<Machine> machine;
};

// Entries are compared at a fixed width of eight: "ZED" gains five blanks. A longer name would be
// cut to eight without notice.
std::string Padded(std::string s) {
  s.resize(8, ' ');
  return s;
}

TEST_F(PickerFolder, NamesSortedBetweenBlankEntries) {
  // Five of the six names end in .MES in one case or another; NOTE.TXT must not be counted. The
  // expected order is by byte value, so digits come before @, @ before the letters and _ after
  // them.
  for (const char* name : {"ZED.MES", "alpha.mes", "_X.MES", "@A.MES", "9.MES", "NOTE.TXT"})
    files->write(name, " 6 \r\n");
  std::vector<std::string> list;
  ASSERT_EQ(BuildPickerList(*machine, list), 5);
  // The size does not depend on how many names were found: 8 entries in front, room for 340 names
  // and 8 behind. The five names take entries 8 to 12.
  ASSERT_EQ(list.size(), 356u);
  const std::vector<std::string> names(list.begin() + 8, list.begin() + 13);
  EXPECT_EQ(names, (std::vector<std::string>{Padded("9"), Padded("@A"), Padded("ALPHA"), Padded("ZED"), Padded("_X")}));
  for (int i = 1; i <= 7; ++i) EXPECT_EQ(list[static_cast<size_t>(i)], Padded("")) << i;
  for (int i = 13; i <= 20; ++i) EXPECT_EQ(list[static_cast<size_t>(i)], Padded("")) << i;
}

TEST_F(PickerFolder, EmptyFolderGivesNoNames) {
  std::vector<std::string> list;
  EXPECT_EQ(BuildPickerList(*machine, list), 0);
}

TEST_F(PickerFolder, MoreThan340NamesTakeTheFirst340) {
  std::vector<std::string> written;
  for (int i = 0; i < 350; ++i) {
    // All names have the same length, so sorting them as text is sorting them by number. M1000
    // goes to entry 8 and M1339, the last one taken, to entry 347; M1340 to M1349 are left out.
    std::string name = "M" + std::to_string(1000 + i);
    files->write(name + ".MES", " 6 \r\n");
    written.push_back(name);
  }
  std::vector<std::string> list;
  ASSERT_EQ(BuildPickerList(*machine, list), 340);
  ASSERT_EQ(list.size(), 356u);
  std::sort(written.begin(), written.end());
  for (int i = 0; i < 340; ++i) EXPECT_EQ(list[static_cast<size_t>(8 + i)], Padded(written[static_cast<size_t>(i)]));
  for (int i = 348; i <= 355; ++i) EXPECT_EQ(list[static_cast<size_t>(i)], Padded("")) << i;
}

}  // namespace
}  // namespace glowtype
