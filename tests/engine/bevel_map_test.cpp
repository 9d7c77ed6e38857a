#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "bevel_test_masks.h"
#include "engine/vuzu_do.h"

using namespace lwhirl;
using namespace bevel_test;

namespace {

// Distances along one line through the mask, for the cross-section checks.
std::vector<int> Row(const TVuzuDO& e, int w, int y, int x0, int x1) {
  std::vector<int> out;
  for (int x = x0; x <= x1; ++x) out.push_back(MapAt(e, w, x, y));
  return out;
}
std::vector<int> Column(const TVuzuDO& e, int w, int x, int y0, int y1) {
  std::vector<int> out;
  for (int y = y0; y <= y1; ++y) out.push_back(MapAt(e, w, x, y));
  return out;
}

}  // namespace

TEST(DistanceMap, WithoutBevelHoldsOnlyInsideAndOutside) {
  TVuzuDO e({0, 0, 40, 30});
  e.Bevel.MaxDistance = 17;
  e.NormalMap.assign(10, 42);
  gdi::Bitmap mask = BlackMask(40, 30);
  FillRect(mask, 0, 0, 39, 3);    // touches the margin: only rows 2 and 3, columns 2..37 count
  FillRect(mask, 10, 12, 19, 21);
  e.BuildDistanceMap(mask);

  ASSERT_EQ(e.DistanceMap.size(), static_cast<std::size_t>(40 * 31 + 4));
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      bool inside = (y >= 2 && y <= 3 && x >= 2 && x <= 37) || (x >= 10 && x <= 19 && y >= 12 && y <= 21);
      ASSERT_EQ(MapAt(e, 40, x, y), inside ? 255 : 0) << x << "," << y;
    }
  EXPECT_EQ(e.TextBounds, (TextBox{2, 2, 37, 21}));
  EXPECT_EQ(e.Bevel.MaxDistance, 17);
  EXPECT_EQ(e.NormalMap, std::vector<std::uint8_t>(10, 42));
}

// A stroke of width 10: distances rise from the edge value inwards and the outer zone falls off
// along the axes, in both orientations of the stroke.
TEST(DistanceMap, StrokeOfWidthTenCrossSection) {
  struct Case {
    int addPixel;
    bool vertical;
    std::vector<int> expected;  // three outside pixels, the stroke, three outside pixels
  };
  const Case cases[] = {
      {0, true, {0, 0, 0, 1, 2, 3, 4, 5, 5, 4, 3, 2, 1, 0, 0, 0}},
      {3, true, {1, 2, 3, 4, 5, 6, 7, 8, 8, 7, 6, 5, 4, 3, 2, 1}},
      {0, false, {0, 0, 0, 1, 2, 3, 4, 5, 5, 4, 3, 2, 1, 0, 0, 0}},
      {3, false, {1, 2, 3, 4, 5, 6, 7, 8, 8, 7, 6, 5, 4, 3, 2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "addPixel " << c.addPixel << (c.vertical ? " vertical" : " horizontal"));
    const int w = c.vertical ? 40 : 30, h = c.vertical ? 30 : 40;
    TVuzuDO e({0, 0, w, h});
    SwitchOnFlatBevel(e, c.addPixel);
    gdi::Bitmap mask = BlackMask(w, h);
    if (c.vertical)
      FillRect(mask, 15, 8, 24, 21);
    else
      FillRect(mask, 8, 15, 21, 24);
    e.BuildDistanceMap(mask);
    ASSERT_EQ(e.DistanceMap.size(), static_cast<std::size_t>((h + c.addPixel + 1) * w + 4));
    if (c.vertical)
      EXPECT_EQ(Row(e, w, 15, 12, 27), c.expected);
    else
      EXPECT_EQ(Column(e, w, 15, 12, 27), c.expected);
    EXPECT_EQ(e.Bevel.MaxDistance, 5 + c.addPixel);
    const int grow = c.addPixel + 2;
    EXPECT_EQ(e.TextBounds, c.vertical ? (TextBox{15 - grow, 8 - grow, 24 + grow, 21 + grow})
                                       : (TextBox{8 - grow, 15 - grow, 21 + grow, 24 + grow}));
  }
}

// The normal code of an edge points away from the letters: on a square, the middle of each side
// gets the code of its outward direction and opposite sides lie half a turn apart.
TEST(DistanceMap, NormalsOfASquareFaceOutwards) {
  TVuzuDO e({0, 0, 40, 40});
  SwitchOnFlatBevel(e, 0);
  gdi::Bitmap mask = BlackMask(40, 40);
  FillRect(mask, 10, 10, 29, 29);
  e.BuildDistanceMap(mask);
  ASSERT_EQ(e.NormalMap.size(), e.DistanceMap.size());
  // Tangents (0,-4) left, (0,4) right, (4,0) bottom, (-4,0) top, coded round((angle + pi/2) / 2pi * 255).
  EXPECT_EQ(NormalAt(e, 40, 10, 20), 191);  // left: angle pi
  EXPECT_EQ(NormalAt(e, 40, 29, 20), 64);   // right: angle 0
  EXPECT_EQ(NormalAt(e, 40, 20, 10), 128);  // bottom: angle pi/2
  EXPECT_EQ(NormalAt(e, 40, 20, 29), 0);    // top: angle -pi/2
  // Outside the letters and their zone nothing is coded.
  EXPECT_EQ(NormalAt(e, 40, 5, 20), 0);
  EXPECT_EQ(NormalAt(e, 40, 9, 20), 0);
}

TEST(DistanceMap, DistancesOfASymmetricShapeAreSymmetricAndRepeatable) {
  for (int addPixel : {0, 4}) {
    SCOPED_TRACE(addPixel);
    TVuzuDO e({0, 0, 41, 37});
    SwitchOnFlatBevel(e, addPixel);
    gdi::Bitmap mask = BlackMask(41, 37);
    FillRect(mask, 8, 8, 32, 28);  // a frame-shaped letter with a hole
    for (int y = 14; y <= 22; ++y)
      for (int x = 14; x <= 26; ++x) mask.Row(y)[x * 3] = 0;
    e.BuildDistanceMap(mask);
    const std::vector<std::uint8_t> first = e.DistanceMap;
    for (int y = 0; y < 37; ++y)
      for (int x = 0; x < 41; ++x) {
        ASSERT_EQ(MapAt(e, 41, x, y), MapAt(e, 41, 40 - x, y)) << x << "," << y;
        ASSERT_EQ(MapAt(e, 41, x, y), MapAt(e, 41, x, 36 - y)) << x << "," << y;
      }
    e.BuildDistanceMap(mask);
    EXPECT_EQ(e.DistanceMap, first);
  }
}

// The outer zone stops at the image's border instead of wrapping onto the opposite side.
TEST(DistanceMap, OuterZoneDoesNotWrapAcrossTheImageBorder) {
  TVuzuDO e({0, 0, 40, 30});
  SwitchOnFlatBevel(e, 5);
  gdi::Bitmap mask = BlackMask(40, 30);
  FillRect(mask, 2, 8, 11, 20);  // at the left margin
  e.BuildDistanceMap(mask);
  EXPECT_EQ(Row(e, 40, 14, 0, 2), (std::vector<int>{4, 5, 6}));
  for (int y = 0; y < 30; ++y)
    for (int x = 30; x < 40; ++x) ASSERT_EQ(MapAt(e, 40, x, y), 0) << x << "," << y;
}

TEST(DistanceMap, DegenerateInputsGiveEmptyOrClampedResults) {
  struct Case {
    int w, h, addPixel;
    bool bevel;
    bool fillAll;
  };
  const Case cases[] = {
      {1, 1, 0, true, true},    {4, 4, 3, true, true},   {40, 30, 0, true, false}, {40, 30, 0, false, false},
      {40, 30, 50, true, true}, {12, 9, 50, true, true}, {40, 30, -7, true, true}, {40, 30, 1000, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " add " << c.addPixel << " bevel " << c.bevel);
    TVuzuDO e({0, 0, c.w, c.h});
    if (c.bevel) SwitchOnFlatBevel(e, c.addPixel);
    gdi::Bitmap mask = BlackMask(c.w, c.h);
    if (c.fillAll) FillRect(mask, 0, 0, c.w - 1, c.h - 1);
    e.BuildDistanceMap(mask);
    EXPECT_GE(e.DistanceMap.size(), static_cast<std::size_t>(c.w * c.h + 4));
    int maxValue = 0;
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) maxValue = std::max(maxValue, MapAt(e, c.w, x, y));
    if (c.bevel) {
      EXPECT_EQ(e.Bevel.MaxDistance, maxValue);
    }
    if (!c.fillAll || c.w < 5 || c.h < 5) {
      EXPECT_EQ(maxValue, 0);
      EXPECT_GT(e.TextBounds.MinX, e.TextBounds.MaxX);  // an empty box
    }
  }
  // The empty box without a bevel is the untouched search start.
  TVuzuDO e({0, 0, 40, 30});
  e.BuildDistanceMap(BlackMask(40, 30));
  EXPECT_EQ(e.TextBounds, (TextBox{INT_MAX, INT_MAX, 0, 0}));
}

TEST(DistanceMap, EnsureBevelSwitchesOnAFlatProfileOnce) {
  TVuzuDO e({0, 0, 40, 30});
  e.Bevel.BevelAddPixel = 7;
  e.DistanceMap.assign(20, 1);
  e.EnsureBevel();
  EXPECT_TRUE(e.BevelOn());
  EXPECT_EQ(e.Bevel.BevelSegmentCount, 1);
  EXPECT_EQ(e.Bevel.BevelSegments[1].X, 1000);
  EXPECT_EQ(e.Bevel.BevelSegments[1].Y, 500);
  EXPECT_EQ(e.Bevel.BevelSegments[1].SegmentFill, 0);
  EXPECT_EQ(e.Bevel.BevelSegments[1].SegmentShape, 1);
  EXPECT_EQ(e.Bevel.BevelAddPixel, 0);
  EXPECT_TRUE(e.DistanceMap.empty());

  // A bevel that is already on is left alone, and so is its map.
  e.Bevel.BevelAddPixel = 3;
  e.Bevel.BevelSegments[1].X = 600;
  e.DistanceMap.assign(20, 1);
  e.EnsureBevel();
  EXPECT_EQ(e.Bevel.BevelAddPixel, 3);
  EXPECT_EQ(e.Bevel.BevelSegments[1].X, 600);
  EXPECT_EQ(e.DistanceMap.size(), 20u);
}

// --- Profile table ---

namespace {

void SetSegment(TVuzuDO& e, int i, int x, int y, int shape, int fill = 0) {
  TBevelSegment& s = e.Bevel.BevelSegments[i];
  s.X = x;
  s.Y = y;
  s.SegmentShape = static_cast<std::uint8_t>(shape);
  s.SegmentFill = static_cast<std::uint8_t>(fill);
}

}  // namespace

TEST(ProfileTable, FlatProfileHasNoRelief) {
  TVuzuDO e({0, 0, 40, 30});
  e.EnsureBevel();
  e.Bevel.MaxDistance = 5;
  e.ProfileSlope.fill(99);
  e.BevelDirty = 1;
  e.BuildProfileTable();
  EXPECT_EQ(e.BevelDirty, 0);
  ASSERT_EQ(e.BevelZoneWidth(), 6);
  for (int a = 0; a <= 6; ++a) {
    EXPECT_EQ(e.ProfileSlope[a], 0) << a;
    EXPECT_EQ(e.ProfileSegment[a], 1) << a;
    EXPECT_EQ(e.ProfileFill[a], 0) << a;
  }
  EXPECT_EQ(e.ProfileSegment[7], 0);
}

// Two straight segments over a bevel zone of 10: h = round(140 * 136 / 1000) = 19; segment 1
// ends at 300 * 10 div 1000 = 3 with slope round(-500 / 300 * 19 * 3) = -95, segment 2 covers 4..10
// with round(500 / 700 * 19 * 6) = 81. The inverse relief negates straight segments.
TEST(ProfileTable, StraightSegmentsGiveSlopePerSegment) {
  for (int inverse : {1, -1}) {
    SCOPED_TRACE(inverse);
    TVuzuDO e({0, 0, 40, 30});
    e.Bevel.BevelSegments[0].SegmentShape = 1;
    e.Bevel.BevelSegmentCount = 2;
    e.Bevel.MaxDistance = 9;
    e.Bevel.BevelInverse = static_cast<std::int16_t>(inverse);
    SetSegment(e, 1, 300, 1000, 1, 0);
    SetSegment(e, 2, 1000, 500, 1, 2);
    e.BuildProfileTable();
    for (int a = 0; a <= 10; ++a) {
      SCOPED_TRACE(a);
      EXPECT_EQ(e.ProfileSlope[a], (a <= 3 ? -95 : 81) * inverse);
      EXPECT_EQ(e.ProfileSegment[a], a <= 3 ? 1 : 2);
      EXPECT_EQ(e.ProfileFill[a], a <= 3 ? 0 : 2);
    }
  }
}

// Curved segments from height 500 up to 1000 over a zone of 10: the slope runs linearly between 0
// and round(19 * -500 / 32) = -297, from the far end for the concave and from the start for the
// convex shape; the inverse relief does not turn them.
TEST(ProfileTable, CurvedSegmentsRampAndIgnoreInverse) {
  struct Case {
    int shape;
    int atStart, atMiddle, atEnd;
  };
  const Case cases[] = {{2, -297, -148, 0}, {3, 0, -148, -297}};
  for (const Case& c : cases) {
    for (int inverse : {1, -1}) {
      SCOPED_TRACE(testing::Message() << "shape " << c.shape << " inverse " << inverse);
      TVuzuDO e({0, 0, 40, 30});
      e.Bevel.BevelSegments[0].SegmentShape = 1;
      e.Bevel.BevelSegmentCount = 1;
      e.Bevel.MaxDistance = 9;
      e.Bevel.BevelInverse = static_cast<std::int16_t>(inverse);
      SetSegment(e, 1, 1000, 1000, c.shape);
      e.BuildProfileTable();
      EXPECT_EQ(e.ProfileSlope[0], c.atStart);
      EXPECT_EQ(e.ProfileSlope[5], c.atMiddle);  // 0.5 * 19 * -15.625 = -148.4375
      EXPECT_EQ(e.ProfileSlope[10], c.atEnd);
    }
  }
}

TEST(ProfileTable, SegmentReachingTheTableEndStopsIt) {
  TVuzuDO e({0, 0, 40, 30});
  e.Bevel.BevelSegments[0].SegmentShape = 1;
  e.Bevel.BevelSegmentCount = 2;
  e.Bevel.MaxDistance = 255;  // zone width 256
  SetSegment(e, 1, 999, 500, 1, 2);
  SetSegment(e, 2, 1000, 500, 1, 1);
  e.BuildProfileTable();
  EXPECT_EQ(e.ProfileSegment[255], 1);
  EXPECT_EQ(e.ProfileFill[255], 2);
  for (int a = 0; a < 256; ++a) ASSERT_NE(e.ProfileSegment[a], 2) << a;
}

TEST(ProfileTable, DamagedProfilesStayInRange) {
  // A steep profile over a narrow span would overflow the 16-bit slope: it saturates, keeping its sign.
  TVuzuDO e({0, 0, 40, 30});
  e.Bevel.BevelSegments[0].SegmentShape = 1;
  e.Bevel.BevelSegmentCount = 1;
  e.Bevel.MaxDistance = 255;
  e.Bevel.BevelHeight = 500;
  SetSegment(e, 1, 10, 0, 1);
  e.BuildProfileTable();
  EXPECT_EQ(e.ProfileSlope[0], 32767);
  EXPECT_EQ(e.ProfileSlope[255], 32767);

  // Too many segments, no width at all, or a last segment behind the start: no failure, and the
  // zone is filled by the first segment or not at all.
  struct Case {
    int count;
    int lastX;
  };
  for (Case c : {Case{200, 1000}, Case{1, 0}, Case{2, -300}, Case{0, 0}}) {
    SCOPED_TRACE(c.count);
    TVuzuDO d({0, 0, 40, 30});
    d.Bevel.BevelSegments[0].SegmentShape = 1;
    d.Bevel.BevelSegmentCount = static_cast<std::uint8_t>(c.count);
    d.Bevel.MaxDistance = 20;
    for (int i = 1; i <= 10; ++i) SetSegment(d, i, i * 100, 500, 1);
    SetSegment(d, std::min(std::max(c.count, 1), 10), c.lastX, 500, 1);
    d.BuildProfileTable();
    for (int a = 0; a < 256; ++a) ASSERT_LE(d.ProfileSegment[a], 10) << a;
  }
}

// Masks of random rectangles: whatever the shape, the letters' edge pixels hold the edge value,
// the inside rises above it, the outer zone stays below it and nothing is written beyond reach.
TEST(DistanceMap, RandomShapesKeepTheValueRanges) {
  std::uint32_t seed = 12345;
  for (auto [w, h] : {std::pair{7, 6}, std::pair{40, 30}, std::pair{63, 17}}) {
    for (int addPixel : {0, 3, 50}) {
      for (int trial = 0; trial < 4; ++trial) {
        SCOPED_TRACE(testing::Message() << w << "x" << h << " add " << addPixel << " trial " << trial);
        TVuzuDO e({0, 0, w, h});
        SwitchOnFlatBevel(e, addPixel);
        const gdi::Bitmap mask = RandomRectangles(w, h, seed);
        e.BuildDistanceMap(mask);
        auto inside = [&](int x, int y) {
          return x >= 2 && y >= 2 && x <= w - 3 && y <= h - 3 && mask.Row(y)[x * 3] != 0;
        };
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) {
            const int v = MapAt(e, w, x, y);
            if (!inside(x, y)) {
              ASSERT_LE(v, addPixel) << x << "," << y;
              continue;
            }
            ASSERT_GE(v, addPixel + 1) << x << "," << y;
            const bool edge = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
            if (edge) {
              ASSERT_EQ(v, addPixel + 1) << x << "," << y;
            }
          }
        // The rows beyond the image stay untouched.
        for (std::size_t i = static_cast<std::size_t>(w) * h; i < e.DistanceMap.size(); ++i)
          ASSERT_EQ(e.DistanceMap[i], 0) << i;
      }
    }
  }
}
