// The options glowtype-sim and glowtype-export share: those of the
// simulated host the program runs on.
#pragma once

#include <string>

#include "app/option_table.h"
#include "platform/sim/sim_host.h"

namespace glowtype {

inline const OptionSpec kSeedOption{.name = "seed",
                                    .kind = OptionKind::Whole,
                                    .value = "N",
                                    .lo = 0,
                                    .hi = 4294967295.0,
                                    .help = "seed of the random generator (default 1)"};

inline const OptionSpec kStartTimeOption{.name = "start-time",
                                         .kind = OptionKind::Text,
                                         .value = "T",
                                         .help = "virtual time of day at the start, HH:MM:SS (default 12:00:00)"};

// A value the simulated host reads itself (ParseTimeOfDay, ParseWeekday),
// its refusal told as a usage error of the option.
template <class Read>
auto HostValue(const char* option, const std::string& text, Read read) {
  try {
    return read(text);
  } catch (const SimScriptError& error) {
    throw UsageError{std::string(option) + ": " + error.what()};
  }
}

}  // namespace glowtype
