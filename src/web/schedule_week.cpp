/*
 * Cuts each day into blocks by walking its 1440 minutes and closing the open block when the rule
 * or the show changes. Every day starts afresh, so a stretch across midnight becomes two blocks.
 */
#include "web/schedule_week.h"

#include <cstdio>
#include <optional>

#include "sign/schedule.h"

namespace glowtype {

using nlohmann::json;

namespace {

std::string Clock(int minute) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d:%02d", minute / 60, minute % 60);
  return text;
}

}  // namespace

json ScheduleWeekJson(std::string_view scheduleText) {
  const Schedule schedule = ParseSchedule(scheduleText);
  json days = json::array();
  for (int day = 0; day < 7; ++day) {
    json blocks = json::array();
    int start = 0;
    const ScheduleRow* rule = nullptr;
    std::optional<std::string> show;
    auto close = [&](int end) {
      // Minutes without a show leave a gap between the blocks.
      if (show) blocks.push_back({{"from", Clock(start)}, {"to", Clock(end)}, {"show", *show}, {"line", rule ? rule->line : 0}});
    };
    for (int minute = 0; minute < 1440; ++minute) {
      const ScheduleRow* now = RuleAt(schedule, day, minute);
      std::optional<std::string> nowShow = ShowAt(schedule, day, minute);
      // Comparing the rule as well keeps adjoining rules with the same show apart.
      if (minute == 0 || now != rule || nowShow != show) {
        if (minute > 0) close(minute);
        start = minute;
        rule = now;
        show = std::move(nowShow);
      }
    }
    // Ends the day's last block, as 24:00.
    close(1440);
    days.push_back(blocks);
  }
  return {{"days", days}, {"noRules", schedule.rows.empty()}};
}

}  // namespace glowtype
