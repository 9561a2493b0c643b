// config.dat: any bytes either fail to read with DiskError or give values
// that the setup screen shows, draws with and steps through its keys
// without reading past a table, and that write back into a file the same
// reader takes again with the same numbers.
#include <cstdlib>
#include <memory>

#include "fuzz_machine.h"
#include "player/stroke_font.h"
#include "setup/program_config.h"
#include "setup/setup_rules.h"
#include "setup/setup_sample.h"

using namespace glowtype;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzMachine& f = fuzz::Shared();
  f.put("config.dat", fuzz::Bytes(data, size));
  ProgramConfig config;
  try {
    config = ReadConfig(f.files);
  } catch (const DiskError&) {
    return 0;
  }

  // The setup screen: its values, the sample, every key once.
  static const auto font = [&] {
    auto shipped = std::make_unique<StrokeFontArray>();
    LoadFontFile(f.files, 1, *shipped);
    return shipped;
  }();
  SetupValues v{config.justify, config.screenColor, config.textColor, config.speed, ClampSetupFont(config.font)};
  DrawSetupValues(f.m, v);
  DrawSetupSample(f.m, *font, v);
  for (int fn = 1; fn <= 5; ++fn) {
    ApplySetupKey(std::string{'\0', static_cast<char>(58 + fn)}, v);  // F1-F5
    DrawSetupValues(f.m, v);
  }

  // What the program writes it reads again.
  WriteConfig(f.files, config);
  const ProgramConfig back = ReadConfig(f.files);
  if (back.justify != config.justify || back.screenColor != config.screenColor ||
      back.textColor != config.textColor || back.speed != config.speed || back.font != config.font)
    std::abort();
  return 0;
}
