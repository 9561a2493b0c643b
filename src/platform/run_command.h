// Runs another program by its argument list (never through a shell unless
// the list itself names one), with its standard input given, its output
// and errors gathered up to a bound, and a time limit after which it and
// everything it started are killed. For the few outside tools the sign
// drives (the display's power).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace glowtype {

struct CommandResult {
  enum class End { Exited, Killed, TimedOut, NotStarted };
  End end = End::NotStarted;
  int status = 0;      // Exited: the exit status; Killed: the signal
  std::string output;  // standard output and errors together, at most the bound
  std::string reason;  // NotStarted: why
  double limitSeconds = 0;
};

inline constexpr double kCommandSeconds = 10;
inline constexpr size_t kCommandOutputBytes = 16 << 10;

// argv[0] is looked up on PATH. The child has its own process group, so
// that the limit kills what it started too.
CommandResult RunCommand(const std::vector<std::string>& argv, const std::string& input = "",
                         double limitSeconds = kCommandSeconds, size_t maxOutput = kCommandOutputBytes);

// "" when the command exited with 0; else what went wrong, in words
// ("xset: exit status 1: unable to open display", "ddcutil: no answer in
// 10 seconds", "cec-client: not found").
std::string CommandProblem(const std::string& name, const CommandResult& result);

}  // namespace glowtype
