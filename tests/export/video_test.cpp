// MP4 and WebM films read back with FFmpeg's libraries: the tags, the
// exact number of frames and length, each picture close to the sim's own
// capture at its time (the colours within a few levels, every 16x16
// block's main colour right, the fade's middle too), the speaker's tune
// in the sound, and the same bytes for the same film.
#include <gtest/gtest.h>

#include <cmath>
#include <unordered_map>

#include "export/export.h"
#include "video_decode.h"

namespace glowtype {
namespace {

// Mean error per channel, and the 16x16 blocks whose main colour is
// wrong: each decoded pixel taken as the nearest colour of the frame's
// DAC, the colour most of a block's pixels have, against the same of the
// expected picture.
struct Closeness {
  double meanError = 0;
  int wrongBlocks = 0;
};

Closeness Compare(const Rgb& got, const Rgb& want, const std::string& raw) {
  Closeness c;
  double sum = 0;
  for (size_t i = 0; i < want.rgb.size(); ++i) sum += std::abs(int(got.rgb[i]) - int(want.rgb[i]));
  c.meanError = sum / static_cast<double>(want.rgb.size());
  // The colours by number: registers of the same colour count as one.
  std::array<std::array<int, 3>, 16> colours;
  std::array<int, 16> same;
  for (int k = 0; k < 16; ++k) {
    for (int i = 0; i < 3; ++i) colours[k][i] = Dac8(static_cast<uint8_t>(raw[kScreenPixels + 3 * k + i]));
    same[k] = k;
    for (int j = 0; j < k; ++j)
      if (colours[j] == colours[k]) {
        same[k] = same[j];
        break;
      }
  }
  std::unordered_map<uint32_t, int> nearestOf;
  auto nearest = [&](std::array<uint8_t, 3> p) {
    const uint32_t key = p[0] << 16 | p[1] << 8 | p[2];
    if (auto it = nearestOf.find(key); it != nearestOf.end()) return it->second;
    int best = 0, bestDistance = 1 << 30;
    for (int k = 0; k < 16; ++k) {
      int d = 0;
      for (int i = 0; i < 3; ++i) d += (p[i] - colours[k][i]) * (p[i] - colours[k][i]);
      if (d < bestDistance) best = k, bestDistance = d;
    }
    return nearestOf[key] = same[best];
  };
  auto main = [](const std::array<int, 16>& count) {
    return static_cast<int>(std::max_element(count.begin(), count.end()) - count.begin());
  };
  for (int by = 0; by < want.height; by += 16)
    for (int bx = 0; bx < want.width; bx += 16) {
      std::array<int, 16> wanted{}, seen{};
      for (int y = by; y < std::min(by + 16, want.height); ++y)
        for (int x = bx; x < std::min(bx + 16, want.width); ++x) {
          ++wanted[nearest(want.at(x, y))];
          ++seen[nearest(got.at(x, y))];
        }
      if (main(wanted) != main(seen)) ++c.wrongBlocks;
    }
  return c;
}

struct VideoCase {
  const char* output;
  const char* codec;
  // 640x480 and 1366x768: scale 1, the chroma of neighbouring screen
  // pixels averaged; 1366x768 between bars.
  int width, height;
};

TEST(VideoFilm, EachPictureIsCloseToTheSimCaptureAndTheLengthIsExact) {
  ExportFolder folder;
  WriteFadingMessage(folder.dir(), "HELLO");
  for (const VideoCase& c : {VideoCase{"hello.mp4", "h264", 1280, 960}, VideoCase{"hello.webm", "vp9", 640, 480},
                            VideoCase{"bars.mp4", "h264", 1366, 768}}) {
    ExportRequest r;
    r.dir = folder.dir();
    r.dataDir = GLOWTYPE_DATA_DIR;
    r.input = "HELLO.MES";
    r.output = folder.out(c.output);
    r.fps = 20;
    r.width = c.width;
    r.height = c.height;
    r.scaling = Scaling::Integer;
    std::string error;
    ASSERT_TRUE(ExportMessage(r, &error)) << error;
    const DecodedVideo v = DecodeVideo(r.output);
    EXPECT_EQ(v.videoCodec, c.codec);
    EXPECT_EQ(v.width, c.width);
    EXPECT_EQ(v.range, AVCOL_RANGE_MPEG);
    EXPECT_EQ(v.space, AVCOL_SPC_BT709);
    if (std::string(c.codec) == "h264") {
      EXPECT_EQ(v.profile, FF_PROFILE_H264_HIGH);
    }
    EXPECT_EQ(v.audioCodec, std::string(c.codec) == "h264" ? "aac" : "opus");

    std::vector<int64_t> times;
    for (size_t k = 0; k < v.frames.size(); ++k) times.push_back(static_cast<int64_t>(k) * 50);
    const std::vector<std::string> raws = CaptureMessage(folder.dir(), "HELLO", times);
    // The message and one second of its end: as many frames as the GIF of
    // the same film has twentieths.
    ExportRequest gif = r;
    gif.width = 640;
    gif.height = 480;
    std::string bytes;
    ASSERT_TRUE(ExportGifBytes(gif, &bytes, &error)) << error;
    std::ofstream(folder.out("same.gif"), std::ios::binary) << bytes;
    ASSERT_EQ(static_cast<int64_t>(v.frames.size()) * 5, DecodeGif(folder.out("same.gif")).totalCs()) << c.output;
    // Each picture at its time, k / 20 s.
    for (size_t k = 0; k < v.times.size(); ++k) ASSERT_NEAR(v.times[k], k / 20.0, 1e-3) << c.output << " " << k;
    if (std::string(c.codec) == "h264") {
      EXPECT_NEAR(v.durationSeconds, v.frames.size() / 20.0, 1e-6);
    }
    EXPECT_NEAR(static_cast<double>(v.sound.size()) / v.sampleRate, v.frames.size() / 20.0, 0.03) << c.output;
    for (size_t i = 1; i < v.keyFrames.size(); ++i) EXPECT_LE(v.keyFrames[i] - v.keyFrames[i - 1], 40) << c.output;

    const FrameLayout layout = LayoutFor(c.width, c.height);
    int fadeFrames = 0;
    for (size_t k = 0; k < v.frames.size(); ++k) {
      const Closeness close = Compare(v.frames[k], Expected(raws[k], layout), raws[k]);
      EXPECT_LT(close.meanError, 3) << c.output << " frame " << k;
      EXPECT_EQ(close.wrongBlocks, 0) << c.output << " frame " << k;
      const std::string dac = raws[k].substr(kScreenPixels);
      if (dac.find_first_not_of('\0') != std::string::npos && dac[3 * 1 + 2] != 42) ++fadeFrames;
    }
    EXPECT_GE(fadeFrames, 3) << c.output;
  }
}

// Zero crossings of one stretch of sound, as a frequency: half-periods
// from the first crossing to the last, so that the coder's ringing before
// and after a note does not count as part of it.
double Pitch(const std::vector<float>& s, size_t from, size_t to, int rate) {
  int crossings = 0;
  size_t first = 0, last = 0;
  bool up = s[from] > 0;
  for (size_t i = from; i < to; ++i) {
    if ((up && s[i] < -0.1f) || (!up && s[i] > 0.1f)) {
      up = !up;
      if (crossings++ == 0) first = i;
      last = i;
    }
  }
  if (crossings < 2) return 0;
  return (crossings - 1) / 2.0 / (static_cast<double>(last - first) / rate);
}

TEST(VideoFilm, TheSoundHoldsStepSixsTuneAndTheSameFilmGivesTheSameBytes) {
  ExportFolder folder;
  WriteFadingMessage(folder.dir(), "HELLO");
  // Show Messages, mark HELLO, through the steps to Step 6; F10 saves the
  // show and plays the tune.
  folder.writeFile("tune.txt", "wait:300 Enter wait:300 Space Enter F2 F3 F1 Enter F1 Enter F8 F10 wait:800 stop\n");
  std::string first;
  for (int run = 0; run < 2; ++run) {
    const auto done = folder.exportWith({"--script", folder.path("tune.txt"), "-o", folder.out("tune.mp4"), "--fps",
                                         "10", "--size", "640x480", "--threads", "1", "--quiet"});
    ASSERT_EQ(done.status, 0) << done.err;
    if (run == 0) first = ReadBytes(folder.out("tune.mp4"));
  }
  EXPECT_EQ(ReadBytes(folder.out("tune.mp4")), first);
  EXPECT_FALSE(folder.exists("fileconf.dat"));  // saved in the film's own copy only

  const DecodedVideo v = DecodeVideo(folder.out("tune.mp4"));
  ASSERT_EQ(v.sampleRate, 48000);
  // The stretches of sound, split at silences of over 2 ms.
  std::vector<std::pair<size_t, size_t>> notes;
  size_t quiet = 0, start = 0;
  bool sounding = false;
  for (size_t i = 0; i < v.sound.size(); ++i) {
    if (std::abs(v.sound[i]) > 0.05f) {
      if (!sounding) start = i;
      sounding = true;
      quiet = 0;
    } else if (sounding && ++quiet > 96) {
      notes.push_back({start, i - quiet});
      sounding = false;
    }
  }
  ASSERT_EQ(notes.size(), 4u);
  const double want[4] = {523.25, 659.26, 587.33, 698.46};
  for (int n = 0; n < 4; ++n) {
    EXPECT_NEAR(Pitch(v.sound, notes[n].first, notes[n].second, 48000), want[n], want[n] * 0.02) << n;
    // 7/8 of a 1/24 note at tempo 120.
    EXPECT_NEAR(static_cast<double>(notes[n].second - notes[n].first) / 48000, 0.0729, 0.006) << n;
  }
}

}  // namespace
}  // namespace glowtype
