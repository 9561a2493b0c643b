// The time stamps of files and folders (timespec, as stat gives them), and
// the coarse clock the file system stamps changes with: what the caches of
// file contents and of folder listings compare to tell whether what they
// hold is still what is on disk.
#pragma once

#include <ctime>

namespace glowtype {

inline bool SameStamp(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

inline bool StampBefore(const timespec& a, const timespec& b) {
  return a.tv_sec != b.tv_sec ? a.tv_sec < b.tv_sec : a.tv_nsec < b.tv_nsec;
}

// Now, by the clock the file system stamps with: a stamp before it belongs
// to a change that is over.
inline timespec CoarseNow() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME_COARSE, &now);
  return now;
}

}  // namespace glowtype
