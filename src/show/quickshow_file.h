// fileconf.dat, the saved QuickShow: the nine settings as printed numbers,
// one a line, then the names of the ShowList, one a line, CR LF each.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "show/show_settings.h"

namespace glowtype {

inline constexpr const char* kQuickShowFile = "fileconf.dat";
// The most of a show file that is read: nine numbers and at most 355
// message names, one item a line, with room for the blanks a hand edit may
// add to each; a larger file is a disk error.
inline constexpr size_t kMaxQuickShowBytes = (9 + kShowListCapacity) * 64;

std::string FormatQuickShow(const ShowSettings& settings, const ShowList& list);
// Writes fileconf.dat (atomic replacement).
void saveQuickShow(Files& files, const ShowSettings& settings, const ShowList& list);
// Reads fileconf.dat into settings and list, replacing both. Throws
// DiskError for a file that ends early, a text where a number belongs, a
// name that is not a valid message name, more names than the ShowList
// holds, or settings that would make the show loop without ever reading a
// key (messageCount outside 1-355, displayOrder outside 1-2, repeatMode
// outside 1-3). fileName: another file of the same form (a saved show
// NAME.SHW); the errors name it.
void loadQuickShow(Files& files, ShowSettings& settings, ShowList& list, std::string_view fileName = kQuickShowFile);
// The same rules on the text of a show file; fileName names the file in
// the DiskError.
void ParseQuickShow(std::string_view text, std::string_view fileName, ShowSettings& settings, ShowList& list);

}  // namespace glowtype
