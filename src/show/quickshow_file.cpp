/*
 * Turns a show's settings and names into text and back, with thin wrappers that do the file
 * access. The items carry no labels, so FormatQuickShow and ParseQuickShow must keep the nine
 * numbers in the same order.
 */
#include "show/quickshow_file.h"

#include "toolkit/list_input.h"
#include "toolkit/strings.h"

namespace glowtype {

std::string FormatQuickShow(const ShowSettings& s, const ShowList& list) {
  std::string out;
  for (int16_t v : {static_cast<int16_t>(s.repeatMode), s.displayOrder, s.messageCount, s.timesToShow, s.timedHours, s.timedMinutes,
                    s.delayMinutes, s.delaySeconds, s.intermissionType}) {
    out += PrintNumber(v) + "\r\n";
  }
  // Names start at index 1; the test against the size stops at the end of a list shorter than
  // messageCount.
  for (int i = 1; i <= s.messageCount && i < static_cast<int>(list.size()); ++i) out += list[i] + "\r\n";
  return out;
}

void saveQuickShow(Files& files, const ShowSettings& settings, const ShowList& list) {
  files.write(kQuickShowFile, FormatQuickShow(settings, list));
}

void loadQuickShow(Files& files, ShowSettings& settings, ShowList& list, std::string_view fileName) {
  ParseQuickShow(files.read(fileName, kMaxQuickShowBytes), fileName, settings, list);
}

void ParseQuickShow(std::string_view text, std::string_view fileName, ShowSettings& settings, ShowList& list) {
  const std::string file(fileName);
  ListInput in(text);
  // Everything is read into locals and handed over at the end, so a DiskError leaves the caller's
  // settings and list as they were.
  ShowSettings s;
  const int16_t repeat = in.number();
  s.displayOrder = in.number();
  s.messageCount = in.number();
  s.timesToShow = in.number();
  s.timedHours = in.number();
  s.timedMinutes = in.number();
  s.delayMinutes = in.number();
  s.delaySeconds = in.number();
  s.intermissionType = in.number();
  // Checked before the count drives the loop below.
  if (s.messageCount < 1 || s.messageCount > kShowListCapacity) throw DiskError(file + ": bad message count");
  if (s.displayOrder < 1 || s.displayOrder > 2) throw DiskError(file + ": bad display order");
  if (repeat < 1 || repeat > 3) throw DiskError(file + ": bad repeat mode");
  s.repeatMode = static_cast<Repeat>(repeat);
  // One empty entry takes index 0, so that message i stands at names[i].
  ShowList names(1);
  for (int i = 1; i <= s.messageCount; ++i) {
    std::string name = TrimBlanks(in.text());
    // Only a plain message name is ever opened: no path from this file can
    // leave the current folder.
    if (!IsValidMessageName(name)) throw DiskError(file + ": bad message name");
    names.push_back(name);
  }
  settings = s;
  list = std::move(names);
}

}  // namespace glowtype
