/*
 * Builds the page's view of what a sign is doing now from its status text, file times and
 * schedule. SignNowJson reads the sign's own timestamp, compares it with the arrival time to judge
 * the sign's clock, and works out how long the sign has been quiet. When the state is off, the
 * schedule is walked to explain why. SignsIn lists the signs that have a folder of their own.
 */
#include "web/sign_now.h"

#include <algorithm>
#include <cstdio>

#include <dirent.h>
#include <sys/stat.h>

#include "sign/schedule.h"
#include "sign/sign_folder.h"
#include "sign/status_file.h"

namespace glowtype {

using nlohmann::json;

namespace {

constexpr const char* kDayNames[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

std::string DayAndTime(int weekday, int minute) {
  char text[32];
  std::snprintf(text, sizeof text, "%s %02d:%02d", kDayNames[weekday], minute / 60, minute % 60);
  return text;
}

// Why the sign is off now, by the rules it reads itself: no rule covers
// this minute (and which show starts next, found by stepping through the
// week minute by minute as the sign would meet it).
std::string OffReason(const std::optional<std::string>& scheduleText, std::time_t now) {
  if (!scheduleText) return "the sign has no show to play";
  const Schedule schedule = ParseSchedule(*scheduleText);
  if (schedule.rows.empty()) return "schedule.txt has no rule, so the saved show should play: the sign will take it up";
  std::tm local{};
  localtime_r(&now, &local);
  // tm_wday counts from Sunday as 0, the schedule from Monday: Sunday becomes (0 + 6) % 7 = 6 and
  // Monday 0.
  const int weekday = (local.tm_wday + 6) % 7;
  const int minute = local.tm_hour * 60 + local.tm_min;
  // The schedule may already name a show while the last status still says off.
  if (const auto show = ShowAt(schedule, weekday, minute))
    return "schedule.txt now names " + *show + ": the sign takes it up within a minute";
  std::string reason = "no rule of schedule.txt covers " + DayAndTime(weekday, minute);
  // The present minute has no show, so the first minute found with one is where that show starts.
  // The walk covers a whole week, back to this same minute.
  for (int step = 1; step <= 7 * 1440; ++step) {
    const int at = minute + step;
    // From Sunday 23:59, step 1 gives at = 1440, so day (6 + 1) % 7 = 0 and minute 0: Monday
    // 00:00.
    const int day = (weekday + at / 1440) % 7, min = at % 1440;
    if (const auto show = ShowAt(schedule, day, min)) return reason + "; " + *show + " starts " + DayAndTime(day, min);
  }
  return reason;
}

// The fields of a local time "YYYY-MM-DDTHH:MM:SS" as the sign writes it;
// false when it does not read.
bool ReadSignClock(const std::string& text, std::tm& t) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  char end = 0;
  // The final %c catches trailing text: it would make a seventh conversion, so exactly six means
  // the time ends after its seconds.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &year, &month, &day, &hour, &minute, &second, &end) != 6)
    return false;
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60) return false;
  t = std::tm{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return true;
}

}  // namespace

std::optional<int64_t> ParseSignTime(const std::string& text) {
  std::tm t{};
  if (!ReadSignClock(text, t)) return std::nullopt;
  // Lets mktime work out whether daylight saving applies on that date.
  t.tm_isdst = -1;
  const std::time_t at = std::mktime(&t);
  if (at == static_cast<std::time_t>(-1)) return std::nullopt;
  return static_cast<int64_t>(at);
}

std::vector<std::string> SignsIn(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = ::opendir((folder + "/" + kSignsFolder).c_str());
  if (!dir) return names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (!IsSignName(name)) continue;
    struct stat st{};
    const std::string path = folder + "/" + kSignsFolder + "/" + name;
    // lstat does not follow links, so a symbolic link to a folder is left out.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
    names.push_back(name);
    if (names.size() >= kMaxSigns) break;
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<int64_t> ParseSignTimeInZone(const std::string& text, const std::string& zone) {
  int zoneHours = 0, zoneMinutes = 0;
  char sign = 0, end = 0;
  std::tm t{};
  if (!ReadSignClock(text, t)) return std::nullopt;
  // Three conversions mean a sign, hours and minutes with nothing after them.
  if (std::sscanf(zone.c_str(), "%c%2d:%2d%c", &sign, &zoneHours, &zoneMinutes, &end) != 3 ||
      (sign != '+' && sign != '-') || zoneHours > 14 || zoneMinutes > 59 || zoneHours < 0 || zoneMinutes < 0)
    return std::nullopt;
  // For +02:00 the offset is 7200, so 12:00 on the sign is 10:00 UTC; a negative zone adds
  // instead.
  const int64_t offset = (sign == '-' ? -1 : 1) * (zoneHours * 3600 + zoneMinutes * 60);
  // timegm takes the fields as UTC, so this machine's own zone plays no part.
  return static_cast<int64_t>(timegm(&t)) - offset;
}

// Shows the two largest units: 5400 gives "1 h 30 min fast", -75 gives "1 min 15 s slow". From an
// hour up the seconds are dropped.
std::string ClockWarning(int64_t offset) {
  const int64_t away = offset < 0 ? -offset : offset;
  std::string amount;
  if (away >= 3600) {
    amount = std::to_string(away / 3600) + " h";
    if (away / 60 % 60) amount += " " + std::to_string(away / 60 % 60) + " min";
  } else if (away >= 60) {
    amount = std::to_string(away / 60) + " min";
    if (away % 60) amount += " " + std::to_string(away % 60) + " s";
  } else {
    amount = std::to_string(away) + " s";
  }
  return "clock " + amount + (offset < 0 ? " slow" : " fast") + ": check NTP";
}

json SignNowJson(const SignNowFiles& files, std::time_t now) {
  const bool unread = !files.statusProblem.empty();
  // A status that is there but could not be read still counts as running.
  json out = {{"running", files.status.has_value() || unread}, {"screenRequested", files.screenRequested}};
  if (files.screenMtimeMs) out["screenTimeMs"] = *files.screenMtimeMs;
  if (unread) out["statusProblem"] = files.statusProblem;
  if (!files.status && !unread) return out;
  // With a read problem files.status may be empty, so it must not be dereferenced.
  const auto fields = unread ? ParseSignStatus("") : ParseSignStatus(*files.status);
  for (const auto& [key, value] : fields) out[key] = value;
  if (!out.contains("state") || out["state"] == "") out["state"] = "unknown";
  std::optional<int64_t> written;
  if (const auto it = fields.find("updated"); it != fields.end()) {
    const auto zone = fields.find("zone");
    // A zone that does not parse leaves written empty; local time is assumed only when the sign
    // sent no zone at all.
    written = zone != fields.end() ? ParseSignTimeInZone(it->second, zone->second) : ParseSignTime(it->second);
  }
  // When this machine last heard from the sign, by its own clock: a sign
  // whose clock is off looks neither older nor younger for it.
  std::optional<int64_t> heard = files.statusArrived ? files.statusArrived : written ? written : files.statusMtime;
  if (files.statusArrived && written) {
    // Positive when the sign's clock is ahead of this machine's. Without an arrival time there is
    // nothing to measure it against.
    const int64_t offset = *written - *files.statusArrived;
    out["clockOffsetSeconds"] = offset;
    if (offset > kClockWarnSeconds || offset < -kClockWarnSeconds) out["clockWarning"] = ClockWarning(offset);
  }
  if (heard) {
    // A time ahead of now counts as zero seconds ago rather than a negative age.
    const int64_t ago = std::max<int64_t>(0, static_cast<int64_t>(now) - *heard);
    out["heardSecondsAgo"] = ago;
    out["silent"] = ago > kSignSilentAfterSeconds;
  }
  if (out["state"] == "off") out["offReason"] = OffReason(files.schedule, now);
  return out;
}

}  // namespace glowtype
