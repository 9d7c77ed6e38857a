// Bevel data: the distance of every pixel to the letters' edge (with an outer zone that grows
// the bevel beyond the letters), the direction each edge faces, and the profile table that turns
// a distance into lighting strength, fill and segment.
#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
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

// Whether a pixel lies inside the letters, read from the text mask (8-bit bytes or the blue
// bytes of 24-bit pixels) as the map starts out: the two-pixel margin of the image is outside.
struct MaskInside {
  const gdi::Bitmap* mask;
  int step, w, h;
  bool operator()(int x, int y) const {
    return x >= 2 && x <= w - 3 && y >= 2 && y <= h - 3 && mask->Row(y)[x * step] != 0;
  }
};

class DistancePropagation {
 public:
  // The edge searches ask only whether a pixel lies inside, which no pass changes; asking the
  // mask lets bands of one pass run side by side without reading what another band writes.
  DistancePropagation(std::uint8_t* map, std::uint8_t* direction, MaskInside inside, int width, int height,
                      int addPixel)
      : map_(map), dir_(direction), inside_(inside), w_(width), h_(height), e_(addPixel) {}

  // One pass over the rows y0..y1 (in the pass's order), each from column columns(y).first to
  // columns(y).second. The scan order and the neighbour are compile-time constants.
  template <bool RowsUp, bool ColumnsUp, int K, int DX, int DY, class Columns>
  void Run(int y0, int y1, Columns columns) {
    // Locals, not members: the byte stores below could alias the members, which would then be
    // read again for every pixel.
    std::uint8_t* const map = map_;
    std::uint8_t* const dir = dir_;
    const int e = e_;
    const std::ptrdiff_t neighbour = static_cast<std::ptrdiff_t>(DY) * w_ + DX;
    // The pixel at p would change: it lies inside or in the outer zone and exceeds its
    // neighbour by more than one. Inside it becomes one more than the neighbour and takes its
    // direction; at an edge or in the outer zone the step decides.
    auto update = [&](std::uint8_t* m, int x, int y) {
      const int d = m[0], b = m[neighbour];
      if (b > e) {
        const std::size_t p = static_cast<std::size_t>(m - map);
        m[0] = static_cast<std::uint8_t>(b + 1);
        dir[p] = dir[p + neighbour];
      } else {
        Step(x, y, d, b, K, DX, DY);
      }
    };
    for (int r = 0; r <= y1 - y0; ++r) {
      const int y = RowsUp ? y0 + r : y1 - r;
      const auto [minX, maxX] = columns(y);
      if (maxX < minX) continue;
      if constexpr (DY == 0) {
        RunAlongRow<ColumnsUp, K, DX>(y, minX, maxX);
        continue;
      }
      // The neighbour lies in another row, so no pixel of this row changes what another one of
      // it would do, in whatever order they are taken: a block of sixteen is tested at once and
      // only the pixels that change are visited.
      std::uint8_t* row = map + Index(0, y);
      int x = minX;
      for (; x + 16 <= maxX + 1; x += 16)
        for (unsigned changes = Changes16(row + x, neighbour); changes != 0; changes &= changes - 1) {
          const int at = x + std::countr_zero(changes);
          update(row + at, at, y);
        }
      for (; x <= maxX; ++x) {
        const int d = row[x];
        if (d != 0 && d > row[x + neighbour] + 1) update(row + x, x, y);
      }
    }
  }

  // A horizontal pass along row y from x0 to x1, whose neighbour is the pixel taken just before.
  template <bool ColumnsUp, int K, int DX>
  void RunAlongRow(int y, int x0, int x1) {
    static_assert(DX == (ColumnsUp ? -1 : 1));
    constexpr std::ptrdiff_t colStep = ColumnsUp ? 1 : -1;
    std::uint8_t* const map = map_;
    std::uint8_t* const dir = dir_;
    const int e = e_;
    const int cols = x1 - x0 + 1;
    std::uint8_t* m = map + Index(ColumnsUp ? x0 : x1, y);
    // The neighbour's value (and, once written, its direction) is carried along in registers
    // instead of being read back from the store of one step before, which would make every
    // pixel wait for the last.
    int carried = -1, carriedDir = -1;  // -1: not known, read the map
    for (int c = 0; c < cols; ++c, m += colStep) {
      // Sixteen pixels of which none would change are passed over at once: as nothing changes,
      // taking them one by one would see the same values. (Right after a write to the pixel
      // before, which such a test would read back at once, the run is not quiet anyway.)
      if ((c & 15) == 0 && c + 16 <= cols && carriedDir < 0 && Changes16(ColumnsUp ? m : m - 15, DX) == 0) {
        c += 15;
        m += 15 * colStep;
        carried = -1;
        continue;
      }
      // Inside a run of letter pixels that all take one more than the pixel before (each k-th
      // one ahead exceeds carried + k), sixteen of them are written at once with the values and
      // the direction that taking them one by one would give.
      if (carriedDir >= 0 && carried <= 255 - 17 && c + 16 <= cols &&
          RiseAhead16<ColumnsUp>(ColumnsUp ? m : m - 15, carried)) {
        std::uint8_t* first = ColumnsUp ? m : m - 15;
        for (int k = 0; k < 16; ++k) first[k] = static_cast<std::uint8_t>(carried + (ColumnsUp ? k + 1 : 16 - k));
        std::memset(dir + (first - map), carriedDir, 16);
        carried += 16;
        c += 15;
        m += 15 * colStep;
        continue;
      }
      const int d = m[0];
      const int b = carried >= 0 ? carried : m[DX];
      if (d == 0 || d <= b + 1) {
        carried = d;
        carriedDir = -1;
        continue;
      }
      const std::size_t p = static_cast<std::size_t>(m - map);
      if (b > e) {  // inside: one more than the neighbour, whose direction it inherits
        const std::uint8_t direction = carriedDir >= 0 ? static_cast<std::uint8_t>(carriedDir) : dir[p + DX];
        m[0] = static_cast<std::uint8_t>(b + 1);
        dir[p] = direction;
        carried = b + 1;
        carriedDir = direction;
        continue;
      }
      Step(ColumnsUp ? x0 + c : x1 - c, y, d, b, K, DX, 0);
      carried = carriedDir = -1;
    }
  }

  template <std::size_t I, class Columns>
  void RunPass(int y0, int y1, Columns columns) {
    constexpr Pass p = kPasses[I];
    Run<p.rowsAscending, p.columnsAscending, p.k, p.dx, p.dy>(y0, y1, columns);
  }

  // The passes in the order of the table. A pass only passes values along its own direction, so
  // its pixels fall into chains that never meet: rows for the horizontal passes, columns for the
  // vertical ones and diagonals for the others; the outer zone grows only along the axis passes'
  // own axis. The table pairs the passes that share their chains, so a chain can take both
  // passes of its pair in turn while it is in the cache, and bands of whole chains (for the
  // diagonals, strips skewed along them) run side by side on the pool: both give what one pass
  // after the other over the whole box gives.

  // The horizontal pair on row y, over the columns x0 .. x1.
  void RowPasses(int y, int x0, int x1) {
    const auto columns = [=](int) { return std::pair{x0, x1}; };
    RunPass<0>(y, y, columns);
    RunPass<1>(y, y, columns);
  }

  // The vertical and diagonal pairs over the box, after the rows.
  void ColumnAndDiagonalPasses(int minX, int minY, int maxX, int maxY) {
    const int width = maxX - minX + 1, height = maxY - minY + 1;
    // Bands are whole strips of 64 chains: a narrower band would share the cache lines of every
    // row it walks with the bands beside it.
    constexpr int kStrip = 64;
    const std::ptrdiff_t grain = std::max<std::ptrdiff_t>(LineGrain(height, 32) / kStrip, 1);
    auto strips = [&](std::ptrdiff_t chains, auto body) {
      ParallelFor((chains + kStrip - 1) / kStrip, grain, [&](std::ptrdiff_t b, std::ptrdiff_t e) {
        body(b * kStrip, std::min(e * kStrip, chains));
      }, 1);
    };
    strips(width, [&](std::ptrdiff_t b, std::ptrdiff_t e) {
      const std::pair<int, int> band{minX + static_cast<int>(b), minX + static_cast<int>(e) - 1};
      const auto columns = [&](int) { return band; };
      RunPass<2>(minY, maxY, columns);
      RunPass<3>(minY, maxY, columns);
    });
    // Chain j (0 .. width + height - 2) of a diagonal pair passes through row y at this column;
    // x - y is constant along the chains of the first pair, x + y along those of the second.
    auto diagonals = [&]<std::size_t I, std::size_t J>(std::integral_constant<std::size_t, I>,
                                                       std::integral_constant<std::size_t, J>) {
      static_assert(kPasses[I].dx * kPasses[J].dy == kPasses[I].dy * kPasses[J].dx);
      auto column = [&](std::ptrdiff_t j, int y) {
        return minX + static_cast<int>(j) - (kPasses[I].dx == kPasses[I].dy ? maxY - y : y - minY);
      };
      strips(width + height - 1, [&](std::ptrdiff_t b, std::ptrdiff_t e) {
        const auto columns = [&](int y) {
          return std::pair{std::max(minX, column(b, y)), std::min(maxX, column(e - 1, y))};
        };
        RunPass<I>(minY, maxY, columns);
        RunPass<J>(minY, maxY, columns);
      });
    };
    diagonals(std::integral_constant<std::size_t, 4>{}, std::integral_constant<std::size_t, 5>{});
    diagonals(std::integral_constant<std::size_t, 6>{}, std::integral_constant<std::size_t, 7>{});
  }

 private:
  std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * w_ + x; }
  // Bit i set: pixel p[i] of the sixteen would change, being more than one above its neighbour
  // (an outside pixel, 0, never is).
  static unsigned Changes16(const std::uint8_t* p, std::ptrdiff_t neighbour) {
#if defined(__SSE2__)
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + neighbour));
    const __m128i excess = _mm_subs_epu8(_mm_subs_epu8(d, _mm_set1_epi8(1)), b);
    return ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(excess, _mm_setzero_si128()))) & 0xFFFF;
#else
    unsigned changes = 0;
    for (int i = 0; i < 16; ++i) changes |= static_cast<unsigned>(p[i] > p[i + neighbour] + 1) << i;
    return changes;
#endif
  }

  // Each of the sixteen pixels, the k-th in scan order (1 .. 16), exceeds base + k: all of them
  // change when the pixel before them holds base. In scan order the first is p[0] for an
  // ascending pass and p[15] for a descending one.
  template <bool Ascending>
  static bool RiseAhead16(const std::uint8_t* p, int base) {
#if defined(__SSE2__)
    const __m128i steps = Ascending ? _mm_setr_epi8(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16)
                                    : _mm_setr_epi8(16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1);
    const __m128i limit = _mm_add_epi8(_mm_set1_epi8(static_cast<char>(base)), steps);
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // d > limit, unsigned: what is left of d after taking limit away is never zero.
    return _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_subs_epu8(d, limit), _mm_setzero_si128())) == 0;
#else
    for (int k = 1; k <= 16; ++k)
      if (p[Ascending ? k - 1 : 16 - k] <= base + k) return false;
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
      if (inside_(nx, ny)) {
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
  MaskInside inside_;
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

// Adds (Sign +1) or takes out (-1) one row of directions to the column sums of their two
// components, each summed as its stored nibble: the component plus 4, so never negative.
template <int Sign>
void SlideColumns(const std::uint8_t* __restrict d, std::size_t cols, std::uint16_t* __restrict sumX,
                  std::uint16_t* __restrict sumS) {
  for (std::size_t j = 0; j < cols; ++j) {
    sumX[j] = static_cast<std::uint16_t>(sumX[j] + Sign * (d[j] & 0x0F));
    sumS[j] = static_cast<std::uint16_t>(sumS[j] + Sign * (d[j] >> 4));
  }
}

// index[j] = the code table's index of the sums of columnX[j .. j + 4] and columnS[j .. j + 4].
// Nibbles run to 8, so the sums to 200 and the index to 200 * 201 + 200: all of it fits 16 bits.
void WindowIndex(const std::uint16_t* __restrict columnX, const std::uint16_t* __restrict columnS, std::size_t n,
                 std::uint16_t* __restrict index) {
  for (std::size_t j = 0; j < n; ++j) {
    const std::uint16_t X =
        static_cast<std::uint16_t>(columnX[j] + columnX[j + 1] + columnX[j + 2] + columnX[j + 3] + columnX[j + 4]);
    const std::uint16_t S =
        static_cast<std::uint16_t>(columnS[j] + columnS[j + 1] + columnS[j + 2] + columnS[j + 3] + columnS[j + 4]);
    index[j] = static_cast<std::uint16_t>(X * kSumSpan + S);
  }
}

// Sums the direction vectors of the 5 x 5 window around every pixel of the box. Inside the
// letters the sum runs over all 25 pixels, from running column sums so that the cost does not
// grow with the window; they are kept as nibble sums in 16 bits, in loops that vectorise, and
// the 25 fours come off through the table's index, biased by the same 100. On the rim (distance
// 1 or 2) only the marked pixels count, whose directions there are few enough to add up one by
// one.
void BuildNormals(const std::uint8_t* map, const std::uint8_t* dir, std::uint8_t* normal, int w, int minX, int minY,
                  int maxX, int maxY, std::int32_t& maxDistance) {
  static_assert(25 * 4 == kSumRange);
  const std::uint8_t* codes = NormalCodeTable().data();  // a local: the stores below could alias the vector
  const int x0 = minX - 2, x1 = maxX + 2;  // the columns the windows reach
  const std::size_t cols = static_cast<std::size_t>(x1 - x0 + 1), n = cols - 4;
  std::vector<std::uint16_t> sums(2 * cols, 0);
  std::uint16_t* columnX = sums.data();
  std::uint16_t* columnS = columnX + cols;
  std::vector<std::uint16_t> index(n);
  auto dirRow = [&](int y) { return dir + static_cast<std::size_t>(y) * w + x0; };
  for (int y = minY - 2; y <= minY + 1; ++y) SlideColumns<+1>(dirRow(y), cols, columnX, columnS);
  for (int y = minY; y <= maxY; ++y) {
    SlideColumns<+1>(dirRow(y + 2), cols, columnX, columnS);
    WindowIndex(columnX, columnS, n, index.data());
    const std::uint8_t* m = map + static_cast<std::size_t>(y) * w;
    std::uint8_t* out = normal + static_cast<std::size_t>(y) * w;
    std::uint8_t rowMax = 0;  // outside pixels, 0, do not change it
    for (int x = minX; x <= maxX; ++x) rowMax = std::max(rowMax, m[x]);
    maxDistance = std::max<std::int32_t>(maxDistance, rowMax);
    for (int x = minX; x <= maxX; ++x) {
      const int P = m[x];
      if (P == 0) {
        // Outside the letters there is no normal: 8 such pixels are passed over at once.
        for (std::uint64_t eight; x + 8 <= maxX; x += 8) {
          std::memcpy(&eight, m + x + 1, 8);
          if (eight != 0) break;
        }
        continue;
      }
      if (P > 2) {
        out[x] = codes[index[static_cast<std::size_t>(x - minX)]];
        continue;
      }
      int X = kSumRange, S = kSumRange;
      for (int dy = -2; dy <= 2; ++dy) {
        const std::size_t at = static_cast<std::size_t>(y + dy) * w;
        for (int dx = -2; dx <= 2; ++dx)
          if (map[at + x + dx] != 0) {
            X += (dir[at + x + dx] & 0x0F) - 4;
            S += (dir[at + x + dx] >> 4) - 4;
          }
      }
      out[x] = codes[static_cast<std::size_t>(X) * kSumSpan + S];
    }
    SlideColumns<-1>(dirRow(y - 2), cols, columnX, columnS);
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

  // The maps start from zeros, in memory kept from the last render of this size: what it still
  // holds is cleared row by row by the bands that read the mask, the other rows here.
  const bool bevel = BevelOn();
  std::vector<std::uint8_t>& EdgeDirection = Buffers.Scratch;
  std::vector<std::vector<std::uint8_t>*> stale;
  if (RenderBuffers::Take(DistanceMap, size, &Buffers.SpareDistanceMap)) stale.push_back(&DistanceMap);
  if (bevel && RenderBuffers::Take(NormalMap, size, &Buffers.SpareNormalMap)) stale.push_back(&NormalMap);
  if (bevel && RenderBuffers::Take(EdgeDirection, size)) stale.push_back(&EdgeDirection);
  auto clear = [&](std::size_t from, std::size_t to) {
    for (std::vector<std::uint8_t>* map : stale) std::memset(map->data() + from, 0, to - from);
  };
  const bool banded = H > 4 && W > 4;
  if (!banded) {
    clear(0, size);
  } else {
    clear(0, static_cast<std::size_t>(2) * W);
    clear(static_cast<std::size_t>(H - 2) * W, size);
  }
  DistancePropagation propagation(DistanceMap.data(), EdgeDirection.data(), MaskInside{source, step, W, H}, W, H, e);
  int minX = INT_MAX, minY = INT_MAX, maxX = 0, maxY = 0;
  std::mutex boxMutex;
  if (banded) ParallelFor(H - 4, LineGrain(W), [&](std::ptrdiff_t b0, std::ptrdiff_t b1) {
    int bx0 = INT_MAX, by0 = INT_MAX, bx1 = 0, by1 = 0;
    clear(static_cast<std::size_t>(2 + b0) * W, static_cast<std::size_t>(2 + b1) * W);
    for (int y = 2 + static_cast<int>(b0); y < 2 + b1; ++y) {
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
      // The horizontal passes change nothing in a row without letters, nor farther from them
      // than the outer zone reaches, so each row takes them at once while it is in the cache.
      if (bevel) propagation.RowPasses(y, std::max(first - (e + 2), 2), std::min(last + (e + 2), right));
    }
    std::lock_guard lock(boxMutex);
    minX = std::min(minX, bx0);
    maxX = std::max(maxX, bx1);
    minY = std::min(minY, by0);
    maxY = std::max(maxY, by1);
  }, LineGrain(W) / 4);
  const bool anyInside = minX <= maxX;
  if (!bevel) {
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

  Bevel.MaxDistance = 0;
  if (anyInside) {
    propagation.ColumnAndDiagonalPasses(minX, minY, maxX, maxY);
    // The normals read the finished maps only; each band of rows sets up its own window sums.
    ParallelFor(maxY - minY + 1, LineGrain(maxX - minX + 1, 8), [&](std::ptrdiff_t b, std::ptrdiff_t end) {
      std::int32_t bandMax = 0;
      BuildNormals(DistanceMap.data(), EdgeDirection.data(), NormalMap.data(), W, minX, minY + static_cast<int>(b),
                   maxX, minY + static_cast<int>(end) - 1, bandMax);
      std::lock_guard lock(boxMutex);
      Bevel.MaxDistance = std::max(Bevel.MaxDistance, bandMax);
    }, LineGrain(maxX - minX + 1, 8) / 2);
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
