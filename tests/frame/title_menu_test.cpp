// The title menu in-process on the simulated host, for what a scripted run
// cannot show: keys typed before the screen, and what TitleMenu returns.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "frame/title_menu.h"
#include "platform/files.h"
#include "platform/picture.h"
#include "platform/sim/sim_host.h"
#include "toolkit/keys.h"

namespace glowtype {
namespace {

class TitleMenuRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("gt-title-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    files_ = std::make_unique<Files>(dir_.string(), std::string(GLOWTYPE_SOURCE_DIR) + "/data");
    m_ = std::make_unique<Machine>(host_, *files_);
    g_ = std::make_unique<Glowtype>(*m_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Runs TitleMenu until it returns (true) or the script stops the machine.
  bool runTitleMenu(const std::string& script) {
    host_.setScript(ParseSimTokens(script));
    try {
      TitleMenu(*g_);
      return true;
    } catch (const HostShutdown&) {
      return false;
    }
  }

  Screen picture() {
    Screen p;
    RunPicture(p, *files_, "vgaintro.exe /vga /w00 /dis");
    return p;
  }

  // The item whose area shows the picture in inverted colours.
  int highlighted() {
    const Screen picture = this->picture();
    int found = 0;
    for (int item = 1; item <= 4; ++item) {
      const MenuItemArea& a = kMenuItemAreas[static_cast<size_t>(item - 1)];
      bool inverted = true;
      for (int y = a.y1; y <= a.y2; ++y)
        for (int x = a.x1; x <= a.x2; ++x) inverted = inverted && host_.screen().at(x, y) == 15 - picture.at(x, y);
      if (inverted) found = found ? -1 : item;
    }
    return found;
  }

  std::filesystem::path dir_;
  SimHost host_;
  std::unique_ptr<Files> files_;
  std::unique_ptr<Machine> m_;
  std::unique_ptr<Glowtype> g_;
};

TEST_F(TitleMenuRun, KeysTypedBeforeTheScreenAreThrownAway) {
  for (const char* key : {"\x1b", "\r"}) host_.typeKey(key);
  for (int i = 0; i < 3; ++i) host_.typeKey(ExtendedKey(scan::kDown));
  EXPECT_FALSE(runTitleMenu("wait:500 stop"));
  EXPECT_EQ(highlighted(), 1);
}

TEST_F(TitleMenuRun, EnterReturnsTheHighlightedChoiceAndTheFadeReferenceIsSet) {
  g_->menuChoice = 4;  // not remembered from before
  ASSERT_TRUE(runTitleMenu("Down Down Enter"));
  EXPECT_EQ(g_->menuChoice, 3);
  EXPECT_EQ(highlighted(), 3);
  EXPECT_EQ(g_->fadeTable[12][3], 63);
  EXPECT_EQ(g_->fadeTable[12][4], 21);
  EXPECT_EQ(g_->fadeTable[12][5], 21);
  EXPECT_EQ(g_->fadeTable[12][0], 0);  // the working columns are left alone
}

TEST_F(TitleMenuRun, EscAndEnterOnQuitReturnFour) {
  ASSERT_TRUE(runTitleMenu("Down Esc"));
  EXPECT_EQ(g_->menuChoice, 4);
  g_ = std::make_unique<Glowtype>(*m_);
  ASSERT_TRUE(runTitleMenu("Up Enter"));
  EXPECT_EQ(g_->menuChoice, 4);
}

// Each step of the drawing is followed by RetraceWait 1 (two groups of 25
// display cycles), so one pass of 640 steps takes over a second.
TEST_F(TitleMenuRun, TheDrawingIsPacedStepByStep) {
  EXPECT_FALSE(runTitleMenu("wait:900 stop"));
  const Screen p = picture();
  int bright = 0;
  for (int y = 0; y < 239; ++y)
    for (int x = 0; x < 640; ++x) bright += host_.screen().at(x, y) == 15 && p.at(x, y) != 15;
  EXPECT_GT(bright, 0) << "the bright front is still on its way at 0.9 s";
}

}  // namespace
}  // namespace glowtype
