#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/error.h"

#include "gdi/bitmap.h"
#include "gdi/canvas.h"
#include "gdi/flatten.h"
#include "gdi/path.h"

using namespace gdi;

namespace {

double DistanceToSegment(PointF p, PointF a, PointF b) {
  const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
  double t = len2 == 0 ? 0 : ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2;
  t = std::fmax(0, std::fmin(1, t));
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

PointF Cubic(const PointF c[4], double t) {
  const double u = 1 - t;
  return {u * u * u * c[0].x + 3 * u * u * t * c[1].x + 3 * u * t * t * c[2].x + t * t * t * c[3].x,
          u * u * u * c[0].y + 3 * u * u * t * c[1].y + 3 * u * t * t * c[2].y + t * t * t * c[3].y};
}

// Largest distance from the curve to the polyline through `pts` (starting at the curve's start).
double Deviation(const PointF c[4], const std::vector<PointF>& pts) {
  std::vector<PointF> line{c[0]};
  line.insert(line.end(), pts.begin(), pts.end());
  double worst = 0;
  for (int i = 0; i <= 2000; ++i) {
    PointF p = Cubic(c, i / 2000.0);
    double best = 1e300;
    for (std::size_t k = 0; k + 1 < line.size(); ++k) best = std::fmin(best, DistanceToSegment(p, line[k], line[k + 1]));
    worst = std::fmax(worst, best);
  }
  return worst;
}

// The structural rules every recorded path keeps.
void ExpectWellFormed(const Path& p) {
  ASSERT_EQ(p.points.size(), p.types.size());
  ASSERT_FALSE(p.Empty());
  EXPECT_EQ(p.types[0], PT_MOVETO);
  int bezierRun = 0;
  for (std::size_t i = 0; i < p.types.size(); ++i) {
    const int t = p.types[i] & ~PT_CLOSEFIGURE;
    EXPECT_TRUE(t == PT_MOVETO || t == PT_LINETO || t == PT_BEZIERTO) << i;
    if (t == PT_BEZIERTO) {
      ++bezierRun;
      if (p.types[i] & PT_CLOSEFIGURE) {
EXPECT_EQ(bezierRun % 3, 0) << "close bit inside a triple at " << i;
}
    } else {
      EXPECT_EQ(bezierRun % 3, 0) << "Bezier run cut at " << i;
      bezierRun = 0;
    }
    if (t == PT_MOVETO && i > 0) {
EXPECT_NE(p.types[i - 1], PT_MOVETO) << "empty figure before " << i;
}
  }
  EXPECT_EQ(bezierRun % 3, 0);
}

}  // namespace

TEST(Flatten, BeziersStayWithinAQuarterPixel) {
  const PointF curves[][4] = {
      {{0, 0}, {30, -40}, {70, 40}, {100, 0}},     // S-curve
      {{0, 0}, {100, 100}, {0, 100}, {100, 0}},    // loop
      {{0, 0}, {50, 80}, {50, 80}, {0, 0}},        // cusp back to the start
      {{3, 3}, {3, 3}, {3, 3}, {3, 3}},            // a point
      {{0, 0}, {0.3, 0.1}, {0.6, 0.2}, {1, 0.1}},  // tiny
      {{-500, 200}, {1500, -900}, {-1200, 700}, {800, 800}},
  };
  for (const auto& c : curves) {
    std::vector<PointF> out;
    FlattenBezier(c[0], c[1], c[2], c[3], kFlattenTolerance, out);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.back().x, c[3].x);
    EXPECT_EQ(out.back().y, c[3].y);
    EXPECT_LE(Deviation(c, out), kFlattenTolerance) << c[1].x;
  }
  std::vector<PointF> huge;
  FlattenBezier({-2e9, -2e9}, {2e9, -2e9}, {-2e9, 2e9}, {2e9, 2e9}, kFlattenTolerance, huge);
  EXPECT_LE(huge.size(), 20000u);  // capped, not billions of points
}

TEST(Flatten, FlattenedPathHasIntegerLinesAndKeepsFigures) {
  Path p;
  p.MoveTo({0, 0});
  p.BezierTo({30, -40}, {70, 40}, {100, 0});
  p.LineTo({100, 50});
  p.CloseFigure();
  p.MoveTo({200, 200});
  p.BezierTo({210, 180}, {230, 180}, {240, 200});
  p.CloseFigure();  // closes on the Bezier's end point

  // Control points marked 0 by a consumer read the same as Bezier-to points.
  Path consumed = p;
  for (std::size_t i = 0; i < consumed.types.size(); ++i)
    if (consumed.types[i] == PT_BEZIERTO) consumed.types[i] = 0;

  for (const Path* in : {&p, &consumed}) {
    Path f = FlattenedPath(*in);
    ExpectWellFormed(f);
    int moves = 0, closes = 0;
    for (std::size_t i = 0; i < f.types.size(); ++i) {
      EXPECT_NE(f.types[i] & ~PT_CLOSEFIGURE, PT_BEZIERTO);
      if (f.types[i] == PT_MOVETO) ++moves;
      if (f.types[i] & PT_CLOSEFIGURE) ++closes;
      if (i > 0 && f.types[i] != PT_MOVETO) {
EXPECT_NE(f.points[i], f.points[i - 1]) << "repeated point " << i;
}
    }
    EXPECT_EQ(moves, 2);
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(f.points.back(), (Point{240, 200}));
    EXPECT_EQ(f.types.back(), PT_LINETO | PT_CLOSEFIGURE);
    EXPECT_GT(f.Count(), 10u);
    // Rounded points stay within the tolerance plus half a diagonal pixel of the curve.
    const PointF c[4] = {{0, 0}, {30, -40}, {70, 40}, {100, 0}};
    for (std::size_t i = 1; i < f.Count() && f.points[i] != Point{100, 0}; ++i) {
      double best = 1e300;
      for (int k = 0; k <= 2000; ++k) {
        PointF q = Cubic(c, k / 2000.0);
        best = std::fmin(best, std::hypot(q.x - f.points[i].x, q.y - f.points[i].y));
      }
      EXPECT_LE(best, kFlattenTolerance + 0.71);
    }
  }
  // A Bezier cut short by the end of the path reads as lines instead of being lost.
  Path cut;
  cut.MoveTo({0, 0});
  cut.points.push_back({5, 5});
  cut.types.push_back(PT_BEZIERTO);
  EXPECT_EQ(FlattenedPath(cut).points, (std::vector<Point>{{0, 0}, {5, 5}}));
}

// Each curve is capped on its own, so only a whole path of far-flung curves passes the cap:
// it is refused with a message, not flattened into gigabytes of points.
TEST(Flatten, AWholePathOfFarFlungCurvesIsRefused) {
  gdi::Path path;
  path.MoveTo({0, 0});
  for (int i = 0; i < 300; ++i) path.BezierTo({1000000000, -1000000000}, {-1000000000, 1000000000}, {i, 0});
  try {
    gdi::FlattenedPath(path);
    FAIL() << "flattened";
  } catch (const lwhirl::Error& e) {
    EXPECT_NE(std::string(e.what()).find("too complex"), std::string::npos) << e.what();
  }
  path.Clear();
  path.MoveTo({0, 0});
  for (int i = 0; i < 20; ++i) path.BezierTo({1000000000, -1000000000}, {-1000000000, 1000000000}, {i, 0});
  EXPECT_LE(gdi::FlattenedPath(path).Count(), gdi::kMaxFlattenedPoints);
}

TEST(PathRecording, TypesAsRecorded) {
  Bitmap bmp(50, 50);
  const Bitmap before = bmp;
  Canvas dc(bmp);
  dc.BeginPath();
  dc.MoveTo(1, 1);
  dc.LineTo(5, 1);
  const Point curve[] = {{6, 2}, {7, 3}, {8, 8}};
  dc.PolyBezierTo(curve);
  EXPECT_TRUE(dc.CloseFigure());
  EXPECT_FALSE(dc.CloseFigure());  // nothing open any more
  dc.MoveTo(20, 20);
  dc.MoveTo(21, 21);  // a move without drawing adds nothing
  dc.LineTo(25, 21);
  dc.Rectangle(10, 10, 20, 30);
  dc.Ellipse(0, 0, 20, 10);
  const Point line[] = {{1, 40}, {9, 40}, {9, 45}};
  dc.Polyline(line);
  dc.MoveTo(30, 30);
  EXPECT_TRUE(dc.EndPath());
  EXPECT_EQ(bmp, before);  // recording draws nothing

  Path p;
  ASSERT_TRUE(dc.GetPath(p));
  ExpectWellFormed(p);
  const std::vector<std::uint8_t> expected = {
      6, 2, 4, 4, 5,                      // line and curve, closed
      6, 2,                               // from the last move
      6, 2, 2, 3,                         // rectangle
      6, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 5,  // ellipse: four quarter arcs
      6, 2, 2,                            // polyline, open
  };
  EXPECT_EQ(p.types, expected);
  EXPECT_EQ(p.points[5], (Point{21, 21}));
  EXPECT_EQ(p.points[7], (Point{20, 10}));  // rectangle from its top-right corner
  EXPECT_EQ(p.points[11], (Point{20, 5}));  // ellipse from its right-most point
  EXPECT_EQ(p.points[23], (Point{20, 5}));  // and back to it
  EXPECT_EQ(p.points[14], (Point{10, 0}));  // top of the ellipse after the first arc
}

TEST(PathRecording, StatesAndConsumers) {
  Bitmap bmp(20, 20);
  Canvas dc(bmp);
  Path p;
  EXPECT_FALSE(dc.GetPath(p));
  EXPECT_FALSE(dc.FillPath());
  EXPECT_FALSE(dc.EndPath());
  dc.BeginPath();
  dc.Rectangle(0, 0, 10, 10);
  EXPECT_FALSE(dc.GetPath(p));  // still open
  EXPECT_FALSE(dc.FillPath());
  dc.AbortPath();
  EXPECT_FALSE(dc.EndPath());

  // Each consumer takes the path away.
  using Consumer = bool (Canvas::*)();
  for (Consumer use : {&Canvas::FillPath, &Canvas::StrokePath, &Canvas::StrokeAndFillPath}) {
    dc.BeginPath();
    dc.Rectangle(0, 0, 10, 10);
    dc.EndPath();
    EXPECT_TRUE((dc.*use)());
    EXPECT_FALSE(dc.GetPath(p));
    EXPECT_FALSE((dc.*use)());
  }

  // A new BeginPath discards the previous figures; FlattenPath replaces curves.
  dc.BeginPath();
  dc.Rectangle(0, 0, 5, 5);
  dc.BeginPath();
  dc.Ellipse(0, 0, 16, 12);
  dc.EndPath();
  ASSERT_TRUE(dc.FlattenPath());
  ASSERT_TRUE(dc.GetPath(p));
  ExpectWellFormed(p);
  EXPECT_EQ(p.types.front(), PT_MOVETO);
  EXPECT_EQ(p.types.back(), PT_LINETO | PT_CLOSEFIGURE);
  for (std::size_t i = 1; i < p.Count(); ++i) {
    EXPECT_EQ(p.types[i] & ~PT_CLOSEFIGURE, PT_LINETO);
    // On the ellipse within the tolerance plus rounding.
    const double ex = (p.points[i].x - 8.0) / 8.0, ey = (p.points[i].y - 6.0) / 6.0;
    EXPECT_NEAR(std::hypot(ex, ey), 1.0, 0.15) << i;
  }
}

TEST(PathRecording, TextOutputCanAppendOutlines) {
  Bitmap bmp(10, 10);
  Canvas dc(bmp);
  EXPECT_EQ(dc.OpenPath(), nullptr);
  dc.BeginPath();
  ASSERT_NE(dc.OpenPath(), nullptr);
  dc.MoveTo(1, 1);
  dc.LineTo(2, 2);
  Path glyph;
  glyph.MoveTo({5, 5});
  glyph.LineTo({6, 5});
  glyph.LineTo({5, 5});
  glyph.CloseFigure();
  dc.AppendToPath(glyph);
  dc.LineTo(3, 3);  // continues from the current position as a new figure
  dc.EndPath();
  Path p;
  ASSERT_TRUE(dc.GetPath(p));
  EXPECT_EQ(p.types, (std::vector<std::uint8_t>{6, 2, 6, 2, 3, 6, 2}));
  EXPECT_EQ(p.points[5], (Point{2, 2}));
}
