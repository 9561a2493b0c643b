/*
 * Pins the exact bytes of config.dat and checks that settings survive being written and read
 * again. The format tests compare the string from FormatConfig directly. The ConfigFile tests get
 * a folder of their own, fill it through WriteConfig or with raw bytes, and read it with
 * ReadConfig. The reader takes looser input than the writer produces, so hand-made files are
 * tested as well as round trips.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/disk_error.h"
#include "setup/program_config.h"

namespace glowtype {
namespace {

std::string Blanks(int n) { return std::string(static_cast<size_t>(n), ' '); }

// Five numbers of 14 columns make 70 bytes, "none\r" brings it to 75, the 14 blanks to 89 and
// "M\r\n" to 92.
TEST(ConfigFormat, DefaultsAreTheNinetyTwoBytes) {
  const std::string expected = " 2 " + Blanks(11) + " 0 " + Blanks(11) + " 15 " + Blanks(10) + " 1 " + Blanks(11) +
                               " 1 " + Blanks(11) + "none\r" + Blanks(14) + "M\r\n";
  ASSERT_EQ(expected.size(), 92u);
  EXPECT_EQ(FormatConfig(ProgramConfig{}), expected);
}

// The leading blank or minus sign counts towards the 14 columns: "-1 " needs 11 blanks after it
// just as " 3 " does, while " 14 " needs 10. The empty last text comes out as "M".
TEST(ConfigFormat, EveryNumberKeepsItsFourteenColumnZone) {
  ProgramConfig c;
  c.justify = 3;
  c.screenColor = 14;
  c.textColor = -1;
  c.speed = 4;
  c.font = 10;
  c.extraText1 = "abc";
  c.extraText2 = "";
  EXPECT_EQ(FormatConfig(c), " 3 " + Blanks(11) + " 14 " + Blanks(10) + "-1 " + Blanks(11) + " 4 " + Blanks(11) +
                                 " 10 " + Blanks(10) + "abc\r" + Blanks(14) + "M\r\n");
}

class ConfigFile : public ::testing::Test {
 protected:
  // The process id and test name keep tests running at the same time out of each other's folders.
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("gt-config-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    files_ = std::make_unique<Files>(dir_.string(), "");
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // The temporary stream closes at the end of the statement, so the bytes are written out before a
  // reader opens the file. Binary mode keeps \r and \n as given.
  void put(const std::string& bytes) { std::ofstream(dir_ / "config.dat", std::ios::binary) << bytes; }
  std::string bytes() {
    std::ifstream in(dir_ / "config.dat", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  std::filesystem::path dir_;
  std::unique_ptr<Files> files_;
};

TEST_F(ConfigFile, WrittenSettingsReadBackUnchanged) {
  ProgramConfig c;
  c.justify = 1;
  c.screenColor = 4;
  c.textColor = 14;
  c.speed = 3;
  c.font = 5;
  c.extraText2 = "Q";
  WriteConfig(*files_, c);
  EXPECT_EQ(bytes(), FormatConfig(c));
  const ProgramConfig r = ReadConfig(*files_);
  EXPECT_EQ(r.justify, 1);
  EXPECT_EQ(r.screenColor, 4);
  EXPECT_EQ(r.textColor, 14);
  EXPECT_EQ(r.speed, 3);
  EXPECT_EQ(r.font, 5);
  EXPECT_EQ(r.extraText1, "");  // stored as "none"
  EXPECT_EQ(r.extraText2, "Q");
  // A real first text goes through as it is.
  c.extraText1 = "hello there";
  WriteConfig(*files_, c);
  EXPECT_EQ(ReadConfig(*files_).extraText1, "hello there");
}

TEST_F(ConfigFile, ListInputAcceptsCommasAndAnyLineEnds) {
  put("3,7,1,2,4\nfirst\r\nsecond\n");
  const ProgramConfig r = ReadConfig(*files_);
  EXPECT_EQ(r.justify, 3);
  EXPECT_EQ(r.screenColor, 7);
  EXPECT_EQ(r.textColor, 1);
  EXPECT_EQ(r.speed, 2);
  EXPECT_EQ(r.font, 4);
  EXPECT_EQ(r.extraText1, "first");
  EXPECT_EQ(r.extraText2, "second");
}

TEST_F(ConfigFile, WhatTheReaderTakesIsWrittenSoThatItReadsBack) {
  // An empty last text (ended by a comma) passes the reader; written back
  // as nothing it would not.
  put(" 2 0 15 1 1 none\r" + std::string(14, ' ') + ",\r\n");
  ProgramConfig c = ReadConfig(*files_);
  EXPECT_EQ(c.extraText2, "");
  WriteConfig(*files_, c);
  EXPECT_EQ(ReadConfig(*files_).extraText2, "M");
  put("1,2,3,4,5,,x\r\n");  // an empty first text
  c = ReadConfig(*files_);
  // The empty first text is stored as "none", which reads back as empty, so unlike an empty last
  // text it survives the trip.
  WriteConfig(*files_, c);
  const ProgramConfig back = ReadConfig(*files_);
  EXPECT_EQ(back.extraText1, "");
  EXPECT_EQ(back.extraText2, "x");
}

TEST_F(ConfigFile, MissingShortOrDamagedFilesFail) {
  EXPECT_THROW(ReadConfig(*files_), DiskError);  // no file
  // In order: an empty file, three of the five numbers, no last text, and a letter where the third
  // number belongs.
  for (const char* bad : {"", " 2  0  15 ", " 2 0 15 1 1 none\r", " 2 0 x 1 1 none\r M\r\n"}) {
    put(bad);
    EXPECT_THROW(ReadConfig(*files_), DiskError) << "file: " << bad;
  }
}

}  // namespace
}  // namespace glowtype
