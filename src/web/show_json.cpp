/*
 * Converts between the web page's JSON and the sign's show settings, schedule text and status
 * text. Input from the page is checked field by field, and a bad value ends the conversion with
 * BadRequest. Schedule rules that do not parse are instead collected as errors, so the page can
 * mark them all at once. Rows sent by the page go through MergeSchedule, which puts them back into
 * the current file.
 */
#include "web/show_json.h"

#include <cstdio>
#include <map>

#include "sign/schedule.h"
#include "sign/status_file.h"
#include "toolkit/strings.h"
#include "web/message_json.h"
#include "web/schedule_merge.h"

namespace glowtype {

using nlohmann::json;

namespace {

// A field's name as the Show tab labels it, for a refusal in the user's words.
std::string ShowLabel(const char* name) {
  static const std::map<std::string, std::string> labels = {
      {"hours", "Timed: hours"},      {"minutes", "Timed: minutes"},     {"times", "Counted: messages"},
      {"delayMinutes", "Delay: minutes"}, {"delaySeconds", "Delay: seconds"}, {"intermission", "Intermission"}};
  const auto it = labels.find(name);
  return it == labels.end() ? name : it->second;
}

// Reads an optional whole number: a missing field gives fallback, which is not range-checked,
// while null, a string or a fraction is refused.
int Field(const json& j, const char* name, int lo, int hi, int fallback = 0) {
  if (!j.contains(name)) return fallback;
  const json& v = j[name];
  // Compared as 64-bit before narrowing, so a huge number cannot wrap into the allowed range.
  if (!v.is_number_integer() || v.get<int64_t>() < lo || v.get<int64_t>() > hi)
    throw BadRequest(RangeText(ShowLabel(name), lo, hi));
  return v.get<int>();
}

// Minute 1440 comes out as 24:00, so a rule that ends with the day does not read as 00:00.
std::string Clock(int minutes) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", minutes / 60, minutes % 60);
  return text;
}

}  // namespace

json ShowToJson(const ShowSettings& s, const ShowList& list) {
  json names = json::array();
  // Entry 0 of a show list is a placeholder; the messages start at 1.
  for (size_t i = 1; i < list.size(); ++i) names.push_back(list[i]);
  // Values other than the named ones fall back: an unknown repeat mode reads as continuous, and an
  // order other than 2 as random.
  return {{"repeat", s.repeatMode == Repeat::Timed ? "timed" : s.repeatMode == Repeat::Counted ? "counted" : "continuous"},
          {"order", s.displayOrder == 2 ? "alphabetical" : "random"},
          {"times", s.timesToShow},
          {"hours", s.timedHours},
          {"minutes", s.timedMinutes},
          {"delayMinutes", s.delayMinutes},
          {"delaySeconds", s.delaySeconds},
          {"intermission", s.intermissionType},
          {"messages", names}};
}

// Fills s and list as the checks go, so after a BadRequest they may hold part of the new show; a
// caller should use them only when this returns.
void ShowFromJson(const json& j, ShowSettings& s, ShowList& list) {
  if (!j.is_object()) throw BadRequest("the show is not a JSON object");
  s = ShowSettings{};
  const std::string repeat = j.value("repeat", "continuous");
  const std::string order = j.value("order", "random");
  if (repeat == "continuous") s.repeatMode = Repeat::Continuous;
  else if (repeat == "timed") s.repeatMode = Repeat::Timed;
  else if (repeat == "counted") s.repeatMode = Repeat::Counted;
  else throw BadRequest("repeat must be continuous, timed or counted");
  if (order == "random") s.displayOrder = 1;
  else if (order == "alphabetical") s.displayOrder = 2;
  else throw BadRequest("order must be random or alphabetical");
  // The values of the ways of repeating the show that it does not use are
  // kept as sent, as the steps keep what a loaded show held for them.
  s.timedHours = static_cast<int16_t>(Field(j, "hours", 0, 999));
  s.timedMinutes = static_cast<int16_t>(Field(j, "minutes", 0, 59));
  s.timesToShow = static_cast<int16_t>(Field(j, "times", 0, 9999));
  // Zero is in range for each field alone, as a show may leave them unused; only the mode that
  // relies on them needs a value above it.
  if (s.repeatMode == Repeat::Timed && s.timedHours == 0 && s.timedMinutes == 0)
    throw BadRequest("a timed show runs at least one minute");
  if (s.repeatMode == Repeat::Counted && s.timesToShow == 0) throw BadRequest("a counted show plays at least one message");
  s.delayMinutes = static_cast<int16_t>(Field(j, "delayMinutes", 0, 999));
  s.delaySeconds = static_cast<int16_t>(Field(j, "delaySeconds", 0, 59));
  const bool delay = s.delayMinutes != 0 || s.delaySeconds != 0;
  // With a delay, a missing intermission becomes 1. Without one the sent value is not even looked
  // at, so it cannot be refused.
  s.intermissionType = static_cast<int16_t>(delay ? Field(j, "intermission", 1, 9, 1) : 0);
  const json names = j.value("messages", json::array());
  if (!names.is_array() || names.empty()) throw BadRequest("a show plays at least one message");
  if (names.size() > static_cast<size_t>(kShowListCapacity)) throw BadRequest("a show plays at most 355 messages");
  // Puts the placeholder in entry 0, so three messages make a list of four and a messageCount of
  // 3.
  list.assign(1, "");
  for (const json& n : names) {
    if (!n.is_string() || !IsValidMessageName(n.get<std::string>()))
      throw BadRequest("the show names something that is not a message name");
    // Names are stored in upper case, whatever case the page sent.
    list.push_back(UpperCase(n.get<std::string>()));
  }
  s.messageCount = static_cast<int16_t>(list.size() - 1);
}

json ScheduleToJson(const std::string& text) {
  const Schedule schedule = ParseSchedule(text);
  json rows = json::array(), errors = json::array();
  for (const ScheduleRow& r : schedule.rows) {
    json days = json::array();
    for (int d = 0; d < 7; ++d)
      if (r.days & (1u << d)) days.push_back(d);
    rows.push_back({{"line", r.line}, {"days", days}, {"from", Clock(r.from_min)}, {"to", Clock(r.to_min)},
                    {"show", r.show}});
  }
  for (const ScheduleError& e : schedule.errors) errors.push_back({{"line", e.line}, {"reason", e.reason}});
  return {{"text", text}, {"version", ScheduleVersion(text)}, {"rows", rows}, {"errors", errors}};
}

// Takes one of two forms. A body with text is checked and returned at once, without looking at
// version or rows; otherwise the rows are merged into file. The caller must look at stale and
// errors before writing text.
ScheduleSave ScheduleSaveFromJson(const json& body, const std::string& file) {
  if (!body.is_object()) throw BadRequest("the schedule is not a JSON object");
  ScheduleSave save;
  if (body.contains("text")) {
    if (!body["text"].is_string()) throw BadRequest("text is not a text");
    save.text = body["text"].get<std::string>();
    // The text is returned even when it has errors, which name its lines.
    for (const ScheduleError& e : ParseSchedule(save.text).errors)
      save.errors.push_back({{"line", e.line}, {"reason", e.reason}});
    return save;
  }
  // Comes before the rows are read, because their line numbers mean something only in the version
  // they came from. A body without a version skips the comparison.
  if (body.contains("version") && body["version"] != ScheduleVersion(file)) {
    save.stale = true;
    return save;
  }
  const json rows = body.value("rows", json::array());
  if (!rows.is_array()) throw BadRequest("rows is not a list");
  std::vector<RuleEdit> rules;
  for (const json& r : rows) {
    if (!r.is_object()) throw BadRequest("a row is not an object");
    RuleEdit rule;
    const json line = r.value("line", json(0));
    // The limit of 1048576 only keeps the cast to int in range; whether the line exists and holds
    // a rule is checked by MergeSchedule.
    if (!line.is_number_integer() || line.get<int64_t>() < 0 || line.get<int64_t>() > 1 << 20)
      throw BadRequest("a row's line is the line of schedule.txt it was read from, or 0");
    rule.line = static_cast<int>(line.get<int64_t>());
    const json days = r.value("days", json::array());
    if (!days.is_array()) throw BadRequest("days is not a list");
    for (const json& d : days) {
      // Read whole: a number past the int range must not wrap to a day.
      if (!d.is_number_integer() || d.get<int64_t>() < 0 || d.get<int64_t>() > 6)
        throw BadRequest("days are 0 (Mon) to 6 (Sun)");
      // Days 5 and 6 set 32 and 64, giving 96 for Sat and Sun; a day sent twice changes nothing.
      // An empty list leaves 0, which the merge turns into a word the parser refuses.
      rule.days |= 1u << d.get<int64_t>();
    }
    rule.from = r.value("from", "");
    rule.to = r.value("to", "");
    rule.show = r.value("show", "");
    rules.push_back(std::move(rule));
  }
  const json dropped = body.value("drop", json::array());
  if (!dropped.is_array()) throw BadRequest("drop is not a list");
  std::vector<int> drop;
  for (const json& d : dropped) {
    if (!d.is_number_integer() || d.get<int64_t>() < 1 || d.get<int64_t>() > 1 << 20)
      throw BadRequest("drop lists line numbers of schedule.txt");
    drop.push_back(static_cast<int>(d.get<int64_t>()));
  }
  MergedSchedule merged = MergeSchedule(file, rules, drop);
  // When there are errors the merge returns before it builds a text, so save.text is then empty.
  for (const RuleError& e : merged.errors) save.errors.push_back({{"row", e.rule}, {"reason", e.reason}});
  save.text = std::move(merged.text);
  return save;
}

json StatusToJson(const std::string& text) {
  json out = json::object();
  const auto fields = ParseSignStatus(text);
  // Copies just the listed keys, so other lines of the status text do not reach the page.
  for (const char* key : kSignStatusKeys)
    if (const auto it = fields.find(key); it != fields.end()) out[key] = it->second;
  if (!out.contains("state")) out["state"] = "unknown";
  return out;
}

}  // namespace glowtype
