// Timing, keys, the colour registers and music: the toolkit routines that
// talk to the host rather than to the pixels.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>

#include "toolkit/keys.h"
#include "toolkit/music.h"
#include "toolkit/palette.h"
#include "toolkit/random.h"
#include "toolkit/timing.h"
#include "toolkit_fixture.h"

namespace glowtype {
namespace {

// The host records what the routines ask of it: cycleWaits holds the waits, tones the notes and
// rests, and nowNs reads its clock.
class Machines : public ToolkitTest {};

TEST_F(Machines, RetraceWaitCountsNPlusOneGroupsOf25Cycles) {
  RetraceWait(m, 0);
  // Zero is a case of its own: it waits for nothing, not for the single group that n + 1 would
  // give.
  EXPECT_TRUE(host.cycleWaits.empty());
  RetraceWait(m, 1);
  RetraceWait(m, 300);
  EXPECT_EQ(host.cycleWaits, (std::vector<int64_t>{50, 301 * 25}));
}

TEST_F(Machines, RetraceWaitTakesVirtualTime) {
  const int64_t before = host.nowNs();
  RetraceWait(m, 1);
  // 50 scan-line periods of 1/31469 s.
  EXPECT_NEAR(static_cast<double>(host.nowNs() - before), 50e9 / 31469, 2000);
}

// RND gives the numbers of the standard Mersenne Twister read as uniform
// doubles, as it did when it was built on the library's: stored shows and
// tests that fix a seed keep their sequences. Every seed kind: 0, small,
// large, and one reseeded in the middle.
TEST(RandomNumbers, AreTheLibrarysTwisterReadAsUniformDoubles) {
  for (uint32_t seed : {0u, 1u, 5489u, 86399u, 0xFFFFFFFFu}) {
    Random ours;
    ours.seed(seed);
    std::mt19937 theirs(seed);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    for (int i = 0; i < 200000; ++i) ASSERT_EQ(ours.next(), uniform(theirs)) << "seed " << seed << " draw " << i;
  }
  Random unseeded, reseeded;
  std::mt19937 theirs(1);  // a Random not yet seeded starts from seed 1
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(unseeded.next(), uniform(theirs));
  for (int i = 0; i < 700; ++i) reseeded.next();
  reseeded.seed(1);
  EXPECT_EQ(reseeded.next(), Random().next());
}

TEST(SpeedFigure, FifteenOrMoreMeansOneTo16Ticks) {
  // The figure is 236 divided by the ticks and rounded to the nearest whole number: 236 / 16 =
  // 14.75 gives 15, and 236 / 17 = 13.9 gives 14. Zero and negative ticks give 0.
  const int cases[][2] = {{0, 0}, {1, 236}, {2, 118}, {6, 39}, {16, 15}, {17, 14}, {236, 1}, {473, 0}, {-1, 0}};
  for (const auto& c : cases) EXPECT_EQ(SpeedFigure(c[0]), c[1]) << c[0] << " ticks";
}

TEST_F(Machines, CpuSpeedIsTheFigureOfAFastMachine) {
  EXPECT_GE(CpuSpeed(m), 15);
  EXPECT_EQ(CpuSpeed(m), CpuSpeed(m));
}

TEST_F(Machines, ReadKeyDoesNotWaitAndWaitKeyDoes) {
  EXPECT_EQ(ReadKey(m), "");
  // Both keys are queued at once and come out in this order, so the two waits below find one each.
  host.Type({"a", ExtendedKey(scan::kF1)});
  EXPECT_EQ(WaitKey(m), "a");
  const std::string f1 = WaitKey(m);
  EXPECT_EQ(ScanCode(f1), 59);
  EXPECT_EQ(ReadKey(m), "");
}

TEST_F(Machines, DacBlocksReadAndWriteTheRegisters) {
  std::array<uint8_t, 48> all{};
  ReadDacBlock(m, all.data(), 0, 16);
  // A block has three bytes a register, so register 15 starts at byte 45, and byte 19 is the
  // second part of register 6.
  EXPECT_EQ(all[3 * 15], 63);
  EXPECT_EQ(all[3 * 6 + 1], 21);  // brown

  const uint8_t two[] = {1, 2, 3, 60, 61, 255};
  const uint64_t changes = m.screen.changes;
  WriteDacBlock(m, two, 4, 2);
  EXPECT_GT(m.screen.changes, changes);
  EXPECT_EQ(m.screen.dac[4], (DacColor{1, 2, 3}));
  EXPECT_EQ(m.screen.dac[5], (DacColor{60, 61, 63}));  // six bits kept
  EXPECT_EQ(m.screen.dac[6], kStandardPalette[6]);

  uint8_t back[6] = {};
  ReadDacBlock(m, back, 4, 2);
  EXPECT_EQ(back[3], 60);

  // Count 0 and an unchanged block leave the screen as it was; registers
  // past 15 are not there.
  const uint64_t now = m.screen.changes;
  WriteDacBlock(m, two, 0, 0);
  WriteDacBlock(m, two, 4, 1);
  const uint8_t far[] = {9, 9, 9};
  WriteDacBlock(m, far, 16, 1);
  EXPECT_EQ(m.screen.changes, now);
  uint8_t beyond[6] = {7, 7, 7, 7, 7, 7};
  // The read starts at the last register and asks for one more: the first three bytes are filled
  // from 15, and the rest are set to 0 instead of keeping their 7.
  ReadDacBlock(m, beyond, 15, 2);
  EXPECT_EQ(beyond[0], 63);
  EXPECT_EQ(beyond[3], 0);

  RestoreDefaultPalette(m);
  EXPECT_EQ(m.screen.dac, kStandardPalette);
  EXPECT_GT(m.screen.changes, now);
}

TEST_F(Machines, TheFourNoteTune) {
  PlayMusic(m, "L24cedf");
  const double note = 4.0 / 24 * 60 / 120;  // 83.3 ms
  const double hz[] = {523.25, 659.26, 587.33, 698.46};
  // Each note makes two entries, the sound and the silence after it, so even entries are notes and
  // odd ones gaps. By default seven eighths of the length sound.
  ASSERT_EQ(host.tones.size(), 8u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(host.tones[2 * i].freq_hz, hz[i], 0.01) << i;
    EXPECT_NEAR(host.tones[2 * i].seconds, note * 7 / 8, 1e-9) << i;
    EXPECT_LE(host.tones[2 * i + 1].freq_hz, 0);
    EXPECT_NEAR(host.tones[2 * i + 1].seconds, note / 8, 1e-9) << i;
  }
}

TEST_F(Machines, MusicCommands) {
  struct Case {
    const char* music;
    std::vector<ToneCall> expected;  // the sounding parts and rests, in order
  };
  const double q = 0.5;  // a quarter note at tempo 120
  // ML fills the whole length, so its notes have no gap entry, while MS sounds three quarters and
  // rests for one. A dot adds half the length. N49 is the C of the default octave, and N1 lies 48
  // semitones, four octaves, below it. The marks < and > move the octave for the notes that
  // follow: from O4, one down gives 261.63 and two up from there give 1046.5.
  const std::vector<Case> cases = {
      {"ML O3 C", {{261.63, q}}},
      {"ML a", {{880.0, q}}},
      {"ML C# D- E+", {{554.37, q}, {554.37, q}, {698.46, q}}},
      {"ML C8 C.", {{523.25, q / 2}, {523.25, q * 1.5}}},
      {"ML T60 L2 C", {{523.25, 2.0}}},
      {"ML O4 < C > > C", {{261.63, q}, {1046.5, q}}},
      {"ML N1 N0 N49", {{32.70, q}, {0, q}, {523.25, q}}},
      {"MS C", {{523.25, q * 3 / 4}, {0, q / 4}}},
      {"ML P4 P8.", {{0, q}, {0, q * 3 / 4}}},
      {"ML O9 B# Z C", {{3951.07, q}, {2093.0, q}}},  // octave 6 at most; stray Z ignored
  };
  for (const Case& c : cases) {
    // Tones pile up on the host, so they are cleared to count those of one case only.
    host.tones.clear();
    PlayMusic(m, c.music);
    ASSERT_EQ(host.tones.size(), c.expected.size()) << c.music;
    for (size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_NEAR(host.tones[i].freq_hz, c.expected[i].freq_hz, 0.01) << c.music << " tone " << i;
      EXPECT_NEAR(host.tones[i].seconds, c.expected[i].seconds, 1e-9) << c.music << " tone " << i;
    }
  }
}

TEST_F(Machines, MusicTakesItsTime) {
  const int64_t before = host.nowNs();
  PlayMusic(m, "L24cedf");
  // The gaps count too, so four full notes of 83.3 ms must pass, to within 0.1 ms.
  EXPECT_NEAR(static_cast<double>(host.nowNs() - before), 4 * 83.333e6, 1e5);
}

}  // namespace
}  // namespace glowtype
