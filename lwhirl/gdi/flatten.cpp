#include "gdi/flatten.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/error.h"

namespace gdi {

namespace {

// A curve whose control points lie millions of pixels apart is nonsense input; its point count
// is capped so it cannot exhaust memory.
constexpr int kMaxSegments = 16384;

Point RoundPoint(PointF p) {
  auto round = [](double v) {
    v = std::nearbyint(v);
    return static_cast<std::int32_t>(std::clamp(v, -2147483648.0, 2147483647.0));
  };
  return {round(p.x), round(p.y)};
}

PointF ToF(Point p) { return {static_cast<double>(p.x), static_cast<double>(p.y)}; }

}  // namespace

void FlattenBezier(PointF p0, PointF p1, PointF p2, PointF p3, double tolerance, std::vector<PointF>& out) {
  // |B''| <= 6 L with L the larger second difference of the control points; a chord over a
  // parameter step h deviates at most h^2 |B''| / 8, so n = sqrt(3 L / (4 tol)) segments suffice.
  double ax = p0.x - 2 * p1.x + p2.x, ay = p0.y - 2 * p1.y + p2.y;
  double bx = p1.x - 2 * p2.x + p3.x, by = p1.y - 2 * p2.y + p3.y;
  double l = std::max(std::hypot(ax, ay), std::hypot(bx, by));
  double want = std::ceil(std::sqrt(0.75 * l / std::max(tolerance, 1e-6)));
  int n = static_cast<int>(std::clamp(want, 1.0, static_cast<double>(kMaxSegments)));
  for (int i = 1; i < n; ++i) {
    double t = static_cast<double>(i) / n, u = 1 - t;
    double c0 = u * u * u, c1 = 3 * u * u * t, c2 = 3 * u * t * t, c3 = t * t * t;
    out.push_back({c0 * p0.x + c1 * p1.x + c2 * p2.x + c3 * p3.x, c0 * p0.y + c1 * p1.y + c2 * p2.y + c3 * p3.y});
  }
  out.push_back(p3);
}

Path FlattenedPath(const Path& path) {
  Path out;
  const std::size_t n = std::min(path.points.size(), path.types.size());
  Point current{}, figureStart{};
  bool inFigure = false;
  std::vector<PointF> curve;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t type = path.types[i] & ~PT_CLOSEFIGURE;
    const Point p = path.points[i];
    if (type == PT_MOVETO) {
      out.MoveTo(p);
      current = figureStart = p;
      inFigure = true;
      if (path.types[i] & PT_CLOSEFIGURE) inFigure = false;
      continue;
    }
    if (!inFigure) {  // a segment without its move-to starts where the pen is
      out.MoveTo(current);
      figureStart = current;
      inFigure = true;
    }
    bool closes = false;
    if ((type == PT_BEZIERTO || type == 0) && i + 2 < n) {
      const Point c1 = p, c2 = path.points[i + 1], end = path.points[i + 2];
      closes = (path.types[i + 2] & PT_CLOSEFIGURE) != 0;
      curve.clear();
      FlattenBezier(ToF(current), ToF(c1), ToF(c2), ToF(end), kFlattenTolerance, curve);
      curve.pop_back();  // the end point goes in exactly, below
      Point last = current;
      for (PointF f : curve) {
        Point q = RoundPoint(f);
        if (q == last || q == end) continue;
        out.LineTo(q);
        last = q;
      }
      out.LineTo(end);
      current = end;
      i += 2;
    } else {
      // A line-to, or a Bézier cut short by the end of the path.
      closes = (path.types[i] & PT_CLOSEFIGURE) != 0;
      out.LineTo(p);
      current = p;
    }
    if (closes) {
      out.CloseFigure();
      current = figureStart;
      inFigure = false;
    }
    // Each curve is capped on its own; the whole path is capped here.
    if (out.points.size() > kMaxFlattenedPoints)
      throw lwhirl::Error("The shape is too complex to draw: its curves make more than " +
                          std::to_string(kMaxFlattenedPoints) + " points. Make the outline effect smaller.");
  }
  return out;
}

std::vector<Figure> PathFigures(const Path& path) {
  Path flat = FlattenedPath(path);
  std::vector<Figure> figures;
  for (std::size_t i = 0; i < flat.points.size(); ++i) {
    if ((flat.types[i] & ~PT_CLOSEFIGURE) == PT_MOVETO || figures.empty()) figures.emplace_back();
    figures.back().points.push_back(flat.points[i]);
    if (flat.types[i] & PT_CLOSEFIGURE) figures.back().closed = true;
  }
  return figures;
}

}  // namespace gdi
