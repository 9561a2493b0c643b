#include "export/video_writer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>

#include "export/export_error.h"
#include "platform/sharp_scale.h"

namespace glowtype {

namespace {

// Y, Cb, Cr of a DAC colour, BT.709, limited range (16-235, 16-240).
struct Ycc {
  uint8_t y, cb, cr;
};

Ycc ToYcc(const DacColor& c) {
  const double r = Dac8(c.red) / 255.0, g = Dac8(c.green) / 255.0, b = Dac8(c.blue) / 255.0;
  const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
  const double cb = (b - y) / 1.8556, cr = (r - y) / 1.5748;
  auto level = [](double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); };
  return {level(16 + 219 * y), level(128 + 224 * cb), level(128 + 224 * cr)};
}

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

}  // namespace

void VideoWriter::check(int result, const char* what) const {
  if (result < 0) throw ExportError(name_ + ": cannot " + what + ": " + ReasonText(AvError(result)));
}

VideoWriter::VideoWriter(Kind kind, const std::string& path, FrameLayout layout, int fps, const VideoOptions& options)
    : kind_(kind), name_(kind == Kind::Mp4 ? "MP4" : "WebM"), layout_(layout), fps_(fps) {
  // The libraries' own chatter stays off the terminal; failures come back
  // as codes and are said in one line.
  av_log_set_level(AV_LOG_QUIET);
  try {
    check(avformat_alloc_output_context2(&format_, nullptr, kind == Kind::Mp4 ? "mp4" : "webm", path.c_str()),
          "make the file");
    // No run-dependent fields (dates, random segment ids): the same film
    // gives the same bytes.
    format_->flags |= AVFMT_FLAG_BITEXACT;
    openVideo(options.threads, options.quality);
    if (options.sound) openAudio();
    packet_ = av_packet_alloc();
    if (!packet_) throw ExportError(name_ + ": out of memory");
    check(avio_open(&format_->pb, path.c_str(), AVIO_FLAG_WRITE), "write the file");
    AVDictionary* muxing = nullptr;
    if (kind == Kind::Mp4) av_dict_set(&muxing, "movflags", "+faststart", 0);
    const int written = avformat_write_header(format_, &muxing);
    av_dict_free(&muxing);
    check(written, "write the header");
    headerWritten_ = true;
  } catch (...) {
    release();
    throw;
  }
}

VideoWriter::~VideoWriter() { release(); }

void VideoWriter::release() {
  avcodec_free_context(&video_);
  avcodec_free_context(&audio_);
  av_frame_free(&picture_);
  av_frame_free(&sound_);
  av_packet_free(&packet_);
  if (format_) {
    if (format_->pb) avio_closep(&format_->pb);
    avformat_free_context(format_);
    format_ = nullptr;
  }
}

void VideoWriter::openVideo(int threads, VideoQuality quality) {
  const char* encoder = kind_ == Kind::Mp4 ? "libx264" : "libvpx-vp9";
  const AVCodec* codec = avcodec_find_encoder_by_name(encoder);
  if (!codec) throw ExportError(name_ + ": this FFmpeg has no " + encoder + " encoder");
  video_ = avcodec_alloc_context3(codec);
  if (!video_) throw ExportError(name_ + ": out of memory");
  video_->width = layout_.width;
  video_->height = layout_.height;
  video_->time_base = {1, fps_};
  video_->framerate = {fps_, 1};
  video_->pix_fmt = AV_PIX_FMT_YUV420P;
  video_->color_range = AVCOL_RANGE_MPEG;
  video_->colorspace = AVCOL_SPC_BT709;
  video_->color_primaries = AVCOL_PRI_BT709;
  video_->color_trc = AVCOL_TRC_BT709;
  video_->gop_size = 2 * fps_;  // a key frame at least every 2 s
  video_->thread_count = threads;
  video_->flags |= AV_CODEC_FLAG_BITEXACT;
  if (format_->oformat->flags & AVFMT_GLOBALHEADER) video_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (kind_ == Kind::Mp4) {
    // The fastest preset, with the High profile's CABAC and 8x8 transform
    // back: flat colours and sharp edges need little search, and a minute
    // of a show encodes in a few seconds on one core.
    av_opt_set(video_->priv_data, "preset", "ultrafast", 0);
    av_opt_set(video_->priv_data, "x264-params", "cabac=1:8x8dct=1", 0);
    av_opt_set(video_->priv_data, "profile", "high", 0);
    av_opt_set(video_->priv_data, "crf", quality == VideoQuality::High ? "18" : quality == VideoQuality::Normal ? "23" : "28", 0);
  } else {
    video_->bit_rate = 0;  // constant quality
    av_opt_set(video_->priv_data, "crf", quality == VideoQuality::High ? "30" : quality == VideoQuality::Normal ? "36" : "42", 0);
    // libvpx's fastest setting: four times the speed of "good" for a
    // third more bytes, and the sign's flat colours come out as well.
    av_opt_set(video_->priv_data, "deadline", "realtime", 0);
    av_opt_set(video_->priv_data, "cpu-used", "8", 0);
    av_opt_set(video_->priv_data, "row-mt", "1", 0);
  }
  check(avcodec_open2(video_, codec, nullptr), "start the video encoder");
  videoStream_ = avformat_new_stream(format_, nullptr);
  if (!videoStream_) throw ExportError(name_ + ": out of memory");
  videoStream_->time_base = video_->time_base;
  videoStream_->avg_frame_rate = video_->framerate;
  check(avcodec_parameters_from_context(videoStream_->codecpar, video_), "describe the video");

  picture_ = av_frame_alloc();
  if (!picture_) throw ExportError(name_ + ": out of memory");
  picture_->format = video_->pix_fmt;
  picture_->width = video_->width;
  picture_->height = video_->height;
  picture_->color_range = video_->color_range;
  picture_->colorspace = video_->colorspace;
  picture_->color_primaries = video_->color_primaries;
  picture_->color_trc = video_->color_trc;
  check(av_frame_get_buffer(picture_, 0), "make a frame");
  // Black everywhere: the bars stay so.
  std::memset(picture_->data[0], 16, static_cast<size_t>(picture_->linesize[0]) * layout_.height);
  for (int p = 1; p <= 2; ++p)
    std::memset(picture_->data[p], 128, static_cast<size_t>(picture_->linesize[p]) * ((layout_.height + 1) / 2));
}

void VideoWriter::openAudio() {
  const char* encoder = kind_ == Kind::Mp4 ? "aac" : "libopus";
  const AVCodec* codec = avcodec_find_encoder_by_name(encoder);
  if (!codec) throw ExportError(name_ + ": this FFmpeg has no " + encoder + " encoder");
  audio_ = avcodec_alloc_context3(codec);
  if (!audio_) throw ExportError(name_ + ": out of memory");
  audio_->sample_rate = ToneTrack::kSampleRate;
  audio_->sample_fmt = kind_ == Kind::Mp4 ? AV_SAMPLE_FMT_FLTP : AV_SAMPLE_FMT_FLT;
  const AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
  check(av_channel_layout_copy(&audio_->ch_layout, &mono), "set up the sound");
  audio_->bit_rate = 96'000;
  audio_->time_base = {1, ToneTrack::kSampleRate};
  audio_->flags |= AV_CODEC_FLAG_BITEXACT;
  if (format_->oformat->flags & AVFMT_GLOBALHEADER) audio_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  check(avcodec_open2(audio_, codec, nullptr), "start the sound encoder");
  audioStream_ = avformat_new_stream(format_, nullptr);
  if (!audioStream_) throw ExportError(name_ + ": out of memory");
  audioStream_->time_base = audio_->time_base;
  check(avcodec_parameters_from_context(audioStream_->codecpar, audio_), "describe the sound");

  sound_ = av_frame_alloc();
  if (!sound_) throw ExportError(name_ + ": out of memory");
  sound_->format = audio_->sample_fmt;
  sound_->sample_rate = audio_->sample_rate;
  sound_->nb_samples = audio_->frame_size > 0 ? audio_->frame_size : 960;
  check(av_channel_layout_copy(&sound_->ch_layout, &audio_->ch_layout), "set up the sound");
  check(av_frame_get_buffer(sound_, 0), "make a sound frame");
  mono_.resize(static_cast<size_t>(sound_->nb_samples));
}

void VideoWriter::convert(const Screen& screen) {
  Ycc colour[16];
  for (int i = 0; i < 16; ++i) colour[i] = ToYcc(screen.dac[i]);
  if (!layout_.exact()) {
    convertScaled(screen);
    return;
  }
  // With the same colours, only the screen rows that changed are converted
  // again (the frame keeps the rest).
  const bool all = !last_ || last_->dac != screen.dac;
  bool changed[kScreenHeight];
  for (int sy = 0; sy < kScreenHeight; ++sy) {
    const size_t at = static_cast<size_t>(sy) * kScreenWidth;
    changed[sy] = all || std::memcmp(&screen.pixels[at], &last_->pixels[at], kScreenWidth) != 0;
  }
  const int s = layout_.scale;
  uint8_t* const* plane = picture_->data;
  const int* pitch = picture_->linesize;
  for (int sy = 0; sy < kScreenHeight; ++sy) {
    if (!changed[sy]) continue;
    const uint8_t* src = &screen.pixels[static_cast<size_t>(sy) * kScreenWidth];
    // The luma of the screen row, once, then copied to its s rows.
    uint8_t* first = plane[0] + static_cast<ptrdiff_t>(layout_.top + sy * s) * pitch[0] + layout_.left;
    uint8_t* out = first;
    for (int x = 0; x < kScreenWidth; ++x)
      for (int k = 0; k < s; ++k) *out++ = colour[src[x] & 15].y;
    for (int k = 1; k < s; ++k) std::memcpy(first + static_cast<ptrdiff_t>(k) * pitch[0], first, static_cast<size_t>(kScreenWidth) * s);
  }
  // Chroma: each sample covers 2x2 luma pixels; with an even scale they
  // lie in one screen pixel, otherwise their colours are averaged.
  const int top = layout_.top / 2, left = layout_.left / 2;
  const int rows = (kScreenHeight * s + 1) / 2, columns = (kScreenWidth * s + 1) / 2;
  for (int cy = 0; cy < rows; ++cy) {
    uint8_t* cb = plane[1] + static_cast<ptrdiff_t>(top + cy) * pitch[1] + left;
    uint8_t* cr = plane[2] + static_cast<ptrdiff_t>(top + cy) * pitch[2] + left;
    const int firstRow = std::min(cy * 2 / s, kScreenHeight - 1);
    const int lastRow = std::min((cy * 2 + 1) / s, kScreenHeight - 1);
    if (!changed[firstRow] && !changed[lastRow]) continue;
    if (s % 2 == 0) {
      const int half = s / 2;
      if (cy % half != 0) {
        // The same screen row as the chroma row above.
        std::memcpy(cb, cb - pitch[1], static_cast<size_t>(columns));
        std::memcpy(cr, cr - pitch[2], static_cast<size_t>(columns));
        continue;
      }
      const uint8_t* src = &screen.pixels[static_cast<size_t>(cy * 2 / s) * kScreenWidth];
      for (int x = 0; x < kScreenWidth; ++x) {
        const Ycc& c = colour[src[x] & 15];
        for (int k = 0; k < half; ++k) {
          *cb++ = c.cb;
          *cr++ = c.cr;
        }
      }
      continue;
    }
    for (int cx = 0; cx < columns; ++cx) {
      int sumB = 0, sumR = 0;
      for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
          const int sy = std::min((cy * 2 + dy) / s, kScreenHeight - 1);
          const int sx = std::min((cx * 2 + dx) / s, kScreenWidth - 1);
          const Ycc& c = colour[screen.pixels[static_cast<size_t>(sy) * kScreenWidth + sx] & 15];
          sumB += c.cb;
          sumR += c.cr;
        }
      cb[cx] = static_cast<uint8_t>((sumB + 2) / 4);
      cr[cx] = static_cast<uint8_t>((sumR + 2) / 4);
    }
  }
}

// A picture that is not the screen at a whole factor upright: scaled and
// turned by the presenter's sharp scaler (edges blended where a screen
// pixel straddles two picture pixels), then each picture pixel to BT.709
// limited range in fixed point (16 bits), the colour planes from each 2x2
// block's mean, the black bars taking part where a block straddles them.
void VideoWriter::convertScaled(const Screen& screen) {
  const int w = layout_.pictureWidth, h = layout_.pictureHeight;
  screenRgb_.resize(kScreenPixels);
  scaled_.resize(static_cast<size_t>(w) * h);
  uint32_t rgb[16];
  for (int i = 0; i < 16; ++i)
    rgb[i] = 0xFF000000u | uint32_t{Dac8(screen.dac[i].red)} << 16 | uint32_t{Dac8(screen.dac[i].green)} << 8 |
             Dac8(screen.dac[i].blue);
  for (size_t i = 0; i < kScreenPixels; ++i) screenRgb_[i] = rgb[screen.pixels[i] & 15];
  SharpScale(screenRgb_.data(), layout_.rotation, w, h, scaled_.data(), w);
  auto red = [](uint32_t c) { return static_cast<int>(c >> 16 & 255); };
  auto green = [](uint32_t c) { return static_cast<int>(c >> 8 & 255); };
  auto blue = [](uint32_t c) { return static_cast<int>(c & 255); };
  uint8_t* const* plane = picture_->data;
  const int* pitch = picture_->linesize;
  for (int y = 0; y < h; ++y) {
    const uint32_t* row = &scaled_[static_cast<size_t>(y) * w];
    uint8_t* out = plane[0] + static_cast<ptrdiff_t>(layout_.top + y) * pitch[0] + layout_.left;
    for (int x = 0; x < w; ++x) {
      const uint32_t c = row[x];
      out[x] = static_cast<uint8_t>((16 * 65536 + 11966 * red(c) + 40254 * green(c) + 4064 * blue(c) + 32768) >> 16);
    }
  }
  // Each colour sample covers 2x2 frame pixels from the picture's corner
  // (an even pixel); those outside the picture are the bars' black.
  for (int cy = 0; cy < (h + 1) / 2; ++cy) {
    uint8_t* cb = plane[1] + static_cast<ptrdiff_t>(layout_.top / 2 + cy) * pitch[1] + layout_.left / 2;
    uint8_t* cr = plane[2] + static_cast<ptrdiff_t>(layout_.top / 2 + cy) * pitch[2] + layout_.left / 2;
    for (int cx = 0; cx < (w + 1) / 2; ++cx) {
      int r = 0, g = 0, b = 0;
      for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
          const int x = 2 * cx + dx, y = 2 * cy + dy;
          if (x >= w || y >= h) continue;
          const uint32_t c = scaled_[static_cast<size_t>(y) * w + x];
          r += red(c), g += green(c), b += blue(c);
        }
      // The sums are of four pixels: the quarter of the products.
      cb[cx] = static_cast<uint8_t>(std::clamp((128 * 262144 - 6596 * r - 22189 * g + 28785 * b + 131072) >> 18, 0, 255));
      cr[cx] = static_cast<uint8_t>(std::clamp((128 * 262144 + 28784 * r - 26145 * g - 2639 * b + 131072) >> 18, 0, 255));
    }
  }
}

void VideoWriter::frame(const Screen& screen, int64_t index) {
  check(av_frame_make_writable(picture_), "make a frame");
  if (!last_ || last_->pixels != screen.pixels || last_->dac != screen.dac) {
    convert(screen);
    if (!last_) last_ = std::make_unique<Screen>();
    last_->pixels = screen.pixels;
    last_->dac = screen.dac;
  }
  picture_->pts = index;
  encode(video_, videoStream_, picture_);
  frames_ = index + 1;
  // The sound up to this frame's time: every tone begun before it is known.
  if (audio_) writeAudio(static_cast<int64_t>(static_cast<__int128>(index) * ToneTrack::kSampleRate / fps_), false);
}

void VideoWriter::writeAudio(int64_t until, bool last) {
  const int size = static_cast<int>(mono_.size());
  while (samples_ + size <= until || (last && samples_ < until)) {
    const int count = static_cast<int>(std::min<int64_t>(size, until - samples_));
    check(av_frame_make_writable(sound_), "make a sound frame");
    sound_->nb_samples = count;
    tones_.render(samples_, count, mono_.data());
    std::memcpy(sound_->data[0], mono_.data(), static_cast<size_t>(count) * sizeof(float));
    // WebM cannot hold the negative times of Opus's lead-in, and the muxer
    // would move every picture later to make room; the sound starts that
    // much (6.5 ms) later instead, the pictures stay at k / fps.
    sound_->pts = samples_ + (kind_ == Kind::WebM ? audio_->initial_padding : 0);
    encode(audio_, audioStream_, sound_);
    samples_ += count;
  }
}

void VideoWriter::encode(AVCodecContext* codec, AVStream* stream, AVFrame* frame) {
  check(avcodec_send_frame(codec, frame), "encode");
  for (;;) {
    const int got = avcodec_receive_packet(codec, packet_);
    if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return;
    check(got, "encode");
    av_packet_rescale_ts(packet_, codec->time_base, stream->time_base);
    packet_->stream_index = stream->index;
    const int written = av_interleaved_write_frame(format_, packet_);
    check(written, "write the file");
  }
}

void VideoWriter::finish() {
  if (audio_) writeAudio(static_cast<int64_t>(static_cast<__int128>(frames_) * ToneTrack::kSampleRate / fps_), true);
  encode(video_, videoStream_, nullptr);
  if (audio_) encode(audio_, audioStream_, nullptr);
  check(av_write_trailer(format_), "finish the file");
  check(avio_closep(&format_->pb), "finish the file");
}

}  // namespace glowtype
