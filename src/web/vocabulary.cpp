/*
 * Gathers display words into one JSON object: lists go in as arrays, and values counted from 1 as
 * objects keyed by number.
 */
#include "web/vocabulary.h"

#include <string>

#include "platform/day_names.h"
#include "setup/setup_rules.h"
#include "show/show_steps.h"
#include "toolkit/color_names.h"
#include "toolkit/strings.h"

namespace glowtype {

namespace {

using nlohmann::json;

// {"1": text(1), ..., "last": text(last)}, each text without its padding.
template <typename Text>
json Numbered(int first, int last, Text text) {
  json out = json::object();
  // Both ends count: 1 to 3 gives keys "1", "2", "3". Keys sort as text, so a "10" would come
  // before "2".
  for (int v = first; v <= last; ++v) out[std::to_string(v)] = TrimBlanks(text(v));
  return out;
}

}  // namespace

json VocabularyJson() {
  // A colour's index here is its number, 0 to 15, so none may be skipped.
  json colors = json::array();
  for (int c = 0; c < 16; ++c) colors.push_back(TrimBlanks(ColorName(c)));
  json days = json::array();
  for (const char* d : kDayNames) days.push_back(d);
  return {{"colors", colors},
          {"justify", Numbered(1, 3, JustifyText)},
          {"speed", Numbered(1, 4, SpeedText)},
          {"fonts", Numbered(1, 5, FontText)},
          {"intermissions", Numbered(1, 9, IntermissionName)},
          {"days", days},
          {"nameRule", {{"pattern", kMessageNamePattern}, {"text", kMessageNameRuleText}}}};
}

}  // namespace glowtype
