// The bevel profile editor's core: hit tests on the profile picture, adding, dragging and
// deleting points, the segment popup's choices and the three pictures it draws.
#include <gtest/gtest.h>

#include "styles/bevel_profile.h"

namespace lwhirl::styles {
namespace {

using gdi::Rgb;

constexpr int W = 300, H = 200;

// Two segments: a convex one of the letter's surface, 30 % transparent, ending at (150, 50),
// and a concave one of the background ending at the far edge at mid height.
TBevelGroup TwoSegments() {
  TBevelGroup b;
  b.BevelSegments[0].SegmentShape = 1;
  b.BevelSegmentCount = 2;
  TBevelSegment& s1 = b.BevelSegments[1];
  s1.X = 500, s1.Y = 250, s1.SegmentFill = 0, s1.SegmentShape = 3, s1.SegmentTransparency = 30;
  s1.SegmentColor = Rgb(1, 2, 3);
  TBevelSegment& s2 = b.BevelSegments[2];
  s2.X = 1000, s2.Y = 500, s2.SegmentFill = 1, s2.SegmentShape = 2, s2.SegmentTransparency = 40;
  return b;
}

// The most segments: nine short ones at mid height, then one to the far edge.
TBevelGroup TenSegments() {
  TBevelGroup b = TwoSegments();
  b.BevelSegmentCount = MaxBevelSegments;
  for (int i = 1; i <= MaxBevelSegments; ++i) {
    b.BevelSegments[i] = b.BevelSegments[1];
    b.BevelSegments[i].X = i < MaxBevelSegments ? 50 * i : 1000;
    b.BevelSegments[i].Y = 500;
  }
  return b;
}

TEST(BevelProfileHits, PointsWithinFivePixelsTheLowerOnTies) {
  const TBevelGroup b = TwoSegments();
  EXPECT_EQ(FindBevelPoint(b, W, H, {152, 53}), 1);
  EXPECT_EQ(FindBevelPoint(b, W, H, {150, 55}), -1);  // 5 pixels away
  EXPECT_EQ(FindBevelPoint(b, W, H, {297, 100}), 2);
  TBevelGroup close = b;
  close.BevelSegments[1].X = 400;  // (120, 50)
  close.BevelSegments[2].X = 420;  // (126, 50)
  close.BevelSegments[2].Y = 250;
  EXPECT_EQ(FindBevelPoint(close, W, H, {123, 50}), 1);
  EXPECT_EQ(BevelPointStatus(b, 1), "Point 1, 50%, 25%");
}

TEST(BevelProfileHits, SegmentsStrictlyBetweenTheirEnds) {
  const TBevelGroup b = TwoSegments();
  const std::pair<int, int> cases[] = {{75, 1}, {150, 0}, {225, 2}, {0, 0}, {301, 0}, {-40, 0}};
  for (auto [x, segment] : cases) EXPECT_EQ(SegmentUnderCursor(b, W, {x, 100}), segment) << x;
  TBevelGroup broken = b;
  broken.BevelSegmentCount = 11;
  EXPECT_EQ(SegmentUnderCursor(broken, W, {75, 100}), 0);
}

TEST(BevelProfileEdits, AddingSplitsASegmentKeepingItsLook) {
  TBevelGroup b = TwoSegments();
  ASSERT_TRUE(AddBevelPoint(b, W, H, {75, 150}));
  ASSERT_EQ(b.BevelSegmentCount, 3);
  const TBevelSegment& added = b.BevelSegments[1];
  EXPECT_EQ(added.X, 250);
  EXPECT_EQ(added.Y, 750);
  EXPECT_EQ(added.SegmentShape, 3);
  EXPECT_EQ(added.SegmentTransparency, 30);
  EXPECT_EQ(added.SegmentColor, Rgb(1, 2, 3));
  EXPECT_EQ(b.BevelSegments[2].X, 500);
  EXPECT_EQ(b.BevelSegments[3].X, 1000);
  // Nothing outside the segments, nothing past ten.
  EXPECT_FALSE(AddBevelPoint(b, W, H, {150, 150}));
  TBevelGroup full = TenSegments();
  EXPECT_FALSE(AddBevelPoint(full, W, H, {40, 100}));
}

TEST(BevelProfileEdits, DeletingAPointOrTheMenusSegmentLeavesOne) {
  TBevelGroup b = TwoSegments();
  ASSERT_TRUE(DeleteBevelPoint(b, W, H, {150, 50}, 0));  // pressed on the inner point
  ASSERT_EQ(b.BevelSegmentCount, 1);
  EXPECT_EQ(b.BevelSegments[1].Y, 500);
  EXPECT_EQ(b.BevelSegments[1].SegmentFill, 1);
  EXPECT_FALSE(DeleteBevelPoint(b, W, H, {40, 40}, 1));  // the only segment stays

  TBevelGroup last = TwoSegments();
  ASSERT_TRUE(DeleteBevelPoint(last, W, H, {40, 40}, 2));  // the menu's segment: the last one
  ASSERT_EQ(last.BevelSegmentCount, 1);
  EXPECT_EQ(last.BevelSegments[1].X, 1000);  // the remaining end moves to the far edge
  EXPECT_EQ(last.BevelSegments[1].Y, 250);
  EXPECT_FALSE(DeleteBevelPoint(last, W, H, {40, 40}, 0));
}

TEST(BevelProfileEdits, DragsStayBetweenTheNeighboursAndInside) {
  const TBevelGroup b = TwoSegments();
  EXPECT_EQ(DragBevelPosition(b, W, H, 1, {400, -30}), (gdi::Point{300, 0}));
  EXPECT_EQ(DragBevelPosition(b, W, H, 1, {-20, 250}), (gdi::Point{0, 200}));
  EXPECT_EQ(DragBevelPosition(b, W, H, 2, {100, 120}), (gdi::Point{150, 120}));
  EXPECT_EQ(DragBevelStatus(2, {150, 120}, W, H), "Point 2, 50%, 60%");

  TBevelGroup moved = b;
  DropBevelPoint(moved, W, H, 1, {60, 180});
  EXPECT_EQ(moved.BevelSegments[1].X, 200);
  EXPECT_EQ(moved.BevelSegments[1].Y, 900);
  EXPECT_EQ(moved.BevelSegmentCount, 2);
}

TEST(BevelProfileEdits, TheLastPointDroppedInsideLeavesANewPoint) {
  TBevelGroup b = TwoSegments();
  DropBevelPoint(b, W, H, 2, {200, 30});
  ASSERT_EQ(b.BevelSegmentCount, 3);
  EXPECT_EQ(b.BevelSegments[2].X, 667);
  EXPECT_EQ(b.BevelSegments[2].Y, 150);
  EXPECT_EQ(b.BevelSegments[3].X, 1000);
  EXPECT_EQ(b.BevelSegments[3].Y, 500);
  // Near the edge it only moves, and with ten segments only up and down.
  DropBevelPoint(b, W, H, 3, {290, 20});
  EXPECT_EQ(b.BevelSegmentCount, 3);
  EXPECT_EQ(b.BevelSegments[3].X, 1000);
  EXPECT_EQ(b.BevelSegments[3].Y, 100);
  TBevelGroup full = TenSegments();
  DropBevelPoint(full, W, H, MaxBevelSegments, {200, 40});
  EXPECT_EQ(full.BevelSegmentCount, MaxBevelSegments);
  EXPECT_EQ(full.BevelSegments[MaxBevelSegments].X, 1000);
  EXPECT_EQ(full.BevelSegments[MaxBevelSegments].Y, 200);
  EXPECT_EQ(full.BevelSegments[MaxBevelSegments - 1].X, 450);
}

TEST(BevelProfileEdits, ThePopupsStateAndChoices) {
  TBevelGroup b = TwoSegments();
  const SegmentMenuState over = SegmentMenuAt(b, 1);
  EXPECT_TRUE(over.allEntries);
  EXPECT_EQ(over.shape, 3);
  EXPECT_EQ(over.fill, 0);
  EXPECT_EQ(over.opacity, 70);
  // Beside the profile only the opacity entry shows, for record 0.
  const SegmentMenuState beside = SegmentMenuAt(b, 0);
  EXPECT_FALSE(beside.allEntries);
  EXPECT_EQ(beside.segment, 0);
  SetSegmentShape(b, 2, 1);
  SetSegmentFill(b, 2, 2, Rgb(9, 8, 7));
  EXPECT_EQ(b.BevelSegments[2].SegmentShape, 1);
  EXPECT_EQ(b.BevelSegments[2].SegmentFill, 2);
  EXPECT_EQ(b.BevelSegments[2].SegmentColor, Rgb(9, 8, 7));
  SetSegmentFill(b, 2, 0, Rgb(1, 1, 1));  // the colour belongs to the own-colour fill only
  EXPECT_EQ(b.BevelSegments[2].SegmentColor, Rgb(9, 8, 7));
}

TEST(BevelProfilePictures, ZonesSamplesHandlesAndLabels) {
  TVuzuDO e({0, 0, 400, 200});
  e.Bevel = TwoSegments();
  e.Bevel.BevelSegments[0].X = 30;  // kept at the start whatever it holds
  e.BGSurface.Color = Rgb(255, 255, 0);
  e.TextSurface.Color = Rgb(0, 0, 255);
  const TColor face = Rgb(212, 208, 200);
  BevelProfilePictures p = DrawBevelProfile(e, W, H, face);
  EXPECT_EQ(e.Bevel.BevelSegments[0].X, 0);
  EXPECT_EQ(e.BevelDirty, 1);
  ASSERT_EQ(p.profile.Width(), W);
  ASSERT_EQ(p.left.Width(), BevelSampleWidth);
  // Under the first edge the letter's surface, under the second the background's; above
  // them the editor's light grey.
  EXPECT_EQ(p.profile.GetPixel(75, 190), Rgb(0, 0, 255));
  EXPECT_EQ(p.profile.GetPixel(225, 190), Rgb(255, 255, 0));
  EXPECT_EQ(p.profile.GetPixel(75, 20), Rgb(224, 224, 224));
  // The green handles, the last one whole inside.
  EXPECT_EQ(p.profile.GetPixel(150, 50), Rgb(0, 255, 0));
  EXPECT_EQ(p.profile.GetPixel(296, 100), Rgb(0, 255, 0));
  EXPECT_EQ(p.profile.GetPixel(147, 50), Rgb(0, 0, 0));  // its border
  // The background's sample fills the left picture's lower half, the letter's the right
  // picture below the profile's end.
  EXPECT_EQ(p.left.GetPixel(20, 150), Rgb(255, 255, 0));
  EXPECT_EQ(p.left.GetPixel(20, 50), face);
  EXPECT_EQ(p.right.GetPixel(20, 150), Rgb(0, 0, 255));
  EXPECT_EQ(p.right.GetPixel(20, 50), face);
  // The opacity under a letter segment; the background segment shows none.
  ASSERT_EQ(p.profileLabels.size(), 2u);
  EXPECT_EQ(p.profileLabels[0].text, "Bevel profile");
  EXPECT_EQ(p.profileLabels[1].text, "70%");
  EXPECT_EQ(p.profileLabels[1].color, Rgb(255, 255, 255));  // over the blue
  EXPECT_EQ(p.leftLabels.at(0).text, "BG");
  EXPECT_EQ(p.leftLabels.at(0).color, Rgb(0, 0, 0));  // over the yellow
  EXPECT_EQ(p.rightLabels.at(0).text, "Text");

  // Own colours; and a missing bevel is switched on, flat.
  e.Bevel.BevelSegments[1].SegmentFill = 2;
  e.Bevel.BevelSegments[1].SegmentColor = Rgb(255, 0, 0);
  EXPECT_EQ(DrawBevelProfile(e, W, H, face).profile.GetPixel(75, 190), Rgb(255, 0, 0));
  e.Bevel = TBevelGroup();
  DrawBevelProfile(e, W, H, face);
  EXPECT_TRUE(e.BevelOn());
  EXPECT_EQ(e.Bevel.BevelSegmentCount, 1);
}

}  // namespace
}  // namespace lwhirl::styles
