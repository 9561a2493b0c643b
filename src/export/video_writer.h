// The film as a video file through FFmpeg's libraries: MP4 (H.264 High
// profile by libx264, AAC sound) or WebM (VP9 by libvpx, Opus sound).
// yuv420p, limited range, BT.709 tagged, a key frame at least every 2 s,
// constant quality; the speaker's tones as the sound track.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "export/frame_sink.h"
#include "export/layout.h"
#include "export/tone_track.h"
#include "export/video_quality.h"

struct AVFormatContext;
struct AVCodecContext;
struct AVStream;
struct AVFrame;
struct AVPacket;

namespace glowtype {

struct VideoOptions {
  int threads = 0;  // encoder threads, 0 for the encoder's choice
  VideoQuality quality = VideoQuality::High;
  bool sound = true;  // false: no sound track at all
};

class VideoWriter : public FrameSink {
 public:
  enum class Kind { Mp4, WebM };
  // Writes to path (created or replaced). Throws ExportError.
  VideoWriter(Kind kind, const std::string& path, FrameLayout layout, int fps, const VideoOptions& options);
  ~VideoWriter() override;
  VideoWriter(const VideoWriter&) = delete;
  VideoWriter& operator=(const VideoWriter&) = delete;

  void frame(const Screen& screen, int64_t index) override;
  void tone(const SimTone& tone) override {
    if (audio_) tones_.add(tone);
  }
  void finish() override;

 private:
  void release();
  void openVideo(int threads, VideoQuality quality);
  void openAudio();
  void convert(const Screen& screen);
  void convertScaled(const Screen& screen);
  // Sound up to sample `until`, in whole encoder frames (all of it at the end).
  void writeAudio(int64_t until, bool last);
  void encode(AVCodecContext* codec, AVStream* stream, AVFrame* frame);
  void check(int result, const char* what) const;

  Kind kind_;
  std::string name_;  // "MP4" or "WebM", for messages
  FrameLayout layout_;
  int fps_;
  AVFormatContext* format_ = nullptr;
  AVCodecContext* video_ = nullptr;
  AVCodecContext* audio_ = nullptr;
  AVStream* videoStream_ = nullptr;
  AVStream* audioStream_ = nullptr;
  AVFrame* picture_ = nullptr;
  AVFrame* sound_ = nullptr;
  AVPacket* packet_ = nullptr;
  bool headerWritten_ = false;
  int64_t frames_ = 0;
  int64_t samples_ = 0;  // sound written so far
  ToneTrack tones_;
  // The screen last converted, so an unchanged one is not converted again.
  std::unique_ptr<Screen> last_;
  std::vector<float> mono_;
  std::vector<uint32_t> screenRgb_, scaled_;  // for a picture that is not exact
};

}  // namespace glowtype
