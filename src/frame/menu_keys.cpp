/*
 * Works out the next highlight without drawing or storing it; with four items, Up from 1 gives 4
 * and Down from 4 gives 1.
 */
#include "frame/menu_keys.h"

#include "toolkit/keys.h"

namespace glowtype {

MenuKeyResult MenuKey(const std::string& key, int choice) {
  if (KeyChar(key) == kEsc) return {kMenuQuit, true};
  if (KeyChar(key) == kEnter) return {choice, true};
  if (ScanCode(key) == scan::kUp) return {choice == 1 ? kMenuItems : choice - 1, false};
  if (ScanCode(key) == scan::kDown) return {choice == kMenuItems ? 1 : choice + 1, false};
  return {choice, false};
}

}  // namespace glowtype
