// Temporary files and folders that say they are in use: the run that makes
// one holds a lock (flock) on it from the moment its name can be seen, so a
// clean-up by another run (a program starting, the next export) removes
// only what a run that has ended left behind.
#pragma once

#include <string>

namespace glowtype {

// count letters and digits from the kernel's generator: a part of a name
// nobody can guess. Throws DiskError when there are no random numbers.
std::string RandomLetters(int count);

// Creates the file at path (never through a link, never one already
// there) with mode and locks it: an open descriptor, to keep while the
// file is in use. -1 when the name is taken, or was removed by a clean-up
// before the lock held (errno EEXIST: try another name), or on another
// failure (errno says which).
int CreateHeldFile(const std::string& path, unsigned mode);

// The same for a folder: made (mode 0700) and locked, an open descriptor of it.
int CreateHeldFolder(const std::string& path);

enum class HeldKind { File, Folder };

// Removes the file, or the folder with all it holds, at path when it is of
// that kind and no run holds it. A link is never followed. True when it
// was removed.
bool RemoveUnlessHeld(const std::string& path, HeldKind kind);

}  // namespace glowtype
