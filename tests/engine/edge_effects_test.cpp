#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "../tools/recording_host.h"
#include "engine/edge_effects.h"
#include "engine/vuzu_do.h"
#include "gdi/path.h"
#include "tools/random.h"

using namespace lwhirl;
using gdi::Point;

namespace {

constexpr std::uint8_t M = gdi::PT_MOVETO, L = gdi::PT_LINETO, LC = gdi::PT_LINETO | gdi::PT_CLOSEFIGURE,
                       B = gdi::PT_BEZIERTO, BC = gdi::PT_BEZIERTO | gdi::PT_CLOSEFIGURE;

struct Outline {
  std::vector<Point> points;
  std::vector<std::uint8_t> types;
  friend bool operator==(const Outline&, const Outline&) = default;
};

void PrintTo(const Outline& o, std::ostream* os) {
  for (std::size_t i = 0; i < o.points.size(); ++i)
    *os << "(" << o.points[i].x << "," << o.points[i].y << ")" << int(o.types[i]) << " ";
}

Outline Of(const gdi::Path& p) { return {p.points, p.types}; }

std::unique_ptr<TVuzuDO> Engine(const Outline& path, int style, int points, int x, int y, int seed = 0) {
  auto e = std::make_unique<TVuzuDO>(gdi::Rect{0, 0, 400, 300});
  e->PathPoints = path.points;
  e->PathTypes = path.types;
  e->Outline.OutlineStyle = static_cast<std::uint8_t>(style);
  e->Outline.OutlinePoints = points;
  e->Outline.OutlineX = x;
  e->Outline.OutlineY = y;
  e->Outline.OutlineSeed = seed;
  return e;
}

// A closed square of side 100 from (0, 0), clockwise on the screen.
const Outline kSquare{{{0, 0}, {100, 0}, {100, 100}, {0, 100}}, {M, L, L, LC}};

// A zigzag of long vertical and horizontal steps, closed at its end.
const Outline kSteps{{{0, 0}, {0, 10}, {0, 20}, {0, 30}, {0, 40}, {10, 40}, {10, 50}, {10, 60}, {20, 70}, {20, 80}},
                     {M, L, L, L, L, L, L, L, L, LC}};

}  // namespace

TEST(BuildEffectPath, WithoutAnEffectTheOutlineIsReplayedUnchanged) {
  // Lines and the font's own curves; the curves' control points are consumed.
  const Outline glyph{{{0, 0}, {10, 0}, {15, 5}, {15, 10}, {10, 15}, {30, 0}, {40, 0}, {40, 10}},
                      {M, L, B, B, BC, M, L, LC}};
  for (int style : {0, 1, 3, 4}) {
    SCOPED_TRACE(style);
    auto e = Engine(glyph, style, 100, 5, 5);
    EXPECT_EQ(Of(e->BuildEffectPath()), glyph);
    EXPECT_EQ(e->PathTypes, (std::vector<std::uint8_t>{M, L, B, 0, 0, M, L, LC}));
    EXPECT_EQ(Of(e->BuildEffectPath()), glyph);  // the consumed types give the same drawing
  }
  // Spacing set but no intensity: plain lines as well.
  auto e = Engine(kSteps, 0, 8, 0, 0);
  EXPECT_EQ(Of(e->BuildEffectPath()), kSteps);
}

TEST(BuildEffectPath, JagsAlternateAcrossTheStepDirection) {
  // Factors 1, 0, -1, 0, ...; X moves only steps with a vertical part, Y only those with a
  // horizontal part.
  struct Case {
    int x, y;
    std::vector<Point> expected;
  };
  const std::vector<Case> cases = {
      {5, 0, {{0, 0}, {5, 10}, {0, 20}, {-5, 30}, {0, 40}, {10, 40}, {10, 50}, {5, 60}, {20, 70}, {25, 80}}},
      {0, 3, {{0, 0}, {0, 10}, {0, 20}, {0, 30}, {0, 40}, {10, 43}, {10, 50}, {10, 60}, {20, 70}, {20, 80}}},
      {2, 4, {{0, 0}, {2, 10}, {0, 20}, {-2, 30}, {0, 40}, {10, 44}, {10, 50}, {8, 60}, {20, 70}, {22, 80}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    auto e = Engine(kSteps, 0, 8, c.x, c.y);
    const Outline expected{c.expected, kSteps.types};
    EXPECT_EQ(Of(e->BuildEffectPath()), expected);
    EXPECT_EQ(Of(e->BuildEffectPath()), expected);  // the alternation starts afresh
  }
}

TEST(BuildEffectPath, RandomStylesGiveTheSameOutlineOnEveryRender) {
  struct Case {
    int style;
    std::size_t pointsPerStep;  // drawn points per line point
  };
  for (Case c : {Case{1, 1}, Case{4, 4}, Case{3, 3}}) {
    SCOPED_TRACE(c.style);
    auto e = Engine(kSteps, c.style, 8, 6, 4, 4711);
    const gdi::Path first = e->BuildEffectPath();
    RandomSeed = 99;  // other users of the generator in between
    RandomBelow(1000);
    EXPECT_EQ(Of(e->BuildEffectPath()), Of(first));
    EXPECT_EQ(first.Count(), 1 + (kSteps.points.size() - 1) * c.pointsPerStep);

    e->Outline.OutlineSeed = 4712;
    EXPECT_NE(Of(e->BuildEffectPath()), Of(first));
  }
}

TEST(BuildEffectPath, RandomDisplacementsStayWithinTheIntensity) {
  // Jitter lands in a + X div 2 - [0, X) and b + Y div 2 - [0, Y); random bumps put their
  // control point in a + X - [0, 2X) and b + Y - [0, 2Y).
  const int X = 6, Y = 4;
  for (int style : {1, 4, 3}) {
    SCOPED_TRACE(style);
    auto e = Engine(kSteps, style, 8, X, Y, 123);
    const gdi::Path p = e->BuildEffectPath();
    std::size_t k = 1;
    for (std::size_t i = 1; i < kSteps.points.size(); ++i) {
      const Point target = kSteps.points[i];
      const int draws = style == 4 ? 4 : 1;
      for (int d = 0; d < draws; ++d) {
        if (style == 3) {
          const Point c1 = p.points[k], c2 = p.points[k + 1], end = p.points[k + 2];
          EXPECT_EQ(c1, c2);
          EXPECT_EQ(end, target);
          EXPECT_GE(c1.x, target.x + X - (2 * X - 1));
          EXPECT_LE(c1.x, target.x + X);
          EXPECT_GE(c1.y, target.y + Y - (2 * Y - 1));
          EXPECT_LE(c1.y, target.y + Y);
          k += 3;
        } else {
          const Point q = p.points[k++];
          EXPECT_GE(q.x, target.x + X / 2 - (X - 1));
          EXPECT_LE(q.x, target.x + X / 2);
          EXPECT_GE(q.y, target.y + Y / 2 - (Y - 1));
          EXPECT_LE(q.y, target.y + Y / 2);
        }
      }
    }
    EXPECT_EQ(k, p.Count());
  }
}

TEST(BuildEffectPath, BumpsArchEveryLongEnoughStep) {
  // Spacing 8: steps shorter than 5 pixels are skipped. The control point is (X, Y) from the
  // step's start turned to the step's direction; round the square all of them meet in the
  // middle.
  const Outline square{{{0, 0}, {3, 0}, {100, 0}, {100, 100}, {100, 102}, {0, 100}, {0, 0}}, {M, L, L, L, L, L, LC}};
  auto e = Engine(square, 2, 8, 50, 50);
  const Outline expected{{{0, 0}, {50, 50}, {50, 50}, {100, 0}, {50, 50}, {50, 50}, {100, 100}, {50, 50}, {50, 50},
                          {0, 100}, {50, 50}, {50, 50}, {0, 0}},
                         {M, B, B, B, B, B, B, B, B, B, B, B, BC}};
  EXPECT_EQ(Of(e->BuildEffectPath()), expected);

  // A diagonal step: the offset (10, 0) turned by the direction's angle less a quarter turn.
  auto d = Engine({{{0, 0}, {30, 40}}, {M, LC}}, 2, 8, 10, 0);
  const gdi::Path p = d->BuildEffectPath();
  ASSERT_EQ(p.Count(), 4u);
  const double phi = std::atan(30.0 / 40.0) - std::numbers::pi / 2;
  EXPECT_EQ(p.points[1], (Point{static_cast<int>(std::lround(10 * std::cos(phi))),
                                static_cast<int>(std::lround(-10 * std::sin(phi)))}));
}

TEST(BuildEffectPath, SmoothedOutlineRunsCurvesThroughEveryCorner) {
  // Fineness 100 with the bump style: each straight piece becomes a curve. The figure is
  // redrawn from its second point, its first point is passed on the way back.
  auto flat = Engine(kSquare, 2, 100, 0, 0);
  const Outline flatExpected{{{100, 0}, {100, 0}, {100, 100}, {100, 100}, {100, 100}, {0, 100}, {0, 100},
                              {0, 100}, {0, 0}, {0, 0}, {0, 0}, {100, 0}, {100, 0}},
                             {M, B, B, B, B, B, B, B, B, B, B, B, BC}};
  EXPECT_EQ(Of(flat->BuildEffectPath()), flatExpected);

  // With intensity the tangents bend outwards: on the right side the first control point is
  // 30/30 of the side along it, turned by 45 degrees away from the square.
  auto round = Engine(kSquare, 2, 100, 30, 30);
  const gdi::Path p = round->BuildEffectPath();
  ASSERT_EQ(p.Count(), 13u);
  EXPECT_EQ(p.points[1], (Point{171, 71}));
  EXPECT_EQ(p.points[2], (Point{171, 29}));
  // The square is symmetric under a quarter turn about its centre, and so are the curves.
  auto turn = [](Point q) { return Point{100 - q.y, q.x}; };
  for (std::size_t seg = 0; seg + 1 < 4; ++seg)
    for (std::size_t k = 1; k <= 3; ++k)
      EXPECT_EQ(turn(p.points[seg * 3 + k]), p.points[(seg + 1) * 3 + k]) << seg << "," << k;
}

TEST(BuildEffectPath, SmoothedOutlineKeepsShortStepsStraight) {
  const Outline path{{{0, 0}, {50, 0}, {52, 1}, {52, 50}, {0, 50}}, {M, L, L, L, LC}};
  auto e = Engine(path, 2, 100, 0, 0);
  const gdi::Path p = e->BuildEffectPath();
  // (52, 1) lies within 5 pixels of (50, 0): a plain line, all else curves.
  ASSERT_GE(p.Count(), 3u);
  EXPECT_EQ(p.points[0], (Point{0, 0}));
  EXPECT_EQ(p.types[0], M);
  std::size_t lines = 0;
  for (std::size_t i = 0; i < p.Count(); ++i)
    if ((p.types[i] & ~gdi::PT_CLOSEFIGURE) == L) {
      ++lines;
      EXPECT_EQ(p.points[i], (Point{52, 1}));
    }
  EXPECT_EQ(lines, 1u);
  EXPECT_EQ(p.types.back(), BC);
}

TEST(BuildEffectPath, DegeneratePathsDrawWhatTheyCan) {
  struct Case {
    const char* what;
    Outline path;
    int style, points;
  };
  const std::vector<Case> cases = {
      {"empty", {}, 2, 8},
      {"a lone move", {{{5, 5}}, {M}}, 0, 8},
      {"a curve cut short", {{{0, 0}, {5, 5}, {9, 9}}, {M, B, B}}, 0, 100},
      {"a line without a move", {{{10, 10}, {20, 10}}, {L, LC}}, 2, 100},
      {"repeated points", {{{1, 1}, {1, 1}, {1, 1}, {1, 1}}, {M, L, L, LC}}, 2, 8},
      {"repeated points, smoothed", {{{1, 1}, {1, 1}, {1, 1}, {1, 1}}, {M, L, L, LC}}, 2, 100},
      {"unknown types", {{{0, 0}, {5, 0}, {5, 5}}, {M, 9, LC}}, 0, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto e = Engine(c.path, c.style, c.points, 5, 5);
    const gdi::Path p = e->BuildEffectPath();
    ASSERT_EQ(p.points.size(), p.types.size());
    if (!p.Empty()) {
      EXPECT_EQ(p.types.front(), M);
      EXPECT_TRUE(p.types.back() & gdi::PT_CLOSEFIGURE);
    }
  }
}

TEST(AngleBetween, SignedAngleOfTwoDirections) {
  const double pi = std::numbers::pi;
  struct Case {
    Point v, a, b;
    double expected;
  };
  for (Case c : {Case{{0, 0}, {10, 0}, {0, 10}, -pi / 2}, Case{{0, 0}, {0, 10}, {10, 0}, pi / 2},
                 Case{{5, 5}, {6, 5}, {4, 5}, pi}, Case{{0, 0}, {3, 4}, {6, 8}, 0},
                 Case{{0, 0}, {0, 0}, {1, 1}, pi}, Case{{2, 2}, {3, 3}, {2, 2}, pi},
                 Case{{0, 0}, {10, 0}, {10, 10}, -pi / 4}}) {
    EXPECT_NEAR(AngleBetween(c.v, c.a, c.b), c.expected, 1e-12);
  }
}

TEST(DensifyPath, ResamplesTheOutlineInTenths) {
  // Spacing 3 pixels = 30 tenths. Each walk keeps its first position until the next lies 30
  // tenths from the last kept one, sliding the last entry along meanwhile.
  auto e = Engine({{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {M, L, L, LC}}, 0, 3, 2, 2);
  e->DensifyPath();
  const Outline expected{{{0, 0},
                          {29, 0}, {59, 0}, {89, 0}, {99, 0},
                          {100, 29}, {100, 59}, {100, 89}, {100, 99},
                          {71, 100}, {41, 100}, {11, 100}, {1, 100},
                          {0, 71}, {0, 41}, {0, 11}, {0, 1}},
                         {M, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, LC}};
  EXPECT_EQ((Outline{e->PathPoints, e->PathTypes}), expected);

  // A spacing longer than the sides keeps one point per side, and every figure its move.
  auto wide = Engine({{{0, 0}, {10, 0}, {10, 10}, {20, 20}, {30, 20}}, {M, L, LC, M, LC}}, 0, 1000, 2, 2);
  wide->DensifyPath();
  const Outline wideExpected{{{0, 0}, {99, 0}, {100, 99}, {1, 1}, {200, 200}, {299, 200}, {201, 200}},
                             {M, L, L, LC, M, L, LC}};
  EXPECT_EQ((Outline{wide->PathPoints, wide->PathTypes}), wideExpected);
}

TEST(DensifyPath, StopsAtTheLimitAndSaysSoOnce) {
  RecordingHost host;
  // Spacing 0 keeps every tenth-pixel position: two long figures are far over the limit.
  auto e = Engine({{{0, 0}, {5000, 0}, {5000, 10}, {0, 300}, {4000, 300}, {0, 310}}, {M, L, LC, M, L, LC}}, 0, 0,
                     2, 2);
  e->DensifyPath();
  EXPECT_EQ(e->PathCount(), 65535);
  EXPECT_EQ(e->PathTypes.size(), 65535u);
  EXPECT_EQ(e->PathTypes[0], M);
  // The buffer fills on the first figure's way back: the last point closes it.
  EXPECT_EQ(e->PathPoints[65534].x, 50000 - (65534 - 50101));
  EXPECT_NEAR(e->PathPoints[65534].y, 100.0 * (50000 - (65534 - 50101)) / 50000, 1.0);
  EXPECT_EQ(e->PathTypes[65534], LC);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text,
            ">The text consists of too many points. Shorten the text or change the outline style.< 65535");

  // Just below the limit nothing is said.
  RecordingHost quiet;
  auto fits = Engine({{{0, 0}, {6553, 0}}, {M, L}}, 0, 0, 2, 2);
  fits->DensifyPath();
  EXPECT_EQ(fits->PathCount(), 65531);
  EXPECT_TRUE(quiet.messages.empty());
}

TEST(DensifyPath, ReportsPointsOfUnknownType) {
  RecordingHost host;
  auto e = Engine({{{0, 0}, {5, 5}, {10, 0}, {10, 10}}, {M, B, L, LC}}, 0, 1000, 2, 2);
  e->DensifyPath();
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, ">AddPath ss< 1");
  // The curve point is dropped, but the walk to the next point still starts at it.
  EXPECT_EQ((Outline{e->PathPoints, e->PathTypes}), (Outline{{{0, 0}, {99, 1}, {100, 99}, {1, 1}}, {M, L, L, LC}}));

  auto empty = Engine({}, 0, 8, 2, 2);
  empty->DensifyPath();
  EXPECT_EQ(empty->PathCount(), 0);
}
