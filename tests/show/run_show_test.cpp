// The show run on the simulated host, in-process: which message plays
// when, read from the screen colour of each message as the player polls.
#include "show/run_show.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "message/message_file.h"
#include "platform/draw_cost.h"
#include "platform/sim/sim_host.h"
#include "show/show_loop.h"

namespace glowtype {
namespace {

constexpr int64_t kSecondNs = 1'000'000'000;
// PAUSE 1: 100 waits of 275 display cycles, each followed by a key test.
constexpr double kPauseOneSeconds = 100 * (275 / 31469.0 + drawcost::kKeyTestNs / 1e9);

// Samples the middle of the screen at every keyboard poll and keeps the
// sequence of message colours seen (black between messages).
class WatchingHost : public SimHost {
 public:
  using SimHost::SimHost;
  std::string pollKey() override {
    const int c = screen().at(320, 240);
    if (c != last_) {
      if (c != 0) {
        colors.push_back(c);
        startsNs.push_back(nowNs());
      }
      last_ = c;
    }
    return SimHost::pollKey();
  }
  std::vector<int> colors;
  std::vector<int64_t> startsNs;

 private:
  int last_ = 0;
};

class RunShowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("gt-runshow-" + std::to_string(::getpid()) + "-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // A message of one text line on screen colour `color`, held by a PAUSE
  // line so that it lasts about pauseSeconds.
  void writeMessage(const std::string& name, int color, int pauseSeconds) {
    Files files(dir_.string(), "");
    auto b = std::make_unique<MessageBuffer>();
    for (int r = 1; r < kMessageRows; ++r) {
      auto& a = (*b)[r].attr;
      a[kScreenColor] = static_cast<int16_t>(color);
      a[kTextColor] = 15;
      a[kJustify] = a[kHeight] = a[kSpeed] = a[kTopTitle] = a[kBottomTitle] = a[kFont] = 1;
    }
    (*b)[7].text = name;
    (*b)[7].attr[kFirstChar] = 1;
    (*b)[7].attr[kLastChar] = static_cast<int16_t>(name.size());
    (*b)[8].text = "---PAUSE 9 SECONDS--";
    (*b)[8].attr[kPauseLine] = 1;
    (*b)[8].attr[kPauseSeconds] = static_cast<int16_t>(pauseSeconds);
    b->master().text = " ";
    writeMessageFile(files, *b, name);
  }

  // Runs the show with three messages A, B, C (colours 1, 2, 3) of
  // `seconds` each and returns the host after it.
  std::unique_ptr<WatchingHost> run(ShowSettings s, int seconds, const std::string& script = "",
                                    int64_t startTime_s = 12 * 3600, int count = 3) {
    const char* names[] = {"A", "B", "C"};
    ShowList list = {""};
    for (int i = 0; i < count; ++i) {
      writeMessage(names[i], i + 1, seconds);
      list.push_back(names[i]);
    }
    SimOptions options;
    options.maxSeconds = 12 * 3600;
    options.startTime_s = startTime_s;
    auto host = std::make_unique<WatchingHost>(options);
    host->setScript(ParseSimTokens(script));
    Files files(dir_.string(), GLOWTYPE_SOURCE_DIR "/data");
    Machine m(*host, files);
    m.random.seed(5);
    m.screen.setGraphicsMode();
    auto g = std::make_unique<Glowtype>(m);
    s.messageCount = static_cast<int16_t>(count);
    g->show = s;
    g->showList = list;
    RunShow(*g);
    return host;
  }

  std::filesystem::path dir_;
};

ShowSettings Settings(int order, int repeat) {
  ShowSettings s;
  s.displayOrder = static_cast<int16_t>(order);
  s.repeatMode = static_cast<Repeat>(repeat);
  return s;
}

TEST_F(RunShowTest, CountedFiveWithThreeInListOrderPlaysOneTwoThreeOneTwo) {
  ShowSettings s = Settings(2, 3);
  s.timesToShow = 5;
  auto host = run(s, 1);
  EXPECT_EQ(host->colors, (std::vector<int>{1, 2, 3, 1, 2}));
}

TEST_F(RunShowTest, CountedShowPlaysTheIntermissionAfterTheLastMessage) {
  ShowSettings s = Settings(2, 3);
  s.timesToShow = 2;
  s.delaySeconds = 4;
  s.intermissionType = 1;
  auto host = run(s, 1);
  ASSERT_EQ(host->colors, (std::vector<int>{1, 2}));
  // The second message begins after the first (its PAUSE 1) and a
  // 4-second black screen, give or take a tick of the clock.
  EXPECT_NEAR(static_cast<double>(host->startsNs[1] - host->startsNs[0]) / kSecondNs, kPauseOneSeconds + 4, 0.15);
  EXPECT_NEAR(static_cast<double>(host->nowNs() - host->startsNs[1]) / kSecondNs, kPauseOneSeconds + 4, 0.15);
}

TEST_F(RunShowTest, TimedOneMinuteWithMessagesOf25SecondsPlaysThree) {
  ShowSettings s = Settings(2, 2);
  s.timedMinutes = 1;
  // A PAUSE of 27 seconds lasts 23.65 s; with the drawing, a message lasts
  // about 23.7 s.
  auto host = run(s, 27);
  ASSERT_EQ(host->colors, (std::vector<int>{1, 2, 3}));
  const double length = static_cast<double>(host->startsNs[1] - host->startsNs[0]) / kSecondNs;
  EXPECT_NEAR(length, 27 * kPauseOneSeconds + 0.05, 0.1);
  // The third begins at about 50 s; the test before the fourth, at about 75 s, ends the show.
  EXPECT_NEAR(static_cast<double>(host->startsNs[2]) / kSecondNs, 2 * length, 1);
  EXPECT_NEAR(static_cast<double>(host->nowNs()) / kSecondNs, 3 * length, 1);
}

TEST_F(RunShowTest, ATimedShowThatPassesMidnightCountsItsTimeFromMidnight) {
  ShowSettings s = Settings(2, 2);
  s.timedMinutes = 1;
  // Starts at 23:59:30: two messages before midnight, then a full minute.
  auto host = run(s, 27, "", 23 * 3600 + 59 * 60 + 30);
  EXPECT_EQ(host->colors.size(), 5u);
}

TEST_F(RunShowTest, ATimedShowOfTenHoursRunsItsFullTime) {
  ShowSettings s = Settings(2, 2);
  s.timedHours = 10;
  auto host = run(s, 600, "", 0);
  EXPECT_GE(host->nowNs(), 10 * 3600 * kSecondNs);
  EXPECT_LT(host->nowNs(), (10 * 3600 + 700) * kSecondNs);
}

TEST_F(RunShowTest, RandomWithTwoMessagesAlternatesAndWithOneRepeatsIt) {
  auto two = run(Settings(1, 1), 1, "wait:20000 Space", 12 * 3600, 2);
  ASSERT_GE(two->colors.size(), 8u);
  for (size_t i = 1; i < two->colors.size(); ++i) EXPECT_EQ(two->colors[i], 3 - two->colors[i - 1]);
  auto one = run(Settings(1, 1), 1, "wait:10000 Space", 12 * 3600, 1);
  ASSERT_GE(one->colors.size(), 4u);
  for (int c : one->colors) EXPECT_EQ(c, 1);
}

TEST_F(RunShowTest, AKeyDuringAnIntermissionEndsTheShowAtOnce) {
  ShowSettings s = Settings(2, 1);
  s.delayMinutes = 5;
  s.intermissionType = 8;
  // The key comes at 2.75 s, before the twister first reaches the middle
  // of the screen (at about 4 s).
  auto host = run(s, 1, "wait:2500 Space");
  EXPECT_EQ(host->colors, (std::vector<int>{1}));
  EXPECT_LT(host->nowNs(), 3 * kSecondNs);
  EXPECT_EQ(host->screen().at(320, 240), 0);  // the stop path leaves a black screen
}

TEST_F(RunShowTest, WithNoDelayTheNextMessageStartsRightAway) {
  ShowSettings s = Settings(2, 3);
  s.timesToShow = 3;
  auto host = run(s, 2);
  ASSERT_EQ(host->colors.size(), 3u);
  EXPECT_LT(host->startsNs[1] - host->startsNs[0], 3 * kSecondNs);
}

TEST_F(RunShowTest, SavedSettingsThatCannotRunEndAtOnce) {
  ShowSettings counted = Settings(2, 3);  // COUNTED with 0 times
  EXPECT_TRUE(run(counted, 1)->colors.empty());
  ShowSettings timed = Settings(2, 2);  // TIMED with 0:00
  EXPECT_TRUE(run(timed, 1)->colors.empty());
}

TEST_F(RunShowTest, AMissingMessageTakesTheDiskErrorPath) {
  ShowSettings s = Settings(2, 1);
  SimHost host;
  Files files(dir_.string(), GLOWTYPE_SOURCE_DIR "/data");
  Machine m(host, files);
  auto g = std::make_unique<Glowtype>(m);
  g->show = s;
  g->show.messageCount = 1;
  g->showList = {"", "NOPE"};
  EXPECT_THROW(RunShow(*g), DiskError);
}

// The hooks the sign builds on: a message the read hook refuses is passed
// over for the next by the show's order, a new show put in force between
// messages starts from its first message, and a refresh that says Stop
// ends the loop; the show counts as playing only while the loop runs.
TEST_F(RunShowTest, TheLoopsHooksSkipRefusedMessagesTakeANewShowAndStop) {
  const char* names[] = {"A", "B", "C"};
  for (int i = 0; i < 3; ++i) writeMessage(names[i], i + 1, 1);
  SimOptions options;
  options.maxSeconds = 3600;
  WatchingHost host(options);
  Files files(dir_.string(), GLOWTYPE_SOURCE_DIR "/data");
  Machine m(host, files);
  m.screen.setGraphicsMode();
  auto player = std::make_unique<PlayerState>();
  auto message = std::make_unique<MessageBuffer>();
  ShowState show;
  show.show = Settings(2, 1);
  show.show.messageCount = 3;
  show.showList = {"", "A", "B", "C"};
  Activity activity;

  std::vector<std::string> started;
  bool playingInHook = false;
  int refreshes = 0;
  ShowLoopHooks hooks;
  hooks.read = [&](const std::string& name) -> std::optional<int> {
    if (name == "B") return std::nullopt;
    return ReadShowMessage(files, name, *message);
  };
  hooks.started = [&](int position) {
    started.push_back(show.showList[position]);
    playingInHook = activity.showPlaying;
  };
  hooks.refresh = [&] {
    ++refreshes;
    if (refreshes == 4) {
      show.showList = {"", "C", "A"};
      show.show.messageCount = 2;
      return Between::NewShow;
    }
    return refreshes == 7 ? Between::Stop : Between::Go;
  };
  EXPECT_EQ(RunShowLoop(m, *player, show, *message, activity, hooks), ShowLoopEnd::StoppedOnBlank);
  EXPECT_EQ(started, (std::vector<std::string>{"A", "C", "A", "C", "A", "C"}));
  EXPECT_EQ(host.colors, (std::vector<int>{1, 3, 1, 3, 1, 3}));
  EXPECT_TRUE(playingInHook);
  EXPECT_FALSE(activity.showPlaying);
}

}  // namespace
}  // namespace glowtype
