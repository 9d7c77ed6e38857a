#include "gdi/raster.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <tuple>
#include <vector>

using gdi::ALTERNATE;
using gdi::Point;
using gdi::PolyFillMode;
using gdi::Rasterizer;
using gdi::Rect;
using gdi::WINDING;

namespace {

using PixelSet = std::set<std::pair<int, int>>;

PixelSet Pixels(const Rasterizer& r, PolyFillMode mode, Rect clip) {
  PixelSet out;
  int lastY = clip.top - 1, lastEnd = 0;
  r.Fill(mode, clip, [&](int y, int x0, int x1) {
    // Rows ascend, spans of a row ascend without touching, all inside the clip.
    EXPECT_GE(y, lastY);
    if (y == lastY) {
      EXPECT_GT(x0, lastEnd);
    }
    EXPECT_LT(x0, x1);
    EXPECT_GE(x0, clip.left);
    EXPECT_LE(x1, clip.right);
    EXPECT_GE(y, clip.top);
    EXPECT_LT(y, clip.bottom);
    lastY = y;
    lastEnd = x1;
    for (int x = x0; x < x1; ++x) out.insert({x, y});
  });
  return out;
}

std::vector<Point> Square(int l, int t, int r, int b, bool clockwise = true) {
  if (clockwise) return {{l, t}, {r, t}, {r, b}, {l, b}};
  return {{l, t}, {l, b}, {r, b}, {r, t}};
}

// Reference rule, point by point: the winding number at a pixel centre sums the edges whose
// half-open y range holds the centre and whose crossing lies at or left of it.
int WindingAt(const std::vector<std::vector<Point>>& polys, int scale, int px, int py) {
  const long long cx = (2LL * px + 1) * scale, cy = (2LL * py + 1) * scale;
  int w = 0;
  for (const auto& poly : polys)
    for (std::size_t i = 0; i < poly.size(); ++i) {
      Point a = poly[i], b = poly[(i + 1) % poly.size()];
      int dir = 1;
      if (a.y > b.y) {
        std::swap(a, b);
        dir = -1;
      }
      const long long ay = 2LL * a.y, by = 2LL * b.y, ax = 2LL * a.x, bx = 2LL * b.x;
      if (!(ay <= cy && cy < by)) continue;
      if (ax * (by - ay) + (cy - ay) * (bx - ax) <= cx * (by - ay)) w += dir;
    }
  return w;
}

}  // namespace

TEST(Rasterizer, RectangleCoversExactlyItsHalfOpenArea) {
  Rasterizer r;
  r.AddPolygon(Square(0, 0, 10, 10));
  PixelSet p = Pixels(r, WINDING, {-5, -5, 20, 20});
  EXPECT_EQ(p.size(), 100u);
  EXPECT_EQ(*p.begin(), std::make_pair(0, 0));
  EXPECT_EQ(*p.rbegin(), std::make_pair(9, 9));
}

TEST(Rasterizer, OverlappingSquaresUnderWindingAndAlternate) {
  struct Case {
    bool sameDirection;
    PolyFillMode mode;
    long long pixels;
    bool overlapFilled;
  };
  const Case cases[] = {
      {true, WINDING, 175, true},
      {true, ALTERNATE, 150, false},
      {false, WINDING, 150, false},  // opposite directions cancel in the overlap
      {false, ALTERNATE, 150, false},
  };
  for (const Case& c : cases) {
    Rasterizer r;
    r.AddPolygon(Square(0, 0, 10, 10));
    r.AddPolygon(Square(5, 5, 15, 15, c.sameDirection));
    PixelSet p = Pixels(r, c.mode, {0, 0, 20, 20});
    EXPECT_EQ(static_cast<long long>(p.size()), c.pixels) << c.sameDirection << c.mode;
    EXPECT_EQ(p.count({7, 7}) == 1, c.overlapFilled) << c.sameDirection << c.mode;
    EXPECT_EQ(p.count({2, 2}), 1u);
    EXPECT_EQ(p.count({12, 12}), 1u);
  }
}

TEST(Rasterizer, SlantedTriangleSpans) {
  // The hypotenuse x + y = 10 passes exactly through the centres of the pixels with
  // x + y = 9; they lie on a right edge and stay out.
  Rasterizer r;
  const Point tri[] = {{0, 0}, {10, 0}, {0, 10}};
  r.AddPolygon(tri);
  std::vector<std::tuple<int, int, int>> spans;
  r.Fill(ALTERNATE, {0, 0, 100, 100}, [&](int y, int x0, int x1) { spans.emplace_back(y, x0, x1); });
  std::vector<std::tuple<int, int, int>> expected = {{0, 0, 9}, {1, 0, 8}, {2, 0, 7}, {3, 0, 6}, {4, 0, 5},
                                                     {5, 0, 4}, {6, 0, 3}, {7, 0, 2}, {8, 0, 1}};
  EXPECT_EQ(spans, expected);
}

TEST(Rasterizer, SubPixelInputUsesTheSameCentreRule) {
  struct Case {
    int scale;
    Rect square;  // in input units
    long long pixels;
  };
  const Case cases[] = {
      {10, {0, 0, 100, 100}, 100},  // whole pixels in tenths
      {10, {5, 5, 15, 15}, 1},      // the corner lies on the centre of pixel (0, 0): in
      {10, {6, 6, 15, 15}, 0},      // misses every centre
      {10, {5, 5, 25, 15}, 2},
      {64, {32, 32, 96, 96}, 1},  // 26.6 fixed point
      {4, {-2, -2, 2, 2}, 0},     // only pixel (-1, -1) has its centre inside, and it is clipped
  };
  for (const Case& c : cases) {
    Rasterizer r(c.scale);
    r.AddPolygon(Square(c.square.left, c.square.top, c.square.right, c.square.bottom));
    EXPECT_EQ(r.CountPixels(WINDING, {0, 0, 50, 50}), c.pixels) << c.scale << " " << c.square.left;
  }
}

TEST(Rasterizer, MatchesPointwiseReferenceOnRandomPolygons) {
  std::mt19937 rng(12345);
  for (int scale : {1, 10}) {
    std::uniform_int_distribution<int> coord(-5 * scale, 45 * scale);
    for (int trial = 0; trial < 60; ++trial) {
      std::vector<std::vector<Point>> polys(1 + trial % 3);
      Rasterizer r(scale);
      for (auto& poly : polys) {
        int n = 3 + static_cast<int>(rng() % 6);
        for (int i = 0; i < n; ++i) poly.push_back({coord(rng), coord(rng)});
        r.AddPolygon(poly);
      }
      for (PolyFillMode mode : {ALTERNATE, WINDING}) {
        const Rect clip{0, 0, 40, 40};
        PixelSet got = Pixels(r, mode, clip), want;
        for (int y = 0; y < 40; ++y)
          for (int x = 0; x < 40; ++x) {
            int w = WindingAt(polys, scale, x, y);
            if (mode == WINDING ? w != 0 : (w & 1) != 0) want.insert({x, y});
          }
        ASSERT_EQ(got, want) << "scale " << scale << " trial " << trial << " mode " << mode;
      }
    }
  }
}

// Polygons whose edges cross by the hundred leave the sorted walk for the crossing count; the
// pixels stay those of the reference, also with the shape reaching past the clip's sides.
TEST(Rasterizer, ManyCrossingEdgesMatchTheReference) {
  std::mt19937 rng(777);
  for (int scale : {1, 10}) {
    std::uniform_int_distribution<int> coord(-10 * scale, 50 * scale);
    for (int trial = 0; trial < 4; ++trial) {
      std::vector<std::vector<Point>> polys(1);
      for (int i = 0; i < 600; ++i) polys[0].push_back({coord(rng), coord(rng)});
      Rasterizer r(scale);
      r.AddPolygon(polys[0]);
      for (PolyFillMode mode : {ALTERNATE, WINDING}) {
        const Rect clip{-3, 5, 37, 33};
        PixelSet got = Pixels(r, mode, clip), want;
        for (int y = clip.top; y < clip.bottom; ++y)
          for (int x = clip.left; x < clip.right; ++x) {
            int w = WindingAt(polys, scale, x, y);
            if (mode == WINDING ? w != 0 : (w & 1) != 0) want.insert({x, y});
          }
        ASSERT_EQ(got, want) << "scale " << scale << " trial " << trial << " mode " << mode;
      }
    }
  }
}

TEST(Rasterizer, HugeCoordinatesAreClippedCheaply) {
  const int big = 2000000000;
  struct Case {
    std::vector<Point> poly;
    Rect clip;
    long long pixels;
  };
  const Case cases[] = {
      {Square(-big, -big, big, big), {10, 20, 50, 60}, 40 * 40},
      {{{-big, -big}, {big, -big}, {-big, big}}, {-60, -60, -20, -20}, 40 * 40},  // x + y < 0 there
      // Centres of (0, -1) and (-1, 0) lie exactly on the far diagonal, a right edge: out.
      {{{-big, -big}, {big, -big}, {-big, big}}, {-1, -1, 1, 1}, 1},
      {Square(big - 10, big - 10, big, big), {10, 20, 50, 60}, 0},
      {{{-big, 20}, {big, 20}, {big, 20}}, {10, 20, 50, 60}, 0},  // degenerate: no area
  };
  for (const Case& c : cases) {
    Rasterizer r;
    r.AddPolygon(c.poly);
    EXPECT_EQ(r.CountPixels(ALTERNATE, c.clip), c.pixels) << c.clip.left;
  }
  Rasterizer empty;
  EXPECT_EQ(empty.CountPixels(WINDING, {0, 0, 10, 10}), 0);
  Rasterizer r;
  r.AddPolygon(Square(0, 0, 10, 10));
  EXPECT_EQ(r.CountPixels(WINDING, {5, 5, 5, 20}), 0);  // empty clip
}
