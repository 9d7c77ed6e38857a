#pragma once
// Two closed contours like the outer and inner ring of an "O": curves and lines.
#include "gdi/path.h"

inline gdi::Path RingPath() {
  gdi::Path p;
  p.MoveTo({10, 50});
  p.BezierTo({10, 20}, {90, 20}, {90, 50});
  p.BezierTo({90, 80}, {10, 80}, {10, 50});
  p.CloseFigure();
  p.MoveTo({30, 50});
  p.LineTo({70, 50});
  p.LineTo({50, 60});
  p.LineTo({30, 50});
  p.CloseFigure();
  return p;
}
