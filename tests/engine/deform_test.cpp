/*
 * Builds small text paths and guide lines in a TVuzuDO, runs DeformPath on them and checks where
 * the points land. Each test starts from a rectangle of four guide lines, then bends a line,
 * changes a character curve or spoils an input before the call. Path points go in as tenths of a
 * pixel and come out in place as image pixels, so expectations compare them directly with the
 * guide coordinates. Refused inputs must return false and leave the path and TextBounds as they
 * were.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

#include "../tools/recording_host.h"
#include "engine/vuzu_do.h"
#include "guide_fixtures.h"

using namespace lwhirl;

namespace {

// Ten pixels. Path sizes should be multiples of it, or the last column and row stop short of the
// requested edge.
constexpr int GridStep = 100;

// A grid of points over (0, 0)-(width, height) in tenths of a pixel, row after row.
void SetGridPath(TVuzuDO& e, int width, int height) {
  e.PathPoints.clear();
  e.PathTypes.clear();
  // Both ends are included, so 3000 by 1800 gives 31 columns and 19 rows, 589 points in all.
  for (int y = 0; y <= height; y += GridStep)
    for (int x = 0; x <= width; x += GridStep) {
      e.PathPoints.push_back({x, y});
      // The first point is a move (6) and the rest are lines (2), which makes the grid one single
      // figure. This relies on the types having been cleared above.
      e.PathTypes.push_back(e.PathTypes.empty() ? 6 : 2);
    }
}

// Where the grid point (column, row) went.
gdi::Point GridPoint(const TVuzuDO& e, int width, int column, int row) {
  // The width must be the one given to SetGridPath, since it sets the row length: at 3000, column
  // 0 of row 1 is index 31.
  return e.PathPoints[static_cast<std::size_t>(row * (width / GridStep + 1) + column)];
}

// The y of a polyline running left to right, at x.
double LineY(const std::vector<GPoint>& line, double x) {
  // Takes the first segment whose right end reaches x, so the line must not be empty and its x
  // must rise. On the arch below, x = 100 lies 50/75 along the first segment, giving y = 100 -
  // 26.7 = 73.3.
  for (std::size_t j = 0; j + 1 < line.size(); ++j)
    if (x <= line[j + 1].x) {
      double t = (x - line[j].x) / (line[j + 1].x - line[j].x);
      return line[j].y + t * (line[j + 1].y - line[j].y);
    }
  // Right of the last point the line continues level.
  return line.back().y;
}

}  // namespace

TEST(DeformPath, UprightRectangleMapsTheTextBoxAffinely) {
  TVuzuDO e({0, 0, 400, 300});
  SetGuideRect(e, 50, 60, 350, 240);
  SetGridPath(e, 3000, 1800);
  ASSERT_TRUE(e.DeformPath());

  const int columns = 3000 / GridStep, rows = 1800 / GridStep;
  // The measured corners anchor the even spacing checked below, so the margin's exact size does
  // not matter there.
  const gdi::Point first = GridPoint(e, 3000, 0, 0), last = GridPoint(e, 3000, columns, rows);
  // Stretched to fill the rectangle, less the small margin the path box keeps.
  EXPECT_GE(first.x, 50);
  EXPECT_LE(first.x, 50 + 7);
  EXPECT_GE(first.y, 60);
  EXPECT_LE(first.y, 60 + 5);
  EXPECT_LE(last.x, 350);
  EXPECT_GE(last.x, 350 - 7);
  EXPECT_LE(last.y, 240);
  EXPECT_GE(last.y, 240 - 5);
  // Straight lines keep columns and rows straight and evenly spaced.
  for (int row = 0; row <= rows; ++row)
    for (int column = 0; column <= columns; ++column) {
      gdi::Point p = GridPoint(e, 3000, column, row);
      double x = first.x + (last.x - first.x) * column / static_cast<double>(columns);
      double y = first.y + (last.y - first.y) * row / static_cast<double>(rows);
      ASSERT_LE(std::abs(p.x - x), 1.0) << column << "," << row;
      ASSERT_LE(std::abs(p.y - y), 1.0) << column << "," << row;
    }
  // Bounds in bottom-up rows with a pixel to spare.
  EXPECT_EQ(e.TextBounds, (TextBox{first.x - 1, 300 - last.y - 1, last.x + 1, 300 - first.y + 1}));
}

TEST(DeformPath, ArchedTopBendsTheColumnsInsideTheEnvelope) {
  TVuzuDO e({0, 0, 400, 300});
  SetGuideRect(e, 50, 100, 350, 250);
  // The arch keeps the rectangle's upper corners as its ends, so it still meets the side lines.
  e.GuidePoints[GuideTop] = {{50, 100}, {125, 60}, {200, 40}, {275, 60}, {350, 100}};
  SetGridPath(e, 3000, 1000);
  ASSERT_TRUE(e.DeformPath());

  for (gdi::Point p : e.PathPoints) {
    ASSERT_GE(p.x, 50 - 1);
    ASSERT_LE(p.x, 350 + 1);
    ASSERT_LE(p.y, 250 + 1);
    // Smaller y is higher up, so this keeps points from rising above the arch.
    ASSERT_GE(p.y, LineY(e.GuidePoints[GuideTop], p.x) - 1) << p.x << "," << p.y;
  }
  const int columns = 3000 / GridStep, rows = 1000 / GridStep;
  // The top row follows the arch; the bottom row keeps the straight baseline.
  EXPECT_LT(GridPoint(e, 3000, columns / 2, 0).y, GridPoint(e, 3000, 0, 0).y - 40);
  // The middle column, 15 of 30, belongs near x = 200, where the arch peaks at y = 40.
  EXPECT_NEAR(GridPoint(e, 3000, columns / 2, 0).y, 40, 6);
  for (int column = 0; column <= columns; ++column)
    EXPECT_NEAR(GridPoint(e, 3000, column, rows).y, GridPoint(e, 3000, 0, rows).y, 1);
}

TEST(DeformPath, BulgingSideLineExtendsTheTopAndBottomChords) {
  TVuzuDO e({0, 0, 400, 300});
  SetGuideRect(e, 50, 100, 350, 250);
  e.GuidePoints[GuideLeft] = {{50, 100}, {10, 175}, {50, 250}};
  SetGridPath(e, 3000, 1000);
  ASSERT_TRUE(e.DeformPath());
  // Row 5 of 0 to 10 is halfway down, (100 + 250) / 2 = 175, level with the tip of the bulge.
  const gdi::Point middleLeft = GridPoint(e, 3000, 0, 1000 / GridStep / 2);
  EXPECT_LT(middleLeft.x, 20);
  EXPECT_GE(middleLeft.x, 10 - 2);
  EXPECT_NEAR(middleLeft.y, 175, 3);
}

TEST(DeformPath, UnevenCharacterCurveNarrowsItsBand) {
  TVuzuDO e({0, 0, 400, 300});
  SetGuideRect(e, 50, 60, 350, 240);
  // The first half of the curve covers only a twentieth of its length.
  e.CharDeformH = {{-500, 0}, {-490, 0}, {-480, 0}, {-470, 0}, {-460, 0},
                   {-450, 0}, {-200, 0}, {0, 0},    {250, 0},  {500, 0}};
  SetGridPath(e, 3000, 1800);
  ASSERT_TRUE(e.DeformPath());
  const int columns = 3000 / GridStep;
  // Evenly spaced, column 15 would sit near x = 200. A twentieth of the 300 pixels puts it near
  // 65, well below the limit of 80.
  EXPECT_LT(GridPoint(e, 3000, columns / 2, 0).x, 50 + 300 / 10);
  // Equal neighbours are allowed, because the squeezed columns can round to the same pixel, but
  // none may overtake another.
  for (int column = 1; column <= columns; ++column)
    EXPECT_GE(GridPoint(e, 3000, column, 0).x, GridPoint(e, 3000, column - 1, 0).x);
  EXPECT_GE(GridPoint(e, 3000, columns, 0).x, 350 - 7);
}

TEST(DeformPath, UnusableGuideLinesAreRefusedAndThePathKept) {
  const std::string notEnough =
      "Error in guide lines.\rYou need at least two points for a guide line.\rDraw with depressed button a line, please.";
  const std::string tooMany = "The guide lines consists of too many points. Make your guide lines a bit shorter please!";
  // Every change is applied to a set-up that is otherwise usable, so the refusal can be traced to
  // that change alone.
  struct Case {
    const char* name;
    std::function<void(TVuzuDO&)> change;
    std::string caption, text;  // empty: refused without a message
  } cases[] = {
      {"top line of one point", [](TVuzuDO& e) { e.GuidePoints[GuideTop] = {{50, 60}}; }, "Not enough points!",
       notEnough},
      {"left line without points", [](TVuzuDO& e) { e.GuidePoints[GuideLeft].clear(); }, "Not enough points!",
       notEnough},
      {"line too long for the walk", [](TVuzuDO& e) { SetGuideRect(e, 0, 60, 6554, 240); }, "Too many points",
       tooMany},
      {"lines too far apart", [](TVuzuDO& e) { e.GuidePoints[GuideBottom] = {{2000000000, 240}, {2000000300, 240}}; },
       "Too many points", tooMany},
      {"two points on one spot", [](TVuzuDO& e) { e.GuidePoints[GuideRight] = {{350, 60}, {350, 60}}; }, "", ""},
      {"side line ending where it starts",
       [](TVuzuDO& e) { e.GuidePoints[GuideRight] = {{350, 60}, {390, 150}, {350, 60}}; }, "", ""},
      {"top corners on one spot",
       [](TVuzuDO& e) {
         // The right line is moved to start at (50, 60) too, so the corner stays joined and only
         // the coinciding top ends are at fault.
         e.GuidePoints[GuideTop] = {{50, 60}, {200, 30}, {50, 60}};
         e.GuidePoints[GuideRight] = {{50, 60}, {350, 240}};
       },
       "", ""},
      {"no path", [](TVuzuDO& e) { e.PathPoints.clear(); }, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingHost host;
    TVuzuDO e({0, 0, 400, 300});
    SetGuideRect(e, 50, 60, 350, 240);
    SetGridPath(e, 3000, 1800);
    c.change(e);
    // Copied after the change, because the "no path" case empties the path itself.
    const auto path = e.PathPoints;
    const TextBox bounds = e.TextBounds;
    EXPECT_FALSE(e.DeformPath());
    EXPECT_EQ(e.PathPoints, path);
    EXPECT_EQ(e.TextBounds, bounds);
    if (c.caption.empty()) {
      EXPECT_TRUE(host.messages.empty());
    } else {
      // Must stop the test on failure, as the next lines index the first message.
      ASSERT_EQ(host.messages.size(), 1u);
      EXPECT_EQ(host.messages[0].caption, c.caption);
      EXPECT_EQ(host.messages[0].text, c.text);
    }
  }
}

// The 6553 pixel line is the accepted neighbour of the 6554 pixel one refused above.
TEST(DeformPath, ExtremeButUsableInputsStayInTheEnvelope) {
  struct Case {
    const char* name;
    gdi::Rect image;
    gdi::Rect guides;
    int pathWidth, pathHeight;
    std::function<void(TVuzuDO&)> change;
  } cases[] = {
      {"longest walkable line", {0, 0, 7000, 300}, {0, 0, 6553, 100}, 3000, 1000, nullptr},
      {"huge coordinates", {0, 0, 400, 300}, {2000000000, 2000000000, 2000000300, 2000000180}, 3000, 1800, nullptr},
      {"huge path coordinates", {0, 0, 400, 300}, {50, 60, 350, 240}, 2000000000, 2000000000, nullptr},
      {"curves too short to warp", {0, 0, 400, 300}, {50, 60, 350, 240}, 3000, 1800,
       [](TVuzuDO& e) {
         // One curve has a single point and the other none, yet the call must still succeed.
         e.CharDeformH = {{0, 0}};
         e.CharDeformV.clear();
       }},
      {"path of 65535 points", {0, 0, 400, 300}, {50, 60, 350, 240}, 0, 0,
       [](TVuzuDO& e) {
         e.PathPoints.clear();
         // The remainders scatter the points while keeping x in 0 to 3000 and y in 0 to 1800: i =
         // 100 gives (699, 1095).
         for (int i = 0; i < 65535; ++i) e.PathPoints.push_back({(i * 37) % 3001, (i * 101) % 1801});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TVuzuDO e(c.image);
    SetGuideRect(e, c.guides.left, c.guides.top, c.guides.right, c.guides.bottom);
    // A width of 0 means that the case's change supplies the path. Only points are filled in here,
    // never types.
    if (c.pathWidth > 0) {
      e.PathPoints = {{0, 0}, {c.pathWidth, 0}, {c.pathWidth, c.pathHeight}, {0, c.pathHeight}, {c.pathWidth / 2, 7}};
    }
    // An empty std::function throws when called, so cases with nullptr must be skipped.
    if (c.change) c.change(e);
    ASSERT_TRUE(e.DeformPath());
    for (gdi::Point p : e.PathPoints) {
      ASSERT_GE(p.x, c.guides.left - 1);
      ASSERT_LE(p.x, c.guides.right + 1);
      ASSERT_GE(p.y, c.guides.top - 1);
      ASSERT_LE(p.y, c.guides.bottom + 1);
    }
  }
}
