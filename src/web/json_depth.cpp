/*
 * Checks in one pass, without parsing, whether JSON text nests too deep; brackets within strings
 * do not count.
 */
#include "web/json_depth.h"

namespace glowtype {

bool NestedDeeperThan(std::string_view text, int limit) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (const char c : text) {
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // With limit 2, [[1]] passes and [[[ returns here.
      if (++depth > limit) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

}  // namespace glowtype
