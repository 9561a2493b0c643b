// enterlin.bit: any bytes either fail with DiskError or give a strip that
// the picker draws onto the Entry Window, clipped to the screen and read
// only from inside its array.
#include "fuzz_machine.h"
#include "message/picker.h"

using namespace glowtype;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzMachine& f = fuzz::Shared();
  f.put("enterlin.bit", fuzz::Bytes(data, size));
  try {
    DrawEnterStrip(f.m);
  } catch (const DiskError&) {
  }
  return 0;
}
