// status.txt as the sign writes it and as the web reads it back.
#include "sign/status_file.h"

#include <gtest/gtest.h>

namespace glowtype {
namespace {

// Every state goes through FormatSignStatus and ParseSignStatus. The size check ties the number of
// keys read back to kSignStatusKeys, and at() throws for a key that is absent, so a field without
// a value must still be written.
TEST(SignStatusFile, WhatIsWrittenIsReadBackKeyByKey) {
  for (SignState state : {SignState::Playing, SignState::Off, SignState::WaitingForFiles, SignState::StoppedByKey,
                          SignState::DiskError}) {
    SignStatus s{state, "NIGHT.SHW", state == SignState::Playing ? "HELLO" : "", {}};
    s.since.year = 2026, s.since.month = 12, s.since.day = 24, s.since.secondOfDay = 10 * 3600 + 15 * 60 + 2;
    s.updated = s.since;
    // 61 seconds change both the minute and the second: 10:15:02 becomes 10:16:03.
    s.updated.secondOfDay += 61;
    // Set for every state, but only StoppedByKey may write it; the others must give an empty
    // value.
    s.screen = Place::Picker;
    s.sign = "shop-2";
    // Set after the copy, so only updated has this offset and the zone must come from it: -330
    // minutes is -(5 * 60 + 30), "-05:30".
    s.updated.utcOffsetMinutes = -330;
    const auto fields = ParseSignStatus(FormatSignStatus(s));
    ASSERT_EQ(fields.size(), std::size(kSignStatusKeys));
    EXPECT_EQ(fields.at("state"), SignStateName(state));
    EXPECT_EQ(fields.at("show"), "NIGHT.SHW");
    EXPECT_EQ(fields.at("message"), s.message);
    EXPECT_EQ(fields.at("since"), "2026-12-24T10:15:02");
    EXPECT_EQ(fields.at("updated"), "2026-12-24T10:16:03");
    EXPECT_EQ(fields.at("screen"), state == SignState::StoppedByKey ? "picker" : "");
    EXPECT_EQ(fields.at("sign"), "shop-2");
    EXPECT_EQ(fields.at("zone"), "-05:30");
  }
  EXPECT_EQ(FormatZone(60), "+01:00");
  EXPECT_EQ(FormatZone(0), "+00:00");
  EXPECT_EQ(FormatZone(13 * 60 + 45), "+13:45");
}

// The one line for the service manager (systemctl status).
TEST(SignStatusFile, OneLineForTheServiceManager) {
  SignStatus s{SignState::Playing, "fileconf.dat", "HELLO", {}};
  EXPECT_EQ(SignStatusLine(s), "playing HELLO (fileconf.dat)");
  s = {SignState::WaitingForFiles, "NIGHT.SHW", "", {}};
  EXPECT_EQ(SignStatusLine(s), "waiting for files (NIGHT.SHW)");
  s = {SignState::Off, "", "", {}};
  EXPECT_EQ(SignStatusLine(s), "off");
  // The show is filled in here too, yet the line must name the screen in its place.
  s = {SignState::StoppedByKey, "fileconf.dat", "", {}};
  s.screen = Place::Editor;
  EXPECT_EQ(SignStatusLine(s), "stopped by a key (editor)");
}

TEST(SignStatusFile, ReadingTakesCrLfBlanksAndStrayLines) {
  // The first colon splits a line, so extra keeps "1:2"; the last line counts without a newline.
  const auto fields = ParseSignStatus("state :  off \r\nno colon here\nshow:\nstate: playing\nextra: 1:2");
  EXPECT_EQ(fields.at("state"), "playing");  // the last line of a key wins
  EXPECT_EQ(fields.at("show"), "");
  EXPECT_EQ(fields.at("extra"), "1:2");
  EXPECT_FALSE(fields.contains("no colon here"));
  EXPECT_TRUE(ParseSignStatus("").empty());
}

}  // namespace
}  // namespace glowtype
