// The Messages tab's list: each message of the folder with its number of
// lines and size, or, for one the player cannot read, the reason ("too
// large", "damaged: ..."), while the rest are listed as usual. What was
// learnt of a file is kept until the file changes (its size, times or
// inode), so a list of hundreds of messages reads only the files that
// changed since the last one.
#pragma once

#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/files.h"
#include "platform/folder_view.h"

namespace glowtype {

class MessageList {
 public:
  // The list as JSON text, sorted by name; reads through files, shows only
  // what view lets the web see.
  std::string body(Files& files, const FolderView& view);

 private:
  struct Known {
    FolderView::Stamp stamp;
    nlohmann::json entry;
  };
  std::mutex mutex_;
  std::map<std::string, Known> known_;  // by upper-case file name
  std::string body_;                    // the last answer
};

// A reason fit to show to anyone: each word that holds a path of the
// server's disk is cut to its last part (a file's own name).
std::string WithoutPaths(const std::string& text);

}  // namespace glowtype
