#pragma once
// The line walk: every integer position from the start point towards the end point, the end
// point itself excluded, max(|dx|, |dy|) positions in all. The minor coordinate steps when the
// error term turns positive, so an exact half step stays on the start's side.
#include <cstdint>
#include <vector>

#include "gdi/raster.h"
#include "gdi/types.h"

namespace gdi {

// Number of positions the walk from a to b visits.
std::int64_t LineDDACount(Point a, Point b);
// Visits every position of the walk in order. Callers that cap the count check LineDDACount
// first: the walk over a huge vector is long by definition.
void LineDDA(Point a, Point b, FunctionRef<void(int x, int y)> visit);
std::vector<Point> LineDDAPoints(Point a, Point b);
// The same walk from coordinates.
inline void LineDDA(int x1, int y1, int x2, int y2, FunctionRef<void(int x, int y)> visit) {
  LineDDA(Point{x1, y1}, Point{x2, y2}, visit);
}

// The same walk, addressable by step: position k is computed directly, so drawing can skip
// the part of a line that lies outside the target.
class LineWalker {
 public:
  LineWalker(Point a, Point b);
  std::int64_t Count() const { return major_; }
  Point At(std::int64_t k) const;
  // The steps [first, last) whose positions lie inside `r` (empty when first >= last).
  void StepsInside(const Rect& r, std::int64_t& first, std::int64_t& last) const;
  // Visits positions first .. last - 1.
  void Walk(std::int64_t first, std::int64_t last, FunctionRef<void(int x, int y)> visit) const;

 private:
  std::int64_t Minor(std::int64_t k) const;  // minor-axis offset after k steps
  Point a_;
  bool xMajor_;
  std::int64_t major_, minor_;
  int sx_, sy_;
};

}  // namespace gdi
