// What glowtype-export does with bad input: one line naming the file and
// the reason, status 1 (2 for bad usage), no output and no temporary file
// left, an existing output kept, and never a file written into the
// message folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include "export_fixture.h"

namespace glowtype {
namespace {

struct BadCase {
  const char* what;
  std::vector<std::string> args;  // the output is added
  int status;
  const char* said;  // in the error line
};

TEST(ExportBadInput, EachFailsWithAClearLineAndLeavesNoOutput) {
  ExportFolder folder;
  WriteFadingMessage(folder.dir(), "HELLO");
  folder.writeFile("BAD.MES", " 999 \r\nHELLO\r\n");
  folder.writeFile("fileconf.dat", " 1 \r\n 2 \r\n 0 \r\n");
  folder.writeFile("GONE.SHW", " 1 \r\n 2 \r\n 2 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\nHELLO\r\nGONE\r\n");
  folder.writeFile("BADNAME.SHW", " 1 \r\n 2 \r\n 1 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n../x\r\n");
  const BadCase cases[] = {
      {"missing message", {"NOPE.MES"}, 1, "NOPE.MES"},
      {"damaged message", {"BAD.MES"}, 1, "BAD.MES"},
      {"damaged show", {"fileconf.dat"}, 1, "fileconf.dat"},
      {"show of a missing message", {"GONE.SHW"}, 1, "GONE.MES"},
      {"show with a path for a name", {"BADNAME.SHW"}, 1, "BADNAME.SHW"},
      {"not a message name", {"TOOLONGNAME.MES"}, 1, "TOOLONGNAME.MES"},
      {"neither message nor show", {"notes.txt"}, 1, "notes.txt"},
      {"bad script", {"--script", folder.path("bad.txt")}, 1, "unknown token"},
      {"no input", {}, 2, "INPUT"},
      {"bad frame rate", {"HELLO.MES", "--fps", "0"}, 2, "--fps"},
      {"bad size", {"HELLO.MES", "--size", "big"}, 2, "--size"},
      {"size below the screen", {"HELLO.MES", "--size", "320x200"}, 1, "640x480"},
  };
  // PNG frames are the screen's own size: a size for them is refused.
  const auto sized = folder.exportWith({"HELLO.MES", "--size", "1280x960", "-o", folder.out("frames/")});
  EXPECT_EQ(sized.status, 1) << sized.err;
  EXPECT_NE(sized.err.find("PNG frames are 640x480"), std::string::npos) << sized.err;
  EXPECT_EQ(folder.outFiles(), std::vector<std::string>{});
  folder.writeFile("bad.txt", "Frobnicate\n");
  const std::vector<std::string> before = folder.files();
  for (const BadCase& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"-o", folder.out("film.gif")});
    const auto run = folder.exportWith(args);
    EXPECT_EQ(run.status, c.status) << c.what << ": " << run.err;
    EXPECT_NE(run.err.find(c.said), std::string::npos) << c.what << ": " << run.err;
    EXPECT_TRUE(run.err.starts_with("glowtype-export: ")) << c.what << ": " << run.err;
    EXPECT_EQ(folder.outFiles(), std::vector<std::string>{}) << c.what;
  }
  EXPECT_EQ(folder.files(), before);
}

// A write the system refuses says the system's reason, for each writer:
// here a file-size limit (the export ignores SIGXFSZ as a shell that
// traps it does), standing in for a full disk, which fails the same way.
TEST(ExportBadInput, AFailedWriteSaysTheSystemsReason) {
  ExportFolder folder;
  WriteFadingMessage(folder.dir(), "HELLO");
  struct sigaction ignore {}, before {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &before);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  for (const char* output : {"film.gif", "frames/", "film.mp4"}) {
    rlimit small = old;
    small.rlim_cur = std::string(output) == "frames/" ? 300 : 1500;  // a frame is about 1 KB
    setrlimit(RLIMIT_FSIZE, &small);
    const pid_t pid = folder.start({"HELLO.MES", "-o", folder.out(output), "--quiet"});
    setrlimit(RLIMIT_FSIZE, &old);
    const auto run = folder.finish(pid);
    EXPECT_EQ(run.status, 1) << output << ": " << run.err;
    EXPECT_NE(run.err.find(": file too large"), std::string::npos) << output << ": " << run.err;
    EXPECT_EQ(run.err.find("libpng"), std::string::npos) << output << ": " << run.err;
    EXPECT_EQ(folder.outFiles(), std::vector<std::string>{}) << output;
  }
  sigaction(SIGXFSZ, &before, nullptr);
}

// The message itself is good, so the extension is the sole reason to fail, and it counts as bad
// usage. The slash stands for a folder of frames.
TEST(ExportBadInput, AnUnknownExtensionListsTheFormats) {
  ExportFolder folder;
  WriteFadingMessage(folder.dir(), "HELLO");
  const auto run = folder.exportWith({"HELLO.MES", "-o", folder.out("hello.avi")});
  EXPECT_EQ(run.status, 2);
  for (const char* format : {".mp4", ".webm", ".gif", "/"}) EXPECT_NE(run.err.find(format), std::string::npos) << run.err;
  EXPECT_EQ(folder.outFiles(), std::vector<std::string>{});
}

TEST(ExportBadInput, AnExistingOutputIsReplacedOnlyByACompleteFilm) {
  ExportFolder folder;
  WriteFadingMessage(folder.dir(), "HELLO");
  std::ofstream(folder.out("hello.gif"), std::ios::binary) << "old";
  std::filesystem::create_directories(folder.out("frames"));
  std::ofstream(folder.out("frames/frame-000099.png"), std::ios::binary) << "old";
  for (const char* output : {"hello.gif", "frames/"}) {
    const auto failed = folder.exportWith({"NOPE.MES", "-o", folder.out(output), "--quiet"});
    EXPECT_EQ(failed.status, 1);
  }
  EXPECT_EQ(ReadBytes(folder.out("hello.gif")), "old");
  EXPECT_EQ(ReadBytes(folder.out("frames/frame-000099.png")), "old");
  EXPECT_EQ(folder.outFiles(), (std::vector<std::string>{"frames", "hello.gif"}));

  for (const char* output : {"hello.gif", "frames/"}) {
    const auto done = folder.exportWith({"HELLO.MES", "-o", folder.out(output), "--quiet", "--seconds", "0.5"});
    EXPECT_EQ(done.status, 0) << done.err;
  }
  EXPECT_EQ(DecodeGif(folder.out("hello.gif")).totalCs(), 50);
  EXPECT_FALSE(std::filesystem::exists(folder.out("frames/frame-000099.png")));
  EXPECT_TRUE(std::filesystem::exists(folder.out("frames/frame-000014.png")));
  EXPECT_EQ(folder.outFiles(), (std::vector<std::string>{"frames", "hello.gif"}));
}

TEST(ExportBadInput, AFilmOfAScriptThatSavesLeavesTheMessageFolderAsItWas) {
  ExportFolder folder;
  // The fixture's constructor writes a config.dat, which has to go for the program to start as if
  // for the first time.
  std::filesystem::remove(folder.path("config.dat"));
  WriteFadingMessage(folder.dir(), "HELLO");
  const std::string hello = folder.readFile("HELLO.MES");
  // The first start shows the setup screen; F10 saves config.dat there.
  folder.writeFile("save.txt", "wait:300 F10 wait:300 stop\n");
  // Taken after save.txt is written and while config.dat is absent, so a config.dat saved by the
  // export would show up as a difference.
  const std::vector<std::string> before = folder.files();
  const auto run = folder.exportWith({"--script", folder.path("save.txt"), "-o", folder.out("film.gif"), "--quiet"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(folder.files(), before);
  EXPECT_EQ(folder.readFile("HELLO.MES"), hello);
  // The same keys on glowtype-sim do save it: the film ran them.
  folder.run("wait:300 F10 wait:300 stop");
  EXPECT_TRUE(folder.exists("config.dat"));
}

}  // namespace
}  // namespace glowtype
