/*
 * Walks through a text held as a view, with pos_ marking the next unread character. number() and
 * text() both skip separators, take the characters up to a delimiter and step over it, so the next
 * call starts at the following item. The view does not own its characters, so the caller's text
 * must outlive the reader.
 */
#include "toolkit/list_input.h"

#include "platform/disk_error.h"
#include "toolkit/strings.h"

namespace glowtype {

namespace {
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }
}  // namespace

void ListInput::skipSeparators() {
  while (pos_ < text_.size() && (text_[pos_] == ' ' || IsLineEnd(text_[pos_]))) ++pos_;
}

// Looks ahead with a copy of pos_, so asking moves nothing; a lone comma still counts as input.
bool ListInput::atEnd() const {
  size_t p = pos_;
  while (p < text_.size() && (text_[p] == ' ' || IsLineEnd(text_[p]))) ++p;
  return p >= text_.size();
}

// After an item: blanks, then one comma or one line end (CR, LF or CR LF).
void ListInput::skipItemEnd() {
  while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
  if (pos_ >= text_.size()) return;
  if (text_[pos_] == ',') {
    ++pos_;
  } else if (text_[pos_] == '\r') {
    ++pos_;
    if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
  } else if (text_[pos_] == '\n') {
    ++pos_;
  }
}

int16_t ListInput::number() {
  skipSeparators();
  if (pos_ >= text_.size()) throw DiskError("input past end of file");
  size_t start = pos_;
  while (pos_ < text_.size() && text_[pos_] != ' ' && text_[pos_] != ',' && !IsLineEnd(text_[pos_])) ++pos_;
  std::string_view item = text_.substr(start, pos_ - start);
  // A number item: an optional sign and digits, nothing else.
  size_t i = 0;
  if (i < item.size() && (item[i] == '-' || item[i] == '+')) ++i;
  // Also catches an empty item, as when a comma comes first.
  if (i >= item.size()) throw DiskError("a text where a number belongs");
  for (; i < item.size(); ++i)
    if (item[i] < '0' || item[i] > '9') throw DiskError("a text where a number belongs");
  skipItemEnd();
  // ParseInt knows no plus and would read "+5" as 0; large values wrap, so 40000 gives -25536.
  return item[0] == '+' ? ParseInt(item.substr(1)) : ParseInt(item);
}

std::string ListInput::text() {
  skipSeparators();
  if (pos_ >= text_.size()) throw DiskError("input past end of file");
  size_t start = pos_;
  while (pos_ < text_.size() && text_[pos_] != ',' && !IsLineEnd(text_[pos_])) ++pos_;
  std::string item(text_.substr(start, pos_ - start));
  if (pos_ < text_.size()) {
    if (text_[pos_] == ',') {
      ++pos_;
    } else if (text_[pos_] == '\r') {
      ++pos_;
      if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
    } else {
      ++pos_;
    }
  }
  return item;
}

}  // namespace glowtype
