// The files module: names without regard to case, atomic replacement,
// DiskError on every failure, the data-file fallback, the DOS listing and
// the injected faults.
#include "platform/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace glowtype {
namespace {

namespace fs = std::filesystem;

// Gives each test a fresh root with two folders: cur, the current folder, and data, the fallback.
// Files put straight into root lie outside both, which the link tests use as targets.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "glowtype-files-XXXXXX").string();
    // mkdtemp fills in the X characters in place, so the pattern has to be a writable string.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    fs::create_directories(root / "cur");
    fs::create_directories(root / "data");
  }
  void TearDown() override { fs::remove_all(root); }

  void put(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
  }
  std::string get(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Reads the folder directly instead of through Files, so real spellings, hidden names and stray
  // temporary files show up. Sorted because directory_iterator promises no order.
  std::vector<std::string> names() {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(root / "cur")) out.push_back(e.path().filename());
    std::sort(out.begin(), out.end());
    return out;
  }

  fs::path root;
  Files files{"", ""};
  // Every call gives a separate object with its own faults, so a test can have two of them on the
  // same folders.
  Files make() { return Files((root / "cur").string(), (root / "data").string()); }
};

TEST_F(FilesTest, NamesMatchWithoutRegardToCase) {
  put(root / "cur" / "Hello.Mes", "bytes");
  Files f = make();
  EXPECT_EQ(f.read("HELLO.MES"), "bytes");
  EXPECT_EQ(f.read("hello.mes"), "bytes");
  EXPECT_TRUE(f.exists("hELLO.mES"));
  // A name that is just the beginning of an existing one is no match.
  EXPECT_FALSE(f.exists("HELLO.ME"));
}

TEST_F(FilesTest, WriteReplacesTheFileOfAnyCaseAndCreatesNewOnesAsNamed) {
  put(root / "cur" / "Config.Dat", "old");
  Files f = make();
  f.write("CONFIG.DAT", "new");
  f.write("New.MES", "fresh");
  // The replaced file keeps its spelling on disk, Config.Dat, and no second CONFIG.DAT appears
  // beside it.
  EXPECT_EQ(names(), (std::vector<std::string>{"Config.Dat", "New.MES"}));
  EXPECT_EQ(get(root / "cur" / "Config.Dat"), "new");
  EXPECT_EQ(get(root / "cur" / "New.MES"), "fresh");
}

TEST_F(FilesTest, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
  put(root / "cur" / "MSG.MES", "the old message");
  Files f = make();
  // The new message has 25 bytes, so the disk fills up part way through it.
  f.faults.diskFullAfterBytes = 5;
  EXPECT_THROW(f.write("msg.mes", "a much longer new message"), DiskError);
  EXPECT_EQ(get(root / "cur" / "MSG.MES"), "the old message");
  EXPECT_EQ(names(), std::vector<std::string>{"MSG.MES"});
  // The count goes on: the disk stays full for later writes.
  EXPECT_THROW(f.write("other.mes", "x"), DiskError);
  EXPECT_FALSE(f.exists("other.mes"));
  // A negative limit turns the fault off again, whatever has been counted so far.
  f.faults.diskFullAfterBytes = -1;
  f.write("other.mes", "x");
  EXPECT_EQ(f.read("OTHER.MES"), "x");
}

TEST_F(FilesTest, FoldersAndReadOnlyFilesAreNotWrittenOver) {
  // The folder's name differs in case from the one written below, so the clash has to be found by
  // the same caseless match as for files.
  fs::create_directories(root / "cur" / "config.dat");
  // Renaming over a file needs write permission on the folder, not on the file, so the system
  // alone would let a read-only file be replaced; the refusal has to come from Files.
  put(root / "cur" / "Locked.Mes", "kept");
  ::chmod((root / "cur" / "Locked.Mes").c_str(), 0444);
  put(root / "cur" / "Shared.Mes", "old");
  ::chmod((root / "cur" / "Shared.Mes").c_str(), 0664);
  Files f = make();
  EXPECT_THROW(f.write("CONFIG.DAT", "x"), DiskError);
  EXPECT_THROW(f.write("LOCKED.MES", "x"), DiskError);
  EXPECT_EQ(get(root / "cur" / "Locked.Mes"), "kept");
  f.write("SHARED.MES", "new");
  struct stat st {};
  ASSERT_EQ(::stat((root / "cur" / "Shared.Mes").c_str(), &st), 0);
  // A replacement is a new file, so the old one's mode must be carried over. With the common umask
  // of 022 a plain creation would give 0644 and lose the group's write permission.
  EXPECT_EQ(st.st_mode & 0777, 0664u);
  EXPECT_EQ(names(), (std::vector<std::string>{"Locked.Mes", "Shared.Mes", "config.dat"}));
}

TEST_F(FilesTest, WriteOfExactlyTheRoomLeftSucceeds) {
  Files f = make();
  // Exactly the length of the first write, which uses the room up to the last byte.
  f.faults.diskFullAfterBytes = 4;
  f.write("A.DAT", "1234");
  EXPECT_EQ(f.read("a.dat"), "1234");
  // A full disk still takes an empty file, but not one more byte.
  f.write("B.DAT", "");
  EXPECT_THROW(f.write("C.DAT", "x"), DiskError);
}

TEST_F(FilesTest, EveryFailureIsADiskError) {
  fs::create_directories(root / "cur" / "FOLDER");
  Files f = make();
  EXPECT_THROW(f.read("MISSING.MES"), DiskError);
  EXPECT_THROW(f.read("FOLDER"), DiskError);
  EXPECT_THROW(f.remove("MISSING.MES"), DiskError);
  EXPECT_THROW(f.read("../cur/x"), DiskError);
  EXPECT_THROW(f.write("sub/x.mes", "x"), DiskError);
  // An empty name is an error to write but simply absent to exists below.
  EXPECT_THROW(f.write("", "x"), DiskError);
  EXPECT_THROW(f.readData("NONE.FFF"), DiskError);
  EXPECT_FALSE(f.exists(""));
  EXPECT_FALSE(f.exists("FOLDER"));
  Files nowhere((root / "gone").string(), "");
  EXPECT_THROW(nowhere.write("X.MES", "x"), DiskError);
  // Listing is the exception: a folder that is not there gives an empty list and no error, while
  // writing to it throws.
  EXPECT_TRUE(nowhere.list("*.*").empty());
}

TEST_F(FilesTest, DataFilesComeFromTheCurrentFolderFirstThenTheDataFolder) {
  put(root / "data" / "arial.FFF", "shipped");
  put(root / "data" / "dfont.fnt", "shipped font");
  put(root / "cur" / "DFONT.FNT", "local font");
  Files f = make();
  EXPECT_EQ(f.readData("ARIAL.fff"), "shipped");
  // The spelling asked for is exactly that of the data folder's copy, yet DFONT.FNT in the current
  // folder wins: the folder order counts before an exact match of case.
  EXPECT_EQ(f.readData("dfont.fnt"), "local font");
  // The user's files are only ever the current folder's.
  EXPECT_THROW(f.read("arial.FFF"), DiskError);
  Files noFallback((root / "cur").string(), "");
  EXPECT_THROW(noFallback.readData("arial.FFF"), DiskError);
}

TEST_F(FilesTest, AMissingDataFileIsNamedWithTheFoldersSearched) {
  Files f = make();
  // The wording is under test, so the error is caught by hand; EXPECT_THROW would check its type
  // alone.
  try {
    f.readData("titlelin.bit");
    FAIL() << "no error";
  } catch (const DiskError& e) {
    EXPECT_EQ(std::string(e.what()),
              "data file titlelin.bit not found in " + (root / "cur").string() + " or " + (root / "data").string());
  }
  // With no data folder the message must end after the first folder, without a dangling "or".
  Files noFallback(".", "");
  try {
    noFallback.readData("NONE.FFF");
    FAIL() << "no error";
  } catch (const DiskError& e) {
    EXPECT_EQ(std::string(e.what()), "data file NONE.FFF not found in .");
  }
}

TEST_F(FilesTest, AFileLargerThanItsBoundIsADiskError) {
  put(root / "cur" / "MSG.MES", std::string(100, '\n'));
  put(root / "data" / "dfont.fnt", std::string(100, 'x'));
  Files f = make();
  // The bound is inclusive: 100 bytes pass a bound of 100 and fail one of 99.
  EXPECT_EQ(f.read("MSG.MES", 100).size(), 100u);
  EXPECT_THROW(f.read("MSG.MES", 99), DiskError);
  EXPECT_EQ(f.readData("dfont.fnt", 100).size(), 100u);
  EXPECT_THROW(f.readData("dfont.fnt", 99), DiskError);
  // One byte over the bound that applies when the caller gives none.
  put(root / "cur" / "BIG.MES", std::string(Files::kDefaultMaxBytes + 1, '\n'));
  EXPECT_THROW(f.read("BIG.MES"), DiskError);
}

TEST_F(FilesTest, OnlyRegularFilesAreListedAndOpened) {
  const fs::path cur = root / "cur";
  put(root / "elsewhere.txt", "linked");
  // Opening a pipe for reading normally blocks until a writer comes, and /dev/zero below never
  // ends, so a read that let either through would hang the test.
  ASSERT_EQ(::mkfifo((cur / "PIPE.MES").c_str(), 0644), 0);
  fs::create_symlink(root / "nothing", cur / "GONE.MES");
  fs::create_symlink("/dev/zero", cur / "ZERO.MES");
  // A link is judged by what it leads to: this one reaches a regular file and is listed and read
  // like one.
  fs::create_symlink(root / "elsewhere.txt", cur / "LINK.MES");
  put(cur / "PLAIN.MES", "plain");
  Files f = make();
  std::vector<std::string> listed;
  for (const DirEntry& e : f.list("*.MES")) listed.push_back(e.name);
  EXPECT_EQ(listed, (std::vector<std::string>{"LINK.MES", "PLAIN.MES"}));
  EXPECT_EQ(f.read("link.mes"), "linked");
  // Refused at once: nothing waits for a writer or reads a device.
  for (const char* name : {"PIPE.MES", "GONE.MES", "ZERO.MES"}) {
    EXPECT_THROW(f.read(name), DiskError) << name;
    EXPECT_THROW(f.readData(name), DiskError) << name;
    EXPECT_FALSE(f.exists(name)) << name;
  }
}

TEST_F(FilesTest, TheTemporaryFileOfASaveNeverFollowsAPlantedLink) {
  const fs::path cur = root / "cur";
  put(root / "victim.txt", "outside");
  // Every name an earlier build would have used for this process.
  fs::create_symlink(root / "victim.txt", cur / (".glowtype-" + std::to_string(::getpid()) + ".tmp"));
  // The mask is set so that the mode expected below is certain: 0666 without 022 is 0644. It
  // belongs to the whole process, so it is put back after the write.
  const mode_t oldMask = ::umask(022);
  Files f = make();
  f.write("NEW.MES", "message");
  ::umask(oldMask);
  EXPECT_EQ(get(root / "victim.txt"), "outside");
  EXPECT_EQ(get(cur / "NEW.MES"), "message");
  struct stat st {};
  // lstat looks at the entry itself; stat would follow a link and report its target as a regular
  // file.
  ASSERT_EQ(::lstat((cur / "NEW.MES").c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  EXPECT_EQ(names().size(), 2u);  // the new file and the planted link
}

TEST_F(FilesTest, LeftoverTemporaryFilesAreRemovedButNoneOfASaveUnderWay) {
  const fs::path cur = root / "cur";
  put(root / "victim.txt", "outside");
  put(cur / ".glowtype-a1B2c3D4e5F6.tmp", "left by a killed save");
  put(cur / ".glowtype-4242.tmp", "left by an older build");
  put(cur / ".glowtype-busy00000000.tmp", "a save under way");
  // The folder and the link below have names of the right form but are not regular files, so the
  // clean-up must leave them and the link's target alone.
  fs::create_directories(cur / ".glowtype-dir.tmp");
  fs::create_symlink(root / "victim.txt", cur / ".glowtype-link.tmp");
  put(cur / "KEEP.TMP", "not ours");
  // An flock lock belongs to the open file, not the process, so a lock held through this
  // descriptor also stops the clean-up in this same process, just as another run's save would.
  const int busy = ::open((cur / ".glowtype-busy00000000.tmp").c_str(), O_RDONLY);
  ASSERT_GE(busy, 0);
  ASSERT_EQ(::flock(busy, LOCK_EX), 0);
  make().removeLeftoverTemporaries();
  ::close(busy);
  // Gone are the two unlocked regular files whose names start with .glowtype- and end in .tmp.
  // KEEP.TMP lacks that start.
  EXPECT_EQ(names(), (std::vector<std::string>{".glowtype-busy00000000.tmp", ".glowtype-dir.tmp", ".glowtype-link.tmp",
                                               "KEEP.TMP"}));
  EXPECT_EQ(get(root / "victim.txt"), "outside");
}

// Another run's start-up clean-up, over and over while saves are made:
// every save lands, none is taken half-way.
TEST_F(FilesTest, ACleanUpRacingSavesNeverTakesOneUnderWay) {
  // Shared by both threads, and the cleaner's only signal to stop; it must be cleared before the
  // join or the join never returns.
  std::atomic<bool> saving = true;
  std::thread cleaner([&] {
    Files other = make();
    while (saving) other.removeLeftoverTemporaries();
  });
  Files f = make();
  int failed = 0;
  std::string said;
  for (int i = 0; i < 1000; ++i) {
    // An error leaving the test here would destroy a thread not yet joined, which ends the whole
    // program, so failures are counted and the last text kept for the report.
    try {
      f.write("SIGN.MES", "save " + std::to_string(i));
    } catch (const DiskError& e) {
      ++failed;
      said = e.what();
    }
  }
  saving = false;
  cleaner.join();
  EXPECT_EQ(failed, 0) << said;
  // i runs from 0 to 999, so this is the last save, whole.
  EXPECT_EQ(get(root / "cur" / "SIGN.MES"), "save 999");
  EXPECT_EQ(names(), std::vector<std::string>{"SIGN.MES"});
}

// A sync renames files into place and away while the sign asks what is
// there: a file is absent or a file, never unreadable because it left, or
// "not a plain file" because it arrived, between two looks at its name.
TEST_F(FilesTest, AFileRenamedInWhileItsKindIsAskedIsAbsentOrAFile) {
  const fs::path cur = root / "cur";
  put(root / "schedule.txt", "* 00:00 24:00 fileconf.dat\n");
  std::atomic<bool> syncing = true;
  std::thread sync([&] {
    while (syncing) {
      // Both folders lie under one root, so each rename is a single step and the name never stands
      // for a half-made file.
      fs::rename(root / "schedule.txt", cur / "schedule.txt");
      fs::rename(cur / "schedule.txt", root / "schedule.txt");
    }
  });
  Files f = make();
  int odd = -1;  // the first kind that is neither
  // Many looks are needed to hit the short moment between two renames; the loop ends early at the
  // first wrong answer.
  for (int i = 0; i < 30000 && odd < 0; ++i)
    if (const EntryKind k = f.kind("schedule.txt"); k != EntryKind::None && k != EntryKind::File) odd = static_cast<int>(k);
  syncing = false;
  sync.join();
  EXPECT_EQ(odd, -1) << "Unreadable is 2, Other 4";
}

TEST_F(FilesTest, RemoveDeletesTheFileOfAnyCaseButNotAReadOnlyOne) {
  put(root / "cur" / "Gone.Mes", "x");
  put(root / "cur" / "Locked.Mes", "kept");
  ::chmod((root / "cur" / "Locked.Mes").c_str(), 0444);
  Files f = make();
  f.remove("GONE.MES");
  // Deleting, too, asks the system for permission on the folder alone, so the file's own read-only
  // mode must be checked by Files.
  EXPECT_THROW(f.remove("LOCKED.MES"), DiskError);
  EXPECT_EQ(names(), std::vector<std::string>{"Locked.Mes"});
}

TEST_F(FilesTest, ListingGivesUpperCaseDosNamesSortedWithTheirAttributes) {
  put(root / "cur" / "b.mes", "");
  put(root / "cur" / "A.MES", "");
  put(root / "cur" / "locked.mes", "");
  ::chmod((root / "cur" / "locked.mes").c_str(), 0444);
  put(root / "cur" / "longername.mes", "");  // no 8.3 form: not listed
  put(root / "cur" / "x.mess", "");          // extension too long
  put(root / "cur" / "two.dots.mes", "");
  put(root / "cur" / "config.dat", "");
  put(root / "cur" / ".hidden", "");
  fs::create_directories(root / "cur" / "dir.mes");
  Files f = make();

  const std::vector<DirEntry> mes = f.list("*.MES");
  std::vector<std::pair<std::string, int>> got;
  for (const DirEntry& e : mes) got.emplace_back(e.name, e.attribute);
  // The attributes are the DOS bits: 1 for read-only, 16 for a directory. Names are sorted after
  // being put in upper case, so b.mes follows A.MES.
  EXPECT_EQ(got, (std::vector<std::pair<std::string, int>>{{"A.MES", 0}, {"B.MES", 0}, {"DIR.MES", 16}, {"LOCKED.MES", 1}}));

  std::vector<std::string> all;
  for (const DirEntry& e : f.list("*.*")) all.push_back(e.name);
  EXPECT_EQ(all, (std::vector<std::string>{"A.MES", "B.MES", "CONFIG.DAT", "DIR.MES", "LOCKED.MES"}));
}

TEST_F(FilesTest, NamesDifferingOnlyInCaseAreListedOnce) {
  // On a file system that tells case apart these are two files, but both become MSG.MES in the
  // listing.
  put(root / "cur" / "msg.mes", "");
  put(root / "cur" / "MSG.MES", "");
  Files f = make();
  const std::vector<DirEntry> entries = f.list("*.MES");
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, "MSG.MES");
}

TEST_F(FilesTest, ListingPatternsWithQuestionMarksAndStars) {
  for (const char* n : {"AB.MES", "AC.MES", "ABC.MES", "NOEXT", "A.M"}) put(root / "cur" / n, "");
  Files f = make();
  auto list = [&](const char* pattern) {
    std::vector<std::string> out;
    for (const DirEntry& e : f.list(pattern)) out.push_back(e.name);
    return out;
  };
  // A question mark stands for one character, so ABC.MES, with two after the A, stays out.
  EXPECT_EQ(list("A?.MES"), (std::vector<std::string>{"AB.MES", "AC.MES"}));
  EXPECT_EQ(list("a*.mes"), (std::vector<std::string>{"AB.MES", "ABC.MES", "AC.MES"}));
  // The extension must match to its end: M alone does not take in MES.
  EXPECT_EQ(list("*.M"), std::vector<std::string>{"A.M"});
  EXPECT_EQ(list("*.M*"), (std::vector<std::string>{"A.M", "AB.MES", "ABC.MES", "AC.MES"}));
  // A pattern without a dot asks for names without an extension.
  EXPECT_EQ(list("*"), std::vector<std::string>{"NOEXT"});
  EXPECT_EQ(list("ABC.MES"), std::vector<std::string>{"ABC.MES"});
}

TEST_F(FilesTest, InjectedFaultsHideFilesAndFailReads) {
  put(root / "cur" / "CONFIG.DAT", "x");
  put(root / "cur" / "FILECONF.DAT", "y");
  put(root / "data" / "arial.FFF", "z");
  Files f = make();
  // Fault names are matched without regard to case too. A missing file vanishes from exists, read,
  // readData and list alike, though it is on disk.
  f.faults.missing = {"config.dat", "ARIAL.FFF"};
  f.faults.failRead = {"fileconf.dat"};
  EXPECT_FALSE(f.exists("CONFIG.DAT"));
  EXPECT_THROW(f.read("CONFIG.DAT"), DiskError);
  EXPECT_THROW(f.readData("arial.fff"), DiskError);
  EXPECT_TRUE(f.list("CONFIG.DAT").empty());
  // A failRead file is still there to be seen; it is the reading that throws.
  EXPECT_TRUE(f.exists("FILECONF.DAT"));
  EXPECT_THROW(f.read("FILECONF.DAT"), DiskError);
}

}  // namespace
}  // namespace glowtype
