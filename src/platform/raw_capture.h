// The raw capture of the screen: 307 200 colour indices, row by row, then
// the 48 DAC bytes (red, green, blue of registers 0-15, 0-63 each).
#pragma once

#include <string>
#include <vector>

#include "platform/screen.h"

namespace glowtype {

std::vector<uint8_t> RawCapture(const Screen& screen);
void WriteRawCapture(const Screen& screen, const std::string& path);

}  // namespace glowtype
