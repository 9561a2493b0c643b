// status.txt: what the sign shows, for whoever looks after it (the web
// page reads it). Four "key: value" lines with LF ends, in this order:
//   state: playing | off | waiting for files
//   show: the show file in force (empty when none)
//   message: the bare message name (empty unless playing)
//   since: local time the state or message started, YYYY-MM-DDTHH:MM:SS
#pragma once

#include <string>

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

std::string FormatSignStatus(const SignStatus& status);
// Replaces status.txt atomically; throws DiskError.
void WriteSignStatus(Files& files, const SignStatus& status);

}  // namespace glowtype
