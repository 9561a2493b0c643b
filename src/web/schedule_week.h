// The week as the sign reads schedule.txt: for each day, the stretches in
// which one rule is in force, found minute by minute with the sign's own
// RuleAt/ShowAt, so first-match, rules that pass midnight and 24:00 read
// exactly as the sign reads them.
#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

namespace glowtype {

// {"days": [7 lists of {"from": "HH:MM", "to": "HH:MM" (24:00 at the
// day's end), "show", "line" (of schedule.txt; 0 without a rule)}],
//  "noRules": true when the schedule has no rule (the saved show all day)}.
nlohmann::json ScheduleWeekJson(std::string_view scheduleText);

}  // namespace glowtype
