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

  // One pass; the scan order and the neighbour are compile-time constants so that the common
  // case, a pixel that nothing changes, costs two loads and a compare.
  template <bool RowsUp, bool ColumnsUp, int K, int DX, int DY>
  void Run(int minX, int minY, int maxX, int maxY) {
    constexpr std::ptrdiff_t colStep = ColumnsUp ? 1 : -1;
    const std::ptrdiff_t neighbour = static_cast<std::ptrdiff_t>(DY) * w_ + DX;
    const int rows = maxY - minY + 1, cols = maxX - minX + 1;
    for (int r = 0; r < rows; ++r) {
      const int y = RowsUp ? minY + r : maxY - r;
      std::uint8_t* m = map_ + Index(ColumnsUp ? minX : maxX, y);
      for (int c = 0; c < cols; ++c, m += colStep) {
        // Sixteen pixels of which none would change are passed over at once: as nothing changes,
        // taking them one by one would see the same values.
        if ((c & 15) == 0 && c + 16 <= cols && Quiet16(ColumnsUp ? m : m - 15, neighbour)) {
          c += 15;
          m += 15 * colStep;
          continue;
        }
        const int d = m[0];
        if (d == 0) continue;
        const int b = m[neighbour];
        if (d <= b + 1) continue;
        if (b > e_) {  // inside: one more than the neighbour, whose direction it inherits
          m[0] = static_cast<std::uint8_t>(b + 1);
          const std::size_t p = static_cast<std::size_t>(m - map_);
          dir_[p] = dir_[p + neighbour];
          continue;
        }
        const int x = ColumnsUp ? minX + c : maxX - c;
        Step(x, y, d, b, K, DX, DY);
      }
    }
  }

  // The passes in the order of the table. Each pass only passes values along its own direction:
  // the two horizontal passes along rows and the two vertical ones along columns, so those run
  // in bands of rows or columns on the pool; the diagonal passes run on one thread.
  void RunAll(int minX, int minY, int maxX, int maxY) {
    auto rows = [&](auto pass) {
      ParallelFor(maxY - minY + 1, LineGrain(maxX - minX + 1), [&](std::ptrdiff_t b, std::ptrdiff_t e) {
        pass(minX, minY + static_cast<int>(b), maxX, minY + static_cast<int>(e) - 1);
      });
    };
    auto columns = [&](auto pass) {
      ParallelFor(maxX - minX + 1, LineGrain(maxY - minY + 1, 32), [&](std::ptrdiff_t b, std::ptrdiff_t e) {
        pass(minX + static_cast<int>(b), minY, minX + static_cast<int>(e) - 1, maxY);
      });
    };
    auto run = [&]<std::size_t I>(std::integral_constant<std::size_t, I>) {
      constexpr Pass p = kPasses[I];
      auto pass = [this](int x0, int y0, int x1, int y1) {
        Run<kPasses[I].rowsAscending, kPasses[I].columnsAscending, kPasses[I].k, kPasses[I].dx, kPasses[I].dy>(
            x0, y0, x1, y1);
      };
      if constexpr (p.dy == 0)
        rows(pass);
      else if constexpr (p.dx == 0)
        columns(pass);
      else
        pass(minX, minY, maxX, maxY);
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
// direction).
void BuildNormals(const std::uint8_t* map, const std::uint8_t* dir, std::uint8_t* normal, int w, int minX, int minY,
                  int maxX, int maxY, std::int32_t& maxDistance) {
  const std::vector<std::uint8_t>& codes = NormalCodeTable();
  const int x0 = minX - 2, x1 = maxX + 2;  // the columns the windows reach
  const std::size_t cols = static_cast<std::size_t>(x1 - x0 + 1);
  std::vector<int> allX(cols, 0), allS(cols, 0), markedX(cols, 0), markedS(cols, 0);
  // Moves the column sums by one row: the row `in` enters the window, `out` (if any) leaves it.
  auto slide = [&](int in, int out) {
    const std::uint8_t* mi = map + static_cast<std::size_t>(in) * w;
    const std::uint8_t* di = dir + static_cast<std::size_t>(in) * w;
    const std::uint8_t* mo = out >= 0 ? map + static_cast<std::size_t>(out) * w : nullptr;
    const std::uint8_t* dout = out >= 0 ? dir + static_cast<std::size_t>(out) * w : nullptr;
    for (int x = x0; x <= x1; ++x) {
      const std::size_t j = static_cast<std::size_t>(x - x0);
      int vx = (di[x] & 0x0F) - 4, vs = (di[x] >> 4) - 4;
      int mx = (mi[x] != 0) * vx, ms = (mi[x] != 0) * vs;
      if (dout) {
        const int ox = (dout[x] & 0x0F) - 4, os = (dout[x] >> 4) - 4;
        vx -= ox;
        vs -= os;
        mx -= (mo[x] != 0) * ox;
        ms -= (mo[x] != 0) * os;
      }
      allX[j] += vx;
      allS[j] += vs;
      markedX[j] += mx;
      markedS[j] += ms;
    }
  };
  for (int y = minY - 2; y <= minY + 2; ++y) slide(y, -1);
  for (int y = minY; y <= maxY; ++y) {
    if (y > minY) slide(y + 2, y - 3);
    const std::uint8_t* m = map + static_cast<std::size_t>(y) * w;
    std::uint8_t* out = normal + static_cast<std::size_t>(y) * w;
    int sumAX = 0, sumAS = 0, sumMX = 0, sumMS = 0;
    for (int j = 0; j < 4; ++j) {
      sumAX += allX[j];
      sumAS += allS[j];
      sumMX += markedX[j];
      sumMS += markedS[j];
    }
    for (int x = minX; x <= maxX; ++x) {
      std::size_t right = static_cast<std::size_t>(x + 2 - x0);
      sumAX += allX[right];
      sumAS += allS[right];
      sumMX += markedX[right];
      sumMS += markedS[right];
      const int P = m[x];
      if (P > 0) {
        maxDistance = std::max<std::int32_t>(maxDistance, P);
        int X = P > 2 ? sumAX : sumMX;
        int S = P > 2 ? sumAS : sumMS;
        out[x] = codes[static_cast<std::size_t>(X + kSumRange) * kSumSpan + (S + kSumRange)];
      }
      std::size_t left = right - 4;
      sumAX -= allX[left];
      sumAS -= allS[left];
      sumMX -= markedX[left];
      sumMS -= markedS[left];
    }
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
      const std::uint8_t* row = source->Row(y);
      std::uint8_t* out = DistanceMap.data() + static_cast<std::size_t>(y) * W;
      int any = 0;
      if (step == 1) {
        for (int x = 2; x <= W - 3; ++x) {
          out[x] = row[x] != 0 ? 255 : 0;
          any |= out[x];
        }
      } else {
        for (int x = 2; x <= W - 3; ++x) {
          out[x] = row[x * 3] != 0 ? 255 : 0;
          any |= out[x];
        }
      }
      if (!any) continue;
      int first = 2, last = W - 3;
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
    std::vector<std::uint8_t>& inside = Buffers.Inside;
    inside.assign(DistanceMap.begin(), DistanceMap.end());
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

// The profile as documents and scripts leave it: at most 10 segments, X within 0..1100000 and
// Y within 0..7353 (an old profile rescaled by the reader), the height within 0..1000. Spans
// and differences are taken in 64 bits, slopes saturate at the table's 16 bits.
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
    const std::int64_t dY = static_cast<std::int64_t>(prev.Y) - pi.Y;
    const std::int64_t dX = static_cast<std::int64_t>(pi.X) - prev.X;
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
