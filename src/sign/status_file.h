// status.txt: what the sign shows, for whoever looks after it (the web
// page reads it). Four "key: value" lines with LF ends, in this order:
//   state: playing | off | waiting for files
//   show: the show file in force (empty when none)
//   message: the bare message name (empty unless playing)
//   since: local time the state or message started, YYYY-MM-DDTHH:MM:SS
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "platform/host.h"

namespace glowtype {

inline constexpr const char* kStatusFile = "status.txt";

enum class SignState { Playing, Off, WaitingForFiles };

struct SignStatus {
  SignState state = SignState::Off;
  std::string show;
  std::string message;
  LocalTime since;
  friend bool operator==(const SignStatus&, const SignStatus&) = default;
};

// The keys of status.txt, in the order FormatSignStatus writes them.
inline constexpr const char* kSignStatusKeys[] = {"state", "show", "message", "since"};

const char* SignStateName(SignState state);
std::string FormatSignStatus(const SignStatus& status);
// The "key: value" lines of a status.txt by key (the last line of a key
// wins), blanks around both trimmed, CR before LF dropped; a line without
// a colon is passed over. Empty for an empty text.
std::map<std::string, std::string> ParseSignStatus(std::string_view text);
// Replaces status.txt atomically; throws DiskError.
void WriteSignStatus(Files& files, const SignStatus& status);

}  // namespace glowtype
