#include "gdi/line_dda.h"

#include <algorithm>
#include <cstdlib>

namespace gdi {

namespace {

__extension__ typedef __int128 Int128;

std::int64_t CeilDiv128(Int128 a, Int128 b) {  // b > 0
  Int128 q = a / b;
  if (a % b != 0 && a > 0) ++q;
  return static_cast<std::int64_t>(q);
}

}  // namespace

LineWalker::LineWalker(Point a, Point b) : a_(a) {
  std::int64_t dx = static_cast<std::int64_t>(b.x) - a.x;
  std::int64_t dy = static_cast<std::int64_t>(b.y) - a.y;
  sx_ = dx < 0 ? -1 : 1;
  sy_ = dy < 0 ? -1 : 1;
  dx = std::llabs(dx);
  dy = std::llabs(dy);
  xMajor_ = dx >= dy;
  major_ = xMajor_ ? dx : dy;
  minor_ = xMajor_ ? dy : dx;
}

// Closed form of the error-term stepping: after k steps the minor axis has moved
// ceil((2k * minor - major) / (2 * major)), the nearest position with halves rounded back.
std::int64_t LineWalker::Minor(std::int64_t k) const {
  if (major_ == 0) return 0;
  return CeilDiv128(static_cast<Int128>(2) * k * minor_ - major_, static_cast<Int128>(2) * major_);
}

Point LineWalker::At(std::int64_t k) const {
  std::int64_t m = Minor(k);
  std::int64_t x = xMajor_ ? a_.x + sx_ * k : a_.x + sx_ * m;
  std::int64_t y = xMajor_ ? a_.y + sy_ * m : a_.y + sy_ * k;
  return {static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
}

void LineWalker::StepsInside(const Rect& r, std::int64_t& first, std::int64_t& last) const {
  first = 0;
  last = major_;
  if (r.left >= r.right || r.top >= r.bottom) {
    last = 0;
    return;
  }
  // Along the major axis the position is a_ + s * k: an interval of k.
  auto majorRange = [&](std::int64_t start, int s, std::int64_t lo, std::int64_t hi) {
    std::int64_t k0 = s > 0 ? lo - start : start - (hi - 1);
    std::int64_t k1 = s > 0 ? hi - start : start - lo + 1;
    first = std::max(first, k0);
    last = std::min(last, k1);
  };
  std::int64_t minorStart = xMajor_ ? a_.y : a_.x;
  int minorSign = xMajor_ ? sy_ : sx_;
  std::int64_t lo = xMajor_ ? r.top : r.left, hi = xMajor_ ? r.bottom : r.right;
  if (xMajor_)
    majorRange(a_.x, sx_, r.left, r.right);
  else
    majorRange(a_.y, sy_, r.top, r.bottom);
  if (first >= last) return;
  // The minor offset m(k) never decreases, so the steps with m in [mLo, mHi) form an interval.
  std::int64_t mLo = minorSign > 0 ? lo - minorStart : minorStart - (hi - 1);
  std::int64_t mHi = minorSign > 0 ? hi - minorStart : minorStart - lo + 1;
  auto firstReaching = [&](std::int64_t m) {  // first k in [first, last] with Minor(k) >= m
    std::int64_t l = first, h = last;
    while (l < h) {
      std::int64_t mid = l + (h - l) / 2;
      if (Minor(mid) >= m)
        h = mid;
      else
        l = mid + 1;
    }
    return l;
  };
  std::int64_t k0 = firstReaching(mLo);
  std::int64_t k1 = firstReaching(mHi);
  first = k0;
  last = k1;
}

void LineWalker::Walk(std::int64_t first, std::int64_t last, FunctionRef<void(int x, int y)> visit) const {
  if (first >= last) return;
  Point p = At(first);
  std::int64_t m = Minor(first);
  // Error term of the incremental walk at step k: 2 minor (k + 1) - major - 2 major m(k).
  std::int64_t err = static_cast<std::int64_t>(static_cast<Int128>(2) * minor_ * (first + 1) - major_ -
                                               static_cast<Int128>(2) * major_ * m);
  int x = p.x, y = p.y;
  for (std::int64_t k = first; k < last; ++k) {
    visit(x, y);
    if (err > 0) {
      if (xMajor_)
        y += sy_;
      else
        x += sx_;
      err -= 2 * major_;
    }
    err += 2 * minor_;
    if (xMajor_)
      x += sx_;
    else
      y += sy_;
  }
}

std::int64_t LineDDACount(Point a, Point b) { return LineWalker(a, b).Count(); }

void LineDDA(Point a, Point b, FunctionRef<void(int x, int y)> visit) {
  LineWalker w(a, b);
  w.Walk(0, w.Count(), visit);
}

std::vector<Point> LineDDAPoints(Point a, Point b) {
  std::vector<Point> out;
  // The reserve is capped: a huge walk grows as it goes instead of failing up front.
  out.reserve(static_cast<std::size_t>(std::min<std::int64_t>(LineDDACount(a, b), 1 << 20)));
  LineDDA(a, b, [&](int x, int y) { out.push_back({x, y}); });
  return out;
}

}  // namespace gdi
