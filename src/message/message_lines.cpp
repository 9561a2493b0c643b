/*
 * Splits a file's bytes into lines in one pass, stopping as soon as maxLines are collected.
 */
#include "message/message_lines.h"

namespace glowtype {

std::vector<std::string> SplitFileLines(std::string_view bytes, size_t maxLines) {
  if (!bytes.empty() && bytes.back() == 26) bytes.remove_suffix(1);
  std::vector<std::string> lines;
  std::string current;
  for (size_t i = 0; i < bytes.size() && lines.size() < maxLines; ++i) {
    const char c = bytes[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(std::move(current));
      current.clear();
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      current += c;
    }
  }
  // Text that ends with a line end leaves current empty here, so no extra empty line is added.
  if (!current.empty() && lines.size() < maxLines) lines.push_back(std::move(current));
  return lines;
}

}  // namespace glowtype
