/*
 * Reads a whole file unchanged into a token script, ending it with a newline so the next piece
 * starts apart.
 */
#include "app/script_file.h"

#include <fstream>
#include <sstream>

namespace glowtype {

bool AddScriptFile(std::string& script, const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  script += text.str() + "\n";
  return true;
}

}  // namespace glowtype
