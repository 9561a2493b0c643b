// The background pictures: any bytes read as vgaintro.png either fail with
// DiskError or give 640x480 colour indices of the 16 standard colours.
// This build lets libpng pass over bad checksums, so that the fuzzer
// reaches the decoder behind them.
#include <cstdlib>

#include "fuzz_machine.h"
#include "platform/png.h"

using namespace glowtype;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzMachine& f = fuzz::Shared();
  f.put("vgaintro.png", fuzz::Bytes(data, size));
  std::vector<uint8_t> indices;
  try {
    indices = ReadPng16(f.files.readData("vgaintro.png", kMaxPictureFileBytes));
  } catch (const DiskError&) {
    return 0;
  }
  if (indices.size() != static_cast<size_t>(kScreenPixels)) std::abort();
  for (uint8_t i : indices)
    if (i > 15) std::abort();
  return 0;
}
