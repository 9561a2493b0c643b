#include "platform/data_cache.h"

#include "platform/file_stamps.h"

namespace glowtype {

std::string DataCache::read(const std::string& path, size_t maxBytes, const std::function<std::string()>& readWhole) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    files_.erase(path);
    return readWhole();
  }
  if (const auto it = files_.find(path); it != files_.end()) {
    const Kept& k = it->second;
    if (k.device == st.st_dev && k.inode == st.st_ino && k.size == st.st_size && SameStamp(k.modified, st.st_mtim) &&
        SameStamp(k.changed, st.st_ctim) && k.bytes.size() <= maxBytes)
      return k.bytes;
    files_.erase(it);
  }
  // The file system stamps changes with a coarse clock: bytes read after
  // that clock has passed the file's stamps are kept, as any later change
  // shows in the stamps; bytes of a file changed within this tick are not.
  const timespec started = CoarseNow();
  std::string bytes = readWhole();
  if (bytes.size() <= kMaxFileBytes && static_cast<off_t>(bytes.size()) == st.st_size &&
      StampBefore(st.st_mtim, started) && StampBefore(st.st_ctim, started))
    files_[path] = {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim, bytes};
  return bytes;
}

}  // namespace glowtype
