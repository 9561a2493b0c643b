// A machine for playing messages in-process: a host with a virtual clock
// whose keys arrive at a chosen poll or a chosen time, a temporary current
// folder with small stroke fonts of our own, and a program state. Messages
// are built in code, a row at a time.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "frame/state.h"
#include "platform/host.h"
#include "toolkit/machine.h"

namespace glowtype::testing {

inline constexpr int64_t kSecondNs = 1'000'000'000;

class ClockHost : public Host {
 public:
  ClockHost() { screen_.setGraphicsMode(); }

  std::string pollKey() override {
    ++polls;
    if ((keyAtPoll > 0 && polls == keyAtPoll) || (keyAtNs >= 0 && nowNs >= keyAtNs)) {
      keyAtNs = -1;
      ++keysTaken;
      atKey = std::make_unique<Screen>(screen_);  // what the user saw when pressing it
      return "x";
    }
    nowNs += pollStepNs;  // an empty poll takes a little time, so loops move on
    return "";
  }
  void waitDisplayCycles(int64_t cycles) override {
    if (cycles > 0) nowNs += cycles * kSecondNs / 31469;
  }
  void waitVerticalRetrace() override {
    ++retraces;
    const double frame = kSecondNs / 59.94;
    nowNs = static_cast<int64_t>((std::floor(nowNs / frame) + 1) * frame) + 1;
  }
  double timer() override {
    nowNs += 100'000;
    const double dayNs = 86400.0 * kSecondNs;
    const double secondsOfDay = std::fmod(static_cast<double>(nowNs), dayNs) / kSecondNs;
    return std::floor(secondsOfDay * 18.2065) / 18.2065;
  }
  LocalTime localTime() override {
    LocalTime t;
    t.secondOfDay = static_cast<int>(timer());
    return t;
  }
  void tone(double, double seconds) override { nowNs += static_cast<int64_t>(seconds * kSecondNs); }
  void chargeDrawing(int64_t ns) override { nowNs += ns; }
  uint32_t randomSeed() override { return 1; }
  Screen& screen() override { return screen_; }

  double seconds() const { return static_cast<double>(nowNs) / kSecondNs; }

  Screen screen_;
  int64_t nowNs = 12LL * 3600 * kSecondNs;  // noon
  int64_t polls = 0;
  int64_t keyAtPoll = 0;  // a key is waiting at this poll (0: never)
  int64_t keyAtNs = -1;   // a key is waiting from this virtual time on
  int64_t retraces = 0;
  int64_t keysTaken = 0;
  int64_t pollStepNs = 500'000;
  std::unique_ptr<Screen> atKey;
};

// A stroke font whose every drawable character is one vertical stroke at
// x = 4 x font number in its cell, from y 5 to y 40; the blank has none.
inline std::string TestFontFile(int fontNumber) {
  std::vector<int16_t> words(454, 0);
  const int g = 4;
  words[0] = g;
  words[2] = 1;  // the blank: E below S
  words[3] = 0;
  for (int k = 33; k <= 255; ++k) {
    words[g + 2 * (k - 33)] = 450;
    words[g + 2 * (k - 33) + 1] = 450;
  }
  words[450] = static_cast<int16_t>(4 * fontNumber);
  words[451] = 5;
  words[452] = static_cast<int16_t>(4 * fontNumber);
  words[453] = 40;
  std::string bytes = {static_cast<char>(0xFD), 0, 0, 0, 0};
  const uint16_t length = static_cast<uint16_t>(words.size() * 2);
  bytes += static_cast<char>(length & 0xFF);
  bytes += static_cast<char>(length >> 8);
  for (int16_t w : words) {
    bytes += static_cast<char>(w & 0xFF);
    bytes += static_cast<char>((static_cast<uint16_t>(w) >> 8) & 0xFF);
  }
  return bytes;
}

// True when every pixel of the rectangle (corners included) is colour c.
inline bool All(const Screen& s, int x1, int y1, int x2, int y2, int c) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (s.at(x, y) != c) return false;
  return true;
}
inline int Count(const Screen& s, int x1, int y1, int x2, int y2, int c) {
  int n = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) n += s.at(x, y) == c;
  return n;
}

// The attributes of a line, by name; the defaults are a white-on-blue
// Normal left-justified line at 100% in font 1.
struct Row {
  std::string text;
  int screenColor = 1, textColor = 15, underline = 0, justify = 1, height = 1, speed = 1;
  int pauseLine = 0, clearLine = 0, pauseSeconds = 0, firstPixel = 0, underlineEnd = 0;
  int firstChar = 1, lastChar = -1, blink = 0, topTitle = 1, bottomTitle = 1, font = 1;
};

class PlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("gt-play-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    const char* names[] = {"couriern", "century", "arial", "deco", "vogue"};
    for (int f = 1; f <= 5; ++f)
      std::ofstream(dir_ / (std::string(names[f - 1]) + ".FFF"), std::ios::binary) << TestFontFile(f);
    files_ = std::make_unique<Files>(dir_.string(), "");
    m_ = std::make_unique<Machine>(host_, *files_);
    g_ = std::make_unique<Glowtype>(*m_);
    g_->message.master().attr[kScreenColor] = 1;
    g_->message.master().attr[kTextColor] = 15;
    g_->message.master().attr[kFont] = 1;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Puts rows 7, 8, ... and returns the last row.
  int message(const std::vector<Row>& rows) {
    int r = 7;
    for (const Row& row : rows) {
      MessageLine& line = g_->message[r++];
      line.text = row.text;
      const int lastChar = row.lastChar >= 0 ? row.lastChar : static_cast<int>(row.text.size());
      const int values[] = {0,
                            row.screenColor,
                            row.textColor,
                            row.underline,
                            row.justify,
                            row.height,
                            row.speed,
                            row.pauseLine,
                            row.clearLine,
                            row.pauseSeconds,
                            row.firstPixel,
                            row.underlineEnd,
                            row.text.empty() && row.lastChar < 0 ? 0 : row.firstChar,
                            lastChar,
                            row.blink,
                            row.topTitle,
                            row.bottomTitle,
                            row.font};
      for (int a = 1; a <= 17; ++a) line.attr[a] = static_cast<int16_t>(values[a]);
    }
    return r - 1;
  }

  // The screen as it was when the key was taken (the test fails without one).
  const Screen& seen() const {
    EXPECT_TRUE(host_.atKey) << "no key was taken";
    static const Screen none{};
    return host_.atKey ? *host_.atKey : none;
  }

  std::filesystem::path dir_;
  ClockHost host_;
  std::unique_ptr<Files> files_;
  std::unique_ptr<Machine> m_;
  std::unique_ptr<Glowtype> g_;
};

}  // namespace glowtype::testing
