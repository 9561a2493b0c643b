// What the Now tab shows: status.txt as the sign's own parser reads it,
// how long ago the sign last wrote it, when its screen picture was taken,
// and, when the sign is off, why (by the sign's own schedule rules).
#pragma once

#include <cstdint>
#include <ctime>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace glowtype {

// A sign that has not written status.txt for longer than this is no
// longer heard from (it rewrites the file at least once a minute).
inline constexpr int64_t kSignSilentAfterSeconds = 120;

struct SignNowFiles {
  std::optional<std::string> status;    // status.txt's text; none when there is no such file
  std::optional<int64_t> statusMtime;   // its modification time (seconds since the epoch)
  std::optional<int64_t> screenMtimeMs; // screen.png's, in milliseconds, when there is one
  bool screenRequested = false;         // screen.request is there, not yet taken by the sign
  std::optional<std::string> schedule;  // schedule.txt's text, when there is one
  // When status.txt arrived here by this machine's clock (its inode's
  // change time: a copy by Syncthing or rsync keeps the sign's own
  // modification time, but the rename that puts it in place is dated here).
  std::optional<int64_t> statusArrived{};
  // Why status.txt is there but does not read (too large, unreadable);
  // empty when it reads. One sign's bad file costs only its own card.
  std::string statusProblem{};
};

// A sign whose clock is further than this from this machine's is flagged.
inline constexpr int64_t kClockWarnSeconds = 30;

// {running, state, show, message, since, updated, screen, sign, zone,
//  heardSecondsAgo, silent, screenTimeMs, screenRequested, offReason,
//  clockOffsetSeconds, clockWarning, statusProblem}: running is false when
// no sign has written status.txt; state is "unknown" when it does not read. The age is from the time the file arrived here (by
// this machine's clock, so a sign whose clock is off is seen as long ago
// as it really was), else from the `updated:` time, else from the file's.
// The clock offset is `updated:` (in the sign's zone when it says one,
// else this machine's) less the arrival time: negative for a sign whose
// clock is slow; clockWarning names one that is far off.
nlohmann::json SignNowJson(const SignNowFiles& files, std::time_t now);

// The signs of a folder: its folders signs/NAME (not links) whose names
// are sign names, sorted; at most kMaxSigns of them.
inline constexpr size_t kMaxSigns = 1000;
std::vector<std::string> SignsIn(const std::string& folder);

// The local time "YYYY-MM-DDTHH:MM:SS" the sign writes, as seconds since
// the epoch in this machine's zone; none when it does not read.
std::optional<int64_t> ParseSignTime(const std::string& text);

// The same time written in the zone "+HH:MM" or "-HH:MM", as seconds since
// the epoch; none when either does not read.
std::optional<int64_t> ParseSignTimeInZone(const std::string& text, const std::string& zone);

// "clock 2 min 30 s slow: check NTP" for an offset of -150 seconds.
std::string ClockWarning(int64_t offsetSeconds);

}  // namespace glowtype
