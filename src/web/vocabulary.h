// The words the page shows for the program's values, from the program's
// own tables: the colours, justifications, speeds and fonts of a line,
// the intermissions of a show, the days of a schedule and the rule of a
// message name. The page asks for them once (GET /api/vocabulary), so its
// lists are the ones the program shows.
#pragma once

#include <nlohmann/json.hpp>

namespace glowtype {

nlohmann::json VocabularyJson();

}  // namespace glowtype
