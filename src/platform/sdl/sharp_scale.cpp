#include "platform/sdl/sharp_scale.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/screen.h"

namespace glowtype {

namespace {

// a * (256 - w) / 256 + b * w / 256 for each byte, two at a time.
inline uint32_t Blend(uint32_t a, uint32_t b, uint32_t w) {
  const uint32_t v = 256 - w;
  const uint32_t rb = (((a & 0x00FF00FFu) * v + (b & 0x00FF00FFu) * w) >> 8) & 0x00FF00FFu;
  const uint32_t ag = (((a >> 8) & 0x00FF00FFu) * v + ((b >> 8) & 0x00FF00FFu) * w) & 0xFF00FF00u;
  return rb | ag;
}

// Steps as the loops take them: every one a blend (weight 0 and 256 give
// one pixel exactly), the last pixel as a full blend towards it, so that
// nothing is read past the row.
struct Step {
  int at;
  uint32_t weight;
};
std::vector<Step> BlendSteps(const std::vector<ScaleStep>& steps, int source) {
  std::vector<Step> out(steps.size());
  for (size_t i = 0; i < steps.size(); ++i)
    out[i] = steps[i].at == source - 1 ? Step{source - 2, 256} : Step{steps[i].at, static_cast<uint32_t>(steps[i].weight)};
  return out;
}

inline uint32_t Sample(const uint32_t* row, const Step& s) { return Blend(row[s.at], row[s.at + 1], s.weight); }

// A row scaled across: every output pixel first takes its source pixel,
// then the few on an edge are blended. Two plain loops without branches.
struct RowScaler {
  std::vector<int> from;          // the source pixel of each output pixel
  std::vector<int> edges;         // the output pixels that blend two
  std::vector<Step> edge_steps;   // and how
  explicit RowScaler(const std::vector<ScaleStep>& steps) {
    from.resize(steps.size());
    for (size_t x = 0; x < steps.size(); ++x) {
      from[x] = steps[x].at;
      if (steps[x].weight != 0) {
        edges.push_back(static_cast<int>(x));
        edge_steps.push_back({steps[x].at, static_cast<uint32_t>(steps[x].weight)});
      }
    }
  }
  void scale(const uint32_t* row, uint32_t* out) const {
    const size_t n = from.size();
    const int* f = from.data();
    for (size_t x = 0; x < n; ++x) out[x] = row[f[x]];
    const size_t m = edges.size();
    for (size_t e = 0; e < m; ++e) out[edges[e]] = Sample(row, edge_steps[e]);
  }
};

}  // namespace

int SharpFactor(int length, int source) { return std::max(1, (length + source - 1) / source); }

std::vector<ScaleStep> SharpSteps(int length, int source) {
  std::vector<ScaleStep> steps(static_cast<size_t>(std::max(length, 0)));
  if (length <= 0) return steps;
  const int k = SharpFactor(length, source);
  const int big = source * k;  // the enlarged length
  for (int o = 0; o < length; ++o) {
    // The output pixel's centre on the enlarged picture, and the two
    // enlarged pixels whose centres are either side of it.
    const double u = std::clamp((o + 0.5) * big / length - 0.5, 0.0, big - 1.0);
    const int i = static_cast<int>(u);
    const int a = i / k, b = std::min(i + 1, big - 1) / k;
    const int weight = a == b ? 0 : static_cast<int>(std::lround((u - i) * 256));
    steps[o] = weight == 0 ? ScaleStep{a, 0} : weight == 256 ? ScaleStep{b, 0} : ScaleStep{a, weight};
  }
  return steps;
}

void SharpScale(const uint32_t* src, int rotation, int w, int h, uint32_t* out, int pitch) {
  if (w <= 0 || h <= 0) return;
  const bool sideways = rotation == 90 || rotation == 270;
  // The picture's own width and height once scaled, before it is turned.
  const int pw = sideways ? h : w, ph = sideways ? w : h;
  if (!sideways) {
    const std::vector<ScaleStep> col_steps = SharpSteps(pw, kScreenWidth);
    const std::vector<Step> rows = BlendSteps(SharpSteps(ph, kScreenHeight), kScreenHeight);
    // Row by row: each source row is scaled across once (into one of two
    // buffers), and an output row is a copy of one or a blend of two. A
    // row the same as the one in a buffer (a picture has many) is not
    // scaled again.
    const RowScaler across(col_steps);
    std::vector<uint32_t> buffers[2] = {std::vector<uint32_t>(pw), std::vector<uint32_t>(pw)};
    int held[2] = {-1, -1};  // the source row each buffer holds
    int last = 0;            // the buffer given out last, kept for the blend that may follow
    auto row = [&](int r) { return src + static_cast<size_t>(r) * kScreenWidth; };
    auto scaled = [&](int r) -> const uint32_t* {
      for (int b : {last, 1 - last}) {
        if (held[b] >= 0 && (held[b] == r || std::memcmp(row(held[b]), row(r), kScreenWidth * sizeof(uint32_t)) == 0)) {
          held[b] = r;
          last = b;
          return buffers[b].data();
        }
      }
      const int b = held[last] < 0 ? last : 1 - last;
      across.scale(row(r), buffers[b].data());
      held[b] = r;
      last = b;
      return buffers[b].data();
    };
    for (int y = 0; y < ph; ++y) {
      Step s = rows[y];
      if (s.weight == 256) s = {s.at + 1, 0};
      const int oy = rotation == 180 ? ph - 1 - y : y;
      uint32_t* dst = out + static_cast<size_t>(oy) * pitch;
      const uint32_t* a = scaled(s.at);
      // Two rows alike blend to either of them.
      if (s.weight != 0 && scaled(s.at + 1) == a) s.weight = 0;
      if (s.weight == 0) {
        if (rotation == 180) {
          std::reverse_copy(a, a + pw, dst);
        } else {
          std::memcpy(dst, a, static_cast<size_t>(pw) * sizeof(uint32_t));
        }
        continue;
      }
      const uint32_t* b = scaled(s.at + 1);
      const uint32_t weight = s.weight;
      if (rotation == 180) {
        for (int x = 0; x < pw; ++x) dst[pw - 1 - x] = Blend(a[x], b[x], weight);
      } else {
        for (int x = 0; x < pw; ++x) dst[x] = Blend(a[x], b[x], weight);
      }
    }
    return;
  }

  // On its side: scaled upright first, then turned in tiles that stay in
  // the cache. Output (x, y) is the upright picture's (y, ph - 1 - x) at 90
  // and (pw - 1 - y, x) at 270.
  std::vector<uint32_t> upright(static_cast<size_t>(pw) * ph);
  SharpScale(src, 0, pw, ph, upright.data(), pw);
  constexpr int kTile = 32;
  for (int ty = 0; ty < h; ty += kTile)
    for (int tx = 0; tx < w; tx += kTile)
      for (int y = ty; y < std::min(ty + kTile, h); ++y) {
        uint32_t* dst = out + static_cast<size_t>(y) * pitch;
        for (int x = tx; x < std::min(tx + kTile, w); ++x)
          dst[x] = rotation == 90 ? upright[static_cast<size_t>(ph - 1 - x) * pw + y]
                                  : upright[static_cast<size_t>(x) * pw + (pw - 1 - y)];
      }
}

}  // namespace glowtype
