#include "engine/shadow.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <mutex>
#include <numbers>
#include <type_traits>
#include <vector>

#include "engine/vuzu_do.h"
#include "tools/parallel.h"
#include "tools/utils.h"

namespace lwhirl {

namespace {

constexpr std::int32_t kEmptyMin = std::numeric_limits<std::int32_t>::max();

std::int32_t ClampTo(std::int64_t v, std::int64_t lo, std::int64_t hi) {
  return static_cast<std::int32_t>(std::clamp(v, lo, hi));
}

}  // namespace

namespace {

// Exact n / d for 0 <= n < 2^31 and 0 < d < 2^31 by one multiplication: with l = ceil(log2 d)
// and m = ceil(2^(32+l) / d), floor(n * m / 2^(32+l)) is the quotient (the round-up method of
// division by invariant integers); m has at most 33 bits, so n * m fits in 64.
class Divider {
 public:
  explicit Divider(std::uint32_t d) {
    while ((std::uint64_t{1} << shift_) < d) ++shift_;
    shift_ += 32;
    magic_ = ((std::uint64_t{1} << shift_) + d - 1) / d;
  }
  std::uint32_t operator()(std::uint32_t n) const { return static_cast<std::uint32_t>((n * magic_) >> shift_); }

 private:
  int shift_ = 0;
  std::uint64_t magic_ = 0;
};

// The rows i0 .. i1 - 1 of the blur. Before row i the column sums hold the window of row i - 1
// (rows i-k .. i+k-1), except before row 0, where they are still zero; so a band of rows can
// start anywhere once its sums are set up that way, and the bands may run on any threads.
// Sum is int32_t when every sum fits (k <= 1000), else int64_t.
template <class Sum>
void BlurRows(const std::uint8_t* T, std::uint8_t* target, std::int64_t W, std::int64_t H, std::int64_t K,
              std::int64_t i0, std::int64_t i1) {
  // Past 2^30 the divisor exceeds every possible sum, as a larger one would.
  const std::int64_t divisorRadius = std::min<std::int64_t>(K, std::int64_t{1} << 30);
  const std::int64_t divisor = 4 * divisorRadius * divisorRadius;
  // Column sums past the image's last column only ever see zeros, so they are not stored.
  std::vector<Sum> C(static_cast<std::size_t>(W), 0);
  if (i0 > 0) {
    for (std::int64_t j = std::max<std::int64_t>(i0 - K, 0); j <= std::min(i0 + K - 1, H - 1); ++j) {
      const std::uint8_t* row = T + j * W;
      for (std::int64_t c = 0; c < W; ++c) C[static_cast<std::size_t>(c)] += row[c];
    }
  }
  const bool small = std::is_same_v<Sum, std::int32_t>;
  const Divider divide(small ? static_cast<std::uint32_t>(divisor) : 1);
  const Sum full = small ? static_cast<Sum>(255 * divisor) : 0;  // a sum at which 255 is reached
  auto scale = [&](Sum s) -> std::uint8_t {
    if (s <= 0) return 0;
    if constexpr (std::is_same_v<Sum, std::int32_t>) {
      return s >= full ? 255 : static_cast<std::uint8_t>(divide(static_cast<std::uint32_t>(s)));
    } else {
      return static_cast<std::uint8_t>(std::min<std::int64_t>(s / divisor, 255));
    }
  };

  for (std::int64_t i = i0; i < i1; ++i) {
    // The rows i-k+1 .. i+k: one row enters and one leaves. The first row sums its window
    // once; from then on the sliding update is exact, so row 0 leaves like any other.
    const std::int64_t entering = i + K, leaving = i - K;
    const std::uint8_t* in = entering < H ? T + entering * W : nullptr;
    const std::uint8_t* out = leaving >= 0 ? T + leaving * W : nullptr;
    std::uint8_t* result = target + i * W;
    // Column c's new sum (row i's window), as the walk below takes it.
    auto update = [&](std::int64_t c) {
      Sum& sum = C[static_cast<std::size_t>(c)];
      if (i == 0) {
        sum = 0;
        const std::int64_t last = std::min(K, H - 1);
        for (std::int64_t j = 0; j <= last; ++j) sum += T[j * W + c];
      } else {
        if (in) sum += in[c];
        if (out) sum -= out[c];
      }
    };
    Sum s = 0;
    std::int64_t x = 0;
    // The row's start: the window is still being filled from C[0].
    for (; x < std::min(K, W); ++x) {
      const std::int64_t c = x < W - K ? x + K : x + K - W;
      Sum delta = 0;
      if (c < W) {
        const Sum before = C[static_cast<std::size_t>(c)];
        update(c);
        delta = C[static_cast<std::size_t>(c)] - before;
      }
      // s is the sum of C[0 .. x+k]; kept incrementally instead of summed anew.
      if (x == 0) {
        s = 0;
        const std::int64_t last = std::min(K, W - 1);
        for (std::int64_t j = 0; j <= last; ++j) s += C[static_cast<std::size_t>(j)];
      } else if (x < W - K) {
        s += C[static_cast<std::size_t>(x + K)];
      } else {
        s += delta;  // the changed column sum lies inside the range summed so far
      }
      result[x] = scale(s);
    }
    // The middle: one column enters the window and one leaves it.
    for (; x < W - K; ++x) {
      update(x + K);
      s += C[static_cast<std::size_t>(x + K)] - C[static_cast<std::size_t>(x - K)];
      result[x] = scale(s);
    }
    // The row's end: the sums of the first k columns are taken round to the next row.
    for (; x < W; ++x) {
      const std::int64_t c = x + K - W;
      if (c < W) update(c);
      s -= C[static_cast<std::size_t>(x - K)];
      result[x] = scale(s);
    }
  }
}

// Adds (Sign +1) or takes out (-1) n bytes of a row to the column sums.
template <int Sign, class Sum>
void SlideColumns(Sum* __restrict sums, const std::uint8_t* __restrict row, std::int64_t n) {
  for (std::int64_t c = 0; c < n; ++c) sums[c] += Sign * static_cast<Sum>(row[c]);
}

// BlurRows for pictures wider than two radii, where the walk comes down to this: row i's
// column sums cover rows i-k+1 .. i+k, except that the first k columns are read as they stood a
// row earlier (zero before row 0), and pixel x sums the columns x-k+1 .. x+k. Every column
// moves by a whole row at a time, in loops that vectorise, the first k after the row is
// walked; the walk along the row then adds and subtracts the same sums as BlurRows.
template <class Sum>
void BlurRowsWide(const std::uint8_t* T, std::uint8_t* target, std::int64_t W, std::int64_t H, std::int64_t K,
                  std::int64_t i0, std::int64_t i1) {
  const std::int64_t divisor = 4 * K * K;
  std::vector<Sum> C(static_cast<std::size_t>(W), 0);
  // The sums as they stand before row i0: rows i0-k .. i0+k-1, and before row 0 the first k
  // columns still zero.
  for (std::int64_t j = std::max<std::int64_t>(i0 - K, 0); j <= std::min(i0 + K - 1, H - 1); ++j) {
    const std::int64_t from = i0 == 0 ? K : 0;
    SlideColumns<+1>(C.data() + from, T + j * W + from, W - from);
  }
  const Divider divide(std::is_same_v<Sum, std::int32_t> ? static_cast<std::uint32_t>(divisor) : 1);
  // The sums are never negative; in 32 bits they stay below 2^31, as the divider needs.
  auto scale = [&](Sum s) -> std::uint8_t {
    if constexpr (std::is_same_v<Sum, std::int32_t>) {
      return static_cast<std::uint8_t>(std::min<std::uint32_t>(divide(static_cast<std::uint32_t>(s)), 255));
    } else {
      return static_cast<std::uint8_t>(std::min<std::int64_t>(s / divisor, 255));
    }
  };
  // Moves columns [from, to) from row i-1's window to row i's.
  auto slide = [&](std::int64_t i, std::int64_t from, std::int64_t to) {
    if (i + K < H) SlideColumns<+1>(C.data() + from, T + (i + K) * W + from, to - from);
    if (i - K >= 0) SlideColumns<-1>(C.data() + from, T + (i - K) * W + from, to - from);
  };
  for (std::int64_t i = i0; i < i1; ++i) {
    slide(i, K, W);
    std::uint8_t* result = target + i * W;
    Sum s = 0;
    for (std::int64_t c = 0; c <= K; ++c) s += C[static_cast<std::size_t>(c)];
    result[0] = scale(s);
    std::int64_t x = 1;
    for (; x < K; ++x) {
      s += C[static_cast<std::size_t>(x + K)];
      result[x] = scale(s);
    }
    for (; x < W - K; ++x) {
      s += C[static_cast<std::size_t>(x + K)] - C[static_cast<std::size_t>(x - K)];
      result[x] = scale(s);
    }
    for (; x < W; ++x) {
      s -= C[static_cast<std::size_t>(x - K)];
      result[x] = scale(s);
    }
    if (i == 0) {
      // Row 0's first k columns: its own window, rows 0 .. k.
      for (std::int64_t j = 0; j <= std::min(K, H - 1); ++j) SlideColumns<+1>(C.data(), T + j * W, K);
    } else {
      slide(i, 0, K);
    }
  }
}

// BoxBlurShadow, told whether the target already holds zeros, which the rows the blur does not
// reach must come out as, and that the source's covered rows lie within [scanFrom, scanTo].
void BlurShadow(std::span<const std::uint8_t> source, std::span<std::uint8_t> target, int width, int height,
                int radius, bool targetZero, std::int64_t scanFrom, std::int64_t scanTo) {
  if (width <= 0 || height <= 0) return;
  const std::int64_t W = width, H = height;
  const std::size_t n = static_cast<std::size_t>(W * H);
  if (source.size() < n || target.size() < n) return;
  if (radius < 1) {
    std::copy_n(source.begin(), n, target.begin());
    return;
  }
  const std::int64_t K = radius;
  // Rows whose window (or, for the first k columns, the window of the row before) holds no
  // covered row come out 0: only the rows from k before the first covered row to k after the
  // last are walked.
  std::int64_t first = H, last = -1;
  for (std::int64_t r = std::max<std::int64_t>(scanFrom, 0); r <= std::min(scanTo, H - 1); ++r) {
    const std::uint8_t* __restrict row = source.data() + r * W;
    std::uint8_t any = 0;  // a byte, so that the test vectorises without widening
    for (std::int64_t x = 0; x < W; ++x) any |= row[x];
    if (any != 0) {
      first = std::min(first, r);
      last = r;
    }
  }
  const std::int64_t i0 = last < 0 ? 0 : std::max<std::int64_t>(first - K, 0);
  const std::int64_t i1 = last < 0 ? 0 : std::min(last + K + 1, H);
  // The bands cover the walked rows, and when the target is not zero yet the others too, which
  // they clear. Each band sets up its column sums from 2k rows, so bands are kept a few times
  // longer.
  const std::int64_t from = targetZero ? i0 : 0, to = targetZero ? i1 : H;
  const std::int64_t grain = std::max<std::int64_t>(LineGrain(W, 16), 2 * K);
  ParallelFor(to - from, grain, [&](std::ptrdiff_t b, std::ptrdiff_t e) {
    const std::int64_t a = from + b, z = from + e;
    auto clear = [&](std::int64_t r0, std::int64_t r1) {
      if (r0 < r1) std::fill(target.begin() + r0 * W, target.begin() + r1 * W, std::uint8_t{0});
    };
    clear(a, std::min(z, i0));
    clear(std::max(a, i1), z);
    const std::int64_t walk0 = std::max(a, i0), walk1 = std::min(z, i1);
    if (walk0 >= walk1) return;
    const std::uint8_t* t = source.data();
    if (W > 2 * K && K <= 1000)
      BlurRowsWide<std::int32_t>(t, target.data(), W, H, K, walk0, walk1);
    else if (W > 2 * K)
      BlurRowsWide<std::int64_t>(t, target.data(), W, H, K, walk0, walk1);
    else if (K <= 1000)
      BlurRows<std::int32_t>(t, target.data(), W, H, K, walk0, walk1);
    else
      BlurRows<std::int64_t>(t, target.data(), W, H, K, walk0, walk1);
  });
}

}  // namespace

void BoxBlurShadow(std::span<const std::uint8_t> source, std::span<std::uint8_t> target, int width, int height,
                   int radius) {
  BlurShadow(source, target, width, height, radius, false, 0, height - 1);
}

void TVuzuDO::ProjectShadow(std::vector<std::uint8_t>& map, int width, int height) {
  ShadowBounds = {kEmptyMin, kEmptyMin, 0, 0};
  const std::int64_t W = width, H = height;
  if (W <= 0 || H <= 0 || map.size() < static_cast<std::size_t>(W * H)) return;

  // Distance 0 is outside the letters and never casts, whatever the profile says.
  std::array<std::uint8_t, 256> fill = ProfileFill;
  fill[0] = 1;

  const auto& ground = GuidePoints[GuideBottom];
  const gdi::Point a = ground.empty() ? gdi::Point{0, 0} : gdi::Point(ground.front());
  const gdi::Point b = ground.empty() ? a : gdi::Point(ground.back());
  const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
  const double length2 = dx * dx + dy * dy;

  const TShadowGroup& sh = Shadow;
  const bool slant = sh.ShadowAngle != 0 || sh.ShadowSize != 100;
  const double angle = sh.ShadowAngle * std::numbers::pi / 180.0;
  const double scale = sh.ShadowSize / 100.0;

  // Stretching beyond 100 % leaves gaps between the targets; a short run of steps closes them.
  int stepX = 0, stepY = 0;
  std::int64_t steps = 0;
  if (sh.ShadowSize > 100) {
    const double sa = std::sin(angle), ca = std::cos(angle);
    if (std::fabs(sa) >= std::sin(std::numbers::pi / 8)) stepX = sa > 0 ? 1 : (sa < 0 ? -1 : 0);
    if (std::fabs(ca) >= std::cos(1.3526301702956054)) stepY = ca > 0 ? 1 : (ca < 0 ? -1 : 0);
    steps = Round(std::fabs(ca) * (sh.ShadowSize / 100));
    // Every step moves, so the run has left the image after W + H steps.
    steps = std::min<std::int64_t>(steps, W + H);
  }

  const double cosA = std::cos(-angle), sinA = std::sin(-angle);
  auto inside = [&](std::int64_t col, std::int64_t row) { return col >= 0 && col < W && row >= 0 && row < H; };
  const std::int64_t mapRows = static_cast<std::int64_t>(DistanceMap.size()) / W;
  const std::int64_t r0 = std::max<std::int64_t>(TextBounds.MinY, 0);
  const std::int64_t r1 = std::min<std::int64_t>({TextBounds.MaxY, H - 1, mapRows - 1});
  const std::int64_t x0 = std::max<std::int64_t>(TextBounds.MinX, 0);
  const std::int64_t x1 = std::min<std::int64_t>(TextBounds.MaxX, W - 1);
  // On a level ground line (the usual one) a pixel's foot depends on its column alone: the row's
  // term of the projection is a zero, which leaves the sum as it is.
  const bool level = dy == 0 && length2 > 0;
  std::vector<std::int32_t> levelFootX;
  if (slant && level && x0 <= x1) {
    levelFootX.resize(static_cast<std::size_t>(x1 - x0 + 1));
    for (std::int64_t x = x0; x <= x1; ++x) {
      const double m = ((static_cast<std::int32_t>(x) - a.x) * dx + 0 * dy) / length2;
      levelFootX[static_cast<std::size_t>(x - x0)] = Round(dx * m + a.x);
    }
  }
  std::mutex boxMutex;
  TextBox& box = ShadowBounds;
  auto join = [&](const TextBox& local) {
    std::lock_guard lock(boxMutex);
    box.MinX = std::min(box.MinX, local.MinX);
    box.MaxX = std::max(box.MaxX, local.MaxX);
    box.MinY = std::min(box.MinY, local.MinY);
    box.MaxY = std::max(box.MaxY, local.MaxY);
  };
  auto turn = [&](gdi::Point offset) {
    RotatePoint({0, 0}, offset, scale, cosA, sinA);
    return offset;
  };
  if (r0 > r1 || x0 > x1) {
    // nothing casts
  } else if (!slant || level) {
    // Without a slant every pixel moves by the offset. On a level ground line a pixel's foot
    // lies in its own column and its offset from it is the row's height above the line, so the
    // pixels of a row (of a run of columns, should a foot ever round into a neighbour's column)
    // share one turned offset. Either way a row lands as a shifted copy on one target row, and
    // each step of the gap closing adds another copy one step further: every mark is the one
    // the pixel-by-pixel walk below would set. The copies are sorted by target row, so each
    // target row is written by one band.
    struct Copy {
      std::int64_t source, x0, x1, shift;
    };
    std::vector<std::vector<Copy>> byTarget(static_cast<std::size_t>(H));
    auto add = [&](std::int64_t source, std::int64_t xa, std::int64_t xb, std::int64_t shift, std::int64_t target) {
      // The walk marks the start where it is inside, and step k >= 1 where steps 1 .. k all are:
      // on a straight run out of a box, where steps 1 and k are.
      for (std::int64_t k = 0; k <= steps; ++k) {
        const std::int64_t row = target + k * stepY, first = target + stepY;
        const std::int64_t colShift = shift + k * stepX, firstShift = shift + stepX;
        if (row < 0 || row >= H || (k > 0 && (first < 0 || first >= H))) {
          if (k > 0) break;
          continue;
        }
        std::int64_t lo = std::max(xa, -colShift), hi = std::min(xb, W - 1 - colShift);
        if (k > 0) lo = std::max(lo, -firstShift), hi = std::min(hi, W - 1 - firstShift);
        if (lo <= hi) byTarget[static_cast<std::size_t>(row)].push_back({source, lo, hi, colShift});
      }
    };
    struct Run {
      std::int64_t x0, x1;
      std::int32_t delta;  // the column less its foot's
    };
    std::vector<Run> runs;
    if (slant)
      for (std::int64_t x = x0; x <= x1; ++x) {
        const std::int32_t delta = static_cast<std::int32_t>(x) - levelFootX[static_cast<std::size_t>(x - x0)];
        if (runs.empty() || runs.back().delta != delta)
          runs.push_back({x, x, delta});
        else
          runs.back().x1 = x;
      }
    for (std::int64_t r = r0; r <= r1; ++r) {
      if (!slant) {
        add(r, x0, x1, sh.ShadowX, r + sh.ShadowY);
        continue;
      }
      const std::int32_t height = static_cast<std::int32_t>(H - r) - a.y;
      for (const Run& run : runs) {
        const gdi::Point turned = turn({run.delta, height});
        add(r, run.x0, run.x1, static_cast<std::int64_t>(turned.x) - run.delta + sh.ShadowX,
            H - (static_cast<std::int64_t>(a.y) + turned.y) + sh.ShadowY);
      }
    }
    std::array<std::uint8_t, 256> casts{};
    bool castsWhereInside = true;
    for (int d = 0; d < 256; ++d) {
      casts[d] = fill[d] == 1 ? 0 : 255;
      castsWhereInside = castsWhereInside && casts[d] == (d != 0 ? 255 : 0);
    }
    ParallelFor(H, LineGrain(W), [&](std::ptrdiff_t b, std::ptrdiff_t e) {
      TextBox local = box;
      for (std::int64_t row = b; row < e; ++row) {
        std::uint8_t* target = map.data() + row * W;
        for (const Copy& c : byTarget[static_cast<std::size_t>(row)]) {
          const std::uint8_t* __restrict from = DistanceMap.data() + c.source * W;
          std::uint8_t* __restrict to = target + c.shift;
          std::int64_t first = c.x0, last = c.x1;
          while (first <= last && casts[from[first]] == 0) ++first;
          while (last >= first && casts[from[last]] == 0) --last;
          if (first > last) continue;
          if (castsWhereInside) {
            for (std::int64_t x = first; x <= last; ++x) to[x] |= from[x] != 0 ? 255 : 0;
          } else {
            for (std::int64_t x = first; x <= last; ++x) to[x] |= casts[from[x]];
          }
          local.MinX = std::min<std::int32_t>(local.MinX, static_cast<std::int32_t>(first + c.shift));
          local.MaxX = std::max<std::int32_t>(local.MaxX, static_cast<std::int32_t>(last + c.shift));
          local.MinY = std::min<std::int32_t>(local.MinY, static_cast<std::int32_t>(row));
          local.MaxY = std::max<std::int32_t>(local.MaxY, static_cast<std::int32_t>(row));
        }
      }
      join(local);
    }, LineGrain(W) / 4);
  } else {
    // A slanted ground line (or one of a single point): every pixel has a foot of its own. The
    // rows are projected in bands on the pool; each band keeps its own box, and the marks, all
    // 255, may land on the same byte from two bands (hence the relaxed atomic stores).
    ParallelFor(r1 - r0 + 1, LineGrain(x1 - x0 + 1), [&](std::ptrdiff_t b, std::ptrdiff_t e) {
      TextBox local = box;
      auto mark = [&](std::int64_t col, std::int64_t row) {
        std::atomic_ref<std::uint8_t>(map[static_cast<std::size_t>(row * W + col)]).store(255, std::memory_order_relaxed);
        local.MinX = std::min<std::int32_t>(local.MinX, static_cast<std::int32_t>(col));
        local.MaxX = std::max<std::int32_t>(local.MaxX, static_cast<std::int32_t>(col));
        local.MinY = std::min<std::int32_t>(local.MinY, static_cast<std::int32_t>(row));
        local.MaxY = std::max<std::int32_t>(local.MaxY, static_cast<std::int32_t>(row));
      };
      for (std::int64_t r = r0 + b; r < r0 + e; ++r) {
        const std::uint8_t* distances = DistanceMap.data() + r * W;
        // The turn of the last pixel, by its offset from its foot: neighbours along a row mostly
        // share it, and the same offset gives the same rounded turn.
        gdi::Point lastOffset{INT32_MIN, 0}, lastTurned;
        for (std::int64_t x = x0; x <= x1; ++x) {
          if (fill[distances[x]] == 1) continue;
          gdi::Point p{static_cast<std::int32_t>(x), static_cast<std::int32_t>(H - r)};
          // Turn and stretch about the pixel's foot on the ground line.
          const double m = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0.0;
          const gdi::Point foot{Round(dx * m + a.x), Round(dy * m + a.y)};
          const gdi::Point offset{p.x - foot.x, p.y - foot.y};
          if (offset.x != lastOffset.x || offset.y != lastOffset.y) {
            lastOffset = offset;
            lastTurned = turn(offset);
          }
          std::int64_t col = static_cast<std::int64_t>(foot.x) + lastTurned.x + sh.ShadowX;
          std::int64_t row = H - (static_cast<std::int64_t>(foot.y) + lastTurned.y) + sh.ShadowY;
          if (inside(col, row)) mark(col, row);
          for (std::int64_t k = 0; k < steps; ++k) {
            col += stepX;
            row += stepY;
            if (!inside(col, row)) break;
            mark(col, row);
          }
        }
      }
      join(local);
    }, LineGrain(x1 - x0 + 1) / 4);
  }

  const std::int64_t blur = std::max(sh.ShadowBlur, 0);
  box.MinX = ClampTo(static_cast<std::int64_t>(box.MinX) - blur, 0, W - 1);
  box.MinY = ClampTo(static_cast<std::int64_t>(box.MinY) - blur, 0, H - 1);
  box.MaxX = ClampTo(static_cast<std::int64_t>(box.MaxX) + blur, 0, W - 1);
  box.MaxY = ClampTo(static_cast<std::int64_t>(box.MaxY) + blur, 0, H - 1);
}

void TVuzuDO::BuildShadowMask(const gdi::Bitmap& image) {
  const int W = image.Width(), H = image.Height();
  DiscardShadowMask();
  if (W <= 0 || H <= 0) {
    ShadowBounds = {kEmptyMin, kEmptyMin, 0, 0};
    return;
  }
  const std::size_t size = static_cast<std::size_t>(W) * (static_cast<std::size_t>(H) + 1) + 4;
  if (Shadow.ShadowBlur <= 0) {
    RenderBuffers::Zeroed(ShadowMask, size, &Buffers.SpareShadowMask);
    ProjectShadow(ShadowMask, W, H);
    return;
  }
  // The blur writes every row of the mask, clearing the old bytes of memory kept from the last
  // render where it does not reach; the row past the picture is cleared here.
  const bool stale = RenderBuffers::Take(ShadowMask, size, &Buffers.SpareShadowMask);
  if (stale) std::fill(ShadowMask.begin() + static_cast<std::ptrdiff_t>(W) * H, ShadowMask.end(), std::uint8_t{0});
  std::vector<std::uint8_t>& projected = Buffers.Scratch;
  RenderBuffers::Zeroed(projected, size);
  ProjectShadow(projected, W, H);
  // The marks lie within the rows of the shadow's bounds.
  BlurShadow(projected, ShadowMask, W, H, Shadow.ShadowBlur, !stale, ShadowBounds.MinY, ShadowBounds.MaxY);
}

void TVuzuDO::CompositeShadow(gdi::Bitmap& image, bool lettersCovered) const {
  const std::int64_t W = image.Width(), H = image.Height();
  if (W <= 0 || H <= 0 || image.Format() != gdi::PixelFormat::Bgr24) return;
  if (ShadowMask.size() < static_cast<std::size_t>(W * H)) return;
  const std::int64_t x0 = std::max<std::int64_t>(ShadowBounds.MinX, 0);
  const std::int64_t x1 = std::min<std::int64_t>(ShadowBounds.MaxX, W - 1);
  const std::int64_t r0 = std::max<std::int64_t>(ShadowBounds.MinY, 0);
  const std::int64_t r1 = std::min<std::int64_t>(ShadowBounds.MaxY, H - 1);
  if (x0 > x1 || r0 > r1) return;
  const double intensity = Shadow.ShadowIntensity.ToDouble();
  const int colour[3] = {gdi::BValue(Shadow.ShadowColor), gdi::GValue(Shadow.ShadowColor),
                         gdi::RValue(Shadow.ShadowColor)};
  // A channel's new value for coverage m over the old value.
  auto blend = [&](int ch, unsigned m, int old) {
    return static_cast<std::uint8_t>(ClampByte(Round(intensity * m / 255.0 * (colour[ch] - old) + old)));
  };
  // The letter pixels the text composite will overwrite: those of the distance map inside the
  // part of the text box that it walks (every row but the image's first and last).
  const bool skipLetters = lettersCovered && DistanceMap.size() >= static_cast<std::size_t>(W * H);
  const std::int64_t lx0 = std::max<std::int64_t>(TextBounds.MinX, 0),
                     lx1 = std::min<std::int64_t>(TextBounds.MaxX, W - 1);
  const std::int64_t ly0 = std::max<std::int64_t>(TextBounds.MinY, 1),
                     ly1 = std::min<std::int64_t>(TextBounds.MaxY, H - 2);
  // Blends every covered pixel of the bounds: blendPixel(px, m) gives px its three new values.
  auto walk = [&](auto blendPixel) {
    ParallelFor(r1 - r0 + 1, LineGrain(x1 - x0 + 1), [&](std::ptrdiff_t b, std::ptrdiff_t e) {
      std::vector<std::uint8_t> visible;  // the row's coverage, 0 under the letters left out
      for (std::int64_t r = r0 + b; r < r0 + e; ++r) {
        std::uint8_t* pixels = image.Row(static_cast<int>(r));
        const std::uint8_t* coverage = ShadowMask.data() + r * W;
        const std::int64_t from = std::max(x0, lx0), to = std::min(x1, lx1);
        if (skipLetters && r >= ly0 && r <= ly1 && from <= to) {
          visible.assign(coverage, coverage + W);
          const std::uint8_t* __restrict letters = DistanceMap.data() + r * W;
          std::uint8_t* __restrict out = visible.data();
          for (std::int64_t x = from; x <= to; ++x) out[x] = letters[x] != 0 ? 0 : out[x];
          coverage = visible.data();
        }
        for (std::int64_t x = x0; x <= x1; ++x) {
          const unsigned m = coverage[x];
          if (m == 0) {
            // An uncovered stretch, which the blend leaves as it is, is passed over 8 bytes at a time.
            for (std::uint64_t eight; x + 8 <= x1; x += 8) {
              std::memcpy(&eight, coverage + x + 1, 8);
              if (eight != 0) break;
            }
            continue;
          }
          blendPixel(pixels + 3 * x, m);
        }
      }
    }, LineGrain(x1 - x0 + 1) / 4);
  };
  // Each channel's new value depends only on the coverage m and the old value, so the blend is
  // a table of 256 x 256 bytes per channel, made by the very same expression and kept while the
  // shadow's colour and intensity stay; a coverage's three channels lie side by side. Making it
  // pays from about 65 536 pixels on, and again at every later render, so only a shadow of a few
  // thousand pixels (thumbnails, the first render of a tiny picture) is blended directly.
  auto& table = Buffers.ShadowBlend;
  const bool tableReady =
      !table.empty() && Buffers.ShadowBlendColor == Shadow.ShadowColor && Buffers.ShadowBlendIntensity == intensity;
  if (!tableReady && (x1 - x0 + 1) * (r1 - r0 + 1) < 8192) {
    walk([&](std::uint8_t* px, unsigned m) {
      for (int ch = 0; ch < 3; ++ch) px[ch] = blend(ch, m, px[ch]);
    });
    return;
  }
  if (!tableReady) {
    table.resize(3 * 256 * 256);
    ParallelFor(256, 16, [&](std::ptrdiff_t b, std::ptrdiff_t e) {
      for (int m = static_cast<int>(b); m < e; ++m)
        for (int ch = 0; ch < 3; ++ch) {
          std::uint8_t* row = table.data() + (static_cast<std::size_t>(m) * 3 + ch) * 256;
          for (int old = 0; old < 256; ++old) row[old] = blend(ch, static_cast<unsigned>(m), old);
        }
    });
    Buffers.ShadowBlendColor = Shadow.ShadowColor;
    Buffers.ShadowBlendIntensity = intensity;
  }
  const std::uint8_t* lookup = table.data();
  walk([lookup](std::uint8_t* px, unsigned m) {
    const std::uint8_t* t = lookup + static_cast<std::size_t>(m) * 768;
    px[0] = t[px[0]];
    px[1] = t[256 + px[1]];
    px[2] = t[512 + px[2]];
  });
}

}  // namespace lwhirl
