#include "web/schedule_merge.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "platform/day_names.h"
#include "sign/schedule.h"
#include "web/message_json.h"

namespace glowtype {

namespace {

// A line of the file: its text without the line end, and the end itself
// ("\n", "\r\n", or "" for a last line without one).
struct FileLine {
  std::string body;
  std::string end;
};

std::vector<FileLine> SplitLines(std::string_view text) {
  std::vector<FileLine> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t nl = text.find('\n', start);
    std::string_view line = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    start = nl == std::string_view::npos ? text.size() : nl + 1;
    FileLine l;
    if (nl != std::string_view::npos) l.end = "\n";
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
      l.end = "\r" + l.end;
    }
    l.body = std::string(line);
    lines.push_back(std::move(l));
  }
  return lines;
}

// Where the words of a line are: [begin, end) of each, blanks between.
std::vector<std::pair<size_t, size_t>> WordSpans(std::string_view line) {
  std::vector<std::pair<size_t, size_t>> spans;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const size_t begin = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > begin) spans.emplace_back(begin, i);
  }
  return spans;
}

// Days as a new rule writes them: "*", a range "Mon-Fri" or a list of
// days and ranges.
std::string DaysText(unsigned days) {
  if ((days & 127) == 127) return "*";
  std::string out;
  for (int d = 0; d < 7;) {
    if (!(days & (1u << d))) {
      ++d;
      continue;
    }
    int e = d;
    while (e + 1 < 7 && (days & (1u << (e + 1)))) ++e;
    if (!out.empty()) out += ",";
    out += kDayNames[d];
    if (e > d) out += std::string("-") + kDayNames[e];
    d = e + 1;
  }
  return out;
}

// The four words of a rule as sent; a missing word is "?", which the
// parser names. A word holding a blank would split the rule.
std::optional<std::string> BlankIn(const RuleEdit& r) {
  const std::pair<const char*, const std::string*> words[] = {{"from", &r.from}, {"to", &r.to}, {"show", &r.show}};
  for (const auto& [name, value] : words)
    for (char c : *value)
      if (static_cast<unsigned char>(c) <= ' ') return std::string(name) + " holds a blank";
  return std::nullopt;
}

std::array<std::string, 4> RuleWords(const RuleEdit& r) {
  auto word = [](const std::string& v) { return v.empty() ? std::string("?") : v; };
  return {r.days & 127 ? DaysText(r.days) : std::string("?"), word(r.from), word(r.to), word(r.show)};
}

bool SameRule(const ScheduleRow& a, const ScheduleRow& b) {
  return a.days == b.days && a.from_min == b.from_min && a.to_min == b.to_min && a.show == b.show;
}

// The line of a changed rule: each word that still says the same kept as
// written, the others replaced in place, so the blanks between the words
// and a comment after the show stay.
std::string ChangedLine(const std::string& line, const ScheduleRow& was, const ScheduleRow& now,
                        const std::array<std::string, 4>& words) {
  const auto spans = WordSpans(line);
  const bool same[4] = {was.days == now.days, was.from_min == now.from_min, was.to_min == now.to_min,
                        was.show == now.show};
  std::string out = line;
  for (int k = 3; k >= 0; --k)
    if (!same[k]) out.replace(spans[k].first, spans[k].second - spans[k].first, words[k]);
  return out;
}

}  // namespace

MergedSchedule MergeSchedule(std::string_view file, const std::vector<RuleEdit>& rules,
                             const std::vector<int>& dropLines) {
  const std::vector<FileLine> lines = SplitLines(file);
  const Schedule parsed = ParseSchedule(file);
  const int count = static_cast<int>(lines.size());
  // By line number (1-based): the rule read there, and whether the sign
  // ignores the line.
  std::vector<const ScheduleRow*> ruleAt(count + 1, nullptr);
  std::vector<bool> ignored(count + 1, false), dropped(count + 1, false), taken(count + 1, false);
  for (const ScheduleRow& row : parsed.rows) ruleAt[row.line] = &row;
  for (const ScheduleError& e : parsed.errors) ignored[e.line] = true;
  for (int line : dropLines) {
    if (line < 1 || line > count || !ignored[line])
      throw BadRequest("line " + std::to_string(line) + " is not a line of schedule.txt that the sign ignores");
    dropped[line] = true;
  }

  MergedSchedule merged;
  std::vector<FileLine> out;
  const std::string newEnd = !lines.empty() && lines[0].end == "\r\n" ? "\r\n" : "\n";
  const auto firstRule = std::find_if(ruleAt.begin() + 1, ruleAt.end(), [](const ScheduleRow* r) { return r; });
  const int firstRuleLine = static_cast<int>(firstRule - ruleAt.begin());  // count + 1 without a rule
  int next = 1;  // the first line not yet written or passed
  // The lines that are not rules, up to (not including) a line; the rules
  // among them are written by their own edits or are gone.
  auto keepUpTo = [&](int line) {
    for (; next < line; ++next)
      if (!ruleAt[next] && !dropped[next]) out.push_back(lines[next - 1]);
  };
  bool wroteRule = false;
  for (size_t i = 0; i < rules.size(); ++i) {
    const RuleEdit& edit = rules[i];
    if (const auto blank = BlankIn(edit)) {
      merged.errors.push_back({i, *blank});
      continue;
    }
    const auto words = RuleWords(edit);
    const Schedule one = ParseSchedule(words[0] + " " + words[1] + " " + words[2] + " " + words[3]);
    if (!one.errors.empty() || one.rows.size() != 1) {
      merged.errors.push_back({i, one.errors.empty() ? "not a rule" : one.errors[0].reason});
      continue;
    }
    const ScheduleRow& now = one.rows[0];
    if (edit.line != 0) {
      if (edit.line < 1 || edit.line > count || !ruleAt[edit.line])
        throw BadRequest("line " + std::to_string(edit.line) + " of schedule.txt holds no rule");
      if (taken[edit.line]) throw BadRequest("line " + std::to_string(edit.line) + " is sent twice");
      taken[edit.line] = true;
      keepUpTo(edit.line);
      next = std::max(next, edit.line + 1);
      const FileLine& was = lines[edit.line - 1];
      const ScheduleRow& old = *ruleAt[edit.line];
      out.push_back({SameRule(old, now) ? was.body : ChangedLine(was.body, old, now, words), was.end});
    } else {
      // A new rule first of all goes where the file's first rule was.
      if (!wroteRule) keepUpTo(firstRuleLine);
      out.push_back({words[0] + " " + words[1] + " " + words[2] + " " + words[3], newEnd});
    }
    wroteRule = true;
  }
  keepUpTo(count + 1);
  if (!merged.errors.empty()) return merged;

  for (size_t k = 0; k < out.size(); ++k) {
    merged.text += out[k].body;
    // A last line without an end gets one when lines follow it now.
    merged.text += out[k].end.empty() && k + 1 < out.size() ? newEnd : out[k].end;
  }
  if (merged.text.size() > kMaxScheduleBytes)
    throw BadRequest("the schedule would be larger than the " + std::to_string(kMaxScheduleBytes / 1024) +
                     " KiB the sign reads");
  return merged;
}

std::string ScheduleVersion(std::string_view text) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  return hex;
}

}  // namespace glowtype
