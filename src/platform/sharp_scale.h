// The picture scaled on the processor, for outputs without a graphics
// card: as if enlarged by the whole factor just above the target size with
// nearest-neighbour and then scaled linearly to it, in one pass. Each
// output pixel is one source pixel, or a blend of two neighbours where it
// straddles their edge; so the pixels keep even widths and sharp edges.
// Kept apart from SDL so that it can be tested and measured on its own,
// and so that the export makes its films with the same picture.
#pragma once

#include <cstdint>
#include <vector>

namespace glowtype {

// Where one output pixel of a row (or one row of a column) takes its light:
// source pixel `at`, blended with `at + 1` by weight / 256.
struct ScaleStep {
  int at = 0;
  int weight = 0;  // 0: source pixel `at` alone
  friend bool operator==(const ScaleStep&, const ScaleStep&) = default;
};

// The whole factor a sharp picture of `length` pixels, from `source`
// pixels, is first enlarged by: the one just above, at least 1.
int SharpFactor(int length, int source);

// The steps of `length` output pixels from `source` pixels by that rule.
std::vector<ScaleStep> SharpSteps(int length, int source);

// Scales src (640x480 pixels 0xAARRGGBB) into the w x h rectangle at out
// (pitch: pixels a row), turned clockwise by rotation degrees (0, 90, 180,
// 270); w x h is the rectangle as it lies on the output.
void SharpScale(const uint32_t* src, int rotation, int w, int h, uint32_t* out, int pitch);

}  // namespace glowtype
