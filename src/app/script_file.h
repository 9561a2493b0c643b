// The --script option of glowtype-sim and glowtype-export: a file of
// simulated-host steps, added to the steps given so far.
#pragma once

#include <string>

namespace glowtype {

// Adds the whole file at path, and a line end, to script. False (script
// untouched) when the file cannot be read.
bool AddScriptFile(std::string& script, const std::string& path);

}  // namespace glowtype
