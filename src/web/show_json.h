// The JSON forms of the show files, schedule.txt and status.txt.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "show/show_settings.h"

namespace glowtype {

// {"repeat": "continuous" | "timed" | "counted", "order": "random" |
//  "alphabetical", "times", "hours", "minutes", "delayMinutes",
//  "delaySeconds", "intermission": 0-9, "messages": [names]}
nlohmann::json ShowToJson(const ShowSettings& settings, const ShowList& list);
// The settings Step 6 would hold for the same choices: the values of a way
// of repeating that the show does not use are kept as sent (0 when not
// sent, as for a new show), and the intermission is 0 when there is no
// delay. Throws BadRequest.
void ShowFromJson(const nlohmann::json& show, ShowSettings& settings, ShowList& list);

// {"text", "rows": [{"line", "days": [0-6, Mon = 0], "from": "HH:MM",
//  "to": "HH:MM", "show"}], "errors": [{"line", "reason"}]} as the sign's
// parser reads the text.
nlohmann::json ScheduleToJson(const std::string& text);
// The text of schedule.txt from {"text": ...} as it stands, or from
// {"rows": [{"days": [...], "from", "to", "show"}]}, one rule a line.
std::string ScheduleTextFromJson(const nlohmann::json& body);

// status.txt's "key: value" lines as {"state", "show", "message",
// "since"}; {"state": "unknown"} when the sign has written none.
nlohmann::json StatusToJson(const std::string& text);

}  // namespace glowtype
