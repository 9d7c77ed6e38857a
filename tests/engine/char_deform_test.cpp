/*
 * Checks the curve editor from pixel conversion through picking and dragging a point to the effect
 * on a deformed path, and the preview. Press starts a drag if a point is near, Move shows it in
 * the picture, and Release writes the new point into the engine, where DeformPath picks it up.
 */
#include "engine/char_deform.h"

#include <gtest/gtest.h>

#include "guide_fixtures.h"

using namespace lwhirl;

// Units run from -500 to 500 with y pointing up, and results are rounded: 112 * 1000 / 225 is
// 497.8, so x becomes 498 - 500 = -2.
TEST(CharDeform, PixelsAndCurveUnitsConvertByThousandths) {
  struct Case {
    GPoint pixel, point;
  } cases[] = {{{0, 0}, {-500, 500}}, {{225, 89}, {500, -500}}, {{112, 44}, {-2, 6}}, {{45, 80}, {-300, -399}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pixel.x << ", " << c.pixel.y);
    EXPECT_EQ(CurveFromPixel(c.pixel, 225, 89), c.point);
  }
  EXPECT_EQ(CurveToPixel({-500, 500}, 225, 89), (GPoint{0, 0}));
  EXPECT_EQ(CurveToPixel({500, -500}, 225, 89), (GPoint{225, 89}));
}

TEST(CharDeform, HitTestFindsTheNearestPointWithinFiftyUnits) {
  TVuzuDO e({0, 0, 400, 200});
  CharDeformEditor editor(e);
  // Point 5 of the horizontal curve is (56, 0): pixel (125, 44) of a 225 x 89 picture.
  EXPECT_EQ(editor.HitTest(CurveHorizontal, {125, 44}, 225, 89), 5);
  EXPECT_EQ(editor.HitTest(CurveHorizontal, {125, 10}, 225, 89), -1);  // 387 units above
  EXPECT_EQ(editor.HitTest(CurveVertical, {52, 0}, 105, 105), 0);
  gdi::Bitmap picture(225, 89);
  // Pixel 137 converts to x 109, which is 53 units from point 5 at 56 and so just out of reach; a
  // failed press starts no drag.
  EXPECT_FALSE(editor.Press(CurveHorizontal, {137, 44}, picture));  // between points 5 and 6
  EXPECT_FALSE(editor.Dragging());
}

TEST(CharDeform, DraggingAPointWidensOneBandAndNarrowsTheNext) {
  TVuzuDO e({0, 0, 400, 200});
  CharDeformEditor editor(e);
  gdi::Bitmap horizontal(225, 89), vertical(105, 105);
  editor.DrawCurves(horizontal, vertical);
  const gdi::Bitmap drawn = horizontal;
  const GPoint grab = CurveToPixel(e.CharDeformH[5], 225, 89);
  ASSERT_TRUE(editor.Press(CurveHorizontal, grab, horizontal));
  EXPECT_FALSE(horizontal == drawn);  // the rubber band
  editor.Move({grab.x + 10, grab.y}, horizontal);
  editor.Move({grab.x + 500, grab.y}, horizontal);  // outside: ignored
  ASSERT_TRUE(editor.Release({grab.x + 23, grab.y}, horizontal));
  EXPECT_TRUE(horizontal == drawn);  // the band is gone again
  EXPECT_EQ(e.CharDeformH[5], CurveFromPixel({grab.x + 23, grab.y}, 225, 89));
  // 23 of 225 pixels are about 102 units, so the point ends near 158, inside the tolerance.
  EXPECT_NEAR(e.CharDeformH[5].x, 56 + 100, 5);

  // The band boundaries of a nine-band block, bent into a rectangle 900 wide.
  TVuzuDO even({0, 0, 400, 200});
  // The unedited engine bends the same block and serves as the reference for the outer ends.
  for (TVuzuDO* t : {&e, &even}) {
    SetGuideRect(*t, 0, 0, 900, 100);
    for (int k = 0; k <= 9; ++k) t->PathPoints.push_back({k * 1000, 0});
    t->PathPoints.push_back({0, 1000});
    ASSERT_TRUE(t->DeformPath());
  }
  auto band = [&](int k) { return e.PathPoints[k + 1].x - e.PathPoints[k].x; };
  EXPECT_GT(band(4), band(3) + 50);  // the fifth ninth, between points 4 and 5
  EXPECT_LT(band(5), band(6) - 50);
  // The block still spans what evenly spaced points give it.
  EXPECT_EQ(e.PathPoints[0].x, even.PathPoints[0].x);
  EXPECT_EQ(e.PathPoints[9].x, even.PathPoints[9].x);
}

TEST(CharDeform, PreviewFillsItsBox) {
  TVuzuDO e({0, 0, 400, 200});
  gdi::Bitmap preview(225, 105);
  DrawCharDeformPreview(e, preview);
  // The bounds start inside out, so a blank preview leaves them that way and fails the checks.
  int left = 225, right = -1, top = 105, bottom = -1;
  for (int y = 0; y < 105; ++y)
    for (int x = 0; x < 225; ++x)
      if (preview.GetPixel(x, y) != gdi::Rgb(255, 255, 255)) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  EXPECT_LT(left, 20);
  EXPECT_GT(right, 200);
  EXPECT_LT(top, 30);
  EXPECT_GT(bottom, 75);
}
