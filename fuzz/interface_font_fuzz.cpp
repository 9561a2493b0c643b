// dfont.fnt: any bytes either fail to load with DiskError or give an
// interface font that draws on the screen only: a step text table as the
// show steps draw it, and every code the font covers, from the left edge
// and into the bottom right corner.
#include <string>

#include "frame/step_texts.h"
#include "fuzz_machine.h"

using namespace glowtype;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzMachine& f = fuzz::Shared();
  f.put("dfont.fnt", fuzz::Bytes(data, size));
  f.g.interfaceFont = InterfaceFont{};
  try {
    LoadInterfaceFont(f.g);
  } catch (const DiskError&) {
    return 0;
  }
  LoadStepTexts(f.g, 1);
  static const std::vector<std::string> records = [] {
    std::string every;
    for (int code = 32; code <= 126; ++code) every += static_cast<char>(code);
    return std::vector<std::string>{every + "00000015", every + "62046514", "X"};
  }();
  DrawStepTexts(f.g, records);
  return 0;
}
