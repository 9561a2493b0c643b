/*
 * Runs ReadFileNames and FileExists on real files and directories in the fixture's folder. Each
 * listing test fills that folder, passes a pattern, an attribute and a first slot, then compares
 * the whole result slot by slot. Slots outside the names found must stay empty, since an empty
 * slot marks the end of the list.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "toolkit/listing.h"
#include "toolkit_fixture.h"

namespace glowtype {
namespace {

class Listing : public ToolkitTest {
 protected:
  void Make(const std::string& name) { m.files.write(name, "x"); }
  // ASSERT_EQ returns only from this helper, so after a failed mkdir the calling test still runs
  // on.
  void MakeDir(const std::string& name) { ASSERT_EQ(::mkdir((dir + "/" + name).c_str(), 0755), 0); }
  static std::vector<NameSlot> Slots(int n) { return std::vector<NameSlot>(n, EmptyNameSlot()); }
};

TEST_F(Listing, NoMatchLeavesTheSlots) {
  Make("notes.txt");
  auto slots = Slots(4);
  EXPECT_EQ(ReadFileNames(m, "*.MES", 23, slots, 1), 0);
  // Spelled out as 12 zero bytes, which also pins down what EmptyNameSlot() gives.
  for (const NameSlot& s : slots) EXPECT_EQ(s, std::string(12, '\0'));
}

TEST_F(Listing, NamesAreUpperCaseAndPaddedTo12) {
  Make("a.mes");
  Make("HELLO.MES");
  Make("other.txt");
  auto slots = Slots(5);
  EXPECT_EQ(ReadFileNames(m, "*.MES", 23, slots, 1), 0);
  EXPECT_EQ(slots[0], EmptyNameSlot());
  EXPECT_EQ(slots[1], "A.MES       ");
  EXPECT_EQ(slots[2], "HELLO.MES   ");
  EXPECT_EQ(slots[3], EmptyNameSlot());  // the end of the list
}

TEST_F(Listing, NeverWritesPastTheSlots) {
  for (const char* n : {"A.MES", "B.MES", "C.MES", "D.MES", "E.MES"}) Make(n);
  // Starting at slot 1 leaves room for two of the five names; the rest are dropped.
  auto slots = Slots(3);
  ReadFileNames(m, "*.MES", 23, slots, 1);
  EXPECT_EQ(slots.size(), 3u);
  EXPECT_EQ(slots[1], "A.MES       ");
  EXPECT_EQ(slots[2], "B.MES       ");
  auto none = Slots(2);
  // A start equal to the size, or below zero, must write nothing.
  ReadFileNames(m, "*.MES", 23, none, 2);
  ReadFileNames(m, "*.MES", 23, none, -1);
  EXPECT_EQ(none, Slots(2));
}

TEST_F(Listing, MessageListingsHoldOnlyMessageFiles) {
  Make("GOOD.MES");
  Make("BAD$.MES");  // not a message name
  Make("GOOD.sync-conflict-20270101-101500-ABCDEF1.MES");  // a synced folder's conflict copy
  // Attribute 23 includes the directory bit 16, so only the message-file rule keeps this one out.
  MakeDir("DIR.MES");
  auto slots = Slots(5);
  ReadFileNames(m, "*.mes", 23, slots, 0);
  EXPECT_EQ(slots[0], "GOOD.MES    ");
  EXPECT_EQ(slots[1], EmptyNameSlot());
}

TEST_F(Listing, AttributeSelectsDirectoriesAndExactMatches) {
  Make("FILE.DAT");
  MakeDir("SUB");
  auto plain = Slots(4);
  ReadFileNames(m, "*.*", 0, plain, 0);
  EXPECT_EQ(plain[0], "FILE.DAT    ");
  EXPECT_EQ(plain[1], EmptyNameSlot());

  auto both = Slots(4);
  ReadFileNames(m, "*.*", 16, both, 0);
  EXPECT_EQ(both[0], "FILE.DAT    ");
  EXPECT_EQ(both[1], "SUB         ");

  auto dirsOnly = Slots(4);
  // A negative attribute asks for an exact match: 16 adds directories to the files, -16 lists
  // directories alone.
  ReadFileNames(m, "*.*", -16, dirsOnly, 0);
  EXPECT_EQ(dirsOnly[0], "SUB         ");
  EXPECT_EQ(dirsOnly[1], EmptyNameSlot());
}

TEST_F(Listing, EmptyPatternIsError2) {
  Make("A.MES");
  auto slots = Slots(2);
  EXPECT_EQ(ReadFileNames(m, "", 23, slots, 0), 2);
  EXPECT_EQ(slots, Slots(2));
}

TEST_F(Listing, FileExists) {
  Make("There.MES");
  EXPECT_EQ(FileExists(m, "THERE.MES"), -1);
  EXPECT_EQ(FileExists(m, "there.mes"), -1);
  EXPECT_EQ(FileExists(m, "gone.mes"), 0);
  EXPECT_EQ(FileExists(m, ""), 0);
  // The explicit length 10 keeps the leading zero and the nine characters after it in the string.
  EXPECT_EQ(FileExists(m, std::string("\0THERE.MES", 10)), 0);  // the name ends at code 0
  m.files.faults.missing.insert("THERE.MES");
  EXPECT_EQ(FileExists(m, "THERE.MES"), 0);
}

}  // namespace
}  // namespace glowtype
