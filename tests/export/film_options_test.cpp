// What the film options cut and choose: --from/--to keep the frames of
// that stretch of the whole film, --quality trades bytes for detail,
// --no-sound leaves the sound track out, --poster is the frame held
// longest, and a script without a stop says how long it will film.
#include <gtest/gtest.h>

#include "export/cut_sink.h"
#include "export/export.h"
#include "export/longest_held.h"
#include "export/png_frames.h"
#include "export_fixture.h"
#include "video_decode.h"

namespace glowtype {
namespace {

std::vector<std::string> FrameFiles(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(FilmOptions, FromAndToKeepThatStretchOfTheWholeFilm) {
  ExportFolder folder;
  WriteFadingMessage(folder.dir(), "HELLO");
  const auto whole = folder.exportWith({"HELLO.MES", "--fps", "10", "-o", folder.out("whole/"), "--quiet"});
  ASSERT_EQ(whole.status, 0) << whole.err;
  struct Case {
    std::vector<std::string> args;
    int first, count;  // frames of the whole film
  };
  const Case cases[] = {
      {{"--from", "0.5", "--to", "1.5"}, 5, 10},
      {{"--from", "0.55", "--seconds", "0.3"}, 6, 3},  // frames at 0.6, 0.7, 0.8
      {{"--to", "0.3"}, 0, 3},
      {{"--from", "1.2"}, 12, static_cast<int>(FrameFiles(folder.out("whole")).size()) - 12},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string out = folder.out("cut" + std::to_string(n++) + "/");
    std::vector<std::string> args = {"HELLO.MES", "--fps", "10", "-o", out, "--quiet"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto run = folder.exportWith(args);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> names = FrameFiles(out);
    ASSERT_EQ(names.size(), static_cast<size_t>(c.count)) << args[6];
    for (int k = 0; k < c.count; ++k)
      ASSERT_EQ(ReadBytes(out + PngFrameName(k)), ReadBytes(folder.out("whole/" + PngFrameName(c.first + k))))
          << args[6] << " frame " << k;
  }
  // A stretch that is not there is refused with a line that says why.
  for (const std::vector<std::string>& bad :
       {std::vector<std::string>{"--from", "60"}, {"--from", "2", "--to", "1"}, {"--to", "2", "--seconds", "1"}}) {
    std::vector<std::string> args = {"HELLO.MES", "-o", folder.out("bad.gif")};
    args.insert(args.end(), bad.begin(), bad.end());
    const auto run = folder.exportWith(args);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find(bad[0]), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(folder.out("bad.gif")));
  }
}

// The tones move with the frames: frame 0 of a stretch from 0.55 s at
// 10 fps is the film's frame at 0.6 s, so a tone sounded then starts at 0.
TEST(FilmOptions, AStretchsTonesKeepTimeWithItsFrames) {
  struct Kept : FrameSink {
    std::vector<SimTone> tones;
    std::vector<int64_t> frames;
    void frame(const Screen&, int64_t index) override { frames.push_back(index); }
    void tone(const SimTone& t) override { tones.push_back(t); }
    void finish() override {}
  } kept;
  CutSink cut(kept, 6, 550'000'000, 10);
  Screen screen;
  cut.tone({440, 0.5, 400'000'000});  // 0.4-0.9 s: its last 0.3 s are in the stretch
  cut.tone({880, 0.1, 600'000'000});  // with frame 6
  cut.tone({220, 0.05, 500'000'000});  // over before frame 6
  for (int64_t k = 0; k < 8; ++k) cut.frame(screen, k);
  cut.finish();
  EXPECT_EQ(kept.frames, (std::vector<int64_t>{0, 1}));
  ASSERT_EQ(kept.tones.size(), 2u);
  EXPECT_EQ(kept.tones[0].start_ns, 0);
  EXPECT_NEAR(kept.tones[0].seconds, 0.3, 1e-9);
  EXPECT_EQ(kept.tones[1].start_ns, 0);
  EXPECT_NEAR(kept.tones[1].seconds, 0.1, 1e-9);
}

TEST(FilmOptions, QualityTradesBytesAndNoSoundLeavesTheTrackOut) {
  ExportFolder folder;
  WriteFadingMessage(folder.dir(), "HELLO");
  for (const char* ext : {".mp4", ".webm"}) {
    std::vector<uintmax_t> bytes;
    for (const char* quality : {"high", "normal", "small"}) {
      const std::string out = folder.out(std::string(quality) + ext);
      const auto run = folder.exportWith(
          {"HELLO.MES", "--quality", quality, "--fps", "10", "--seconds", "2", "-o", out, "--quiet"});
      ASSERT_EQ(run.status, 0) << run.err;
      bytes.push_back(std::filesystem::file_size(out));
    }
    EXPECT_GT(bytes[0], bytes[1]) << ext;
    EXPECT_GT(bytes[1], bytes[2]) << ext;
    const std::string silent = folder.out(std::string("silent") + ext);
    const auto run =
        folder.exportWith({"HELLO.MES", "--no-sound", "--fps", "10", "--seconds", "2", "-o", silent, "--quiet"});
    ASSERT_EQ(run.status, 0) << run.err;
    const DecodedVideo v = DecodeVideo(silent);
    EXPECT_EQ(v.audioCodec, "") << ext;
    EXPECT_EQ(DecodeVideo(folder.out(std::string("high") + ext)).audioCodec.empty(), false) << ext;
    EXPECT_NEAR(v.durationSeconds, DecodeVideo(folder.out(std::string("high") + ext)).durationSeconds, 0.11) << ext;
  }
  const auto bad = folder.exportWith({"HELLO.MES", "--quality", "best", "-o", folder.out("a.mp4")});
  EXPECT_EQ(bad.status, 2) << bad.err;
}

// The picture held longest wins; on a tie the later one (the one a viewer
// is left with); a picture shown again later starts a stretch of its own.
TEST(FilmOptions, TheFrameHeldLongestIsTheLongestUnbrokenStretch) {
  auto picture = [](uint8_t c) {
    auto s = std::make_unique<Screen>();
    s->setGraphicsMode();
    s->pixels.fill(c);
    return s;
  };
  const auto a = picture(1), b = picture(2), c = picture(3);
  LongestHeld held;
  EXPECT_EQ(held.longest(), nullptr);
  for (const Screen* s : {a.get(), a.get(), b.get(), b.get()}) held.add(*s);
  ASSERT_NE(held.longest(), nullptr);
  EXPECT_EQ(held.longest()->pixels[0], 2);  // a, a and b, b tie: the later
  held.add(*c);
  EXPECT_EQ(held.longest()->pixels[0], 2);  // c for 1 is shorter
  held.add(*a, 3);                          // a again, for 3 as one step
  EXPECT_EQ(held.longest()->pixels[0], 1);
  held.add(*c, 3);                          // a tie again: the later
  EXPECT_EQ(held.longest()->pixels[0], 3);
  // Another palette is another picture.
  auto d = picture(3);
  d->dac[3] = {1, 2, 3};
  LongestHeld colours;
  colours.add(*c);
  colours.add(*d);
  colours.add(*d);
  EXPECT_EQ(colours.longest()->dac[3], (DacColor{1, 2, 3}));
}

TEST(FilmOptions, ThePosterIsTheFrameHeldLongestAsTheSimShowsIt) {
  ExportFolder folder;
  // HELLO, then a pause of 3 s: the longest still of the film.
  WriteFadingMessage(folder.dir(), "HELLO");
  {
    Files files(folder.dir(), "");
    auto b = std::make_unique<MessageBuffer>();
    readMessageForPlayer(files, "HELLO", *b);
    (*b)[kFirstLineRow + 1].text = "---PAUSE 3 SECONDS--";
    (*b)[kFirstLineRow + 1].attr[kPauseSeconds] = 3;
    writeMessageFile(files, *b, "HELLO");
  }
  const auto run = folder.exportWith({"HELLO.MES", "--fps", "10", "-o", folder.out("hello.gif"), "--poster",
                                      folder.out("poster.png"), "--quiet"});
  ASSERT_EQ(run.status, 0) << run.err;
  const IndexedPng poster = ReadIndexedPng(folder.out("poster.png"));
  ASSERT_EQ(poster.width, 640);
  const std::string raw = CaptureMessage(folder.dir(), "HELLO", {2000})[0];
  ASSERT_EQ(raw.size(), kScreenPixels + 48u);
  EXPECT_TRUE(std::equal(poster.indices.begin(), poster.indices.end(), raw.begin()));
  for (int i = 0; i < 48; ++i) EXPECT_EQ(poster.palette[i], Dac8(static_cast<uint8_t>(raw[kScreenPixels + i])));
  // Only a .png, and nothing written when the name is wrong.
  const auto bad = folder.exportWith({"HELLO.MES", "-o", folder.out("b.gif"), "--poster", folder.out("p.jpg")});
  EXPECT_EQ(bad.status, 1) << bad.err;
  EXPECT_NE(bad.err.find("p.jpg"), std::string::npos) << bad.err;
  EXPECT_FALSE(std::filesystem::exists(folder.out("b.gif")));
}

TEST(FilmOptions, AScriptWithoutAStopSaysHowLongItWillFilm) {
  ExportFolder folder;
  folder.writeFile("open.txt", "wait:500\n");
  folder.writeFile("closed.txt", "wait:500 stop\n");
  const auto open = folder.exportWith({"--script", folder.path("open.txt"), "--fps", "1", "-o", folder.out("a.gif"), "--quiet"});
  EXPECT_EQ(open.status, 0) << open.err;
  EXPECT_NE(open.err.find("no stop in the script: filming 600 s (use --seconds)"), std::string::npos) << open.err;
  EXPECT_GE(DecodeGif(folder.out("a.gif")).totalCs(), 60000);  // and the frame at the limit
  EXPECT_LE(DecodeGif(folder.out("a.gif")).totalCs(), 60100);
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--script", folder.path("closed.txt")},
                                               {"--script", folder.path("open.txt"), "--seconds", "2"}}) {
    std::vector<std::string> all = args;
    all.insert(all.end(), {"--fps", "1", "-o", folder.out("b.gif"), "--quiet"});
    const auto run = folder.exportWith(all);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
  }
}

}  // namespace
}  // namespace glowtype
