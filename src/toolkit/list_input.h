// BASIC's tolerant list input (INPUT #), as config.dat and fileconf.dat are
// read: blanks, CR and LF before an item are skipped; a number ends at a
// blank, comma or line end; a text item ends at a comma or a line end.
// CR, LF and CR LF each end a line, and a CR is never part of an item.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace glowtype {

class ListInput {
 public:
  explicit ListInput(std::string_view text) : text_(text) {}
  // The next numeric item. Throws DiskError at the end of the input or when
  // the item is not a number.
  int16_t number();
  // The next text item (leading blanks skipped, trailing blanks kept).
  // Throws DiskError at the end of the input.
  std::string text();
  bool atEnd() const;

 private:
  void skipSeparators();
  void skipItemEnd();
  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace glowtype
