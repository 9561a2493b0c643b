// Whatever escapes the program's own traps (out of memory, say) ends it in
// text mode with one line on stderr and status 1, never in an abort.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <stdexcept>

#include "program/program.h"
#include "platform/sim/sim_host.h"

namespace glowtype {
namespace {

// A host whose keyboard read fails the way an allocation or a library can.
struct FailingHost : SimHost {
  std::function<void()> fail;
  std::string pollKey() override {
    fail();
    return "";
  }
};

TEST(EscapedFailure, EndsInTextModeWithOneLineAndStatus1) {
  const std::pair<std::function<void()>, std::string> cases[] = {
      {[] { throw std::bad_alloc(); }, "glowtype: out of memory\n"},
      {[] { throw std::runtime_error("the library gave up"); }, "glowtype: the library gave up\n"},
  };
  for (const auto& [fail, line] : cases) {
    auto host = std::make_unique<FailingHost>();  // the frame is large: off the stack
    host->fail = fail;
    Files files(GLOWTYPE_SOURCE_DIR "/data", GLOWTYPE_SOURCE_DIR "/data");
    Machine machine(*host, files);
    testing::internal::CaptureStderr();
    const int status = RunProgram(machine, "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), line);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(host->screen().mode, VideoMode::Text);
  }
}

}  // namespace
}  // namespace glowtype
