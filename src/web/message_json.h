// The web editor's form of a message: JSON lines with the formats a user
// chooses, and the MessageBuffer the program's editor would hold for the
// same lines. Building the buffer goes the editor's way: every line starts
// as a new line of the master format, takes its formats or becomes a
// special line, and is drawn in the preview, which sets attributes 10-13.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "message/message_buffer.h"

namespace glowtype {

// A request the editor's rules refuse; what() says why, for the user.
struct BadRequest : std::runtime_error {
  explicit BadRequest(const std::string& reason) : std::runtime_error(reason) {}
};

inline constexpr int kMaxLines = kLastLineRow - kFirstLineRow + 1;  // 999

// rows 7..lastRow and the master format, as JSON:
//   {"master": {"justify", "textColor", "screenColor", "speed", "font"},
//    "lines": [{"kind": "text", "text", "justify", "textColor",
//               "screenColor", "speed", "font", "height", "underline",
//               "blink", "title": "none" | "top" | "bottom"},
//              {"kind": "pause", "seconds"}, {"kind": "clear"},
//              {"kind": "effect", "effect": 1-7, "seconds"},
//              {"kind": "wipe", "wipe": "A"-"G", "color"},
//              {"kind": "fadeIn"}, {"kind": "fadeOut"},
//              {"kind": "command", "text"}]}
// Texts are UTF-8; values out of the editor's ranges are brought into them
// as the editor's panel does (font 1-5 and so on).
nlohmann::json MessageToJson(const MessageBuffer& buffer, int lastRow);

// The buffer for the JSON form; throws BadRequest naming the line and the
// field that the editor could not have made.
std::unique_ptr<MessageBuffer> MessageFromJson(const nlohmann::json& message);

// A number's range in the page's words: "Delay: seconds go from 0 to 59".
std::string RangeText(const std::string& label, int lo, int hi);

}  // namespace glowtype
