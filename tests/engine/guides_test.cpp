/*
 * Tests the engine's four guide lines: how they are placed, edited, scaled, rotated, undone,
 * checked for usability and carried over to a picture of another size. A test builds an engine on
 * a picture rectangle, writes the lines and selection fields directly, runs one operation and
 * compares whole-pixel results. The lines share corners, so many tests also check that
 * neighbouring ends still agree. Undo tests record a step before the operation where the operation
 * does not record one itself, then undo it. The automatic and fixed-size requests are states held
 * in the guide points themselves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>

#include "base/error.h"
#include "engine/vuzu_do.h"
#include "guide_fixtures.h"

using namespace lwhirl;
using Line = std::vector<GPoint>;

namespace {

// The on-screen angle of p seen from c, counter-clockwise positive (y grows downwards).
double ScreenDegrees(GPoint c, GPoint p) {
  // Converting to double before subtracting avoids integer overflow for far-away points. The
  // result lies within -180 to 180, so the difference of two such angles can be a full turn off
  // and has to be folded back by the caller.
  return std::atan2(-(static_cast<double>(p.y) - c.y), static_cast<double>(p.x) - c.x) * 180 / std::numbers::pi;
}

// Top and bottom run left to right, the sides run top to bottom, and each corner is therefore
// stored twice, once in each of the two lines that meet there. An edit that updates one copy but
// not the other fails here.
void ExpectCornersJoined(const TVuzuDO& e) {
  EXPECT_EQ(e.GuidePoints[GuideTop].front(), e.GuidePoints[GuideLeft].front());
  EXPECT_EQ(e.GuidePoints[GuideTop].back(), e.GuidePoints[GuideRight].front());
  EXPECT_EQ(e.GuidePoints[GuideBottom].back(), e.GuidePoints[GuideRight].back());
  EXPECT_EQ(e.GuidePoints[GuideBottom].front(), e.GuidePoints[GuideLeft].back());
}

}  // namespace

// The text block keeps its proportions, is centred, and grows until width or height meets the
// margin. In the first case the margin is 12, so 376 pixels are left across; 376 / 200 * 100 gives
// a height of 188 and a top of (300 - 188) / 2 = 56.
TEST(AutoPlaceGuides, PlacesTheBlockForEachState) {
  struct Case {
    const char* name;
    int width, height;
    int textWidth, textHeight;
    // A fixed size sets the height of the block and the width follows: size 50 for a 200 x 100
    // text gives 100 x 50, centred at 150..250 by 125..175. The margin does not limit it, so size
    // 400 reaches outside the picture.
    int fixedSize;  // 0: automatic state, else the font size held in the right line
    GPoint topLeft, bottomRight;
  } cases[] = {
      {"width limits", 400, 300, 200, 100, 0, {12, 56}, {388, 244}},
      {"height limits", 400, 300, 100, 200, 0, {131, 12}, {269, 288}},
      {"margin rounds half away from zero", 350, 300, 200, 100, 0, {11, 68}, {339, 232}},
      {"empty block takes the whole box", 400, 300, 0, 100, 0, {12, 12}, {388, 288}},
      {"fixed size", 400, 300, 200, 100, 50, {150, 125}, {250, 175}},
      {"fixed size larger than the box", 400, 300, 200, 100, 400, {-200, -50}, {600, 350}},
      {"zero-size image", 0, 0, 200, 100, 0, {0, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TVuzuDO e({0, 0, c.width, c.height});
    e.TextWidth = c.textWidth;
    e.TextHeight = c.textHeight;
    if (c.fixedSize) {
      // The fixed-size request is encoded in the points: ones as markers, and the font size in the
      // y of the right line's first point. The marker points have to be written before the size,
      // since the loop would overwrite it.
      for (auto& line : e.GuidePoints) line.assign(2, GPoint{1, 1});
      e.GuidePoints[GuideRight][0] = {1, c.fixedSize};
      ASSERT_TRUE(e.GuidesFixedSize());
    }
    e.AutoPlaceGuides(c.fixedSize != 0);
    EXPECT_EQ(e.GuidePoints[GuideTop], (Line{c.topLeft, {c.bottomRight.x, c.topLeft.y}}));
    EXPECT_EQ(e.GuidePoints[GuideBottom], (Line{{c.topLeft.x, c.bottomRight.y}, c.bottomRight}));
    EXPECT_EQ(e.GuidePoints[GuideLeft], (Line{c.topLeft, {c.topLeft.x, c.bottomRight.y}}));
    EXPECT_EQ(e.GuidePoints[GuideRight], (Line{{c.bottomRight.x, c.topLeft.y}, c.bottomRight}));
    // Placing the lines replaces the request by real coordinates, so the size can no longer be
    // read from them afterwards.
    EXPECT_FALSE(e.GuidesFixedSize());
  }
}

// The trim takes internal leading and descent off the text height as a share of all lines: 12 + 12
// = 24 out of 2 lines of 60. It happens for a fixed size or when measuring, and the placed lines
// then follow from the smaller height.
TEST(AutoPlaceGuides, TrimsTheBlockToTheLettersWhenMeasuringOrFixed) {
  // Each call starts from a new engine, because AutoPlaceGuides changes TextHeight and a second
  // run on the same object would trim the already trimmed value.
  auto place = [](bool fixedSize, bool measureOnly) {
    auto e = std::make_unique<TVuzuDO>(gdi::Rect{0, 0, 400, 300});
    e->TextWidth = 200;
    e->TextHeight = 120;
    e->TmInternalLeading = 12;
    e->TmDescent = 12;
    e->TmLineHeight = 60;
    e->LineCount = 2;
    if (fixedSize) {
      for (auto& line : e->GuidePoints) line.assign(2, GPoint{1, 1});
      e->GuidePoints[GuideRight][0] = {1, 50};
    }
    e->AutoPlaceGuides(fixedSize, measureOnly);
    return e;
  };
  EXPECT_EQ(place(false, true)->TextHeight, 96);  // (1 - 24 / 120) * 120
  EXPECT_EQ(place(true, false)->TextHeight, 96);
  auto untrimmed = place(false, false);
  EXPECT_EQ(untrimmed->TextHeight, 120);
  EXPECT_EQ(untrimmed->GuidePoints[GuideTop][0], (GPoint{12, 37}));  // k = round(376 / 200 * 120) = 226
  // Here k is 376 / 200 * 96 = 180.48, rounded to 180, and (300 - 180) / 2 puts the top at 60.
  // Without the trim the top is (300 - 226) / 2 = 37.
  EXPECT_EQ(place(false, true)->GuidePoints[GuideTop][0], (GPoint{12, 60}));  // k = 180

  // No line height to divide by: the block is left as measured.
  TVuzuDO e({0, 0, 400, 300});
  e.TextWidth = 200;
  e.TextHeight = 100;
  e.TmLineHeight = 0;
  e.AutoPlaceGuides(false, true);
  EXPECT_EQ(e.TextHeight, 100);
}

// The shape of a line is its inner points relative to the chord between its ends. Copying replaces
// the inner points of the target and leaves its ends, so the shared corners need no adjustment.
// The second argument mirrors the bulge to the other side of the chord: 220 becomes 280 about the
// chord at 250.
TEST(GuideEdits, CopyGuideShapeKeepsTheTargetEnds) {
  TVuzuDO e({0, 0, 400, 300});
  SetGuideRect(e, 50, 50, 350, 250);
  e.GuidePoints[GuideTop] = {{50, 50}, {200, 20}, {350, 50}};

  e.CopyGuideShape(GuideBottom, false);
  EXPECT_EQ(e.GuidePoints[GuideBottom], (Line{{50, 250}, {200, 220}, {350, 250}}));
  e.CopyGuideShape(GuideBottom, true);
  EXPECT_EQ(e.GuidePoints[GuideBottom], (Line{{50, 250}, {200, 280}, {350, 250}}));
  ExpectCornersJoined(e);

  // A slanted, longer target gets the source turned and stretched onto its chord: the
  // bulge of 30 below the middle becomes 30 * |target| / |source| beside the slanted chord.
  e.GuidePoints[GuideTop] = {{50, 50}, {350, 110}};
  // The top line's right end has just moved to (350, 110), so the right side has to be pulled
  // along before the corners can be expected to agree.
  e.JoinGuides(GuideTop);
  e.CopyGuideShape(GuideTop, false);
  // The chord (300, 60) has its middle at (200, 80). The perpendicular offset of 30 scales to (-6,
  // 30), which gives (194, 110).
  EXPECT_EQ(e.GuidePoints[GuideTop], (Line{{50, 50}, {194, 110}, {350, 110}}));
  ExpectCornersJoined(e);

  // Undo brings back the line it replaced.
  ASSERT_TRUE(e.Undo());
  EXPECT_EQ(e.GuidePoints[GuideTop], (Line{{50, 50}, {350, 110}}));
}

// With -1 as the target the bottom line is replaced entirely, ends included, by the top line moved
// down, here by 100 pixels. The sides are shortened to meet it at y = 150.
TEST(GuideEdits, CopyOfTheTopLineBecomesTheBottomLine) {
  TVuzuDO e({0, 0, 400, 300});
  SetGuideRect(e, 50, 50, 350, 250);
  e.GuidePoints[GuideTop] = {{50, 50}, {200, 20}, {350, 50}};
  EXPECT_TRUE(e.CopyGuideShape(-1, false));
  EXPECT_EQ(e.GuidePoints[GuideBottom], (Line{{50, 150}, {200, 120}, {350, 150}}));
  ExpectCornersJoined(e);
}

TEST(GuideEdits, CopyFromALineWithoutChordIsRefused) {
  TVuzuDO e({0, 0, 400, 300});
  SetGuideRect(e, 50, 50, 350, 250);
  // First and last point are equal, so there is no direction or length to turn and stretch the
  // shape by, although the line has an inner point.
  e.GuidePoints[GuideTop] = {{50, 50}, {200, 20}, {50, 50}};
  auto before = AllGuidePoints(e);
  EXPECT_FALSE(e.CopyGuideShape(GuideBottom, false));
  // A target index that names no line is refused as well. Both refusals have to leave the points
  // untouched, which the comparison below covers.
  EXPECT_FALSE(e.CopyGuideShape(7, false));
  EXPECT_EQ(AllGuidePoints(e), before);
}

// The middle is measured along the polyline, not between its ends and not by point count. Lines
// that have no usable middle leave the stored one alone, so the old values are set to something
// recognisable first.
TEST(GuideEdits, MiddlesLieHalfwayAlongEachLine) {
  TVuzuDO e({0, 0, 400, 300});
  e.GuidePoints[GuideTop] = {{0, 0}, {30, 0}, {30, 10}};  // 40 long: halfway is 20 along
  e.GuidePoints[GuideRight] = {{30, 0}, {30, 101}};
  e.GuidePoints[GuideBottom] = {{5, 5}, {5, 5}};  // no length: keeps the old middle
  e.GuidePoints[GuideLeft] = {{0, 0}};            // too few points: keeps the old middle
  e.GuideMiddles[GuideBottom] = {7, 7};
  e.GuideMiddles[GuideLeft] = {8, 8};
  e.ComputeGuideMiddles();
  EXPECT_EQ(e.GuideMiddles[GuideTop], (GPoint{20, 0}));
  EXPECT_EQ(e.GuideMiddles[GuideRight], (GPoint{30, 50}));  // 50.5 rounds to even
  EXPECT_EQ(e.GuideMiddles[GuideBottom], (GPoint{7, 7}));
  EXPECT_EQ(e.GuideMiddles[GuideLeft], (GPoint{8, 8}));
}

// Moving a line shifts its own points by the full offset, and the two neighbours are stretched so
// that their shared ends follow while their far ends stay. The opposite line does not change.
TEST(GuideEdits, MovingTheTopLineSlantsTheSides) {
  TVuzuDO e({0, 0, 400, 300});
  SetGuideRect(e, 50, 50, 350, 250);
  e.GuidePoints[GuideRight] = {{350, 50}, {350, 150}, {350, 250}};
  // Placed near the right edge on purpose: moved by 40 it would land at x = 430, and the limit is
  // 400 - 5 = 395.
  e.RotateHandle = {390, 37};
  e.SelectedGuide = GuideTop;
  e.MoveGuide({40, 0});
  EXPECT_EQ(e.GuidePoints[GuideTop], (Line{{90, 50}, {390, 50}}));
  EXPECT_EQ(e.GuidePoints[GuideBottom], (Line{{50, 250}, {350, 250}}));
  // The sides pivot about their bottom ends; an inner point stays on the stretched line.
  EXPECT_EQ(e.GuidePoints[GuideRight], (Line{{390, 50}, {370, 150}, {350, 250}}));
  EXPECT_EQ(e.GuidePoints[GuideLeft], (Line{{90, 50}, {50, 250}}));
  ExpectCornersJoined(e);
  // The centre handle takes the whole offset of the moved line, from (200, 150) to (240, 150).
  EXPECT_EQ(e.CenterHandle, (GPoint{240, 150}));
  EXPECT_EQ(e.RotateHandle, (GPoint{395, 37}));  // kept 5 pixels inside the image
}

// The same rule seen from a side: the top and bottom lines are now the neighbours, and their right
// ends are the pivots. The offset has both components, so a mix-up of x and y shows.
TEST(GuideEdits, MovingASideLineBendsTopAndBottomAboutTheirFarEnds) {
  TVuzuDO e({0, 0, 400, 300});
  SetGuideRect(e, 50, 50, 350, 250);
  e.SelectedGuide = GuideLeft;
  e.MoveGuide({-30, 20});
  EXPECT_EQ(e.GuidePoints[GuideLeft], (Line{{20, 70}, {20, 270}}));
  EXPECT_EQ(e.GuidePoints[GuideTop].back(), (GPoint{350, 50}));
  EXPECT_EQ(e.GuidePoints[GuideBottom].back(), (GPoint{350, 250}));
  ExpectCornersJoined(e);
}

// Stretching a neighbour relates its new chord to its old one, and here the old chord has length
// zero. The end must still follow the moved line without a division by that length.
TEST(GuideEdits, NeighbourOfNoLengthOnlyFollowsWithItsEnd) {
  TVuzuDO e({0, 0, 400, 300});
  SetGuideRect(e, 50, 50, 350, 50);  // the sides have no length
  e.SelectedGuide = GuideBottom;
  e.MoveGuide({0, 100});
  EXPECT_EQ(e.GuidePoints[GuideLeft], (Line{{50, 50}, {50, 150}}));
  EXPECT_EQ(e.GuidePoints[GuideRight], (Line{{350, 50}, {350, 150}}));
  ExpectCornersJoined(e);
}

// Inner points move with the ends here, as no line is a pivot for another. The centre handle goes
// along as well.
TEST(GuideEdits, MoveAllGuidesTranslatesEveryPoint) {
  TVuzuDO e({0, 0, 400, 300});
  SetGuideRect(e, 50, 50, 350, 250);
  e.GuidePoints[GuideTop] = {{50, 50}, {200, 20}, {350, 50}};
  e.MoveAllGuides({-10, 7});
  EXPECT_EQ(e.GuidePoints[GuideTop], (Line{{40, 57}, {190, 27}, {340, 57}}));
  EXPECT_EQ(e.GuidePoints[GuideBottom], (Line{{40, 257}, {340, 257}}));
  EXPECT_EQ(e.CenterHandle, (GPoint{190, 157}));
  ExpectCornersJoined(e);
}

// 50 + 2147483647 does not fit in 32 bits and stops at the maximum instead of wrapping to a
// negative value. 50 - 2147483647 does fit and stays exact. The centre handle is additionally held
// 5 pixels inside the 400 x 300 picture, hence (395, 5).
TEST(GuideEdits, HugeOffsetsSaturate) {
  TVuzuDO e({0, 0, 400, 300});
  SetGuideRect(e, 50, 50, 350, 250);
  e.MoveAllGuides({2147483647, -2147483647});
  EXPECT_EQ(e.GuidePoints[GuideTop][0], (GPoint{2147483647, -2147483597}));
  EXPECT_EQ(e.CenterHandle, (GPoint{395, 5}));
}

// Corners are numbered clockwise from the top left: 0, 1, 2, 3. Dragging one scales everything
// about the opposite corner, and the factor comes from the drag's start and end as seen from that
// fixed corner. The sizes of the effects are multiplied by the same factor, keeping their signs.
TEST(GuideScaling, DoublingAboutACornerScalesTheLengthParameters) {
  // Counts the calls by which the engine tells the user interface that effect values have changed;
  // one scaling is expected to cause one call.
  struct Panels : TVuzuDO::PanelRefresher {
    int refreshed = 0;
    void RefreshPanels() override { ++refreshed; }
  } panels;
  TVuzuDO e({0, 0, 400, 300});
  e.Panels = &panels;
  SetGuideRect(e, 10, 20, 110, 70);
  e.Outline.OutlineX = 3;
  e.Outline.OutlineY = -2;
  e.OutlineInner = -5;
  e.Shadow.ShadowX = -4;
  e.Shadow.ShadowY = 5;
  e.Bevel.BevelAddPixel = 7;
  const GPoint centre = e.CenterHandle, rotate = e.RotateHandle;

  // The bottom-right corner dragged by (100, 50) away from the fixed top-left corner.
  ASSERT_TRUE(e.ScaleGuides(2, {110, 70}, {100, 50}));
  EXPECT_EQ(e.GuidePoints[GuideTop], (Line{{10, 20}, {210, 20}}));
  EXPECT_EQ(e.GuidePoints[GuideBottom], (Line{{10, 120}, {210, 120}}));
  EXPECT_EQ(e.GuidePoints[GuideRight], (Line{{210, 20}, {210, 120}}));
  EXPECT_EQ(e.Outline.OutlineX, 6);
  EXPECT_EQ(e.Outline.OutlineY, -4);
  EXPECT_EQ(e.OutlineInner, -10);
  EXPECT_EQ(e.Shadow.ShadowX, -8);
  EXPECT_EQ(e.Shadow.ShadowY, 10);
  EXPECT_EQ(e.Bevel.BevelAddPixel, 14);
  EXPECT_EQ(e.Shadow.ShadowBlur, -1);  // no shadow stays no shadow
  // Unlike a move, scaling leaves both handles where they were.
  EXPECT_EQ(e.CenterHandle, centre);
  EXPECT_EQ(e.RotateHandle, rotate);
  EXPECT_EQ(panels.refreshed, 1);

  e.Shadow.ShadowBlur = 3;
  // The rectangle is now (10, 20)-(210, 120). Its top-left corner moves to (110, 70), halfway to
  // the fixed corner (210, 120), so the factor is 0.5.
  ASSERT_TRUE(e.ScaleGuides(0, {10, 20}, {100, 50}));  // half the size, about bottom-right
  EXPECT_EQ(e.GuidePoints[GuideTop], (Line{{110, 70}, {210, 70}}));
  EXPECT_EQ(e.Shadow.ShadowBlur, 2);  // 1.5 rounds to even
  EXPECT_EQ(panels.refreshed, 2);
}

// If the drag starts on the fixed corner, the starting distance is zero and no factor can be
// formed. The call reports false and must change neither lines nor effect sizes; a corner number
// past 3 is treated the same way.
TEST(GuideScaling, StartOnTheFixedCornerIsRefused) {
  TVuzuDO e({0, 0, 400, 300});
  SetGuideRect(e, 10, 20, 110, 70);
  e.Outline.OutlineX = 3;
  auto before = AllGuidePoints(e);
  EXPECT_FALSE(e.ScaleGuides(1, {10, 70}, {30, 30}));  // corner 3 is fixed and is the start
  EXPECT_FALSE(e.ScaleGuides(4, {110, 70}, {30, 30}));
  EXPECT_EQ(AllGuidePoints(e), before);
  EXPECT_EQ(e.Outline.OutlineX, 3);
}

// The turn is the angle between the handle's start and end as seen from the centre. With snapping,
// 30 degrees becomes 22.5, the nearest multiple of 22.5.
TEST(GuideRotation, TurnsAboutTheCentreAndSnapsToEighthsOfAQuarter) {
  struct Case {
    bool snap;
    double degrees;
  } cases[] = {{false, 30.0}, {true, 22.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.snap ? "snap" : "free");
    TVuzuDO e({0, 0, 400, 300});
    SetGuideRect(e, 100, 50, 300, 250);
    e.CenterHandle = {200, 150};
    // The handle taken from straight above the centre to 30 degrees counter-clockwise.
    const GPoint start{200, 50}, end{200 - 500, 150 - 866};
    e.RotateGuides(start, {end.x - start.x, end.y - start.y}, c.snap, false);
    // The handle stays exactly where it was dragged, even when the lines snap to another angle,
    // and here it may lie outside the picture.
    EXPECT_EQ(e.RotateHandle, end);
    for (GPoint corner : {GPoint{100, 50}, GPoint{300, 250}}) {
      GPoint turned = corner == GPoint{100, 50} ? e.GuidePoints[GuideTop].front() : e.GuidePoints[GuideBottom].back();
      double turn = ScreenDegrees(e.CenterHandle, turned) - ScreenDegrees(e.CenterHandle, corner);
      // Folding to -180..180 removes a possible full turn between the two angles. The corners are
      // about 141 pixels from the centre, so rounding to whole pixels shifts an angle by up to
      // roughly 0.3 degrees, within the tolerance.
      EXPECT_NEAR(std::remainder(turn, 360.0), c.degrees, 0.5);
    }
    ExpectCornersJoined(e);
  }
}

// The last argument moves the handle without turning the lines. A handle dropped on the centre has
// no angle, so the lines stay as they are even when turning is asked for, while the handle still
// takes the new position.
TEST(GuideRotation, KeepGuidesMovesOnlyTheHandleAndTheCentreHasNoDirection) {
  TVuzuDO e({0, 0, 400, 300});
  SetGuideRect(e, 100, 50, 300, 250);
  e.CenterHandle = {200, 150};
  auto before = AllGuidePoints(e);
  e.RotateGuides({200, 50}, {-100, 0}, false, true);
  EXPECT_EQ(AllGuidePoints(e), before);
  EXPECT_EQ(e.RotateHandle, (GPoint{100, 50}));
  e.RotateGuides({100, 50}, {100, 100}, false, false);  // onto the centre itself
  EXPECT_EQ(AllGuidePoints(e), before);
  EXPECT_EQ(e.RotateHandle, (GPoint{200, 150}));
  e.MoveCenterHandle({200, 150}, {-3, 4});
  EXPECT_EQ(e.CenterHandle, (GPoint{197, 154}));
}

// MoveGuidePoint takes the new position itself, not an offset. An end point carries the
// neighbour's copy of the corner along; an inner point has no second copy; an index past the last
// point is ignored.
TEST(GuidePoints, DraggingAnEndPointMovesTheSharedCorner) {
  TVuzuDO e({0, 0, 400, 300});
  SetGuideRect(e, 50, 50, 350, 250);
  e.GuidePoints[GuideBottom] = {{50, 250}, {200, 250}, {350, 250}};
  e.SelectedGuide = GuideBottom;
  e.SelectedPoint = 2;
  e.MoveGuidePoint({360, 270});
  EXPECT_EQ(e.GuidePoints[GuideRight].back(), (GPoint{360, 270}));
  e.SelectedPoint = 1;
  e.MoveGuidePoint({200, 280});
  EXPECT_EQ(e.GuidePoints[GuideBottom][1], (GPoint{200, 280}));
  e.SelectedPoint = 3;  // no such point
  e.MoveGuidePoint({0, 0});
  EXPECT_EQ(e.GuidePoints[GuideBottom], (Line{{50, 250}, {200, 280}, {360, 270}}));
  ExpectCornersJoined(e);
}

// Even indices are kept, and the last point is added when its index is odd: 4 points keep 0 and 2
// and then 3. Without that the line would lose its end and come off its neighbour.
TEST(GuidePoints, DecreaseKeepsEveryOtherPointAndTheLast) {
  struct Case {
    int count;
    std::vector<int> kept;
  } cases[] = {{2, {0, 1}}, {3, {0, 2}}, {4, {0, 2, 3}}, {5, {0, 2, 4}}, {6, {0, 2, 4, 5}}, {7, {0, 2, 4, 6}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    TVuzuDO e({0, 0, 400, 300});
    Line line;
    // The coordinates all differ, so keeping a wrong point cannot go unnoticed.
    for (int i = 0; i < c.count; ++i) line.push_back({10 * i, i * i});
    e.GuidePoints[GuideTop] = line;
    e.SelectedGuide = GuideTop;
    e.DecreaseGuidePoints();
    Line expected;
    for (int i : c.kept) expected.push_back(line[i]);
    EXPECT_EQ(e.GuidePoints[GuideTop], expected);
    EXPECT_EQ(e.UndoKind, c.count < 3 ? 0 : 1);  // nothing to undo when nothing changed
  }
}

// The inner points are dropped and the undo has to restore them from its own record, since the two
// remaining ends do not tell where they were. With no line selected the call does nothing.
TEST(GuidePoints, StraightenKeepsTheEnds) {
  TVuzuDO e({0, 0, 400, 300});
  e.GuidePoints[GuideLeft] = {{5, 5}, {0, 50}, {9, 100}, {5, 150}};
  e.SelectedGuide = GuideLeft;
  e.StraightenGuide();
  EXPECT_EQ(e.GuidePoints[GuideLeft], (Line{{5, 5}, {5, 150}}));
  ASSERT_TRUE(e.Undo());
  EXPECT_EQ(e.GuidePoints[GuideLeft].size(), 4u);
  e.SelectedGuide = -1;
  e.StraightenGuide();
  EXPECT_EQ(e.GuidePoints[GuideLeft].size(), 4u);
}

// Segment i runs from point i to point i + 1, so a line of three points has segments 0 and 1, and
// a new point goes in at index segment + 1. Deletion is limited to inner points, because the ends
// are corners shared with other lines.
TEST(GuidePoints, AddNeedsASegmentAndDeleteNeverTakesAnEnd) {
  struct Case {
    const char* name;
    int guide, segment;
    bool added;
  } adds[] = {{"no line selected", -1, 0, false},
              {"no segment found", GuideTop, -1, false},
              {"segment past the line", GuideTop, 2, false},
              {"first segment", GuideTop, 0, true},
              {"last segment", GuideTop, 1, true}};
  for (const Case& c : adds) {
    SCOPED_TRACE(c.name);
    TVuzuDO e({0, 0, 400, 300});
    SetGuideRect(e, 50, 50, 350, 250);
    e.GuidePoints[GuideTop] = {{50, 50}, {200, 40}, {350, 50}};
    e.SelectedGuide = static_cast<std::int16_t>(c.guide);
    e.NearestSegment = c.segment;
    EXPECT_EQ(e.AddGuidePoint({123, 45}), c.added);
    ASSERT_EQ(e.GuidePoints[GuideTop].size(), c.added ? 4u : 3u);
    if (c.added) {
      // The point is stored at the position given, without being projected onto the segment.
      EXPECT_EQ(e.GuidePoints[GuideTop][c.segment + 1], (GPoint{123, 45}));
      EXPECT_EQ(e.UndoKind, 7);
    }
  }

  struct Deletion {
    int guide, point;
    bool deleted;
  } deletions[] = {{-1, 1, false}, {GuideTop, 0, false}, {GuideTop, 2, false}, {GuideTop, 1, true}, {GuideTop, 5, false}};
  for (const Deletion& d : deletions) {
    SCOPED_TRACE(d.point);
    TVuzuDO e({0, 0, 400, 300});
    e.GuidePoints[GuideTop] = {{50, 50}, {200, 40}, {350, 50}};
    // Deletion reads the line from SelectedPointGuide, whereas adding reads it from SelectedGuide.
    e.SelectedPointGuide = d.guide;
    e.SelectedPoint = d.point;
    EXPECT_EQ(e.DeleteGuidePoint(), d.deleted);
    EXPECT_EQ(e.GuidePoints[GuideTop].size(), d.deleted ? 2u : 3u);
    if (d.deleted) {
      // The position of the deleted point is kept in the undo record, so that undoing can insert
      // it again.
      EXPECT_EQ(e.UndoDelta, (GPoint{200, 40}));
    }
  }
}

// Each operation records its own undo step the way its interactive caller does; undoing
// takes it back, and undoing the undo returns to what the operation left.
TEST(GuideUndo, EachGuideOperationUndoneTwiceReturnsToItsResult) {
  // The first five operations call SetUndoRecord themselves, before changing anything. Adding and
  // deleting a point record their step inside the engine.
  struct Case {
    const char* name;
    std::function<void(TVuzuDO&)> operation;
  } cases[] = {
      {"move one line",
       [](TVuzuDO& e) {
         e.SelectedGuide = GuideTop;
         e.SetUndoRecord(2, GuideTop, 40, -20);
         e.MoveGuide({40, -20});
         e.SelectedGuide = 2;  // the undo selects the moved line again
       }},
      {"move all lines",
       [](TVuzuDO& e) {
         // In a move record, -1 in place of a line number stands for all four lines.
         e.SelectedGuide = -1;
         e.SetUndoRecord(2, -1, -15, 25);
         e.MoveAllGuides({-15, 25});
       }},
      {"scale by a corner",
       [](TVuzuDO& e) {
         // The corner at (300, 250) moves to (400, 350) about (100, 50), a factor of 1.5, so the
         // shadow offset goes from 6 to 9. All points stay whole, which lets the undo match
         // exactly.
         e.Shadow.ShadowX = 6;
         e.SetUndoRecord(3, 2, 100, 100);
         e.ScaleGuides(2, e.GuideCorner(2), {100, 100});
       }},
      {"move the centre",
       [](TVuzuDO& e) {
         e.SetUndoRecord(5, 13, -7);
         e.MoveCenterHandle(e.CenterHandle, {13, -7});
       }},
      {"rotate",
       [](TVuzuDO& e) {
         // From above the centre to its right, which is clockwise. A quarter turn maps whole
         // pixels to whole pixels, so turning back loses nothing to rounding.
         const GPoint offset{100, 100};  // the handle a quarter turn round the centre
         e.SetUndoRecord(6, offset.x, offset.y);
         e.RotateGuides(e.RotateHandle, offset, false, false);
       }},
      {"add a point",
       [](TVuzuDO& e) {
         e.SelectedGuide = GuideBottom;
         e.NearestSegment = 0;
         e.AddGuidePoint({150, 260});
       }},
      {"delete a point",
       [](TVuzuDO& e) {
         e.SelectedPointGuide = GuideTop;
         e.SelectedPoint = 1;
         e.DeleteGuidePoint();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TVuzuDO e({0, 0, 400, 300});
    SetGuideRect(e, 100, 50, 300, 250);
    e.GuidePoints[GuideTop] = {{100, 50}, {200, 30}, {300, 50}};
    e.CenterHandle = {200, 150};
    e.RotateHandle = {200, 50};
    const auto before = AllGuidePoints(e);
    const GPoint centreBefore = e.CenterHandle, rotateBefore = e.RotateHandle;

    c.operation(e);
    const auto after = AllGuidePoints(e);
    const GPoint centreAfter = e.CenterHandle, rotateAfter = e.RotateHandle;
    const std::int32_t shadowAfter = e.Shadow.ShadowX;
    // An operation that did nothing would pass every comparison below. The centre is included
    // because moving it changes no guide point.
    ASSERT_TRUE(after != before || centreAfter != centreBefore) << "the operation changed nothing";

    ASSERT_TRUE(e.Undo());
    EXPECT_EQ(AllGuidePoints(e), before);
    EXPECT_EQ(e.CenterHandle, centreBefore);
    EXPECT_EQ(e.RotateHandle, rotateBefore);
    ExpectCornersJoined(e);

    // Undoing leaves a record of the opposite step, so a second call acts as a redo.
    ASSERT_TRUE(e.Undo());
    EXPECT_EQ(AllGuidePoints(e), after);
    EXPECT_EQ(e.CenterHandle, centreAfter);
    EXPECT_EQ(e.RotateHandle, rotateAfter);
    EXPECT_EQ(e.Shadow.ShadowX, shadowAfter);
    ExpectCornersJoined(e);
  }
}

// A record is refused when its line, corner or point does not exist or cannot be edited. The lines
// here have two points, so points 0 and 1 are both ends.
TEST(GuideUndo, RecordsNamingNothingAreNotKept) {
  TVuzuDO e({0, 0, 400, 300});
  SetGuideRect(e, 100, 50, 300, 250);
  struct Case {
    int kind, a, b;
  } cases[] = {{2, 4, 0}, {2, -2, 0}, {3, -1, 0}, {7, 5, 1}, {7, 0, 0}, {8, 0, 0}, {8, 0, 1}, {8, 9, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // A valid record is set first to show that a refused one also clears it; otherwise Undo would
    // take back an unrelated earlier step.
    e.SetUndoRecord(5, 1, 1);
    e.SetUndoRecord(c.kind, c.a, c.b);
    EXPECT_EQ(e.UndoKind, 0);
    EXPECT_FALSE(e.Undo());
  }
}

// The check returns an empty string for usable lines and otherwise describes the first problem
// found. An automatic request counts as usable although it holds no real lines yet.
TEST(GuideLinesProblem, NamesTheLineThatCannotHoldTheText) {
  struct Case {
    std::function<void(TVuzuDO&)> change;
    const char* says;  // empty: usable
  };
  const Case cases[] = {
      {[](TVuzuDO&) {}, ""},
      {[](TVuzuDO& e) { e.SetGuidesAutomatic(); }, ""},
      {[](TVuzuDO& e) { e.GuidePoints[GuideBottom] = {{10, 90}}; }, "guide line 2 (bottom) needs at least two points"},
      {[](TVuzuDO& e) { e.GuidePoints[GuideTop] = {{30, 30}, {30, 30}, {30, 30}}; },
       "guide line 0 (top) collapses to the point (30, 30)"},
      // A flat rectangle: the side lines have no height.
      {[](TVuzuDO& e) { SetGuideRect(e, 10, 50, 190, 50); }, "guide line 1 (right) collapses to the point (190, 50)"},
      {[](TVuzuDO& e) { e.GuidePoints[GuideLeft] = {{10, 10}, {0, 50}, {10, 10}}; },
       "guide line 3 (left) ends where it starts"},
      {[](TVuzuDO& e) {
         e.GuidePoints[GuideTop] = {{10, 10}, {100, 0}, {10, 10}};
         e.JoinGuides(GuideTop);
       },
       "the top corners of the guide lines coincide at (10, 10)"},
  };
  for (const Case& c : cases) {
    TVuzuDO e({0, 0, 200, 100});
    SetGuideRect(e, 10, 10, 190, 90);
    c.change(e);
    const std::string problem = e.GuideLinesProblem();
    // The empty string is a prefix of every string, so usable lines need their own comparison. The
    // other messages are matched by their beginning, which leaves room for further wording after
    // it.
    if (*c.says == 0)
      EXPECT_EQ(problem, "");
    else
      EXPECT_EQ(problem.rfind(c.says, 0), 0u) << problem;
  }
}

// Points scale separately in x and y, here by 800 / 400 = 2 and 300 / 200 = 1.5, so (200, 10)
// becomes (400, 15). The arguments are the old size, the new size, maximize, minimize and whether
// to scale the effect sizes; the new picture size is returned.
TEST(RescaleGuides, ScalesTheLinesAndTheEffectSizesToTheNewPicture) {
  TVuzuDO e({0, 0, 400, 200});
  e.GuidePoints[GuideTop] = {{20, 40}, {200, 10}, {380, 40}};
  e.GuidePoints[GuideBottom] = {{20, 160}, {380, 160}};
  e.JoinGuides(GuideTop);
  e.JoinGuides(GuideBottom);
  e.Outline.OutlineX = 3;
  e.Shadow.ShadowX = 5;
  e.Shadow.ShadowY = -5;
  e.Shadow.ShadowBlur = 7;
  e.Frame.FrameBGSize = 20;
  e.Bevel.BevelAddPixel = 2;
  e.OutlineInner = -4;
  // Filled just to show that a change of picture size empties it.
  e.DistanceMap.assign(10, 1);
  struct Panels : TVuzuDO::PanelRefresher {
    int refreshed = 0;
    void RefreshPanels() override { ++refreshed; }
  } panels;
  e.Panels = &panels;

  EXPECT_EQ(e.RescaleGuides(400, 200, 800, 300, false, false, true), (gdi::Extent{800, 300}));
  EXPECT_EQ(e.GuidePoints[GuideTop], (Line{{40, 60}, {400, 15}, {760, 60}}));
  EXPECT_EQ(e.GuidePoints[GuideBottom], (Line{{40, 240}, {760, 240}}));
  ExpectCornersJoined(e);
  EXPECT_EQ(e.ImageRect, (gdi::Rect{0, 0, 800, 300}));
  EXPECT_TRUE(e.DistanceMap.empty());
  // Lengths follow the ratio of the widths.
  EXPECT_EQ(e.Outline.OutlineX, 6);
  EXPECT_EQ(e.Shadow.ShadowX, 10);
  EXPECT_EQ(e.Shadow.ShadowY, -10);
  EXPECT_EQ(e.Shadow.ShadowBlur, 14);
  EXPECT_EQ(e.Frame.FrameBGSize, 40);
  EXPECT_EQ(e.Bevel.BevelAddPixel, 4);
  EXPECT_EQ(e.OutlineInner, -8);
  EXPECT_EQ(panels.refreshed, 1);

  // Without the effect sizes only the lines move; a shadow that is off stays off.
  e.Shadow.ShadowBlur = -1;
  e.RescaleGuides(800, 300, 400, 150, false, false, false);
  // Halving 15 gives 7.5, which is rounded to 8.
  EXPECT_EQ(e.GuidePoints[GuideTop], (Line{{20, 30}, {200, 8}, {380, 30}}));
  EXPECT_EQ(e.Shadow.ShadowX, 10);
  e.RescaleGuides(400, 150, 800, 300, false, false, true);
  // -1 means no shadow and must not be treated as a length, which would have turned it into -2.
  EXPECT_EQ(e.Shadow.ShadowBlur, -1);
}

// Both modes work from the box of the rendered text, not from the guide lines. Maximize stretches
// that box to the requested size; minimize ignores the requested size and derives the picture from
// the box.
TEST(RescaleGuides, MaximizeFillsThePictureAndMinimizeCropsToTheText) {
  auto engine = [] {
    auto e = std::make_unique<TVuzuDO>(gdi::Rect{0, 0, 400, 200});
    SetGuideRect(*e, 100, 50, 300, 150);
    // Rows count from the bottom: the text's box is 100..300 x 50..150 from the top.
    e->TextBounds = {100, 50, 300, 150};
    e->Shadow.ShadowX = 4;
    return e;
  };
  // Maximize: the box fills the new picture less the margin of 1, and the sizes scale.
  auto e = engine();
  EXPECT_EQ(e->RescaleGuides(400, 200, 802, 402, true, false, false), (gdi::Extent{802, 402}));
  // The box of 200 x 100 becomes 800 x 400, so the lines scale by 4. The shadow offset below
  // follows the picture widths instead: 4 * 802 / 400 is 8 after rounding.
  EXPECT_EQ(e->GuidePoints[GuideTop], (Line{{1, 1}, {801, 1}}));
  EXPECT_EQ(e->GuidePoints[GuideBottom], (Line{{1, 401}, {801, 401}}));
  EXPECT_EQ(e->Shadow.ShadowX, 8);  // switched on whatever was passed

  // Minimize: the picture is the box plus the margin, the box starts at (1, 1), sizes stay.
  e = engine();
  // The box of 200 x 100 plus 1 pixel on each side gives 202 x 102, whatever size was passed.
  EXPECT_EQ(e->RescaleGuides(400, 200, 999, 999, false, true, true), (gdi::Extent{202, 102}));
  EXPECT_EQ(e->GuidePoints[GuideTop], (Line{{1, 1}, {201, 1}}));
  EXPECT_EQ(e->ImageRect, (gdi::Rect{0, 0, 202, 102}));
  EXPECT_EQ(e->Shadow.ShadowX, 4);
  // With a frame the margin is 1 + FrameBGSize; a shadow that is on widens the box.
  e = engine();
  e->Frame.FrameStyle = 3;
  e->Frame.FrameBGSize = 10;
  e->Shadow.ShadowBlur = 2;
  e->ShadowBounds = {104, 40, 310, 146};
  // The joint box of text and shadow is 100..310 by 40..150, thus 210 x 110, and the margin of 11
  // is added on both sides.
  EXPECT_EQ(e->RescaleGuides(400, 200, 1, 1, false, true, false), (gdi::Extent{210 + 22, 110 + 22}));
  // Rows 40..150 from the bottom are 50..160 from the top, so the shadow extends the box downwards
  // and the top line still starts right at the margin.
  EXPECT_EQ(e->GuidePoints[GuideTop].front(), (GPoint{11, 11}));

  // With nothing rendered there is no box: both modes scale plainly.
  e = engine();
  e->TextBounds = {};
  EXPECT_EQ(e->RescaleGuides(400, 200, 800, 400, true, true, false), (gdi::Extent{800, 400}));
  EXPECT_EQ(e->GuidePoints[GuideTop], (Line{{200, 100}, {600, 100}}));
}

// A requested state must come through a rescale as a request, not be scaled like coordinates. In
// the fixed state the markers stay and the font size follows the heights: 60 * 300 / 200 = 90.
TEST(RescaleGuides, KeepsRequestedStatesAndRefusesEmptyPictures) {
  TVuzuDO automatic({0, 0, 400, 200});
  automatic.RescaleGuides(400, 200, 800, 400, false, false, true);
  EXPECT_TRUE(automatic.GuidesAutomatic());

  TVuzuDO fixed({0, 0, 400, 200});
  for (auto& line : fixed.GuidePoints) line.assign(2, GPoint{});
  fixed.GuidePoints[GuideTop][0] = {1, 1};
  fixed.GuidePoints[GuideBottom][1] = {1, 1};
  fixed.GuidePoints[GuideRight][0] = {0, 60};  // the font size
  ASSERT_TRUE(fixed.GuidesFixedSize());
  fixed.RescaleGuides(400, 200, 800, 300, false, false, false);
  EXPECT_TRUE(fixed.GuidesFixedSize());
  EXPECT_EQ(fixed.GuidePoints[GuideRight][0].y, 90);

  TVuzuDO e({0, 0, 400, 200});
  SetGuideRect(e, 10, 10, 390, 190);
  const auto before = AllGuidePoints(e);
  // An empty new picture and an empty old one both throw, and the check has to come before any
  // change so that lines and picture rectangle survive intact.
  EXPECT_THROW(e.RescaleGuides(400, 200, 0, 100, false, false, false), Error);
  EXPECT_THROW(e.RescaleGuides(0, 200, 100, 100, false, false, false), Error);
  EXPECT_EQ(AllGuidePoints(e), before);
  EXPECT_EQ(e.ImageRect, (gdi::Rect{0, 0, 400, 200}));
}
