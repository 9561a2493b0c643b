/*
 * Flattens the screen's pixels and palette into one byte vector and writes that to a file.
 */
#include "platform/raw_capture.h"

#include <fstream>

#include "platform/disk_error.h"

namespace glowtype {

std::vector<uint8_t> RawCapture(const Screen& screen) {
  std::vector<uint8_t> out(screen.pixels.begin(), screen.pixels.end());
  for (const DacColor& c : screen.dac) {
    out.push_back(c.red);
    out.push_back(c.green);
    out.push_back(c.blue);
  }
  return out;
}

void WriteRawCapture(const Screen& screen, const std::string& path) {
  const std::vector<uint8_t> bytes = RawCapture(screen);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A failed open is caught here as well, since writing to an unopened stream leaves it in a
  // failed state.
  if (!out) throw DiskError("cannot write " + path);
}

}  // namespace glowtype
