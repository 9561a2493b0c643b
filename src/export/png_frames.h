// The film as numbered PNG files in a folder: frame-000000.png, ... one
// 640x480 indexed PNG (the 16 DAC colours of that frame) per frame, not
// scaled.
#pragma once

#include <string>

#include "export/frame_sink.h"

namespace glowtype {

// The file name of frame k.
std::string PngFrameName(int64_t k);

class PngFrames : public FrameSink {
 public:
  // folder: an existing folder, ending in "/" or not. Throws ExportError.
  explicit PngFrames(std::string folder) : folder_(std::move(folder)) {}
  void frame(const Screen& screen, int64_t index) override;
  void finish() override {}

 private:
  std::string folder_;
};

// One 640x480 indexed PNG of the screen (exported for the tests' fixtures).
void WriteIndexedPng(const Screen& screen, const std::string& path);

}  // namespace glowtype
