#include "engine/shadow.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

#include "engine/vuzu_do.h"
#include "tools/utils.h"

namespace lwhirl {

namespace {

constexpr std::int32_t kEmptyMin = std::numeric_limits<std::int32_t>::max();

std::int32_t ClampTo(std::int64_t v, std::int64_t lo, std::int64_t hi) {
  return static_cast<std::int32_t>(std::clamp(v, lo, hi));
}

}  // namespace

void BoxBlurShadow(std::span<const std::uint8_t> source, std::span<std::uint8_t> target, int width, int height,
                   int radius) {
  if (width <= 0 || height <= 0) return;
  const std::int64_t W = width, H = height;
  const std::size_t n = static_cast<std::size_t>(W * H);
  if (source.size() < n || target.size() < n) return;
  if (radius < 1) {
    std::copy_n(source.begin(), n, target.begin());
    return;
  }
  const std::int64_t K = radius;
  // Past 2^30 the divisor exceeds every possible sum, as a larger one would.
  const std::int64_t divisorRadius = std::min<std::int64_t>(K, std::int64_t{1} << 30);
  const std::int64_t divisor = 4 * divisorRadius * divisorRadius;
  // Column sums past the image's last column only ever see zeros, so they are not stored.
  auto T = [&](std::int64_t row, std::int64_t col) -> std::int64_t { return source[row * W + col]; };
  std::vector<std::int64_t> C(static_cast<std::size_t>(W), 0);

  for (std::int64_t i = 0; i < H; ++i) {
    // The rows i-k+1 .. i+k: one row enters and one leaves. The first row sums its window
    // once; from then on the sliding update is exact, so row 0 leaves like any other.
    const std::int64_t entering = i + K, leaving = i - K;
    std::uint8_t* out = target.data() + i * W;
    std::int64_t s = 0;
    for (std::int64_t x = 0; x < W; ++x) {
      const std::int64_t c = x < W - K ? x + K : x + K - W;
      std::int64_t delta = 0;
      if (c < W) {
        std::int64_t& sum = C[static_cast<std::size_t>(c)];
        const std::int64_t before = sum;
        if (i == 0) {
          sum = 0;
          const std::int64_t last = std::min(K, H - 1);
          for (std::int64_t j = 0; j <= last; ++j) sum += T(j, c);
        } else {
          if (entering < H) sum += T(entering, c);
          if (leaving >= 0) sum -= T(leaving, c);
        }
        delta = sum - before;
      }
      if (x < K) {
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
      } else if (x < W - K) {
        s += C[static_cast<std::size_t>(c)] - C[static_cast<std::size_t>(x - K)];
      } else {
        s -= C[static_cast<std::size_t>(x - K)];
      }
      out[x] = static_cast<std::uint8_t>(std::clamp<std::int64_t>(s / divisor, 0, 255));
    }
  }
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

  TextBox& box = ShadowBounds;
  auto mark = [&](std::int64_t col, std::int64_t row) {
    map[static_cast<std::size_t>(row * W + col)] = 255;
    box.MinX = std::min<std::int32_t>(box.MinX, static_cast<std::int32_t>(col));
    box.MaxX = std::max<std::int32_t>(box.MaxX, static_cast<std::int32_t>(col));
    box.MinY = std::min<std::int32_t>(box.MinY, static_cast<std::int32_t>(row));
    box.MaxY = std::max<std::int32_t>(box.MaxY, static_cast<std::int32_t>(row));
  };
  auto inside = [&](std::int64_t col, std::int64_t row) { return col >= 0 && col < W && row >= 0 && row < H; };

  const std::int64_t mapRows = static_cast<std::int64_t>(DistanceMap.size()) / W;
  const std::int64_t r0 = std::max<std::int64_t>(TextBounds.MinY, 0);
  const std::int64_t r1 = std::min<std::int64_t>({TextBounds.MaxY, H - 1, mapRows - 1});
  const std::int64_t x0 = std::max<std::int64_t>(TextBounds.MinX, 0);
  const std::int64_t x1 = std::min<std::int64_t>(TextBounds.MaxX, W - 1);
  for (std::int64_t r = r0; r <= r1; ++r) {
    const std::uint8_t* distances = DistanceMap.data() + r * W;
    for (std::int64_t x = x0; x <= x1; ++x) {
      if (fill[distances[x]] == 1) continue;
      gdi::Point p{static_cast<std::int32_t>(x), static_cast<std::int32_t>(H - r)};
      if (slant) {
        // Turn and stretch about the pixel's foot on the ground line.
        const double m = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0.0;
        const gdi::Point foot{Round(dx * m + a.x), Round(dy * m + a.y)};
        RotatePoint(foot, p, scale, -angle);
      }
      std::int64_t col = static_cast<std::int64_t>(p.x) + sh.ShadowX;
      std::int64_t row = H - p.y + static_cast<std::int64_t>(sh.ShadowY);
      if (inside(col, row)) mark(col, row);
      for (std::int64_t k = 0; k < steps; ++k) {
        col += stepX;
        row += stepY;
        if (!inside(col, row)) break;
        mark(col, row);
      }
    }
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
  ShadowMask.assign(size, 0);
  if (Shadow.ShadowBlur <= 0) {
    ProjectShadow(ShadowMask, W, H);
    return;
  }
  std::vector<std::uint8_t> projected(size, 0);
  ProjectShadow(projected, W, H);
  BoxBlurShadow(projected, ShadowMask, W, H, Shadow.ShadowBlur);
}

void TVuzuDO::CompositeShadow(gdi::Bitmap& image) const {
  const std::int64_t W = image.Width(), H = image.Height();
  if (W <= 0 || H <= 0 || image.Format() != gdi::PixelFormat::Bgr24) return;
  if (ShadowMask.size() < static_cast<std::size_t>(W * H)) return;
  const std::int64_t x0 = std::max<std::int64_t>(ShadowBounds.MinX, 0);
  const std::int64_t x1 = std::min<std::int64_t>(ShadowBounds.MaxX, W - 1);
  const std::int64_t r0 = std::max<std::int64_t>(ShadowBounds.MinY, 0);
  const std::int64_t r1 = std::min<std::int64_t>(ShadowBounds.MaxY, H - 1);
  const double intensity = Shadow.ShadowIntensity.ToDouble();
  const int colour[3] = {gdi::BValue(Shadow.ShadowColor), gdi::GValue(Shadow.ShadowColor),
                         gdi::RValue(Shadow.ShadowColor)};
  for (std::int64_t r = r0; r <= r1; ++r) {
    std::uint8_t* pixels = image.Row(static_cast<int>(r));
    const std::uint8_t* coverage = ShadowMask.data() + r * W;
    for (std::int64_t x = x0; x <= x1; ++x) {
      const int m = coverage[x];
      if (m == 0) continue;
      std::uint8_t* px = pixels + 3 * x;
      for (int ch = 0; ch < 3; ++ch) {
        const int old = px[ch];
        px[ch] = static_cast<std::uint8_t>(ClampByte(Round(intensity * m / 255.0 * (colour[ch] - old) + old)));
      }
    }
  }
}

}  // namespace lwhirl
