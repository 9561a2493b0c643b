/*
 * Searches the whole tail rather than separate words, so "s", "/setup" and even "glass" all match.
 */
#include "frame/command_tail.h"

#include "toolkit/strings.h"

namespace glowtype {

bool WantsSetupOnly(std::string_view commandTail) {
  const size_t first = commandTail.find_first_not_of(' ');
  if (first == std::string_view::npos) return false;
  return UpperCase(commandTail.substr(first)).find('S') != std::string::npos;
}

}  // namespace glowtype
