// Saving the Schedule tab: the rules the page sends are put back into the
// schedule.txt they were read from, so that what the page did not change
// stays as the user wrote it: comments, blank lines, lines the sign
// ignores, the order of the lines, and in a changed rule every word that
// still says the same (a "Sat,Sun" stays, a "8:00" stays). Rules the page
// no longer sends are taken out; new ones go after the rule before them.
// Each rule is checked by the sign's own parser. Pure: no files.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace glowtype {

struct RuleEdit {
  int line = 0;       // the line of the file the rule was read from; 0 for a new rule
  unsigned days = 0;  // bit 0 = Mon .. bit 6 = Sun
  std::string from;   // HH:MM as the page sends it
  std::string to;
  std::string show;
};

struct RuleError {
  size_t rule = 0;  // index into the rules sent
  std::string reason;
};

struct MergedSchedule {
  std::string text;               // the new schedule.txt; only when errors is empty
  std::vector<RuleError> errors;  // the rules the sign's parser refuses, with its reasons
};

// The rules in the order they are to hold; dropLines: lines of the file
// that the sign ignores (lines that do not read) and that are to go.
// Throws BadRequest for a rule that names a line holding no rule, a line
// named twice, a dropped line that is not one the sign ignores, or a
// result larger than the sign reads.
MergedSchedule MergeSchedule(std::string_view file, const std::vector<RuleEdit>& rules,
                             const std::vector<int>& dropLines);

// A short digest of the text (64-bit FNV-1a, hex), by which a save tells
// whether the file is still the one the page read.
std::string ScheduleVersion(std::string_view text);

}  // namespace glowtype
