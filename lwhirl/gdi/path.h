#pragma once
// A recorded path with the platform's point types: figures start with a move-to, Béziers come
// as (control, control, end) triples, and the close bit marks a closed figure's last point.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "gdi/types.h"

namespace gdi {

enum PointType : std::uint8_t {
  PT_CLOSEFIGURE = 1,
  PT_LINETO = 2,
  PT_BEZIERTO = 4,
  PT_MOVETO = 6,
};

struct Path {
  std::vector<Point> points;
  std::vector<std::uint8_t> types;

  std::size_t Count() const { return points.size(); }
  bool Empty() const { return points.empty(); }
  void Clear() {
    points.clear();
    types.clear();
  }
  void MoveTo(Point p) { Add(p, PT_MOVETO); }
  void LineTo(Point p) { Add(p, PT_LINETO); }
  void BezierTo(Point c1, Point c2, Point end) {
    Add(c1, PT_BEZIERTO);
    Add(c2, PT_BEZIERTO);
    Add(end, PT_BEZIERTO);
  }
  // Marks the last point as closing its figure.
  void CloseFigure() {
    if (!types.empty()) types.back() |= PT_CLOSEFIGURE;
  }

 private:
  void Add(Point p, std::uint8_t type) {
    points.push_back(p);
    types.push_back(type);
  }
};

}  // namespace gdi
