// Saving the Schedule tab into the file it was read from: what the page
// did not change stays as the user wrote it.
#include "web/schedule_merge.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "sign/schedule.h"
#include "web/message_json.h"

namespace glowtype {
namespace {

constexpr const char* kWeek =
    "# days        from   to     show\n"
    "Mon-Fri       8:00   12:00  MORNING.SHW\n"
    "Mon-Fri       12:00  18:30  fileconf.dat\n"
    "\n"
    "sat,Sun\t10:00  16:00  WEEKEND.SHW   # weekends\n"
    "Mon-Fry       09:00  10:00  TYPO.SHW\n"
    "# holidays: none yet\n";

// Writes two digits for the hour, so 480 gives 08:00 and 1440 gives 24:00. A file's 8:00 therefore
// comes back as 08:00 even when nobody edits it, and the merge has to compare times by value, not
// by spelling.
std::string Clock(int minutes) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d:%02d", minutes / 60, minutes % 60);
  return text;
}

// The rules as the page reads them from the file.
std::vector<RuleEdit> AsRead(const std::string& file) {
  std::vector<RuleEdit> rules;
  // The line number travels with each rule: it ties the rule to the row it came from, whatever its
  // place in the list.
  for (const ScheduleRow& r : ParseSchedule(file).rows)
    rules.push_back({r.line, r.days, Clock(r.from_min), Clock(r.to_min), r.show});
  return rules;
}

// One bit a day, Monday lowest and Sunday at bit 6, so 0x1f is Monday to Friday and 0x7f, used
// below, the whole week.
constexpr unsigned kWeekdays = 0x1f, kSat = 1u << 5, kSun = 1u << 6;

TEST(ScheduleMerge, KeepsWhatThePageDidNotChange) {
  struct Case {
    const char* what;
    std::string file;
    std::function<void(std::vector<RuleEdit>&)> edit;
    // Line numbers, from 1, of ignored lines to remove; a rule is removed by leaving it out of the
    // list instead.
    std::vector<int> drop;
    std::string want;
  };
  const std::string crlf = "# weekdays\r\nMon-Fri 08:00 18:00 fileconf.dat\r\n";
  const Case cases[] = {
      {"nothing changed", kWeek, [](auto&) {}, {}, kWeek},
      {"a time changed: the other words, the blanks and the comment stay", kWeek,
       [](auto& r) { r[2].to = "17:00"; }, {},
       "# days        from   to     show\n"
       "Mon-Fri       8:00   12:00  MORNING.SHW\n"
       "Mon-Fri       12:00  18:30  fileconf.dat\n"
       "\n"
       "sat,Sun\t10:00  17:00  WEEKEND.SHW   # weekends\n"
       "Mon-Fry       09:00  10:00  TYPO.SHW\n"
       "# holidays: none yet\n"},
      {"days changed are written anew; the same time in other digits stays", kWeek,
       [](auto& r) {
         // Bits 0 to 5 are a run and come out as Mon-Sat, while Monday and Saturday alone come out
         // as Mon,Sat in a later case.
         r[0].days = kWeekdays | kSat;
         r[0].from = "08:00";
       },
       {},
       "# days        from   to     show\n"
       "Mon-Sat       8:00   12:00  MORNING.SHW\n"
       "Mon-Fri       12:00  18:30  fileconf.dat\n"
       "\n"
       "sat,Sun\t10:00  16:00  WEEKEND.SHW   # weekends\n"
       "Mon-Fry       09:00  10:00  TYPO.SHW\n"
       "# holidays: none yet\n"},
      {"a rule taken out goes alone", kWeek, [](auto& r) { r.erase(r.begin() + 1); }, {},
       "# days        from   to     show\n"
       "Mon-Fri       8:00   12:00  MORNING.SHW\n"
       "\n"
       "sat,Sun\t10:00  16:00  WEEKEND.SHW   # weekends\n"
       "Mon-Fry       09:00  10:00  TYPO.SHW\n"
       "# holidays: none yet\n"},
      {"a new rule goes after the rule before it; an ignored line is dropped when asked", kWeek,
       [](auto& r) { r.push_back({0, kSat | kSun, "20:00", "24:00", "NIGHT.SHW"}); }, {6},
       "# days        from   to     show\n"
       "Mon-Fri       8:00   12:00  MORNING.SHW\n"
       "Mon-Fri       12:00  18:30  fileconf.dat\n"
       "\n"
       "sat,Sun\t10:00  16:00  WEEKEND.SHW   # weekends\n"
       "Sat-Sun 20:00 24:00 NIGHT.SHW\n"
       "# holidays: none yet\n"},
      {"every rule replaced: the new ones go where the first rule was", kWeek,
       [](auto& r) { r = {{0, 0x7f, "00:00", "24:00", "ALL.SHW"}, {0, kSat | 1u, "9:00", "10:00", "X.SHW"}}; }, {},
       "# days        from   to     show\n"
       "* 00:00 24:00 ALL.SHW\n"
       "Mon,Sat 9:00 10:00 X.SHW\n"
       "\n"
       "Mon-Fry       09:00  10:00  TYPO.SHW\n"
       "# holidays: none yet\n"},
      {"every rule taken out: the comments stay", kWeek, [](auto& r) { r.clear(); }, {6},
       "# days        from   to     show\n\n# holidays: none yet\n"},
      {"a file of comments without a last line end", "# to do", [](auto& r) {
         // The merge has to end the comment's line first, or the new rule would become part of the
         // comment.
         r.push_back({0, kWeekdays, "08:00", "18:00", "fileconf.dat"});
       }, {}, "# to do\nMon-Fri 08:00 18:00 fileconf.dat\n"},
      {"no file", "", [](auto& r) { r.push_back({0, kSun, "10:00", "11:00", "A.SHW"}); }, {},
       "Sun 10:00 11:00 A.SHW\n"},
      {"CR LF lines stay CR LF, new ones too", crlf,
       [](auto& r) { r.push_back({0, kSun, "10:00", "11:00", "A.SHW"}); }, {},
       crlf + "Sun 10:00 11:00 A.SHW\r\n"},
      {"rules in another order than the file's keep the page's order", kWeek,
       [](auto& r) { std::swap(r[0], r[2]); }, {},
       "# days        from   to     show\n"
       "\n"
       "sat,Sun\t10:00  16:00  WEEKEND.SHW   # weekends\n"
       "Mon-Fri       12:00  18:30  fileconf.dat\n"
       "Mon-Fri       8:00   12:00  MORNING.SHW\n"
       "Mon-Fry       09:00  10:00  TYPO.SHW\n"
       "# holidays: none yet\n"},
  };
  for (const Case& c : cases) {
    std::vector<RuleEdit> rules = AsRead(c.file);
    c.edit(rules);
    const MergedSchedule merged = MergeSchedule(c.file, rules, c.drop);
    EXPECT_TRUE(merged.errors.empty()) << c.what;
    EXPECT_EQ(merged.text, c.want) << c.what;
  }
}

TEST(ScheduleMerge, RulesTheSignWouldNotReadAreNamedByTheirIndex) {
  std::vector<RuleEdit> rules = AsRead(kWeek);
  rules[1].from = "25:00";
  // No day bit is set, and the reason shows ? where there is no word to quote.
  rules.push_back({0, 0, "08:00", "09:00", "A.SHW"});
  rules.push_back({0, kSun, "08:00", "09:00 Mon", "A.SHW"});
  rules.push_back({0, kSun, "08:00", "09:00", "../fileconf.dat"});
  rules.push_back({0, kSun, "", "09:00", "A.SHW"});
  const MergedSchedule merged = MergeSchedule(kWeek, rules, {});
  // Stops here on a different count, since the loop reads errors by index.
  ASSERT_EQ(merged.errors.size(), 5u);
  // The file gives rules 0 to 2 and the four pushed ones are 3 to 6; rules 0 and 2 are good and
  // have no entry.
  const size_t at[] = {1, 3, 4, 5, 6};
  const char* reason[] = {"bad time \"25:00\"", "bad days \"?\"", "to holds a blank", "bad show file \"../fileconf.dat\"",
                          "bad time \"?\""};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(merged.errors[i].rule, at[i]);
    EXPECT_TRUE(merged.errors[i].reason.starts_with(reason[i])) << merged.errors[i].reason;
  }
  // One bad rule withholds the whole text, good rules included, so there is no half-merged file to
  // save.
  EXPECT_EQ(merged.text, "");
}

TEST(ScheduleMerge, RowsThatDoNotFitTheFileAreRefused) {
  auto merge = [](std::function<void(std::vector<RuleEdit>&)> edit, std::vector<int> drop = {}) {
    // Read afresh for each call, so one edit does not reach the next check.
    std::vector<RuleEdit> rules = AsRead(kWeek);
    edit(rules);
    return MergeSchedule(kWeek, rules, drop);
  };
  EXPECT_THROW(merge([](auto& r) { r[0].line = 1; }), BadRequest);   // a comment
  EXPECT_THROW(merge([](auto& r) { r[0].line = 99; }), BadRequest);  // past the end
  EXPECT_THROW(merge([](auto& r) { r[1].line = r[0].line; }), BadRequest);
  EXPECT_THROW(merge([](auto&) {}, {1}), BadRequest);  // a comment is not an ignored line
  EXPECT_THROW(merge([](auto&) {}, {2}), BadRequest);  // nor a rule
  // The sign reads at most kMaxScheduleBytes.
  std::string big = std::string(kMaxScheduleBytes - 30, '#') + "\n";
  // The comment line takes kMaxScheduleBytes - 29 bytes with its line end and the new rule 22,
  // which leaves 7 to spare. The rule in the next check, Mon,Wed,Fri with a longer show name,
  // takes 37 and passes the limit by 8.
  EXPECT_EQ(MergeSchedule(big, {{0, kSun, "10:00", "11:00", "A.SHW"}}, {}).text.size(), big.size() + 22);
  EXPECT_THROW(MergeSchedule(big, {{0, 1u | 4u | 16u, "10:00", "11:00", "LONGNAME.SHW"}}, {}), BadRequest);
}

TEST(ScheduleMerge, TheVersionTellsTextsApart) {
  EXPECT_EQ(ScheduleVersion(kWeek), ScheduleVersion(std::string(kWeek)));
  EXPECT_NE(ScheduleVersion(kWeek), ScheduleVersion(std::string(kWeek) + "\n"));
  EXPECT_EQ(ScheduleVersion("").size(), 16u);
}

}  // namespace
}  // namespace glowtype
