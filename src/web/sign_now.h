// What the Now tab shows: status.txt as the sign's own parser reads it,
// how long ago the sign last wrote it, when its screen picture was taken,
// and, when the sign is off, why (by the sign's own schedule rules).
#pragma once

#include <cstdint>
#include <ctime>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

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
};

// {running, state, show, message, since, updated, screen, heardSecondsAgo,
//  silent, screenTimeMs, screenRequested, offReason}: running is false when
// no sign has written status.txt. The age is from the `updated:` time
// (local time of this machine's zone), else from the file's time.
nlohmann::json SignNowJson(const SignNowFiles& files, std::time_t now);

// The local time "YYYY-MM-DDTHH:MM:SS" the sign writes, as seconds since
// the epoch in this machine's zone; none when it does not read.
std::optional<int64_t> ParseSignTime(const std::string& text);

}  // namespace glowtype
