/*
 * Reads a face from text in two steps: GlyphRecords joins wrapped lines into one record per glyph,
 * and ParseGlyph turns a record into pen strokes. Glyphs are assigned by position in the file, and
 * the glyph number column is ignored.
 */
#include "hershey_face.h"

#include <fstream>
#include <stdexcept>
#include <vector>

namespace strokefont {

namespace {

// Long glyphs may be wrapped over several lines: gather text until the
// vertex count is reached.
std::vector<std::string> GlyphRecords(std::ifstream& in) {
  std::vector<std::string> records;
  std::string line, record;
  size_t want = 0;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (record.empty()) {
      if (line.size() < 8) continue;
      // The count includes the margin pair: 9 vertices need 8 + 18 = 26 characters.
      want = 8 + 2 * static_cast<size_t>(std::stoi(line.substr(5, 3)));
    }
    record += line;
    if (record.size() >= want) {
      records.push_back(record.substr(0, want));
      record.clear();
    }
  }
  return records;
}

Shape ParseGlyph(const std::string& record) {
  Shape s;
  Polyline line;
  // Starts at 10 to pass the 8 header columns and the margin pair; a record with only margins
  // gives an empty shape.
  for (size_t k = 10; k + 1 < record.size(); k += 2) {
    if (record[k] == ' ' && record[k + 1] == 'R') {
      if (!line.empty()) s.lines.push_back(line);
      line.clear();
      continue;
    }
    line.push_back({double(record[k] - 'R'), double(record[k + 1] - 'R')});
  }
  // The last stroke has no pen lift after it, so it is stored here.
  if (!line.empty()) s.lines.push_back(line);
  return s;
}

}  // namespace

HersheyFace ReadHersheyFace(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::vector<std::string> records = GlyphRecords(in);
  if (records.size() < 95) throw std::runtime_error(path + ": fewer than 95 glyphs");
  HersheyFace face;
  // Records past the 95th are ignored.
  for (int i = 0; i < 95; ++i) face.glyphs[i] = ParseGlyph(records[i]);
  return face;
}

}  // namespace strokefont
