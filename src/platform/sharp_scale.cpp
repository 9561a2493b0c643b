#include "platform/sharp_scale.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "platform/screen.h"

namespace glowtype {

namespace {

// Bytes a and b blended, n of them, each by its own weight out of 256:
// 16-bit products (255 * 256 fits), which the compiler does 8 at a time.
inline void BlendBytes(const uint8_t* a, const uint8_t* b, const uint16_t* weight, uint8_t* out, size_t n) {
  for (size_t i = 0; i < n; ++i)
    out[i] = static_cast<uint8_t>((a[i] * (256 - weight[i]) + b[i] * weight[i]) >> 8);
}
inline void BlendBytes(const uint8_t* a, const uint8_t* b, uint16_t weight, uint8_t* out, size_t n) {
  const uint16_t v = 256 - weight;
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>((a[i] * v + b[i] * weight) >> 8);
}

// A row scaled across: every output pixel first takes its source pixel,
// then the few on an edge are blended side by side. Plain loops without
// branches.
struct RowScaler {
  std::vector<int> from;          // the source pixel of each output pixel
  std::vector<int> edges;         // the output pixels that blend two
  std::vector<int> edge_at;       // the left one of the two
  std::vector<uint16_t> weights;  // of the right one, for each byte of each edge
  mutable std::vector<uint32_t> left, right, blended;  // the edges' pixels, side by side
  explicit RowScaler(const std::vector<ScaleStep>& steps) {
    from.resize(steps.size());
    for (size_t x = 0; x < steps.size(); ++x) {
      from[x] = steps[x].at;
      if (steps[x].weight != 0) {
        edges.push_back(static_cast<int>(x));
        edge_at.push_back(steps[x].at);
        weights.insert(weights.end(), 4, static_cast<uint16_t>(steps[x].weight));
      }
    }
    left.resize(edges.size());
    right.resize(edges.size());
    blended.resize(edges.size());
  }
  void scale(const uint32_t* row, uint32_t* out) const {
    const size_t n = from.size();
    const int* f = from.data();
    for (size_t x = 0; x < n; ++x) out[x] = row[f[x]];
    const size_t m = edges.size();
    for (size_t e = 0; e < m; ++e) {
      left[e] = row[edge_at[e]];
      right[e] = row[edge_at[e] + 1];
    }
    BlendBytes(reinterpret_cast<const uint8_t*>(left.data()), reinterpret_cast<const uint8_t*>(right.data()),
               weights.data(), reinterpret_cast<uint8_t*>(blended.data()), m * 4);
    for (size_t e = 0; e < m; ++e) out[edges[e]] = blended[e];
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
    // The steps of one size serve every frame of it: made again only when
    // the size changes.
    struct Tables {
      int w = -1, h = -1;
      std::unique_ptr<RowScaler> across;
      std::vector<ScaleStep> rows;
    };
    thread_local Tables tables;
    if (tables.w != pw || tables.h != ph) {
      tables.across = std::make_unique<RowScaler>(SharpSteps(pw, kScreenWidth));
      tables.rows = SharpSteps(ph, kScreenHeight);
      tables.w = pw;
      tables.h = ph;
    }
    const RowScaler& across = *tables.across;
    const std::vector<ScaleStep>& rows = tables.rows;
    // Row by row: each source row is scaled across once, and an output
    // row is a copy of one or a blend of two. A scaled row is kept in the
    // first output row that is a plain copy of it (upright only), or else
    // in a buffer; the two kept last are at hand. A row the same as one at
    // hand (a picture has many) is not scaled again.
    std::vector<uint32_t> buffers[2] = {std::vector<uint32_t>(pw), std::vector<uint32_t>(pw)};
    std::vector<uint32_t> turned(rotation == 180 ? pw : 0);  // a blended row before it is reversed
    int held[2] = {-1, -1};                    // the source row at hand in each place
    const uint32_t* at[2] = {nullptr, nullptr};  // where it is: an output row, or buffer b
    int last = 0;  // the place given out last, kept for the blend that may follow
    auto row = [&](int r) { return src + static_cast<size_t>(r) * kScreenWidth; };
    // The source row r scaled across; into: the output row that will be a
    // copy of it, where it may be scaled straight away (nullptr: none).
    auto scaled = [&](int r, uint32_t* into) -> const uint32_t* {
      for (int b : {last, 1 - last}) {
        if (held[b] >= 0 && (held[b] == r || std::memcmp(row(held[b]), row(r), kScreenWidth * sizeof(uint32_t)) == 0)) {
          held[b] = r;
          last = b;
          return at[b];
        }
      }
      const int b = held[last] < 0 ? last : 1 - last;
      uint32_t* place = into ? into : buffers[b].data();
      across.scale(row(r), place);
      held[b] = r;
      at[b] = place;
      last = b;
      return place;
    };
    for (int y = 0; y < ph; ++y) {
      ScaleStep s = rows[y];  // a blend always has a row below it
      const int oy = rotation == 180 ? ph - 1 - y : y;
      uint32_t* dst = out + static_cast<size_t>(oy) * pitch;
      if (s.weight == 0) {
        const uint32_t* a = scaled(s.at, rotation == 180 ? nullptr : dst);
        if (rotation == 180) {
          std::reverse_copy(a, a + pw, dst);
        } else if (a != dst) {
          std::memcpy(dst, a, static_cast<size_t>(pw) * sizeof(uint32_t));
        }
        continue;
      }
      const uint32_t* a = scaled(s.at, nullptr);
      const uint32_t* b = scaled(s.at + 1, nullptr);
      if (a == b) {  // two rows alike blend to either of them
        if (rotation == 180) {
          std::reverse_copy(a, a + pw, dst);
        } else {
          std::memcpy(dst, a, static_cast<size_t>(pw) * sizeof(uint32_t));
        }
        continue;
      }
      const auto weight = static_cast<uint16_t>(s.weight);
      if (rotation == 180) {
        uint32_t* mixed = turned.data();
        BlendBytes(reinterpret_cast<const uint8_t*>(a), reinterpret_cast<const uint8_t*>(b), weight,
                   reinterpret_cast<uint8_t*>(mixed), static_cast<size_t>(pw) * 4);
        std::reverse_copy(mixed, mixed + pw, dst);
      } else {
        BlendBytes(reinterpret_cast<const uint8_t*>(a), reinterpret_cast<const uint8_t*>(b), weight,
                   reinterpret_cast<uint8_t*>(dst), static_cast<size_t>(pw) * 4);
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
