// glowtype-web as a program: its options and exit statuses, and the
// password it makes for an address beyond the loopback.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "support/sim_run.h"

namespace glowtype {
namespace {

struct WebRun {
  int status;
  std::string out, err;
};

// Runs glowtype-web with the arguments for at most a second (a server
// that started is ended by the time limit: status 124).
WebRun RunWeb(const SimFolder& folder, const std::string& args) {
  const std::string out = folder.path("out.txt"), err = folder.path("err.txt");
  // The key file's default place, away from the user's own.
  const std::string command =
      "XDG_CONFIG_HOME=" + folder.path("config") + " timeout 1 " + std::string(GLOWTYPE_WEB_PATH) + " " + args + " > " + out + " 2> " + err;
  const int raw = std::system(command.c_str());
  WebRun r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, folder.readFile("out.txt"), folder.readFile("err.txt")};
  std::remove(out.c_str());
  std::remove(err.c_str());
  return r;
}

TEST(WebProgram, HelpVersionAndBadUsage) {
  SimFolder folder;
  const WebRun help = RunWeb(folder, "--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--password-file FILE"), std::string::npos);
  const WebRun version = RunWeb(folder, "--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_NE(version.out.find("License GPL-2.0-or-later"), std::string::npos);
  for (const std::string args : {"--bogus", "--listen", "--listen 127.0.0.1", "--listen 127.0.0.1:99999", "extra",
                                 "--dir /nonexistent-folder"}) {
    const WebRun r = RunWeb(folder, args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_NE(r.err.find("glowtype-web: "), std::string::npos) << args;
  }
  const WebRun empty = RunWeb(folder, "--listen 127.0.0.1:0 --password-file /dev/null");
  EXPECT_EQ(empty.status, 1);
  folder.writeFile("short.txt", "nine char\n");
  const WebRun shortPassword = RunWeb(folder, "--listen 127.0.0.1:0 --password-file " + folder.path("short.txt"));
  EXPECT_EQ(shortPassword.status, 1);
  EXPECT_NE(shortPassword.err.find("is 9 characters long; it needs at least 10"), std::string::npos)
      << shortPassword.err;
}

// A page open beyond this machine without a password file: a password is
// made, shown once, and only its hash is kept, readable by the owner
// alone. (Behind a proxy the page is as open as on every address, and the
// test listens on the loopback only.)
TEST(WebProgram, AnOpenAddressMakesAPasswordShownOnceAndKeepsItsHash) {
  SimFolder folder;
  std::filesystem::create_directory(folder.path("sign"));
  const std::string args =
      "--dir " + folder.path("sign") + " --listen 127.0.0.1:0 --public-origin https://sign.example";
  const WebRun first = RunWeb(folder, args);
  const size_t at = first.out.find("password is ");
  ASSERT_NE(at, std::string::npos) << first.out << first.err;
  const std::string password = first.out.substr(at + 12, first.out.find('\n', at) - at - 12);
  EXPECT_EQ(password.size(), 20u);
  // Outside the sign's folder, which a fleet may sync.
  EXPECT_FALSE(folder.exists("sign/web.key"));
  const std::string keyFile = "config/glowtype/web.key";
  const std::string key = folder.readFile(keyFile);
  EXPECT_TRUE(key.starts_with("$y$")) << key;
  EXPECT_EQ(key.find(password), std::string::npos);
  struct stat st {};
  ASSERT_EQ(::stat(folder.path(keyFile).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_NE(first.out.find(folder.path(keyFile) + " keeps only its hash"), std::string::npos) << first.out;

  const WebRun second = RunWeb(folder, args);
  EXPECT_EQ(second.out.find("password"), std::string::npos) << second.out;
  EXPECT_EQ(folder.readFile(keyFile), key);

  // --key-file puts it elsewhere.
  const WebRun elsewhere = RunWeb(folder, args + " --key-file " + folder.path("keys/my.key"));
  EXPECT_NE(elsewhere.out.find("password is "), std::string::npos) << elsewhere.out << elsewhere.err;
  EXPECT_TRUE(folder.readFile("keys/my.key").starts_with("$y$"));
}

// A web.key an older version left in the folder is moved to the key file
// once, saying so; the password it holds stays the password.
TEST(WebProgram, AKeyInTheFolderIsMovedOutOnce) {
  SimFolder folder;
  std::filesystem::create_directory(folder.path("sign"));
  const std::string hash = "$y$j9T$abcdefghijklmnop$0123456789012345678901234567890123456789012\n";
  folder.writeFile("sign/web.key", hash);
  const std::string args =
      "--dir " + folder.path("sign") + " --listen 127.0.0.1:0 --public-origin https://sign.example";
  const WebRun first = RunWeb(folder, args);
  EXPECT_NE(first.err.find("glowtype-web: moved " + folder.path("sign/web.key") + " to " +
                           folder.path("config/glowtype/web.key")),
            std::string::npos) << first.err;
  EXPECT_EQ(first.out.find("password is"), std::string::npos) << "the old password stays: " << first.out;
  EXPECT_FALSE(folder.exists("sign/web.key"));
  EXPECT_EQ(folder.readFile("config/glowtype/web.key"), hash);
  struct stat st {};
  ASSERT_EQ(::stat(folder.path("config/glowtype").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  const WebRun second = RunWeb(folder, args);
  EXPECT_EQ(second.err.find("moved"), std::string::npos) << second.err;
  // One that comes back (a synced copy) is left, and said to be left over.
  folder.writeFile("sign/web.key", hash);
  const WebRun third = RunWeb(folder, args);
  EXPECT_NE(third.err.find("is left over"), std::string::npos) << third.err;
  // A damaged one is refused before anything is moved.
  folder.writeFile("config/glowtype/web.key", "junk\n");
  const WebRun damaged = RunWeb(folder, args);
  EXPECT_EQ(damaged.status, 1) << damaged.err;
  EXPECT_NE(damaged.err.find("web.key is damaged"), std::string::npos) << damaged.err;
}

}  // namespace
}  // namespace glowtype
