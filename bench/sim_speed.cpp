// How fast the simulated host plays, as virtual seconds per wall second:
//   - a 100-line message whose font changes on every line (each change
//     loads a font file) in a folder of 340 messages. Goal: 1000x or more.
//   - a continuous QuickShow of three messages with pauses, lines at every
//     speed and a Twister intermission. Goal: 3000x or more.
//   - each intermission type alone (blank, random, lines, circles, boxes,
//     filled boxes, combination, Twister, picture). Goal: 3000x or more.
//   - a show mixing every wipe, every effect as a message line and random
//     intermissions between the messages. Goal: 3000x or more.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "message/message_file.h"
#include "show/run_show.h"
#include "show/show_steps.h"
#include "show_fixture.h"
#include "timing_rig.h"

namespace glowtype::bench {
namespace {

// The bytes of a one-line message file, to fill a folder with.
std::string SmallMessageFile(const std::string& dir) {
  Files files(dir, "");
  auto b = std::make_unique<MessageBuffer>();
  PrepareMessage(*b);
  TextLine((*b)[kFirstLineRow], "HELLO", 1, 1);
  writeMessageFile(files, *b, "SAMPLE");
  std::ifstream in(dir + "/SAMPLE.MES", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(dir + "/SAMPLE.MES");
  return bytes;
}

void FillFolder(const std::string& dir, int messages) {
  const std::string bytes = SmallMessageFile(dir);
  for (int i = 0; i < messages; ++i) std::ofstream(dir + "/MSG" + std::to_string(i) + ".MES", std::ios::binary) << bytes;
}

void BM_FontChangingMessageInAFullFolder(benchmark::State& state) {
  TempFolder folder("full");
  FillFolder(folder.path.string(), 340);
  SimOptions options;
  options.maxSeconds = 1e12;
  SimHost host(options);
  Program p(host, folder.path.string());
  PrepareMessage(p.g->message);
  const int fonts = static_cast<int>(state.range(0));
  constexpr int kLines = 100;
  for (int i = 0; i < kLines; ++i)
    TextLine(p.g->message[kFirstLineRow + i], "THE QUICK BROWN FOX!", 1, i % fonts + 1);
  int64_t virtual_ns = 0, wall_ns = 0;
  for (auto _ : state) {
    const int64_t start = host.nowNs(), wall_start = SteadyNs();
    PlayMessage(p.g->m, *p.g, p.g->message, kFirstLineRow + kLines - 1, 1);
    wall_ns += SteadyNs() - wall_start;
    virtual_ns += host.nowNs() - start;
  }
  const double speed = static_cast<double>(virtual_ns) / static_cast<double>(wall_ns);
  state.counters["times_real_time"] = speed;
  state.counters["virtual_ms_per_play"] = virtual_ns / 1e6 / static_cast<double>(state.iterations());
  if (fonts == 1)
    state.SetLabel("sim speed, the same message in one font (for comparison): " + Fixed(speed, 0) + "x real time");
  else
    state.SetLabel("sim speed, font change on every line, 340 messages in the folder: " + Fixed(speed, 0) +
                   "x real time; goal 1000x or more: " + Verdict(speed >= 1000));
}
BENCHMARK(BM_FontChangingMessageInAFullFolder)->Arg(5)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void WriteShowMessage(Files& files, const std::string& name, int color) {
  auto b = std::make_unique<MessageBuffer>();
  PrepareMessage(*b);
  for (int i = 0; i < 4; ++i)
    TextLine((*b)[kFirstLineRow + i], name + " LINE " + std::to_string(i + 1), 1 + i, color);
  PauseLine((*b)[kFirstLineRow + 4], 5);
  writeMessageFile(files, *b, name);
}

// An hour of a show from the files, set up by `show`, each iteration on a
// fresh host: virtual time over wall time.
template <class SetUp>
double ShowSpeed(benchmark::State& state, Files& files, SetUp show) {
  int64_t virtual_ns = 0, wall_ns = 0;
  for (auto _ : state) {
    const int64_t wall_start = SteadyNs();
    SimOptions options;
    options.maxSeconds = 3600;  // an hour of show, then the run's end
    SimHost host(options);
    Machine m(host, files);
    auto g = std::make_unique<Glowtype>(m);
    show(*g);
    try {
      RunShow(*g);
    } catch (const HostShutdown&) {
    }
    virtual_ns += host.nowNs();
    wall_ns += SteadyNs() - wall_start;
  }
  const double speed = static_cast<double>(virtual_ns) / static_cast<double>(wall_ns);
  state.counters["times_real_time"] = speed;
  return speed;
}

void BM_ContinuousShow(benchmark::State& state) {
  TempFolder folder("show");
  Files files(folder.path.string(), GLOWTYPE_DATA_DIR);
  for (int i = 1; i <= 3; ++i) WriteShowMessage(files, "MSG" + std::to_string(i), i);
  const double speed = ShowSpeed(state, files, [](Glowtype& g) { SetThreeMessageShow(g, 1); });
  state.SetLabel("sim speed, continuous show: " + Fixed(speed, 0) + "x real time; goal 3000x or more: " +
                 Verdict(speed >= 3000));
}
BENCHMARK(BM_ContinuousShow)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

// Ten minutes of one intermission type, on a fresh screen.
void BM_Intermission(benchmark::State& state) {
  TempFolder folder("intermission");
  const int type = static_cast<int>(state.range(0));
  int64_t virtual_ns = 0, wall_ns = 0;
  for (auto _ : state) {
    SimOptions options;
    options.maxSeconds = 1e9;
    SimHost host(options);
    Program p(host, folder.path.string());
    p.g->show.intermissionType = static_cast<int16_t>(type);
    const int64_t start = host.nowNs(), wall_start = SteadyNs();
    RunIntermissionFor(p.g->m, *p.g, p.g->show, 600);
    wall_ns += SteadyNs() - wall_start;
    virtual_ns += host.nowNs() - start;
  }
  const double speed = static_cast<double>(virtual_ns) / static_cast<double>(wall_ns);
  state.counters["times_real_time"] = speed;
  state.SetLabel("sim speed, intermission " + std::to_string(type) + " (" + IntermissionName(type) +
                 "): " + Fixed(speed, 0) + "x real time; goal 3000x or more: " + Verdict(speed >= 3000));
}
BENCHMARK(BM_Intermission)->DenseRange(1, 9)->Unit(benchmark::kMillisecond)->UseRealTime();

// A command line of a message ("%%WA5", "%%E4 10").
void CommandLine(MessageLine& line, const std::string& text) {
  TextLine(line, text, 1, 1);
  line.attr[kFirstChar] = 0;
  line.attr[kLastChar] = 0;
}

// MIX1 and MIX2: text lines, every wipe A-G and every effect 3-8 for ten
// seconds each, in an order of their own; the show plays them in random
// order with 20 seconds of a random effect between them.
void WriteMixedMessage(Files& files, const std::string& name, bool reversed) {
  auto b = std::make_unique<MessageBuffer>();
  PrepareMessage(*b);
  std::vector<std::string> commands;
  for (char w = 'A'; w <= 'G'; ++w) commands.push_back(std::string("%%W") + w + std::to_string(w - 'A' + 2));
  for (int e = 3; e <= 8; ++e) commands.push_back("%%E" + std::to_string(e) + " 10");
  if (reversed) std::reverse(commands.begin(), commands.end());
  int row = kFirstLineRow;
  for (size_t i = 0; i < commands.size(); ++i) {
    TextLine((*b)[row++], name + " LINE " + std::to_string(i + 1), 1 + static_cast<int>(i % 4), 1);
    CommandLine((*b)[row++], commands[i]);
  }
  PauseLine((*b)[row], 2);
  writeMessageFile(files, *b, name);
}

void BM_MixedShow(benchmark::State& state) {
  TempFolder folder("mixed");
  Files files(folder.path.string(), GLOWTYPE_DATA_DIR);
  WriteMixedMessage(files, "MIX1", false);
  WriteMixedMessage(files, "MIX2", true);
  const double speed = ShowSpeed(state, files, [](Glowtype& g) {
    g.show.repeatMode = Repeat::Continuous;
    g.show.displayOrder = 1;
    g.show.messageCount = 2;
    g.show.delaySeconds = 20;
    g.show.intermissionType = 2;
    g.showList = {"", "MIX1", "MIX2"};
  });
  state.SetLabel("sim speed, show of every wipe and effect with random intermissions: " + Fixed(speed, 0) +
                 "x real time; goal 3000x or more: " + Verdict(speed >= 3000));
}
BENCHMARK(BM_MixedShow)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace
}  // namespace glowtype::bench
