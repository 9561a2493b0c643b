// Finding a file by its name without regard to case: the name tried as
// given, upper and lower case, the folder's listing only for the rest, and
// a listing that is never older than the folder.
#include "platform/folder_index.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/file_stamps.h"

namespace glowtype {
namespace {

namespace fs = std::filesystem;

class FolderIndexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "glowtype-index-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override { fs::remove_all(dir); }

  void put(const std::string& name) { std::ofstream(fs::path(dir) / name) << name; }
  // Stamps the folder a minute back, as a folder nobody has touched lately,
  // and waits for the clock of the file system to pass its change time
  // (which that stamping sets to now).
  void age() {
    const timespec times[2] = {{::time(nullptr) - 60, 0}, {::time(nullptr) - 60, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, dir.c_str(), times, 0), 0);
    struct stat st {};
    ASSERT_EQ(::stat(dir.c_str(), &st), 0);
    while (!StampBefore(st.st_ctim, CoarseNow())) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::string found(std::string_view name) {
    const auto path = index.find(dir, name);
    return path ? fs::path(*path).filename().string() : "-";
  }

  std::string dir;
  FolderIndex index;
};

TEST_F(FolderIndexTest, NamesMatchWithoutRegardToCase) {
  for (const char* name : {"couriern.FFF", "HELLO.MES", "notes.txt", "MiXed.Mes", "a.MES", "A.mes"}) put(name);
  fs::create_directory(fs::path(dir) / "FOLDER.MES");
  const std::pair<const char*, const char*> cases[] = {
      {"couriern.FFF", "couriern.FFF"}, {"COURIERN.FFF", "couriern.FFF"}, {"hello.mes", "HELLO.MES"},
      {"NOTES.TXT", "notes.txt"},       {"mixed.mes", "MiXed.Mes"},       {"MIXED.MES", "MiXed.Mes"},
      {"a.MES", "a.MES"},               {"a.mes", "A.mes"},  // two files of one name: the first by name
      {"folder.mes", "-"},              {"missing.mes", "-"},
  };
  for (const auto& [name, want] : cases) EXPECT_EQ(found(name), want) << name;
  EXPECT_EQ(index.find("", "HELLO.MES"), std::nullopt);
  EXPECT_EQ(index.find(dir + "/nowhere", "HELLO.MES"), std::nullopt);
}

TEST_F(FolderIndexTest, AnUnchangedFolderIsWalkedOnceAndAChangedOneAgain) {
  for (int i = 0; i < 50; ++i) put("MSG" + std::to_string(i) + ".MES");
  age();
  // Names in a case of their own, and missing ones, need the listing.
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(found("Msg7.Mes"), "MSG7.MES");
    EXPECT_EQ(found("Deco.Fff"), "-");
  }
  EXPECT_EQ(index.walks(), 1);
  put("Deco.fff");
  EXPECT_EQ(found("Deco.Fff"), "Deco.fff");
  fs::remove(fs::path(dir) / "MSG7.MES");
  EXPECT_EQ(found("Msg7.Mes"), "-");
}

// rsync -a gives the folder the sender's modification time once it has
// put its files in: the listing must not take that old time for "no
// change", or a show copied in after the walk is never found.
TEST_F(FolderIndexTest, AFileCopiedInByASyncThatSetsTheFoldersTimeBackIsFound) {
  put("RED.MES");
  age();
  struct stat before {};
  ASSERT_EQ(::stat(dir.c_str(), &before), 0);
  EXPECT_EQ(found("Fileconf.Dat"), "-");
  put("fileconf.dat");
  const timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, dir.c_str(), times, 0), 0);
  EXPECT_EQ(found("Fileconf.Dat"), "fileconf.dat");
}

TEST_F(FolderIndexTest, AChangeInTheSameClockTickAsTheWalkIsSeen) {
  // The folder has just been made: its stamp is the clock's current tick,
  // so a change within that tick may leave the stamp as it is.
  EXPECT_EQ(found("Vogue.Fff"), "-");
  put("Vogue.fff");
  EXPECT_EQ(found("Vogue.Fff"), "Vogue.fff");
}

}  // namespace
}  // namespace glowtype
