// The JSON forms of the show files, schedule.txt and status.txt.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "show/show_settings.h"
#include "sign/status_file.h"  // kStatusFile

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

// {"text", "version", "rows": [{"line", "days": [0-6, Mon = 0], "from":
//  "HH:MM", "to": "HH:MM", "show"}], "errors": [{"line", "reason"}]} as the
// sign's parser reads the text; version is ScheduleVersion(text).
nlohmann::json ScheduleToJson(const std::string& text);

// What a save of the schedule writes, given the file as it is now.
struct ScheduleSave {
  std::string text;
  nlohmann::json errors = nlohmann::json::array();  // none: text is to be written
  bool stale = false;  // the file is no longer the version the rows were read from
};
// {"text": ...} is the new file as it stands (errors name its lines);
// {"rows": [{"line", "days", "from", "to", "show"}], "drop": [lines],
//  "version"} are the rules merged into the file (see MergeSchedule; a
// row's line is the one it was read from, 0 or none for a new rule; errors
// name the rows by index). Throws BadRequest.
ScheduleSave ScheduleSaveFromJson(const nlohmann::json& body, const std::string& file);

// status.txt's "key: value" lines as {"state", "show", "message",
// "since"}; {"state": "unknown"} when the sign has written none.
nlohmann::json StatusToJson(const std::string& text);

}  // namespace glowtype
