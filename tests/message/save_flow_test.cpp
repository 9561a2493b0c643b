// The save flow in-process: where it ends, what it does with the name and
// the pending flags, and that a failed write reaches the disk trap with the
// old file left as it was.
#include "message/save_flow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "frame/flow.h"
#include "frame/state.h"
#include "platform/files.h"
#include "platform/sim/sim_host.h"

namespace glowtype {
namespace {

// Runs the flow on a simulated machine over a throwaway folder, with message 7 holding the text to
// save; a scripted key left out would leave the flow without an answer.
struct SaveFlow : ::testing::Test {
  void SetUp() override {
    char pattern[] = "/tmp/save-flow-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    files = std::make_unique<Files>(dir, "");
    machine = std::make_unique<Machine>(host, *files);
    machine->screen.setGraphicsMode();
    g = std::make_unique<Glowtype>(*machine);
    g->message[7].text = "HELLO";
  }
  void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }

  // The keys are in the keyboard buffer before the flow starts.
  void type(const std::string& tokens) {
    for (const SimToken& t : ParseSimTokens(tokens)) host.typeKey(t.key);
  }

  // Built bottom up in SetUp: the machine takes the host and files, g takes the machine. Members
  // are destroyed in reverse, so g goes first.
  std::string dir;
  SimHost host;
  std::unique_ptr<Files> files;
  std::unique_ptr<Machine> machine;
  std::unique_ptr<Glowtype> g;
};

TEST_F(SaveFlow, SavesUpperCasedAndReturnsWhereTheFlagsSay) {
  type("\"abc\" Enter");
  EXPECT_EQ(RunSaveFlow(g->m, *g), SaveEnd::Editor);
  EXPECT_EQ(g->session.name, "ABC");
  EXPECT_TRUE(files->exists("ABC.MES"));

  g->session.pickerAfterSaving = true;
  // The name is still ABC and ABC.MES now exists, so Enter accepts the name and Y agrees to
  // replace the file.
  type("Enter Y");
  EXPECT_EQ(RunSaveFlow(g->m, *g), SaveEnd::Picker);
  EXPECT_FALSE(g->session.pickerAfterSaving);

  g->session.leaveAfterSaving = true;
  type("Enter Y");
  EXPECT_THROW(RunSaveFlow(g->m, *g), ReturnToMainMenu);
}

TEST_F(SaveFlow, EscPutsTheOldNameBackAndDropsThePendingActions) {
  g->session.name = "OLD";
  g->session.leaveAfterSaving = true;
  // The field goes from OLD to OL to OLX before Esc, so OLX.MES is the file a mistaken save would
  // leave.
  type("Backspace \"X\" Esc");
  EXPECT_EQ(RunSaveFlow(g->m, *g), SaveEnd::Editor);
  EXPECT_EQ(g->session.name, "OLD");
  EXPECT_FALSE(g->session.leaveAfterSaving);
  EXPECT_FALSE(files->exists("OLX.MES"));
}

TEST_F(SaveFlow, NoToReplaceKeepsTheNameAndANewNameIsSavedWithoutAsking) {
  files->write("TAKEN.MES", "old");
  // N returns to the field with TAKEN still in it; Backspace and 2 make TAKE2, which is free, so
  // no Y follows the last Enter.
  type("\"taken\" Enter N Backspace \"2\" Enter");
  EXPECT_EQ(RunSaveFlow(g->m, *g), SaveEnd::Editor);
  EXPECT_EQ(files->read("TAKEN.MES"), "old");
  EXPECT_TRUE(files->exists("TAKE2.MES"));
  EXPECT_EQ(g->session.name, "TAKE2");
}

TEST_F(SaveFlow, FailedWriteReachesTheDiskTrapAndKeepsTheOldFile) {
  files->write("FULL.MES", "old");
  // The limit is compared with a running total that already counts the old file, hence ten bytes
  // on top of bytesWritten.
  files->faults.diskFullAfterBytes = files->faults.bytesWritten + 10;
  type("\"full\" Enter Y");
  EXPECT_THROW(RunSaveFlow(g->m, *g), DiskError);
  EXPECT_EQ(files->read("FULL.MES"), "old");
}

}  // namespace
}  // namespace glowtype
