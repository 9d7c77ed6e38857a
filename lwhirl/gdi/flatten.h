#pragma once
// Turning recorded paths into straight segments: Béziers flatten to within a quarter pixel and
// the resulting points round to integers, as the path readers of the program expect.
#include <cstddef>
#include <vector>

#include "gdi/path.h"
#include "gdi/types.h"

namespace gdi {

struct PointF {
  double x = 0;
  double y = 0;
};

constexpr double kFlattenTolerance = 0.25;

// Appends points approximating the cubic from p0 to p3, p0 excluded, p3 last; no point of the
// curve is farther than `tolerance` from the polyline.
void FlattenBezier(PointF p0, PointF p1, PointF p2, PointF p3, double tolerance, std::vector<PointF>& out);

// A flattened path never holds more points than this: about 40 MB, and seconds of filling.
constexpr std::size_t kMaxFlattenedPoints = std::size_t{1} << 22;

// The path with every Bézier replaced by line-tos at integer points; close bits move to the
// last replacing point. Control points of type 0 (marked as consumed by their reader) still
// count as control points. Throws lwhirl::Error when the result would pass
// kMaxFlattenedPoints (curves with control points far out, by the thousand).
Path FlattenedPath(const Path& path);

// One figure of a flattened path, for filling and stroking.
struct Figure {
  std::vector<Point> points;
  bool closed = false;
};
std::vector<Figure> PathFigures(const Path& path);

}  // namespace gdi
