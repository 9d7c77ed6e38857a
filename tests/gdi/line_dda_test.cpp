/*
 * Checks that the point list, the step count and the walker agree on which pixels a line covers.
 * Two of the tests run over the same table of lines, and the walker test takes the output of
 * LineDDAPoints as its reference. A walk includes its start and leaves out its end, so a line of
 * no length gives no points.
 */
#include "gdi/line_dda.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using gdi::LineDDACount;
using gdi::LineDDAPoints;
using gdi::LineWalker;
using gdi::Point;
using gdi::Rect;

namespace {

const std::vector<std::pair<Point, Point>>& Vectors() {
  static const std::vector<std::pair<Point, Point>> v = {
      {{0, 0}, {10, 0}},   {{0, 0}, {0, -7}},    {{3, 3}, {3, 3}},      {{0, 0}, {4, 1}},
      {{0, 0}, {-4, 1}},   {{5, 5}, {-3, -9}},   {{0, 0}, {7, 7}},      {{-2, 1}, {9, -4}},
      {{100, 50}, {0, 0}}, {{0, 0}, {1, 1000}},  {{-10, -10}, {-11, 5}}, {{0, 0}, {2, 1}},
  };
  return v;
}

}  // namespace

TEST(LineDDA, CountsStartAndEndOverVectors) {
  for (auto [a, b] : Vectors()) {
    std::vector<Point> pts = LineDDAPoints(a, b);
    // The longer axis sets the count: (5,5) to (-3,-9) spans 8 and 14, so 14 points. Widening
    // before the subtraction keeps it from overflowing.
    const long long expected = std::max(std::llabs(static_cast<long long>(b.x) - a.x), std::llabs(static_cast<long long>(b.y) - a.y));
    ASSERT_EQ(static_cast<long long>(pts.size()), expected) << a.x << "," << a.y << " -> " << b.x << "," << b.y;
    EXPECT_EQ(LineDDACount(a, b), expected);
    if (pts.empty()) continue;
    EXPECT_EQ(pts.front(), a);
    Point prev = a;
    for (std::size_t i = 0; i < pts.size(); ++i) {
      EXPECT_NE(pts[i], b);
      if (i > 0) {
        EXPECT_LE(std::abs(pts[i].x - prev.x), 1);
        EXPECT_LE(std::abs(pts[i].y - prev.y), 1);
        EXPECT_NE(pts[i], prev);
      }
      prev = pts[i];
    }
    // The walk stops one step short of the end.
    EXPECT_LE(std::abs(b.x - pts.back().x), 1);
    EXPECT_LE(std::abs(b.y - pts.back().y), 1);
  }
}

TEST(LineDDA, HalfStepsStayOnTheStartSide) {
  // (0,0)->(4,1) crosses y = 0.5 at x = 2: the walk steps only after it.
  EXPECT_EQ(LineDDAPoints({0, 0}, {4, 1}), (std::vector<Point>{{0, 0}, {1, 0}, {2, 0}, {3, 1}}));
  // Direction matters: at x = 2 the walk above is still at y = 0, while this one is still at y =
  // 1.
  EXPECT_EQ(LineDDAPoints({4, 1}, {0, 0}), (std::vector<Point>{{4, 1}, {3, 1}, {2, 1}, {1, 0}}));
  EXPECT_EQ(LineDDAPoints({0, 0}, {1, 2}), (std::vector<Point>{{0, 0}, {0, 1}}));
}

TEST(LineDDA, WalkerAddressesAnyStepAndClips) {
  const Rect clip{-3, -2, 6, 4};
  for (auto [a, b] : Vectors()) {
    LineWalker w(a, b);
    std::vector<Point> all = LineDDAPoints(a, b);
    for (std::size_t k = 0; k < all.size(); ++k) ASSERT_EQ(w.At(static_cast<long long>(k)), all[k]);
    std::int64_t first = 0, last = 0;
    // The range is half open and the clip's right edge lies outside it, so (0,0) to (10,0) keeps
    // steps 0 to 5.
    w.StepsInside(clip, first, last);
    std::vector<Point> inside, want;
    w.Walk(first, last, [&](int x, int y) { inside.push_back({x, y}); });
    for (Point p : all)
      if (p.x >= clip.left && p.x < clip.right && p.y >= clip.top && p.y < clip.bottom) want.push_back(p);
    EXPECT_EQ(inside, want) << a.x << "," << a.y << " -> " << b.x << "," << b.y;
  }
  // A line across the whole coordinate range is clipped without walking it.
  LineWalker huge({-2000000000, -1000000000}, {2000000000, 1000000001});
  std::int64_t first = 0, last = 0;
  huge.StepsInside({0, 0, 10, 10}, first, last);
  EXPECT_LE(last - first, 20);
  // An empty range would pass the loop below without checking a single point.
  EXPECT_GT(last, first);
  for (std::int64_t k = first; k < last; ++k) {
    Point p = huge.At(k);
    EXPECT_TRUE(p.x >= 0 && p.x < 10 && p.y >= 0 && p.y < 10);
  }
  // The x span of 4000000000 does not fit a signed 32-bit int, so the count has to be wider.
  EXPECT_EQ(huge.Count(), 4000000000LL);
}

