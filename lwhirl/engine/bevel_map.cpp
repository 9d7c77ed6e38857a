// Bevel data: the distance of every pixel to the letters' edge (with an outer zone that grows
// the bevel beyond the letters), the direction each edge faces, and the profile table that turns
// a distance into lighting strength, fill and segment.
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <mutex>
#include <type_traits>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/vuzu_do.h"
#include "tools/parallel.h"
#include "tools/utils.h"

namespace lwhirl {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Neighbours 1..8 (cyclic) around a pixel, rows counted upwards.
constexpr int kNeighbourDx[8] = {1, 1, 0, -1, -1, -1, 0, 1};
constexpr int kNeighbourDy[8] = {0, -1, -1, -1, 0, 1, 1, 1};

struct Pass {
  bool rowsAscending;
  bool columnsAscending;
  int k;
  int dx, dy;
};
constexpr Pass kPasses[8] = {
    {true, true, 6, -1, 0},  {true, false, 2, 1, 0},  {true, true, 4, 0, -1}, {false, true, 8, 0, 1},
    {true, true, 5, -1, -1}, {false, false, 1, 1, 1}, {false, true, 7, -1, 1}, {true, true, 3, 1, -1},
};

// The largest outer width the byte map can hold: the edge gets width + 1 and the inside must
// still rise above it.
constexpr int kMaxAddPixel = 253;

struct Offset {
  int dx = 0, dy = 0;
};

class DistancePropagation {
 public:
  // `inside` is the map as it was before the first pass (255 inside the letters, else 0): the
  // edge searches ask only whether a pixel lies inside, which no pass changes, and reading it
  // there lets bands of one pass run side by side without reading what another band writes.
  DistancePropagation(std::uint8_t* map, std::uint8_t* direction, const std::uint8_t* inside, int width, int height,
                      int addPixel)
      : map_(map), dir_(direction), inside_(inside), w_(width), h_(height), e_(addPixel) {}

  // One pass over the rows y0..y1 (in the pass's order), each from column columns(y).first to
  // columns(y).second; the scan order and the neighbour are compile-time constants so that the
  // common case, a pixel that nothing changes, costs two loads and a compare.
  template <bool RowsUp, bool ColumnsUp, int K, int DX, int DY, class Columns>
  void Run(int y0, int y1, Columns columns) {
    constexpr std::ptrdiff_t colStep = ColumnsUp ? 1 : -1;
    // In the horizontal passes the neighbour is the pixel just taken: its value (and, once
    // written, its direction) is carried along in registers instead of being read back from
    // the store of one step before, which would make every pixel wait for the last.
    constexpr bool kAlong = DY == 0 && DX == -colStep;
    // Locals, not members: the byte stores below could alias the members, which would then be
    // read again for every pixel.
    std::uint8_t* const map = map_;
    std::uint8_t* const dir = dir_;
    const int e = e_;
    const std::ptrdiff_t neighbour = static_cast<std::ptrdiff_t>(DY) * w_ + DX;
    for (int r = 0; r <= y1 - y0; ++r) {
      const int y = RowsUp ? y0 + r : y1 - r;
      const auto [minX, maxX] = columns(y);
      const int cols = maxX - minX + 1;
      if (cols <= 0) continue;
      std::uint8_t* m = map + Index(ColumnsUp ? minX : maxX, y);
      int carried = -1, carriedDir = -1;  // -1: not known, read the map
      for (int c = 0; c < cols; ++c, m += colStep) {
        // Sixteen pixels of which none would change are passed over at once: as nothing changes,
        // taking them one by one would see the same values. (Right after a write to the pixel
        // before, which such a test would read back at once, the run is not quiet anyway.)
        if ((c & 15) == 0 && c + 16 <= cols && !(kAlong && carriedDir >= 0) &&
            Quiet16(ColumnsUp ? m : m - 15, neighbour)) {
          c += 15;
          m += 15 * colStep;
          carried = carriedDir = -1;
          continue;
        }
        const int d = m[0];
        const int b = kAlong && carried >= 0 ? carried : m[neighbour];
        if (d == 0 || d <= b + 1) {
          carried = d;
          carriedDir = -1;
          continue;
        }
        const std::size_t p = static_cast<std::size_t>(m - map);
        if (b > e) {  // inside: one more than the neighbour, whose direction it inherits
          const std::uint8_t direction =
              kAlong && carriedDir >= 0 ? static_cast<std::uint8_t>(carriedDir) : dir[p + neighbour];
          m[0] = static_cast<std::uint8_t>(b + 1);
          dir[p] = direction;
          carried = b + 1;
          carriedDir = direction;
          continue;
        }
        const int x = ColumnsUp ? minX + c : maxX - c;
        Step(x, y, d, b, K, DX, DY);
        carried = carriedDir = -1;
      }
    }
  }

  // The passes in the order of the table, each on the pool. A pass only passes values along its
  // own direction, so its pixels fall into chains that never meet: rows for the horizontal
  // passes, columns for the vertical ones and diagonals for the others. Bands of whole chains
  // (for the diagonals, strips skewed along them) run side by side and give what one thread
  // gives. Only the axis passes grow the outer zone across chains, and they do so along their
  // own axis.
  void RunAll(int minX, int minY, int maxX, int maxY) {
    const int width = maxX - minX + 1, height = maxY - minY + 1;
    auto run = [&]<std::size_t I>(std::integral_constant<std::size_t, I>) {
      constexpr Pass p = kPasses[I];
      auto pass = [this](int y0, int y1, auto columns) {
        Run<kPasses[I].rowsAscending, kPasses[I].columnsAscending, kPasses[I].k, kPasses[I].dx, kPasses[I].dy>(
            y0, y1, columns);
      };
      if constexpr (p.dy == 0) {
        ParallelFor(height, LineGrain(width), [&](std::ptrdiff_t b, std::ptrdiff_t e) {
          pass(minY + static_cast<int>(b), minY + static_cast<int>(e) - 1, [&](int) { return std::pair{minX, maxX}; });
        });
      } else if constexpr (p.dx == 0) {
        ParallelFor(width, LineGrain(height, 32), [&](std::ptrdiff_t b, std::ptrdiff_t e) {
          const std::pair<int, int> columns{minX + static_cast<int>(b), minX + static_cast<int>(e) - 1};
          pass(minY, maxY, [&](int) { return columns; });
        });
      } else {
        // Diagonal chains: x - y is constant along one when dx == dy, x + y otherwise. Chain j
        // (0 .. width + height - 2) passes through row y at this column:
        auto column = [&](std::ptrdiff_t j, int y) {
          return minX + static_cast<int>(j) - (p.dx == p.dy ? maxY - y : y - minY);
        };
        ParallelFor(width + height - 1, LineGrain(height, 32), [&](std::ptrdiff_t b, std::ptrdiff_t e) {
          pass(minY, maxY, [&](int y) {
            return std::pair{std::max(minX, column(b, y)), std::min(maxX, column(e - 1, y))};
          });
        });
      }
    };
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      (run(std::integral_constant<std::size_t, I>{}), ...);
    }(std::make_index_sequence<std::size(kPasses)>{});
  }

 private:
  std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * w_ + x; }
  // No pixel of the sixteen would change: each is at most one above its neighbour (which an
  // outside pixel, 0, always is).
  static bool Quiet16(const std::uint8_t* p, std::ptrdiff_t neighbour) {
#if defined(__SSE2__)
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + neighbour));
    const __m128i excess = _mm_subs_epu8(_mm_subs_epu8(d, _mm_set1_epi8(1)), b);
    return _mm_movemask_epi8(_mm_cmpeq_epi8(excess, _mm_setzero_si128())) == 0xFFFF;
#else
    for (int i = 0; i < 16; ++i)
      if (p[i] > p[i + neighbour] + 1) return false;
    return true;
#endif
  }

  // The propagation step at a pixel whose value d exceeds its neighbour's b + 1 while the
  // neighbour lies outside the letters (b at most the outer width): an edge or the outer zone.
  void Step(int x, int y, int d, int b, int k, int dx, int dy) {
    const std::size_t p = Index(x, y);
    if ((b <= e_ && e_ < d) || d == e_ + 1) {
      Offset a = Search(x, y, k, +1);
      Offset bb = Search(x, y, k + 6, -1);
      dir_[p] = static_cast<std::uint8_t>(((bb.dx - a.dx + 4) & 0x0F) | (((bb.dy - a.dy + 4) & 0x0F) << 4));
      map_[p] = static_cast<std::uint8_t>(e_ + 1);
      if (k % 2 == 0) Grow(x, y, dx, dy, e_ + 1);
    } else if (b <= e_ && d <= e_ && b < d + 1) {
      if (k % 2 == 0) Grow(x, y, dx, dy, d);
    }
  }

  // First neighbour, in the given turning order from `first`, that lies inside the letters.
  bool FindInside(int x, int y, int first, int step, Offset& found) const {
    for (int j = 0; j <= 6; ++j) {
      int n = ((first - 1 + step * j) % 8 + 8) % 8;
      int nx = x + kNeighbourDx[n], ny = y + kNeighbourDy[n];
      if (inside_[Index(nx, ny)] != 0) {
        found = {kNeighbourDx[n], kNeighbourDy[n]};
        return true;
      }
    }
    return false;
  }

  // Two steps along the edge: from the pixel, then from the edge pixel found.
  Offset Search(int x, int y, int first, int step) const {
    Offset a1, a2;
    if (!FindInside(x, y, first, step, a1)) return {};
    if (!FindInside(x + a1.dx, y + a1.dy, first, step, a2)) return {};
    return {a1.dx + a2.dx, a1.dy + a2.dy};
  }

  // Writes the falling outer-zone values away from the letters along one axis. The walk stops at
  // the image's borders so that the zone never wraps round to the opposite side.
  void Grow(int x, int y, int dx, int dy, int start) {
    const std::uint8_t code = dir_[Index(x, y)];
    for (int i = 1; i <= start; ++i) {
      int qx = x + i * dx, qy = y + i * dy;
      if (qy <= 0 || qy >= h_ || qx < 0 || qx >= w_) return;
      std::size_t q = Index(qx, qy);
      if (map_[q] >= start - i + 1) return;
      map_[q] = static_cast<std::uint8_t>(start - i);
      dir_[q] = code;
    }
  }

  std::uint8_t* map_;
  std::uint8_t* dir_;
  const std::uint8_t* inside_;
  int w_, h_, e_;
};

// The normal code for every summed direction (X, S) a 5 x 5 window can give (each of the 25
// vectors has components -4..4).
constexpr int kSumRange = 100;
constexpr int kSumSpan = 2 * kSumRange + 1;

const std::vector<std::uint8_t>& NormalCodeTable() {
  static const std::vector<std::uint8_t> table = [] {
    std::vector<std::uint8_t> t(static_cast<std::size_t>(kSumSpan) * kSumSpan);
    for (int X = -kSumRange; X <= kSumRange; ++X) {
      for (int S = -kSumRange; S <= kSumRange; ++S) {
        double angle;
        if (S > 0)
          angle = std::atan(static_cast<double>(X) / S);
        else if (S < 0)
          angle = std::atan(static_cast<double>(X) / S) + kPi;
        else
          angle = X < 1 ? -kPi / 2 : kPi / 2;
        int code = Round((angle + kPi / 2) / (2 * kPi) * 255);
        t[static_cast<std::size_t>(X + kSumRange) * kSumSpan + (S + kSumRange)] =
            static_cast<std::uint8_t>(std::clamp(code, 0, 255));
      }
    }
    return t;
  }();
  return table;
}

// Sums the direction vectors of the 5 x 5 window around every pixel of the box, with running
// column sums so that the cost does not grow with the window. Two sums are kept: over all
// pixels, and over the pixels the map marks (the rim, where unmarked neighbours carry no
// direction). Each component is summed as its stored nibble (the component plus 4, so never
// negative) in 16 bits, and the 25 fours come off at the end (the table's index is biased by
// the same 100): the sums are the same integers, and the loops over the four arrays vectorise.
// Adds (Sign +1) or takes out (-1) one row of pixels to the four column sums; an unmarked pixel
// counts the nibble 4, a zero component, in the marked sums.
template <int Sign>
void SlideColumns(const std::uint8_t* __restrict m, const std::uint8_t* __restrict d, std::size_t cols,
                  std::uint16_t* __restrict allX, std::uint16_t* __restrict allS, std::uint16_t* __restrict markedX,
                  std::uint16_t* __restrict markedS) {
  for (std::size_t j = 0; j < cols; ++j) {
    const std::uint16_t vx = d[j] & 0x0F, vs = d[j] >> 4;
    const bool marked = m[j] != 0;
    allX[j] = static_cast<std::uint16_t>(allX[j] + Sign * vx);
    allS[j] = static_cast<std::uint16_t>(allS[j] + Sign * vs);
    markedX[j] = static_cast<std::uint16_t>(markedX[j] + Sign * (marked ? vx : 4));
    markedS[j] = static_cast<std::uint16_t>(markedS[j] + Sign * (marked ? vs : 4));
  }
}

// out[j] = the sum of column[j .. j + 4].
void SumFive(const std::uint16_t* __restrict column, std::size_t n, std::uint16_t* __restrict out) {
  for (std::size_t j = 0; j < n; ++j)
    out[j] = static_cast<std::uint16_t>(column[j] + column[j + 1] + column[j + 2] + column[j + 3] + column[j + 4]);
}

// Sums the direction vectors of the 5 x 5 window around every pixel of the box, with running
// column sums so that the cost does not grow with the window. Two sums are kept: over all
// pixels, and over the pixels the map marks (the rim, where unmarked neighbours carry no
// direction). Each component is summed as its stored nibble (the component plus 4, so never
// negative) in 16 bits, and the 25 fours come off at the end (the table's index is biased by
// the same 100): the sums are the same integers, and the loops over the four arrays vectorise.
void BuildNormals(const std::uint8_t* map, const std::uint8_t* dir, std::uint8_t* normal, int w, int minX, int minY,
                  int maxX, int maxY, std::int32_t& maxDistance) {
  static_assert(25 * 4 == kSumRange);
  const std::vector<std::uint8_t>& codes = NormalCodeTable();
  const int x0 = minX - 2, x1 = maxX + 2;  // the columns the windows reach
  const std::size_t cols = static_cast<std::size_t>(x1 - x0 + 1), n = cols - 4;
  // allX, allS, markedX, markedS: their column sums over five rows, then their windows' sums.
  std::vector<std::uint16_t> sums(8 * cols, 0);
  std::uint16_t* column[4];
  std::uint16_t* window[4];
  for (int k = 0; k < 4; ++k) {
    column[k] = sums.data() + k * cols;
    window[k] = sums.data() + (4 + k) * cols;
  }
  auto row = [&](const std::uint8_t* plane, int y) { return plane + static_cast<std::size_t>(y) * w + x0; };
  for (int y = minY - 2; y <= minY + 1; ++y)
    SlideColumns<+1>(row(map, y), row(dir, y), cols, column[0], column[1], column[2], column[3]);
  for (int y = minY; y <= maxY; ++y) {
    SlideColumns<+1>(row(map, y + 2), row(dir, y + 2), cols, column[0], column[1], column[2], column[3]);
    for (int k = 0; k < 4; ++k) SumFive(column[k], n, window[k]);
    const std::uint8_t* m = map + static_cast<std::size_t>(y) * w;
    std::uint8_t* out = normal + static_cast<std::size_t>(y) * w;
    for (int x = minX; x <= maxX; ++x) {
      const int P = m[x];
      if (P == 0) continue;
      maxDistance = std::max<std::int32_t>(maxDistance, P);
      const std::size_t j = static_cast<std::size_t>(x - minX);
      const int X = P > 2 ? window[0][j] : window[2][j];
      const int S = P > 2 ? window[1][j] : window[3][j];
      out[x] = codes[static_cast<std::size_t>(X) * kSumSpan + S];
    }
    SlideColumns<-1>(row(map, y - 2), row(dir, y - 2), cols, column[0], column[1], column[2], column[3]);
  }
}

}  // namespace

std::int32_t TVuzuDO::BevelZoneWidth() const {
  return ScaleRound(static_cast<std::int64_t>(Bevel.MaxDistance) + 1, Bevel.BevelSize, 100);
}

void TVuzuDO::BuildDistanceMap(const gdi::Bitmap& mask) {
  // An 8-bit mask is read byte for byte, a 24-bit one by its blue bytes.
  const gdi::Bitmap* source = &mask;
  gdi::Bitmap converted;
  if (!mask.Empty() && mask.Format() == gdi::PixelFormat::Mono1) {
    converted = mask.Converted(gdi::PixelFormat::Bgr24);
    source = &converted;
  }
  const int step = source->Format() == gdi::PixelFormat::Indexed8 ? 1 : 3;
  const int W = std::max(source->Width(), 0), H = std::max(source->Height(), 0);
  const int e = std::clamp(Bevel.BevelAddPixel, 0, kMaxAddPixel);
  const std::size_t size = static_cast<std::size_t>(e + H + 1) * W + 4;

  // The old map's memory is reused; every byte is rewritten.
  DistanceMap.assign(size, 0);
  int minX = INT_MAX, minY = INT_MAX, maxX = 0, maxY = 0;
  std::mutex boxMutex;
  if (H > 4 && W > 4) ParallelFor(H - 4, LineGrain(W), [&](std::ptrdiff_t b, std::ptrdiff_t e) {
    int bx0 = INT_MAX, by0 = INT_MAX, bx1 = 0, by1 = 0;
    for (int y = 2 + static_cast<int>(b); y < 2 + e; ++y) {
      const std::uint8_t* __restrict row = source->Row(y);
      std::uint8_t* __restrict out = DistanceMap.data() + static_cast<std::size_t>(y) * W;
      // Local bounds and the test apart from the stores, so that the loops vectorise.
      const int right = W - 3;
      std::uint8_t any = 0;  // a byte, so that the test vectorises without widening
      if (step == 1) {
        for (int x = 2; x <= right; ++x) out[x] = row[x] != 0 ? 255 : 0;
      } else {
        for (int x = 2; x <= right; ++x) out[x] = row[x * 3] != 0 ? 255 : 0;
      }
      for (int x = 2; x <= right; ++x) any |= out[x];
      if (!any) continue;
      int first = 2, last = right;
      while (!out[first]) ++first;
      while (!out[last]) --last;
      bx0 = std::min(bx0, first);
      bx1 = std::max(bx1, last);
      by0 = std::min(by0, y);
      by1 = std::max(by1, y);
    }
    std::lock_guard lock(boxMutex);
    minX = std::min(minX, bx0);
    maxX = std::max(maxX, bx1);
    minY = std::min(minY, by0);
    maxY = std::max(maxY, by1);
  });
  const bool anyInside = minX <= maxX;
  if (!BevelOn()) {
    TextBounds = {minX, minY, maxX, maxY};
    return;
  }

  // The box grows by the outer zone and keeps the two-pixel margin that the searches need.
  // An empty mask keeps the empty box, which no clamping can turn into a real one.
  if (anyInside) {
    minX = std::max(minX - (e + 2), 2);
    minY = std::max(minY - (e + 2), 2);
    maxX = std::min(maxX + (e + 2), W - 3);
    maxY = std::min(maxY + (e + 2), H - 3);
  }

  NormalMap.assign(size, 0);
  std::vector<std::uint8_t>& EdgeDirection = Buffers.EdgeDirection;
  EdgeDirection.assign(size, 0);
  Bevel.MaxDistance = 0;
  if (anyInside) {
    // The searches look at most two pixels past the box, so only its rows and two more on
    // either side are kept.
    std::vector<std::uint8_t>& inside = Buffers.Inside;
    inside.resize(size);
    const std::size_t from = static_cast<std::size_t>(minY - 2) * W, to = static_cast<std::size_t>(maxY + 3) * W;
    std::copy(DistanceMap.begin() + static_cast<std::ptrdiff_t>(from), DistanceMap.begin() + static_cast<std::ptrdiff_t>(to),
              inside.begin() + static_cast<std::ptrdiff_t>(from));
    DistancePropagation propagation(DistanceMap.data(), EdgeDirection.data(), inside.data(), W, H, e);
    propagation.RunAll(minX, minY, maxX, maxY);
    // The normals read the finished maps only; each band of rows sets up its own window sums.
    ParallelFor(maxY - minY + 1, LineGrain(maxX - minX + 1, 8), [&](std::ptrdiff_t b, std::ptrdiff_t end) {
      std::int32_t bandMax = 0;
      BuildNormals(DistanceMap.data(), EdgeDirection.data(), NormalMap.data(), W, minX, minY + static_cast<int>(b),
                   maxX, minY + static_cast<int>(end) - 1, bandMax);
      std::lock_guard lock(boxMutex);
      Bevel.MaxDistance = std::max(Bevel.MaxDistance, bandMax);
    });
  }
  TextBounds = {minX, minY, maxX, maxY};
}

void TVuzuDO::BuildProfileTable() {
  BevelDirty = 0;
  TBevelGroup& bv = Bevel;
  std::int32_t c = BevelZoneWidth();
  const std::int32_t h = ScaleRound(bv.BevelHeight, 136, 1000);
  ProfileFill.fill(0);
  ProfileSegment.fill(0);

  const int n = std::min<int>(bv.BevelSegmentCount, 10);
  const TBevelSegment& p0 = bv.BevelSegments[0];
  const std::int64_t T = static_cast<std::int64_t>(bv.BevelSegments[n].X) - p0.X;
  // Slopes beyond the 16-bit table saturate: the colours clamp long before that anyway.
  auto setSlope = [&](int a, std::int64_t value) {
    ProfileSlope[a] = static_cast<std::int16_t>(std::clamp<std::int64_t>(value, -32767, 32767));
  };
  std::int32_t g = 0;
  for (int i = 1; i <= n && g < 255; ++i) {
    const TBevelSegment& pi = bv.BevelSegments[i];
    const TBevelSegment& prev = bv.BevelSegments[i - 1];
    const std::int64_t span = static_cast<std::int64_t>(pi.X) - p0.X;
    // A profile whose last segment ends where it starts has no width to spread over.
    std::int64_t l64 = T > 0 ? span * c / T : 0;
    std::int32_t l = static_cast<std::int32_t>(std::clamp<std::int64_t>(l64, -1, 255));
    if (l64 >= 255) {
      l = 255;
      c = span > 0 ? static_cast<std::int32_t>(255 * T / span) : c;
    }
    if (l == g) {
      if (g > 0) ProfileSlope[g] = ProfileSlope[g - 1];
      ProfileFill[g] = pi.SegmentFill;
      ProfileSegment[g] = static_cast<std::uint8_t>(i);
      continue;
    }
    const int dY = prev.Y - pi.Y;
    const int dX = pi.X - prev.X;
    for (int a = std::max(g, 0); a <= l; ++a) {
      ProfileFill[a] = pi.SegmentFill;
      ProfileSegment[a] = static_cast<std::uint8_t>(i);
      const double rise = static_cast<double>(a - g) / (l - g);
      const double fall = static_cast<double>(l - a) / (l - g);
      switch (pi.SegmentShape) {
        case 2:
          setSlope(a, Round((prev.Y > pi.Y ? rise : fall) * h * dY / 32));
          break;
        case 3:
          setSlope(a, Round((prev.Y < pi.Y ? rise : fall) * h * dY / 32));
          break;
        default:  // 1, and unknown shapes from damaged documents, are straight
          if (dX == 0) {
            if (a > 0) ProfileSlope[a] = ProfileSlope[a - 1];
          } else {
            setSlope(a, static_cast<std::int64_t>(Round(static_cast<double>(dY) / dX * h * (l - g))) * bv.BevelInverse);
          }
          break;
      }
    }
    g = l + 1;
  }
}

void TVuzuDO::EnsureBevel() {
  if (BevelOn()) return;
  TBevelSegment& s1 = Bevel.BevelSegments[1];
  s1.X = 1000;
  s1.Y = 500;
  s1.SegmentFill = 0;
  s1.SegmentShape = 1;
  Bevel.BevelSegmentCount = 1;
  Bevel.BevelSegments[0].SegmentShape = 1;
  Bevel.BevelAddPixel = 0;
  MyFreePointer(DistanceMap);
}

}  // namespace lwhirl
