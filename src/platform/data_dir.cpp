/*
 * Finds the data folder from the executable's path: the installed layout is tried first, then the
 * folder named in the marker file, and either counts only if it holds dfont.fnt.
 */
#include "platform/data_dir.h"

#include <filesystem>
#include <fstream>

namespace glowtype {

namespace fs = std::filesystem;

namespace {

// A folder holding the shipped files (the interface font stands for them).
bool HoldsData(const fs::path& dir) {
  std::error_code ec;
  return fs::is_regular_file(dir / "dfont.fnt", ec);
}

}  // namespace

std::string ShippedDataDirFor(const std::string& exePath) {
  std::error_code ec;
  const fs::path exe = fs::weakly_canonical(exePath, ec);
  // If the path cannot be resolved it is used as given; /opt/bin/glowtype leads to
  // /opt/share/glowtype.
  const fs::path bin = (ec ? fs::path(exePath) : exe).parent_path();
  const fs::path installed = bin.parent_path() / "share" / "glowtype";
  if (HoldsData(installed)) return installed.string();
  std::ifstream marker(bin / kDataDirMarker);
  std::string named;
  if (marker && std::getline(marker, named) && HoldsData(named)) return named;
  return "";
}

std::string FindShippedDataDir() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : ShippedDataDirFor(self.string());
}

}  // namespace glowtype
