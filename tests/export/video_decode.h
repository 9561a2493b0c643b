// Videos read back with FFmpeg's libraries: every picture as RGB (BT.709,
// limited range, as the files are tagged) and the sound as mono floats.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
#include <libavutil/opt.h>
}

#include <stdexcept>
#include <string>
#include <vector>

#include "export_fixture.h"

namespace glowtype {

// times and frames run in parallel, one entry per picture, and keyFrames holds positions in both.
// A file without sound leaves audioCodec and sound empty and sampleRate 0.
struct DecodedVideo {
  std::string videoCodec, audioCodec;
  int profile = -1;
  int width = 0, height = 0;
  AVColorRange range = AVCOL_RANGE_UNSPECIFIED;
  AVColorSpace space = AVCOL_SPC_UNSPECIFIED;
  double durationSeconds = 0;       // of the video stream, as the file says
  std::vector<double> times;        // of each picture, in seconds
  std::vector<Rgb> frames;          // in presentation order
  std::vector<int64_t> keyFrames;   // indices of the key frames
  int sampleRate = 0;
  std::vector<float> sound;         // mono
};

// Throws std::runtime_error when the file does not open, has no video stream or a decoder does not
// start; missing sound is no error. Packets go in file order to their stream's decoder, and drain
// takes out what that decoder has ready.
inline DecodedVideo DecodeVideo(const std::string& path) {
  DecodedVideo out;
  AVFormatContext* format = nullptr;
  if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) throw std::runtime_error("cannot open " + path);
  avformat_find_stream_info(format, nullptr);
  const int vi = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  const int ai = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  if (vi < 0) throw std::runtime_error("no video in " + path);
  // Slot 0 decodes the pictures, slot 1 the sound. The same 0 or 1 chooses the branch in drain,
  // and slot 1 stays null when there is no sound.
  AVCodecContext* codecs[2] = {nullptr, nullptr};
  for (int which = 0; which < 2; ++which) {
    const int index = which == 0 ? vi : ai;
    if (index < 0) continue;
    const AVCodecParameters* par = format->streams[index]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(par->codec_id);
    codecs[which] = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(codecs[which], par);
    codecs[which]->thread_count = 1;
    if (avcodec_open2(codecs[which], codec, nullptr) < 0) throw std::runtime_error("cannot decode " + path);
    (which == 0 ? out.videoCodec : out.audioCodec) = avcodec_get_name(par->codec_id);
  }
  const AVStream* video = format->streams[vi];
  out.profile = video->codecpar->profile;
  out.width = video->codecpar->width;
  out.height = video->codecpar->height;
  out.range = video->codecpar->color_range;
  out.space = video->codecpar->color_space;
  // The stream's length is in ticks of its own time base. Where the stream gives none, the length
  // of the whole file, in microseconds, stands in.
  out.durationSeconds = video->duration > 0 ? video->duration * av_q2d(video->time_base)
                                            : format->duration / static_cast<double>(AV_TIME_BASE);
  SwsContext* sws = sws_getContext(out.width, out.height, AV_PIX_FMT_YUV420P, out.width, out.height, AV_PIX_FMT_RGB24,
                                   SWS_BILINEAR | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr, nullptr);
  // The 0 marks the source as limited range and the 1 the result as full range: luma 16 becomes 0
  // and 235 becomes 255. The last three values leave brightness, contrast and saturation as they
  // are.
  sws_setColorspaceDetails(sws, sws_getCoefficients(SWS_CS_ITU709), 0, sws_getCoefficients(SWS_CS_ITU709), 1, 0,
                           1 << 16, 1 << 16);
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  // One packet may give no frame, one or several, so this reads until the decoder returns a
  // negative code, for more input wanted or for its end.
  auto drain = [&](int which) {
    while (avcodec_receive_frame(codecs[which], frame) >= 0) {
      if (which == 0) {
        Rgb rgb{out.width, out.height, std::vector<uint8_t>(static_cast<size_t>(out.width) * out.height * 3)};
        uint8_t* dst[1] = {rgb.rgb.data()};
        const int pitch[1] = {out.width * 3};
        sws_scale(sws, frame->data, frame->linesize, 0, out.height, dst, pitch);
        out.times.push_back(frame->best_effort_timestamp * av_q2d(video->time_base));
        // Taken before the push_back below, while size() is still this picture's own index.
        if (frame->key_frame) out.keyFrames.push_back(static_cast<int64_t>(out.frames.size()));
        out.frames.push_back(std::move(rgb));
      } else {
        out.sampleRate = frame->sample_rate;
        // Planar data hold the first channel alone in data[0]. Interleaved data mix the channels,
        // so with two of them the first is at 0, 2, 4. Either way the first channel is the one
        // kept.
        const bool planar = av_sample_fmt_is_planar(static_cast<AVSampleFormat>(frame->format));
        const int channels = frame->ch_layout.nb_channels;
        for (int i = 0; i < frame->nb_samples; ++i) {
          if (frame->format == AV_SAMPLE_FMT_FLTP || frame->format == AV_SAMPLE_FMT_FLT)
            out.sound.push_back(reinterpret_cast<const float*>(frame->data[0])[planar ? i : i * channels]);
          else if (frame->format == AV_SAMPLE_FMT_S16 || frame->format == AV_SAMPLE_FMT_S16P)
            out.sound.push_back(reinterpret_cast<const int16_t*>(frame->data[0])[planar ? i : i * channels] / 32768.0f);
        }
      }
    }
  };
  while (av_read_frame(format, packet) >= 0) {
    const int which = packet->stream_index == vi ? 0 : packet->stream_index == ai ? 1 : -1;
    if (which >= 0 && avcodec_send_packet(codecs[which], packet) >= 0) drain(which);
    av_packet_unref(packet);
  }
  // A null packet tells a decoder that no more input comes, and it then hands out the frames it
  // still held back. Without this the last pictures could be missing.
  for (int which = 0; which < 2; ++which)
    if (codecs[which]) {
      avcodec_send_packet(codecs[which], nullptr);
      drain(which);
    }
  av_frame_free(&frame);
  av_packet_free(&packet);
  sws_freeContext(sws);
  for (auto*& c : codecs) avcodec_free_context(&c);
  avformat_close_input(&format);
  return out;
}

}  // namespace glowtype
