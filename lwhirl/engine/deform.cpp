// The envelope deformation: the text outline, warped per axis by the character-deformation
// curves, is bent into the region that the four guide lines enclose.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <new>
#include <numbers>

#include "engine/guide_geometry.h"
#include "engine/vuzu_do.h"
#include "gdi/line_dda.h"
#include "tools/edit_texts.h"
#include "tools/host.h"
#include "tools/utils.h"

namespace lwhirl {

using guides::Clamp32;

namespace {

// Positions a line walk may hold: its count is kept in 16 bits.
constexpr std::int64_t MaxBoundsPoints = 65535;

struct PathBox {
  double left = 0, top = 0, width = 1, height = 1;
};

// The path's extent with 10 tenths to spare on every side, so that relative positions lie
// strictly between 0 and 1.
PathBox BoxOf(const std::vector<gdi::Point>& points) {
  std::int64_t minX = std::numeric_limits<std::int64_t>::max(), minY = minX;
  std::int64_t maxX = std::numeric_limits<std::int64_t>::min(), maxY = maxX;
  for (gdi::Point p : points) {
    minX = std::min<std::int64_t>(minX, p.x);
    maxX = std::max<std::int64_t>(maxX, p.x);
    minY = std::min<std::int64_t>(minY, p.y);
    maxY = std::max<std::int64_t>(maxY, p.y);
  }
  return {static_cast<double>(minX - 10), static_cast<double>(minY - 10), static_cast<double>(maxX - minX + 21),
          static_cast<double>(maxY - minY + 21)};
}

// p in tenths of a pixel relative to the origin; false when that leaves 32 bits.
bool ToTenths(GPoint p, GPoint origin, gdi::Point& out) {
  const std::int64_t x = 10 * (std::int64_t{p.x} - origin.x), y = 10 * (std::int64_t{p.y} - origin.y);
  out = {Clamp32(x), Clamp32(y)};
  return out.x == x && out.y == y;
}

// Turns a side line's walk so that it runs straight down from its start, H10 long, starting
// at (x0, 0). False when the walk returns onto its start and gives no direction.
bool NormaliseSide(std::vector<GPoint>& list, double h10, std::int32_t x0) {
  const GPoint q0 = list.front(), q1 = list.back();
  const double dx = static_cast<double>(q1.x) - q0.x, dy = static_cast<double>(q1.y) - q0.y;
  double phi;
  if (dy > 0)
    phi = std::atan(-dx / dy);
  else if (dy < 0)
    phi = std::atan(-dx / dy) + std::numbers::pi;
  else
    phi = q0.x < q1.x ? -std::numbers::pi / 2 : std::numbers::pi / 2;
  const double length = Round(std::hypot(dx, dy));
  if (length == 0) return false;
  const double s = h10 / length;
  const double c = std::cos(phi), sn = std::sin(phi);
  list.front() = {x0, 0};
  for (std::size_t i = 1; i < list.size(); ++i) {
    double px = static_cast<double>(list[i].x) - q0.x, py = static_cast<double>(list[i].y) - q0.y;
    double x = c * px + sn * py, y = -sn * px + c * py;
    if (s != 0) {
      x *= s;
      y *= s;
    }
    list[i] = {Round(x + x0), Round(y)};
  }
  return true;
}

std::vector<double> CumulativeLengths(const std::vector<GPoint>& curve) {
  std::vector<double> lengths(curve.size(), 0.0);
  for (std::size_t i = 1; i < curve.size(); ++i) lengths[i] = lengths[i - 1] + PointDistance(curve[i], curve[i - 1]);
  return lengths;
}

// The position at the relative place r (0..1) along a curve of cumulative lengths.
std::int32_t AlongCurve(const std::vector<double>& lengths, double r) {
  const double s = static_cast<double>(lengths.size() - 1) * r;
  std::size_t i = static_cast<std::size_t>(std::clamp(std::trunc(s), 0.0, static_cast<double>(lengths.size() - 2)));
  double t = s - static_cast<double>(i);
  return Round(lengths[i] + t * (lengths[i + 1] - lengths[i]));
}

const GPoint& At(const std::vector<GPoint>& list, double r) {
  double index = RoundHalfEven(r * static_cast<double>(list.size() - 1));
  return list[static_cast<std::size_t>(std::clamp(index, 0.0, static_cast<double>(list.size() - 1)))];
}

struct RealPoint {
  double x, y;
};

// Where the top or bottom walk is at the relative place u: its own position inside 0..1,
// the straight extension of its chord outside.
RealPoint Along(const std::vector<GPoint>& list, double u) {
  if (u >= 0 && u <= 1) {
    const GPoint& p = At(list, u);
    return {static_cast<double>(p.x), static_cast<double>(p.y)};
  }
  const GPoint first = list.front(), last = list.back();
  return {first.x + static_cast<double>(Round((static_cast<double>(last.x) - first.x) * u)),
          first.y + static_cast<double>(Round((static_cast<double>(last.y) - first.y) * u))};
}

void ShowGuideError(const std::string& text, const char* caption) {
  CurrentHost().ShowMessage(text, caption, MessageIcon::Error, MessageButtons::Ok);
}

}  // namespace

bool TVuzuDO::DeformPath() {
  if (PathPoints.empty()) return false;

  const auto chord = [this](int g) {
    const auto& line = GuidePoints[g];
    return line.size() < 2 ? 0.0 : PointDistance(line.front(), line.back());
  };
  const double h10 = 10.0 * std::max(Round(chord(GuideRight)), Round(chord(GuideLeft)));
  const double w10 = GuidePoints[GuideRight].empty() || GuidePoints[GuideLeft].empty()
                         ? 0.0
                         : Round(10.0 * PointDistance(GuidePoints[GuideRight].front(), GuidePoints[GuideLeft].front()));
  const GPoint origin = GuidePoints[GuideTop].empty() ? GPoint{} : GuidePoints[GuideTop].front();

  std::array<std::vector<GPoint>, GuideCount> bounds;
  for (int g = 0; g < GuideCount; ++g) {
    const auto& line = GuidePoints[g];
    if (line.size() < 2) {
      ShowGuideError(std::string("Error in guide lines.\r") + texts::kNotEnoughPoints, texts::kNotEnoughPointsCaption);
      return false;
    }
    // The walk runs in tenths relative to the top line's start; a line whose tenths leave
    // 32 bits is far too long for it anyway.
    bool walkable = true;
    std::int64_t count = 0;
    gdi::Point previous{};
    for (std::size_t j = 0; j < line.size() && walkable; ++j) {
      gdi::Point p;
      walkable = ToTenths(line[j], origin, p);
      if (walkable && j > 0) count += gdi::LineDDACount(previous, p);
      previous = p;
    }
    if (!walkable || count > MaxBoundsPoints) {
      ShowGuideError("The guide lines consists of too many points. Make your guide lines a bit shorter please!",
                     "Too many points");
      return false;
    }
    if (count == 0) return false;  // every point on one spot: no line to follow
    auto& list = bounds[g];
    try {
      list.reserve(static_cast<std::size_t>(count));
    } catch (const std::bad_alloc&) {
      return false;
    }
    for (std::size_t j = 0; j + 1 < line.size(); ++j) {
      gdi::Point from, to;
      ToTenths(line[j], origin, from);
      ToTenths(line[j + 1], origin, to);
      gdi::LineDDA(from, to, [&list](int x, int y) { list.push_back({x, y}); });
    }
    if (static_cast<std::int64_t>(list.size()) != count)
      ShowInfo("NumBoundsPoints[Guide]<>HilfGuide.Pos", static_cast<std::intptr_t>(static_cast<std::int64_t>(list.size()) - count));
  }
  // A frame of no width or height, or a side line that ends where it starts, gives the
  // mapping nothing to divide by.
  if (w10 == 0 || h10 == 0) return false;
  for (int g : {GuideRight, GuideLeft})
    if (GuidePoints[g].front() == GuidePoints[g].back()) return false;
  if (!NormaliseSide(bounds[GuideRight], h10, Clamp32(static_cast<std::int64_t>(w10))) ||
      !NormaliseSide(bounds[GuideLeft], h10, 0))
    return false;

  // Character warp: each axis runs along its curve, so unevenly spaced curve points widen
  // or narrow bands of the text. A curve of fewer than two points leaves its axis alone.
  const PathBox box = BoxOf(PathPoints);
  const std::vector<double> lengthsH = CumulativeLengths(CharDeformH);
  const std::vector<double> lengthsV = CumulativeLengths(CharDeformV);
  for (gdi::Point& p : PathPoints) {
    if (lengthsH.size() >= 2) p.x = AlongCurve(lengthsH, (p.x - box.left) / box.width);
    if (lengthsV.size() >= 2) p.y = AlongCurve(lengthsV, (p.y - box.top) / box.height);
  }

  // Side mapping into the normalised frame, then top and bottom mapping into the image.
  const PathBox warped = BoxOf(PathPoints);
  const auto& top = bounds[GuideTop];
  const auto& right = bounds[GuideRight];
  const auto& bottom = bounds[GuideBottom];
  const auto& left = bounds[GuideLeft];
  const std::int32_t imageHeight = ImageHeight();
  std::int64_t minX = std::numeric_limits<std::int64_t>::max(), minY = minX;
  std::int64_t maxX = std::numeric_limits<std::int64_t>::min(), maxY = maxX;
  for (gdi::Point& p : PathPoints) {
    double u = (p.x - warped.left) / warped.width, v = (p.y - warped.top) / warped.height;
    const GPoint& a = At(left, v);
    const GPoint& b = At(right, v);
    double fx = Round(a.x + (static_cast<double>(b.x) - a.x) * u);
    double fy = Round(a.y + (static_cast<double>(b.y) - a.y) * u);

    u = fx / w10;
    v = fy / h10;
    RealPoint t = Along(top, u), d = Along(bottom, u);
    std::int64_t x = std::int64_t{Round(t.x + (d.x - t.x) * v)} / 10 + origin.x;
    std::int64_t y = std::int64_t{Round(t.y + (d.y - t.y) * v)} / 10 + origin.y;
    p = {Clamp32(x), Clamp32(y)};
    minX = std::min<std::int64_t>(minX, p.x);
    maxX = std::max<std::int64_t>(maxX, p.x);
    minY = std::min<std::int64_t>(minY, p.y);
    maxY = std::max<std::int64_t>(maxY, p.y);
  }

  // The bounds count rows from the bottom of the image and keep a pixel to spare.
  TextBounds = {Clamp32(minX - 1), Clamp32(imageHeight - maxY - 1), Clamp32(maxX + 1),
                Clamp32(imageHeight - minY + 1)};
  return true;
}

}  // namespace lwhirl
