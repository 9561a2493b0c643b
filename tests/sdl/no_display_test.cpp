// glowtype on a machine without a desktop says so in one line and stops.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

// Runs the real glowtype with no display configured and checks its output and exit status, finding
// the program beside the simulator.
std::string ProgramPath() {
  std::string sim = GLOWTYPE_SIM_PATH;
  // "/b/glowtype-sim" becomes "/b/glowtype"; without a slash, npos + 1 wraps to 0 and leaves just
  // "glowtype".
  return sim.substr(0, sim.rfind('/') + 1) + "glowtype";
}

TEST(NoDisplay, OneClearLineAndStatusOne) {
  const std::string program = ProgramPath();
  if (access(program.c_str(), X_OK) != 0) GTEST_SKIP() << program << " is not built";
  // 2>&1 matters because popen's "r" mode captures only standard output.
  const std::string command =
      "cd /tmp && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '" + program + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  std::array<char, 256> chunk;
  while (size_t n = fread(chunk.data(), 1, chunk.size(), pipe)) output.append(chunk.data(), n);
  const int status = pclose(pipe);
  EXPECT_EQ(output,
            "glowtype: no display found (DISPLAY is not set); run it on a desktop, or try glowtype-sim\n");
  // WEXITSTATUS is meaningful only after a normal exit.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
}

}  // namespace
