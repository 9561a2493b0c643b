// The 16 DAC colour registers.
#pragma once

#include "toolkit/machine.h"

namespace glowtype {

// Fills buffer (3 bytes a register: red, green, blue, 0-63) from registers
// first .. first + count - 1; count 0 does nothing.
void ReadDacBlock(const Machine& m, uint8_t* buffer, int first, int count);
// Loads registers first .. first + count - 1 from buffer.
void WriteDacBlock(Machine& m, const uint8_t* buffer, int first, int count);
// Loads the standard palette into all 16 registers.
void RestoreDefaultPalette(Machine& m);

}  // namespace glowtype
