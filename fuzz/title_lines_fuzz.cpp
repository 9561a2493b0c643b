// titlelin.bit: any bytes either fail to load with DiskError or give
// segments that the title drawing draws, clipped to the screen.
#include "frame/title_menu.h"
#include "fuzz_machine.h"

using namespace glowtype;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzMachine& f = fuzz::Shared();
  f.put("titlelin.bit", fuzz::Bytes(data, size));
  std::vector<int16_t> lines;
  try {
    lines = LoadTitleLines(f.files);
  } catch (const DiskError&) {
    return 0;
  }
  for (int segment = 1; segment <= kTitleSegments; ++segment) DrawTitleSegment(f.m, lines, {segment, 15});
  return 0;
}
