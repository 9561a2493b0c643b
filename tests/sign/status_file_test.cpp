// status.txt as the sign writes it and as the web reads it back.
#include "sign/status_file.h"

#include <gtest/gtest.h>

namespace glowtype {
namespace {

TEST(SignStatusFile, WhatIsWrittenIsReadBackKeyByKey) {
  for (SignState state : {SignState::Playing, SignState::Off, SignState::WaitingForFiles}) {
    SignStatus s{state, "NIGHT.SHW", state == SignState::Playing ? "HELLO" : "", {}};
    s.since.year = 2026, s.since.month = 12, s.since.day = 24, s.since.secondOfDay = 10 * 3600 + 15 * 60 + 2;
    const auto fields = ParseSignStatus(FormatSignStatus(s));
    ASSERT_EQ(fields.size(), std::size(kSignStatusKeys));
    EXPECT_EQ(fields.at("state"), SignStateName(state));
    EXPECT_EQ(fields.at("show"), "NIGHT.SHW");
    EXPECT_EQ(fields.at("message"), s.message);
    EXPECT_EQ(fields.at("since"), "2026-12-24T10:15:02");
  }
}

TEST(SignStatusFile, ReadingTakesCrLfBlanksAndStrayLines) {
  const auto fields = ParseSignStatus("state :  off \r\nno colon here\nshow:\nstate: playing\nextra: 1:2");
  EXPECT_EQ(fields.at("state"), "playing");  // the last line of a key wins
  EXPECT_EQ(fields.at("show"), "");
  EXPECT_EQ(fields.at("extra"), "1:2");
  EXPECT_FALSE(fields.contains("no colon here"));
  EXPECT_TRUE(ParseSignStatus("").empty());
}

}  // namespace
}  // namespace glowtype
