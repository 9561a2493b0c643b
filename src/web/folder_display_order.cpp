/*
 * Moves a display order from the top of the folder into the folder of the one sign there, and
 * returns a sentence on the outcome. In every case but a successful move the file stays where it
 * is and the sentence gives the reason.
 */
#include "web/folder_display_order.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

#include "sign/display_plan.h"
#include "sign/sign_folder.h"
#include "web/sign_now.h"

namespace glowtype {

namespace {

// rename(2) that never replaces an order the sign has been given: 0, or
// the error.
int MoveNoReplace(const std::string& from, const std::string& to) {
  // The kernel checks and renames in one step; EINVAL is its answer where the file system lacks
  // the flag.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL) return errno;
  // A file system without the no-replace rename.
  struct stat st{};
  if (::lstat(to.c_str(), &st) == 0) return EEXIST;
  // Only ENOENT shows that the name is free; after another error the rename is not tried.
  if (errno != ENOENT) return errno;
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

}  // namespace

std::optional<std::string> AdoptFolderDisplayOrder(const std::string& folder) {
  const std::string old = folder + "/" + kDisplayOrderFile;
  struct stat st{};
  // A link counts as no order here, since lstat looks at the link itself.
  if (::lstat(old.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  const std::string kept = std::string(kDisplayOrderFile) + " at the top of the folder is obeyed by no sign: ";
  const auto signs = SignsIn(folder);
  if (signs.size() != 1)
    return kept + (signs.empty() ? "no sign has a folder in signs/ yet"
                                 : std::to_string(signs.size()) + " signs share the folder, and it would be an order to all") +
           "; each sign's is its own signs/NAME/" + kDisplayOrderFile + " (the buttons on its card): remove it";
  // The path relative to the folder goes into the sentences, the full one to the rename.
  const std::string own = std::string(kSignsFolder) + "/" + signs[0] + "/" + kDisplayOrderFile;
  const std::string ownPath = folder + "/" + own;
  const int failed = MoveNoReplace(old, ownPath);
  if (failed == EEXIST) return kept + own + " is there already: remove it";
  if (failed) return kept + "cannot move it to " + own + ": " + std::strerror(failed);
  return std::string("moved ") + kDisplayOrderFile + " to " + own + ", the order of the folder's one sign";
}

}  // namespace glowtype
