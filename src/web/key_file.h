// Where the page's password hash is kept: outside the sign's folder, so
// that a synced folder never carries it to other machines (where removing
// it would remove it everywhere, and two machines making one at once
// would leave a conflict copy and a password that no longer works).
#pragma once

#include <optional>
#include <string>

namespace glowtype {

// $XDG_CONFIG_HOME/glowtype/web.key, else ~/.config/glowtype/web.key;
// "" when neither variable is set.
std::string DefaultKeyFile();

// The first line of the key file, a password hash; nullopt when there is
// no such file. Throws std::runtime_error for one that does not read as a
// hash.
std::optional<std::string> ReadKeyFile(const std::string& path);

// Writes the hash to the key file (mode 0600, its folder made with mode
// 0700 when missing), atomically. Throws std::runtime_error.
void WriteKeyFile(const std::string& path, const std::string& hash);

// A web.key left in the folder by an older version is moved to the key
// file once (when the key file is not there yet): the line to say, or
// nullopt when there was nothing to move. Throws std::runtime_error.
std::optional<std::string> MoveFolderKey(const std::string& folder, const std::string& keyFile);

}  // namespace glowtype
