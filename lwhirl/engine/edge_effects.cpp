/*
 * Breaks up and redraws a text outline so that its edges come out jagged, noisy, bumpy or
 * smoothed, depending on the outline settings. DensifyPath replaces the straight lines in
 * PathPoints and PathTypes by spaced points; BuildEffectPath reads the same two arrays, sends the
 * line points through the chosen effect into a recorder and returns the recorded path. Where
 * densifying is wanted it has to come first, and once per path, because each run multiplies the
 * coordinates by ten. BuildEffectPath also alters PathTypes while it reads curves.
 */
#include "engine/edge_effects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "engine/vuzu_do.h"
#include "gdi/line_dda.h"
#include "gdi/path.h"
#include "tools/random.h"
#include "tools/utils.h"

namespace lwhirl {

namespace {

constexpr double kPi = std::numbers::pi;

// Callers compute in 64 bits first, so a coordinate that is too large sticks to the 32-bit limit
// and does not wrap to the opposite side.
std::int32_t Saturate(std::int64_t v) {
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

gdi::Point At(std::int64_t x, std::int64_t y) { return {Saturate(x), Saturate(y)}; }

gdi::Point Tenths(gdi::Point p) { return At(std::int64_t{p.x} * 10, std::int64_t{p.y} * 10); }

// Records drawing calls the way a device context's path does: a move only sets the position,
// and the next line or curve starts its figure there; closing marks the figure's last point.
class DrawingPath {
 public:
  void MoveTo(gdi::Point p) {
    position_ = p;
    newFigure_ = true;
  }
  void LineTo(gdi::Point p) {
    StartFigure();
    path_.LineTo(p);
    position_ = p;
  }
  void BezierTo(gdi::Point c1, gdi::Point c2, gdi::Point end) {
    StartFigure();
    path_.BezierTo(c1, c2, end);
    position_ = end;
  }
  // Repeated calls change nothing: if nothing was drawn since the last close, the path's last
  // point already carries the flag.
  void CloseFigure() {
    if (path_.Empty() || (path_.types.back() & gdi::PT_CLOSEFIGURE)) return;
    path_.CloseFigure();
    newFigure_ = true;
  }
  gdi::Path Take() { return std::move(path_); }

 private:
  void StartFigure() {
    if (!newFigure_) return;
    path_.MoveTo(position_);
    newFigure_ = false;
  }
  gdi::Path path_;
  gdi::Point position_{};
  bool newFigure_ = true;
};

// One curve of the smoothed outline from r to p; q comes before r and n after p, and the
// tangents at both ends turn to follow them.
void SmoothSegment(DrawingPath& out, gdi::Point r, gdi::Point p, gdi::Point q, gdi::Point n, int outlineX,
                   int outlineY) {
  const double c = PointDistance(r, p);
  // Coinciding ends would make the divisions by c below fail.
  if (c == 0) {
    out.BezierTo(r, p, p);
    return;
  }
  // The handles grow with the chord: an outline value of 10 and c = 300 give 300 * 10 / 300 * 10 =
  // 100, a third of the chord.
  const double fy = RoundHalfEven(c * outlineY / 300 * 10);
  const double fx = RoundHalfEven(c * outlineX / 300 * 10);
  // Turns the angle at a corner into the rotation of a handle. A straight run has pi and gives 0,
  // so no turn; pi/2 gives -pi/4 and -pi/2 gives pi/4, so each of the two curves at a corner takes
  // half of the deviation.
  auto half = [](double beta) { return beta >= 0 ? (beta - kPi) / 2 : (beta + kPi) / 2; };
  gdi::Point c1 = At(std::int64_t{r.x} + Round(fy * (static_cast<double>(p.x) - r.x) / c),
                     std::int64_t{r.y} + Round(fx * (static_cast<double>(p.y) - r.y) / c));
  RotatePoint(r, c1, 1.0, half(AngleBetween(r, p, q)));
  gdi::Point c2 = At(std::int64_t{p.x} + Round(fy * (static_cast<double>(r.x) - p.x) / c),
                     std::int64_t{p.y} + Round(fx * (static_cast<double>(r.y) - p.y) / c));
  RotatePoint(p, c2, 1.0, half(AngleBetween(p, r, n)));
  out.BezierTo(c1, c2, p);
}

enum class Step { Line, Jag, Jitter, Bump, RandomBump };

}  // namespace

// Signed angle at v between a and b: the dot product gives the size, the cross product the sign.
// With v at the origin, a = (1, 0) and b = (0, 1) give -pi/2. If a or b coincides with v the
// result is pi, which SmoothSegment treats as a straight run.
double AngleBetween(gdi::Point v, gdi::Point a, gdi::Point b) {
  const double ax = static_cast<double>(a.x) - v.x, ay = static_cast<double>(a.y) - v.y;
  const double bx = static_cast<double>(b.x) - v.x, by = static_cast<double>(b.y) - v.y;
  const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
  double angle = kPi;
  // Rounding can push the quotient just past 1, where acos would give NaN.
  if (la > 0 && lb > 0) angle = std::acos(std::clamp((ax * bx + ay * by) / (la * lb), -1.0, 1.0));
  if (ax * by - ay * bx > 0) angle = -angle;
  return angle;
}

// The new arrays are built aside and moved in at the end, because the loop still needs the old
// previous point as the start of each line.
void TVuzuDO::DensifyPath() {
  const std::int64_t spacing = std::int64_t{Outline.OutlinePoints} * 10;
  const std::size_t count = std::min(PathPoints.size(), PathTypes.size());
  std::vector<gdi::Point> points;
  std::vector<std::uint8_t> types;
  points.reserve(std::min(count * 4, MaxEffectPoints));
  types.reserve(points.capacity());

  bool limitReached = false;
  bool walkCollected = false;  // a position of the current walk is in the buffer
  bool walkDone = false;       // the buffer filled up during this walk
  gdi::Point remembered{-1000, -1000};

  auto append = [&](gdi::Point p, std::uint8_t type) {
    if (points.size() >= MaxEffectPoints) {
      limitReached = true;
      return false;
    }
    points.push_back(p);
    types.push_back(type);
    remembered = p;
    return true;
  };
  // Distance is |dx| + |dy| from the remembered point. With OutlinePoints 5 the spacing is 50: on
  // a level walk over x = 0 to 119 the first point slides from 0 to 49, the next is appended at 50
  // and slides to 99, the third goes from 100 to 119. The kept points are 49, 99 and 119, so the
  // walk's end is not lost.
  auto collect = [&](int x, int y) {
    if (walkDone) return;
    const gdi::Point p{x, y};
    if (walkCollected &&
        std::llabs(std::int64_t{p.x} - remembered.x) + std::llabs(std::int64_t{p.y} - remembered.y) < spacing) {
      points.back() = p;  // still too close: slide the last point on, the remembered one stays
      return;
    }
    if (append(p, gdi::PT_LINETO))
      walkCollected = true;
    else
      walkDone = true;  // along a straight walk nothing later can be collected either
  };
  auto walk = [&](gdi::Point from, gdi::Point to) {
    // Each walk has to start with an append; otherwise its first positions would drag the previous
    // line's end point, a corner, along the new line.
    walkCollected = false;
    walkDone = limitReached;
    // In pieces, so that a walk stops soon once the buffer is full.
    const gdi::LineWalker walker(from, to);
    constexpr std::int64_t kPiece = 4096;
    for (std::int64_t k = 0; k < walker.Count() && !walkDone; k += kPiece)
      walker.Walk(k, std::min(k + kPiece, walker.Count()), collect);
  };

  gdi::Point figureStart{};
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t type = PathTypes[i];
    const gdi::Point p = Tenths(PathPoints[i]);
    if (type == gdi::PT_LINETO || type == (gdi::PT_LINETO | gdi::PT_CLOSEFIGURE)) {
      if (i > 0) walk(Tenths(PathPoints[i - 1]), p);
      if (type & gdi::PT_CLOSEFIGURE) {
        remembered = {-1000, -1000};
        // The closing edge is only implied by the flag, so it is walked as well to get points of
        // its own.
        walk(p, figureStart);
        // The flag goes on the last point collected, which belongs to the line before if the
        // closing walk had no positions. A lone move is not flagged.
        if (!types.empty() && (types.back() & ~gdi::PT_CLOSEFIGURE) == gdi::PT_LINETO)
          types.back() = gdi::PT_LINETO | gdi::PT_CLOSEFIGURE;
      }
    } else if (type == gdi::PT_MOVETO) {
      figureStart = p;
      append(p, gdi::PT_MOVETO);
    } else {
      // Curve points are reported with their index and left out of the new path.
      ShowInfo("AddPath ss", static_cast<std::intptr_t>(i));
    }
  }
  if (limitReached)
    ShowInfo("The text consists of too many points. Shorten the text or change the outline style.",
             static_cast<std::intptr_t>(points.size()));
  PathPoints = std::move(points);
  PathTypes = std::move(types);
}

gdi::Path TVuzuDO::BuildEffectPath() {
  DrawingPath out;
  const std::size_t count = std::min(PathPoints.size(), PathTypes.size());
  const TOutlineGroup& o = Outline;
  const int X = o.OutlineX, Y = o.OutlineY;

  // Every build restarts from the stored seed, so the draws do not depend on earlier builds.
  RandomSeed = static_cast<std::uint32_t>(o.OutlineSeed);
  int t = 0, v = 1;
  gdi::Point last = count > 0 ? PathPoints[0] : gdi::Point{};

  const bool plain = o.OutlinePoints == 100 || (X == 0 && Y == 0);
  Step step = Step::Line;
  if (!plain) {
    switch (o.OutlineStyle) {
      case 0: step = Step::Jag; break;
      case 2: step = Step::Bump; break;
      case 3: step = Step::RandomBump; break;
      default: step = Step::Jitter; break;  // 1 random jags, 4 noise
    }
  }
  // Style 2 means bumps at other spacings; at 100 the step stays Line and the line points go to
  // smoothPoint instead.
  const bool smooth = o.OutlinePoints == 100 && o.OutlineStyle == 2;

  auto draw = [&](gdi::Point target) {
    const std::int64_t a = target.x, b = target.y;
    switch (step) {
      case Step::Line:
        out.LineTo(target);
        return;
      case Step::Jag: {
        // The factor f runs 1, 0, -1, 0, 1 and so on, and carries over from one figure to the
        // next. Since last keeps the undisplaced target, a level line is shifted only in y and an
        // upright one only in x.
        if (t != 0) v = -v;
        const int f = t + v;
        t = f;
        out.LineTo(At(a + std::int64_t{X} * f * (b != last.y), b + std::int64_t{Y} * f * (a != last.x)));
        last = target;
        return;
      }
      case Step::Jitter:
        for (int k = o.OutlineStyle == 4 ? 4 : 1; k > 0; --k) {
          // The order of the two draws is part of the result: swapping them would change the
          // outline a seed yields.
          const std::int32_t r1 = RandomBelow(Y);
          const std::int32_t r2 = RandomBelow(X);
          out.LineTo(At(a + X / 2 - r2, b + Y / 2 - r1));
        }
        return;
      case Step::Bump: {
        const double distance = PointDistance(last, target);
        // With OutlinePoints 16, targets nearer than 10 are skipped. As last stays put, the next
        // target is measured from the same spot and the bump spans both.
        if (static_cast<double>(o.OutlinePoints) * 50 > distance * 80) return;  // too short for a bump
        const double dx = static_cast<double>(a) - last.x, dy = static_cast<double>(b) - last.y;
        double phi;
        // Splitting by the sign of dy avoids a division by zero and tells opposite directions
        // apart. A line running towards larger x with dy = 0 gives pi/2, so the control point's
        // offset (X, Y) is not turned at all.
        if (dy > 0)
          phi = std::atan(dx / dy);
        else if (dy < 0)
          phi = std::atan(dx / dy) + kPi;
        else
          phi = dx <= 0 ? -kPi / 2 : kPi / 2;
        gdi::Point control = At(std::int64_t{last.x} + X, std::int64_t{last.y} + Y);
        RotatePoint(last, control, 1.0, phi - kPi / 2);
        out.BezierTo(control, control, target);
        last = target;
        return;
      }
      case Step::RandomBump: {
        const std::int32_t twiceX = Saturate(std::int64_t{X} * 2), twiceY = Saturate(std::int64_t{Y} * 2);
        const std::int32_t r1 = RandomBelow(twiceX);
        const std::int32_t r2 = RandomBelow(twiceY);
        RandomBelow(twiceX);  // two more draws belong to the step's sequence
        RandomBelow(twiceY);
        const gdi::Point control = At(a + X - r1, b + Y - r2);
        out.BezierTo(control, control, target);
        last = target;
        return;
      }
    }
  };

  // The smoothed outline's memory of the current figure: its first points and how many line
  // points it has had.
  std::array<gdi::Point, 5> first{};
  first[0] = last;
  int s = 0;
  // A curve needs the neighbours on both sides, so the figure's first line is normally held back
  // until its end. For a move to M and lines to A, B and C, A draws nothing, B starts the figure
  // at A and draws A to B, and C draws B to C, C to M and M to A.
  auto smoothPoint = [&](std::size_t i) {
    const gdi::Point p = PathPoints[i];
    ++s;
    if (s <= 4) first[static_cast<std::size_t>(s)] = p;
    // The test for the last index comes first, so PathTypes[i + 1] is never read past the end; the
    // curve to PathPoints[i + 1] below relies on the same test.
    const bool ends = (PathTypes[i] & gdi::PT_CLOSEFIGURE) || i + 1 == count || PathTypes[i + 1] == gdi::PT_MOVETO;
    const gdi::Point previous = i > 0 ? PathPoints[i - 1] : p;
    if (PointDistance(p, previous) < 5 && !ends) {
      out.LineTo(p);
      return;
    }
    const gdi::Point before = i >= 2 ? PathPoints[i - 2] : PathPoints[0];
    if (ends) {
      SmoothSegment(out, previous, p, before, first[0], X, Y);
      SmoothSegment(out, p, first[0], previous, first[1], X, Y);
      // With two line points the figure began at first[0], not first[1], so the curve before this
      // has already returned to its start.
      if (s != 2) SmoothSegment(out, first[0], first[1], p, first[s >= 2 ? 2 : 1], X, Y);
      out.CloseFigure();
    } else if (s > 1) {
      if (s == 2) out.MoveTo(previous);
      SmoothSegment(out, previous, p, before, PathPoints[i + 1], X, Y);
    }
  };

  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t type = PathTypes[i];
    const gdi::Point p = PathPoints[i];
    switch (type) {
      case gdi::PT_MOVETO:
        // Closes the preceding figure even if its points carried no close flag.
        out.CloseFigure();
        s = 0;
        first[0] = p;
        out.MoveTo(p);
        if (!plain) last = p;
        break;
      case gdi::PT_BEZIERTO:
      case gdi::PT_BEZIERTO | gdi::PT_CLOSEFIGURE:
        if (i + 2 >= count) {
          // The last point, or a curve cut short: nothing left to draw.
          out.CloseFigure();
          break;
        }
        out.BezierTo(p, PathPoints[i + 1], PathPoints[i + 2]);
        PathTypes[i + 1] = 0;
        // The path's very last entry keeps its type, so the loop meets it as a curve cut short and
        // closes the figure there.
        if (i + 2 != count - 1) PathTypes[i + 2] = 0;
        if (type & gdi::PT_CLOSEFIGURE) out.CloseFigure();
        break;
      case gdi::PT_LINETO:
      case gdi::PT_LINETO | gdi::PT_CLOSEFIGURE:
        if (smooth) {
          smoothPoint(i);
        } else {
          draw(p);
          if (type & gdi::PT_CLOSEFIGURE) out.CloseFigure();
        }
        break;
      default:
        break;  // control points already drawn with their curve
    }
  }
  out.CloseFigure();
  return out.Take();
}

}  // namespace lwhirl
