// The key rules of the main menu as a plain function.
#pragma once

#include <string>

namespace glowtype {

inline constexpr int kMenuItems = 4;
inline constexpr int kMenuQuit = 4;

struct MenuKeyResult {
  int choice;  // the item highlighted after the key
  bool leave;  // TitleMenu returns with `choice`
};

// Esc: quit; Enter: the current choice (item 4 quits like Esc); Up and
// Down move with wrap-around; every other key changes nothing.
MenuKeyResult MenuKey(const std::string& key, int choice);

}  // namespace glowtype
