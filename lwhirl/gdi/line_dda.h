#pragma once
// The line walk: every integer position from the start towards the end, the end excluded,
// max(|dx|, |dy|) positions in all. Stepping is Bresenham's, moving the minor axis when the
// accumulated error passes one half.
#include <cstdlib>
#include <vector>

#include "gdi/types.h"

namespace gdi {

template <class Visit>
void LineDDA(int x1, int y1, int x2, int y2, Visit&& visit) {
  long long dx = static_cast<long long>(x2) - x1, dy = static_cast<long long>(y2) - y1;
  long long adx = std::llabs(dx), ady = std::llabs(dy);
  long long steps = adx > ady ? adx : ady;
  int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
  long long x = x1, y = y1;
  long long err = 0;
  for (long long i = 0; i < steps; ++i) {
    visit(static_cast<int>(x), static_cast<int>(y));
    if (adx >= ady) {
      x += sx;
      err += 2 * ady;
      if (err > adx) {
        y += sy;
        err -= 2 * adx;
      }
    } else {
      y += sy;
      err += 2 * adx;
      if (err > ady) {
        x += sx;
        err -= 2 * ady;
      }
    }
  }
}

inline std::vector<Point> LineDDAPoints(Point from, Point to) {
  std::vector<Point> points;
  LineDDA(from.x, from.y, to.x, to.y, [&](int x, int y) { points.push_back({x, y}); });
  return points;
}

}  // namespace gdi
