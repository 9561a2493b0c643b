// Messages read from .MES files and played on the simulated host with the
// fonts the program ships.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "frame/state.h"
#include "message/message_file.h"
#include "platform/sim/sim_host.h"
#include "player/effects.h"
#include "player/player.h"

namespace glowtype {
namespace {

// Plays messages and one effect on a simulated host, then judges the run by the screen's pixels,
// the keys left waiting or the host's clock. A test calls start before anything else, since it
// makes the objects the rest use, each built on the ones before it: host and files, then machine,
// then program state. put writes a message into the test's own folder, from where it is read back
// through files_ into g_ and played. The members are declared in that same order, so destruction
// runs backwards and g_ goes before the objects it was built on.
class SimPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("gt-simplay-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The name holds the process id and the test name, so a folder left by an earlier run with the
    // same id is emptied first.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  void start(SimOptions options = {}, const std::string& script = "") {
    host_ = std::make_unique<SimHost>(options);
    host_->screen().setGraphicsMode();
    if (!script.empty()) host_->setScript(ParseSimTokens(script));
    // Messages come from the test's folder, the shipped fonts from the data folder named second.
    files_ = std::make_unique<Files>(dir_.string(), GLOWTYPE_DATA_DIR);
    m_ = std::make_unique<Machine>(*host_, *files_);
    g_ = std::make_unique<Glowtype>(*m_);
  }
  void put(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  // Rows of colour c's pixels: the lowest and highest y where one shows.
  std::pair<int, int> rowsOf(int c) const {
    // Both stay -1 when the colour is nowhere on the screen.
    int top = -1, bottom = -1;
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x)
        if (host_->screen().at(x, y) == c) {
          // y only rises, so the first hit fixes top and the last one leaves bottom.
          if (top < 0) top = y;
          bottom = y;
        }
    return {top, bottom};
  }

  std::filesystem::path dir_;
  std::unique_ptr<SimHost> host_;
  std::unique_ptr<Files> files_;
  std::unique_ptr<Machine> m_;
  std::unique_ptr<Glowtype> g_;
};

// "WWWWWWWWWWWWWWWWWWWW" in a font and height, white on blue; then a PAUSE
// of 100 seconds: the bytes the editor's save would write.
std::string TwentyLetterMessage(int font, int height) {
  auto b = std::make_unique<MessageBuffer>();
  // Fills attr[1] upwards and leaves attr[0] alone; the seventeen values must stand in attribute
  // order, with height fifth, pause seconds ninth and font last.
  const auto set = [](MessageLine& line, std::initializer_list<int> values) {
    int a = 1;
    for (int v : values) line.attr[a++] = static_cast<int16_t>(v);
  };
  (*b)[7].text = "WWWWWWWWWWWWWWWWWWWW";
  set((*b)[7], {1, 15, 0, 1, height, 1, 0, 0, 0, 0, 0, 1, 20, 0, 1, 1, font});
  (*b)[8].text = "---PAUSE 100 SECS---";
  set((*b)[8], {1, 15, 0, 1, 1, 1, 1, 0, 100, 0, 0, 0, 0, 0, 1, 1, 1});
  set(b->master(), {1, 15, 0, 1, 1, 1, 0, 0, 0, 0, 0, 1, 5, 0, 1, 1, 1});
  return formatMessageFile(*b);
}

TEST_F(SimPlay, EveryShippedFontStaysInsideItsBand) {
  for (int font = 1; font <= 5; ++font) {
    for (int height = 1; height <= 2; ++height) {
      // A new host and program state for each pair, so no round sees pixels or a loaded font from
      // the one before.
      start({}, "wait:2000 stop");
      put("BAND.MES", TwentyLetterMessage(font, height));
      const int lastRow = readMessageForPlayer(*files_, "BAND", g_->message);
      ASSERT_EQ(lastRow, 8);
      // The script ends the run during the pause; the screen is as it was.
      EXPECT_THROW(PlayMessage(g_->m, *g_, g_->message, lastRow, 1), HostShutdown);
      const auto [top, bottom] = rowsOf(15);
      EXPECT_GE(top, 0) << "font " << font << " drew nothing";
      // The band is rows 0-47 at height 1 and 0-95 at height 2.
      EXPECT_LE(bottom, 48 * height - 1) << "font " << font << " height " << height;
    }
  }
}

TEST_F(SimPlay, ATypedKeyStopsAPauseAndIsTaken) {
  start({}, "wait:1000 \"x\"");
  put("WAIT.MES", TwentyLetterMessage(1, 1));
  const int lastRow = readMessageForPlayer(*files_, "WAIT", g_->message);
  EXPECT_EQ(PlayMessage(g_->m, *g_, g_->message, lastRow, 0), PlayEnd::Stopped);
  EXPECT_EQ(host_->keysWaiting(), 0u);
  // The key comes at 1 s, so ending before 1.5 s shows that the 100-second pause was cut short.
  EXPECT_LT(host_->nowNs(), 1'500'000'000);
}

TEST_F(SimPlay, AnEffectRunningAtMidnightEndsThen) {
  SimOptions options;
  // Two seconds before midnight: the effect is asked for 600 seconds but must end after about two,
  // give or take a timer tick.
  options.startTime_s = 24 * 3600 - 2;
  start(options);
  EXPECT_EQ(RunEffect(g_->m, *g_, 4, 600), EffectEnd::TimeUp);
  EXPECT_GT(host_->nowNs(), 1'800'000'000);
  EXPECT_LT(host_->nowNs(), 2'200'000'000);
}

}  // namespace
}  // namespace glowtype
