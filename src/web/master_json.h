// The master format applied to a message's lines as the editor applies it
// (editor/master_apply.h), for the page: it sends its message and the one
// master item it changed, and shows the lines the rule gives back.
#pragma once

#include <nlohmann/json.hpp>

namespace glowtype {

// body: the message as MessageToJson writes it, with "item" ("justify",
// "speed", "font", "textColor" or "screenColor") and its new "value".
// Returns the message with the master set and the item applied to the
// lines; throws BadRequest for a message the editor could not have made,
// another item or a value out of its range.
nlohmann::json MasterAppliedJson(const nlohmann::json& body);

}  // namespace glowtype
