#include "toolkit/palette.h"

#include <cstdint>

namespace glowtype {

namespace {

// Our adapter has the 16 registers of the 16-colour mode; a block that
// reaches past them reads zeros there and writes nowhere.
constexpr int kRegisters = 16;

}  // namespace

void ReadDacBlock(const Machine& m, uint8_t* buffer, int first, int count) {
  for (int i = 0; i < count; ++i) {
    const int reg = first + i;
    uint8_t* rgb = buffer + 3 * i;
    if (reg < 0 || reg >= kRegisters) {
      rgb[0] = rgb[1] = rgb[2] = 0;
      continue;
    }
    const DacColor& c = m.screen.dac[reg];
    rgb[0] = c.red;
    rgb[1] = c.green;
    rgb[2] = c.blue;
  }
}

void WriteDacBlock(Machine& m, const uint8_t* buffer, int first, int count) {
  bool changed = false;
  for (int i = 0; i < count; ++i) {
    const int reg = first + i;
    if (reg < 0 || reg >= kRegisters) continue;
    // The DAC keeps six bits of each intensity.
    const DacColor c{static_cast<uint8_t>(buffer[3 * i] & 63), static_cast<uint8_t>(buffer[3 * i + 1] & 63),
                     static_cast<uint8_t>(buffer[3 * i + 2] & 63)};
    if (m.screen.dac[reg] != c) {
      m.screen.dac[reg] = c;
      changed = true;
    }
  }
  if (changed) m.screen.touch();
}

void RestoreDefaultPalette(Machine& m) {
  if (m.screen.dac == kStandardPalette) return;
  m.screen.dac = kStandardPalette;
  m.screen.touch();
}

}  // namespace glowtype
