#include "setup/program_config.h"

#include "toolkit/list_input.h"
#include "toolkit/strings.h"

namespace glowtype {

namespace {

constexpr char kConfigFile[] = "config.dat";
// Five numbers and two texts: far less than this unless damaged.
constexpr size_t kMaxConfigBytes = 64 << 10;
constexpr int kPrintZone = 14;

// Blanks up to the start of the next 14-column print zone, as a comma in a
// print list moves the file's column (a zone start moves on a whole zone).
void NextPrintZone(std::string& out, int& column) {
  const int next = (column / kPrintZone + 1) * kPrintZone;
  out.append(static_cast<size_t>(next - column), ' ');
  column = next;
}

void PrintItem(std::string& out, int& column, std::string_view item) {
  out += item;
  column += static_cast<int>(item.size());
}

// A number outside its item's range would reach every new message (its
// attribute lines are written with the number in place): it is taken as
// the item's default, as a font without a font file is where fonts are
// loaded (the setup screen keeps its own rule of fonts 1 to 10).
int16_t InRange(int16_t value, int lo, int hi, int16_t fallback) { return value < lo || value > hi ? fallback : value; }

}  // namespace

ProgramConfig ReadConfig(Files& files) {
  const std::string bytes = files.read(kConfigFile, kMaxConfigBytes);
  ListInput in(bytes);
  ProgramConfig config;
  config.justify = in.number();
  config.screenColor = in.number();
  config.textColor = in.number();
  config.speed = in.number();
  config.font = in.number();
  config.extraText1 = in.text();
  config.extraText2 = in.text();
  if (config.extraText1 == "none") config.extraText1.clear();
  const ProgramConfig defaults;
  config.justify = InRange(config.justify, 1, 3, defaults.justify);
  config.screenColor = InRange(config.screenColor, 0, 15, defaults.screenColor);
  config.textColor = InRange(config.textColor, 0, 15, defaults.textColor);
  config.speed = InRange(config.speed, 1, 4, defaults.speed);
  return config;
}

std::string FormatConfig(const ProgramConfig& config) {
  std::string out;
  int column = 0;
  for (int16_t value : {config.justify, config.screenColor, config.textColor, config.speed, config.font}) {
    PrintItem(out, column, PrintNumber(value));
    NextPrintZone(out, column);
  }
  // An empty first text would read back as nothing at all; "none" stands
  // for it in the file.
  PrintItem(out, column, config.extraText1.empty() ? "none" : config.extraText1);
  // A lone CR: the column count starts again, so the next zone is 14 blanks.
  out += '\r';
  column = 0;
  NextPrintZone(out, column);
  // An empty last text would read back as no item at all, and the file
  // would be refused: it is written as its default.
  PrintItem(out, column, config.extraText2.empty() ? "M" : config.extraText2);
  out += "\r\n";
  return out;
}

void WriteConfig(Files& files, const ProgramConfig& config) { files.write(kConfigFile, FormatConfig(config)); }

}  // namespace glowtype
