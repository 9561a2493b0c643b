/*
 * Checks that show settings and message names survive being formatted, saved and loaded, and that
 * bad input is refused with a DiskError. Each test works in a temporary folder of its own, made
 * before it and removed after it. Input the formatter would not write is put into fileconf.dat as
 * raw bytes and then loaded.
 */
#include "show/quickshow_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/disk_error.h"

namespace glowtype {
namespace {

class QuickShowFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep tests running at the same time out of each other's
    // folders.
    dir_ = std::filesystem::temp_directory_path() /
           ("gt-qs-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // Binary mode keeps the line ends as given. The stream closes at the end of the statement, so a
  // load that follows sees all the bytes.
  void put(const std::string& bytes) { std::ofstream(dir_ / "fileconf.dat", std::ios::binary) << bytes; }
  std::filesystem::path dir_;
};

TEST_F(QuickShowFile, WritesNineNumbersThenTheNamesAndReadsThemBack) {
  ShowSettings s;
  s.repeatMode = Repeat::Counted;
  s.displayOrder = 2;
  s.messageCount = 2;
  s.timesToShow = 5;
  s.timedHours = 0;
  s.timedMinutes = 0;
  s.delayMinutes = 1;
  s.delaySeconds = 30;
  s.intermissionType = 8;
  // Entry 0 is an empty placeholder that is not written: names count from 1, so two messages make
  // a list of three.
  ShowList list = {"", "ALPHA", "B-2"};
  EXPECT_EQ(FormatQuickShow(s, list),
            " 3 \r\n 2 \r\n 2 \r\n 5 \r\n 0 \r\n 0 \r\n 1 \r\n 30 \r\n 8 \r\nALPHA\r\nB-2\r\n");

  Files files(dir_.string(), "");
  saveQuickShow(files, s, list);
  ShowSettings back;
  ShowList backList;
  loadQuickShow(files, back, backList);
  // Comparing the formatted text checks all nine numbers at once.
  EXPECT_EQ(FormatQuickShow(back, backList), FormatQuickShow(s, list));
  EXPECT_EQ(backList, list);
}

TEST_F(QuickShowFile, ToleratesCommasBlanksAndBareLineEnds) {
  // Three numbers on the first line and six below make the nine; the blanks round HELLO are
  // dropped.
  put("1,1, 1\n0\n0\n0\n0\n0\n0\n  HELLO  \n");
  Files files(dir_.string(), "");
  ShowSettings s;
  ShowList list;
  loadQuickShow(files, s, list);
  EXPECT_EQ(s.messageCount, 1);
  EXPECT_EQ(list, (ShowList{"", "HELLO"}));
}

TEST_F(QuickShowFile, RefusesDamagedOrUnsafeFiles) {
  const char* cases[] = {
      "",                                                   // empty
      " 1 \r\n 1 \r\n 2 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\nONE\r\n",  // ends early
      " 1 \r\n X \r\n 1 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\nONE\r\n",  // text for a number
      " 1 \r\n 1 \r\n 1 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n../ETC\r\n",  // a path
      " 1 \r\n 1 \r\n 1 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\nTOOLONGNAME\r\n",
      " 1 \r\n 1 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n",           // no messages
      " 1 \r\n 1 \r\n 356 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n",         // more than the list holds
      " 1 \r\n 3 \r\n 1 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\nONE\r\n",   // display order
      " 0 \r\n 1 \r\n 1 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\nONE\r\n",   // repeat mode
  };
  Files files(dir_.string(), "");
  for (const char* bytes : cases) {
    put(bytes);
    ShowSettings s;
    ShowList list;
    EXPECT_THROW(loadQuickShow(files, s, list), DiskError) << bytes;
  }
  // The loop leaves its last case on disk, so it must go before a missing file can be tried.
  std::filesystem::remove(dir_ / "fileconf.dat");
  ShowSettings s;
  ShowList list;
  EXPECT_THROW(loadQuickShow(files, s, list), DiskError);
}

}  // namespace
}  // namespace glowtype
