// Where the export writes: a frames folder is written only when it is new,
// empty or holds nothing but an earlier export's frames; temporary files
// of an export killed outright are removed by the next one, those of an
// export still running are not; Ctrl-C and SIGTERM leave nothing behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/inotify.h>

#include <chrono>
#include <thread>

#include "export_fixture.h"

namespace glowtype {
namespace {

namespace fs = std::filesystem;

// Every name under folder, with its first bytes ("name/" for a folder).
std::vector<std::string> Tree(const std::string& folder) {
  std::vector<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    const std::string name = fs::relative(e.path(), folder).string();
    out.push_back(e.is_directory() ? name + "/" : name + "=" + ReadBytes(e.path()).substr(0, 8));
  }
  // Directory iteration has no set order, so without the sort two listings of the same folder
  // could compare unequal.
  std::sort(out.begin(), out.end());
  return out;
}

TEST(ExportOutputFolder, AFolderHoldingAnythingButFramesIsRefusedAndLeftWhole) {
  ExportFolder folder;
  WriteFadingMessage(folder.dir(), "HELLO");
  struct Case {
    const char* what;
    std::vector<std::string> files;  // "name=bytes", or "name/" for a folder
    const char* named;               // the entry the refusal names
  };
  const Case cases[] = {
      {"notes and a folder", {"notes.txt=notes", "sub/", "sub/keep=k"}, "notes.txt"},
      {"a sign's folder", {"HELLO.MES=m", "config.dat=c", "fileconf.dat=f"}, "HELLO.MES"},
      {"frames and one other file", {"frame-000000.png=old", "frame-000001.png=old", "zz.txt=z"}, "zz.txt"},
      {"a folder named like a frame", {"frame-000000.png/"}, "frame-000000.png"},
      {"a frame name of too few digits", {"frame-1.png=x"}, "frame-1.png"},
  };
  for (const Case& c : cases) {
    const std::string out = folder.out("frames");
    // Each case starts from a folder of its own, or the entries of the case before would still be
    // in it.
    fs::remove_all(out);
    fs::create_directories(out);
    // Entries are made in list order, and an ofstream makes no parent folder, so "sub/" must come
    // before "sub/keep=k". The first '=' splits name from bytes: "HELLO.MES=m" becomes HELLO.MES
    // holding "m".
    for (const std::string& f : c.files) {
      if (f.ends_with("/")) fs::create_directories(out + "/" + f);
      else std::ofstream(out + "/" + f.substr(0, f.find('=')), std::ios::binary) << f.substr(f.find('=') + 1);
    }
    const std::vector<std::string> before = Tree(out);
    const auto run = folder.exportWith({"HELLO.MES", "-o", out + "/", "--quiet", "--seconds", "0.2"});
    EXPECT_EQ(run.status, 1) << c.what << ": " << run.err;
    // The comma after the name ends it, so a longer name that merely begins with c.named would not
    // match.
    EXPECT_TRUE(run.err.starts_with("glowtype-export: cannot write " + out + "/: it holds " + c.named + ","))
        << c.what << ": " << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(Tree(out), before) << c.what;
    EXPECT_EQ(folder.outFiles(), std::vector<std::string>{"frames"}) << c.what;  // no temporary left
  }
}

TEST(ExportOutputFolder, ANewOrEmptyFolderIsWrittenAndEarlierFramesAreReplaced) {
  ExportFolder folder;
  WriteFadingMessage(folder.dir(), "HELLO");
  const std::string out = folder.out("frames");
  auto exportFrames = [&](const char* seconds) {
    const auto run = folder.exportWith({"HELLO.MES", "-o", out + "/", "--quiet", "--seconds", seconds, "--fps", "10"});
    EXPECT_EQ(run.status, 0) << run.err;
  };
  exportFrames("0.5");  // new
  // 0.5 s at 10 frames a second is 5 frames, and the 0.3 s film after it needs these five in place
  // to show that two are removed.
  EXPECT_EQ(Tree(out).size(), 5u);
  exportFrames("0.3");  // earlier frames: replaced, those beyond the new last removed
  const std::vector<std::string> three = Tree(out);
  ASSERT_EQ(three.size(), 3u);
  // Numbers start at 0, so the third frame is 000002. Tree keeps 8 bytes of each file, enough for
  // the PNG mark checked here.
  EXPECT_TRUE(three[2].starts_with("frame-000002.png=\x89PNG")) << three[2].substr(0, 20);
  fs::remove_all(out);
  fs::create_directories(out);
  // Mode 0750 is set outright, whatever the umask, and is neither the usual 0755 of a new folder
  // nor the 0700 of a private temporary one, so putting another folder in its place would show.
  fs::permissions(out, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  exportFrames("0.2");  // empty: written, and it keeps its own mode
  EXPECT_EQ(Tree(out).size(), 2u);
  // The mask keeps the nine rwx bits and drops others, such as a set-group-ID bit inherited from
  // the parent folder.
  EXPECT_EQ(fs::status(out).permissions() & fs::perms::all,
            fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  EXPECT_EQ(folder.outFiles(), std::vector<std::string>{"frames"});
}

TEST(ExportOutputFolder, TheNextExportRemovesOnlyItsOwnLeftoversThatNoRunHolds) {
  ExportFolder folder;
  WriteFadingMessage(folder.dir(), "HELLO");
  std::ofstream(folder.out(".film.gif.part-dead01"), std::ios::binary) << "left by a killed export";
  fs::create_directories(folder.out(".frames.part-dead02/"));
  std::ofstream(folder.out(".frames.part-dead02/frame-000000.png"), std::ios::binary) << "x";
  std::ofstream(folder.out(".film.gif.part-busy03"), std::ios::binary) << "an export under way";
  std::ofstream(folder.out(".other.gif.part-dead04"), std::ios::binary) << "another output's";
  std::ofstream(folder.out(".film.gif.part-toolong5"), std::ios::binary) << "not the pattern";
  // An flock lasts as long as its open file description, so this descriptor stays open until both
  // exports below have ended. Closed earlier, the file would look like any other leftover.
  const int busy = ::open(folder.out(".film.gif.part-busy03").c_str(), O_RDONLY);
  ASSERT_GE(busy, 0);
  ASSERT_EQ(::flock(busy, LOCK_EX), 0);
  // Two outputs, because leftovers go by output name: film.gif accounts for the dead01 file,
  // frames/ for the dead02 folder.
  for (const char* output : {"film.gif", "frames/"}) {
    const auto run = folder.exportWith({"HELLO.MES", "-o", folder.out(output), "--quiet", "--seconds", "0.2"});
    EXPECT_EQ(run.status, 0) << run.err;
  }
  ::close(busy);
  EXPECT_EQ(folder.outFiles(), (std::vector<std::string>{".film.gif.part-busy03", ".film.gif.part-toolong5",
                                                         ".other.gif.part-dead04", "film.gif", "frames"}));
}

// Waits until the folder holds an entry whose name starts with prefix.
bool AppearsIn(const std::string& folder, const std::string& prefix) {
  // 400 tries 25 ms apart, so about 10 seconds before giving up.
  for (int i = 0; i < 400; ++i) {
    // With the error code, a folder that cannot be opened gives an empty loop and another try
    // instead of an exception.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
      if (e.path().filename().string().starts_with(prefix)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  return false;
}

TEST(ExportInterrupted, SigintAndSigtermRemoveTheTemporaryFilesAndTheFolderCopy) {
  ExportFolder folder;
  WriteFadingMessage(folder.dir(), "HELLO");
  fs::create_directories(folder.out("tmp"));
  // 600000 ms is ten minutes of script, so the signal arrives while the film is still being made.
  folder.writeFile("long.txt", "wait:600000 stop\n");
  struct Case {
    int signal, status;
    std::vector<std::string> args;
    bool copies;  // a script film: a copy of the folder under TMPDIR
  };
  // The statuses follow the shell's 128 plus the signal number: SIGINT is 2, giving 130, and
  // SIGTERM is 15, giving 143.
  const Case cases[] = {
      // A day of film: far longer than the test waits.
      {SIGINT, 130, {"HELLO.MES", "--seconds", "86400", "-o", folder.out("film.gif")}, false},
      {SIGTERM, 143, {"HELLO.MES", "--seconds", "86400", "-o", folder.out("frames/")}, false},
      {SIGTERM, 143, {"--script", folder.path("long.txt"), "--seconds", "86400", "-o", folder.out("film.gif")}, true},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.push_back("--quiet");
    const pid_t pid = folder.start(args, {"TMPDIR=" + folder.out("tmp")});
    // The "." prefix finds the hidden temporary, as directory iteration skips "." and "..". The
    // result is kept and asserted after finish, since a failed ASSERT here would leave the test
    // with the export still running.
    const bool started = AppearsIn(folder.out(""), ".") && (!c.copies || AppearsIn(folder.out("tmp"), "glowtype-export-"));
    ::kill(pid, c.signal);
    const auto run = folder.finish(pid);
    ASSERT_TRUE(started) << run.err;
    EXPECT_EQ(run.status, c.status) << run.err;
    // The tmp folder made above is all that may remain: neither a temporary nor a finished film.
    EXPECT_EQ(folder.outFiles(), std::vector<std::string>{"tmp"}) << run.err;
    EXPECT_TRUE(fs::is_empty(folder.out("tmp")));
  }
}

TEST(ExportInterrupted, AScriptFilmCopiesTheFolderOnce) {
  ExportFolder folder;
  fs::create_directories(folder.out("tmp"));
  folder.writeFile("keys.txt", "wait:500 stop\n");
  // Non-blocking, so that the read loop below ends once the queue is empty instead of waiting for
  // more events.
  const int watch = inotify_init1(IN_NONBLOCK);
  ASSERT_GE(watch, 0);
  // The watch is set before the export starts, and the kernel queues events until they are read,
  // so a copy already removed still counts. It does not reach into subfolders, so files made
  // inside a copy add nothing.
  ASSERT_GE(inotify_add_watch(watch, folder.out("tmp").c_str(), IN_CREATE), 0);
  const pid_t pid = folder.start({"--script", folder.path("keys.txt"), "-o", folder.out("film.gif"), "--quiet"},
                                 {"TMPDIR=" + folder.out("tmp")});
  const auto run = folder.finish(pid);
  ASSERT_EQ(run.status, 0) << run.err;
  int copies = 0;
  // The buffer is read through inotify_event pointers and so needs that type's alignment.
  alignas(inotify_event) char events[64 * 1024];
  for (ssize_t n; (n = ::read(watch, events, sizeof events)) > 0;)
    for (char* at = events; at < events + n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(at);
      if (e->len > 0 && std::string(e->name).starts_with("glowtype-export-")) ++copies;
      // Records vary in length: len counts the name with its padding of null bytes, so the step
      // lands on the next header.
      at += sizeof(inotify_event) + e->len;
    }
  ::close(watch);
  EXPECT_EQ(copies, 1);
  // The script waits 500 ms, which is 50 hundredths of a second of film.
  EXPECT_EQ(DecodeGif(folder.out("film.gif")).totalCs(), 50);
}

}  // namespace
}  // namespace glowtype
