// Placement and editing of the four guide lines that bound the text.
#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>

#include "base/error.h"
#include "engine/edge_effects.h"
#include "engine/guide_geometry.h"
#include "engine/parameters.h"
#include "engine/vuzu_do.h"
#include "tools/utils.h"

namespace lwhirl {

using guides::Add;
using guides::Clamp32;
using guides::Sub;

namespace {

GPoint Rotated(GPoint centre, GPoint p, double scale, double angle) {
  gdi::Point q = p;
  RotatePoint(centre, q, scale, angle);
  return q;
}

std::int32_t ClampHandle(std::int32_t v, std::int32_t extent) {
  v = std::min<std::int32_t>(v, Clamp32(std::int64_t{extent} - 5));
  return std::max<std::int32_t>(v, 5);
}

// Both handles follow a move, kept 5 pixels inside the image.
void ShiftHandles(TVuzuDO& e, GPoint offset) {
  for (GPoint* handle : {&e.CenterHandle, &e.RotateHandle}) {
    GPoint p = Add(*handle, offset);
    *handle = {ClampHandle(p.x, e.ImageWidth()), ClampHandle(p.y, e.ImageHeight())};
  }
}

bool ValidGuide(int g) { return g >= 0 && g < GuideCount; }

// The length parameters follow a scaling of the whole effect, each by `scaled` (a shadow that
// is off stays off; the frame's size only when the picture itself is scaled); the panels show
// the new values. They stop at the parameter table's bound for lengths, so that a document
// saved afterwards reads back.
template <class Scale>
void ScaleLengthParameters(TVuzuDO& e, Scale scale, bool withFrame) {
  auto scaled = [&](std::int32_t v) { return std::clamp<std::int32_t>(scale(v), -kMaxLength, kMaxLength); };
  e.Outline.OutlineX = scaled(e.Outline.OutlineX);
  e.Outline.OutlineY = scaled(e.Outline.OutlineY);
  e.OutlineInner = static_cast<std::int16_t>(std::clamp(scaled(e.OutlineInner), -32768, 32767));
  e.Shadow.ShadowX = scaled(e.Shadow.ShadowX);
  e.Shadow.ShadowY = scaled(e.Shadow.ShadowY);
  if (e.Shadow.ShadowBlur != -1) e.Shadow.ShadowBlur = scaled(e.Shadow.ShadowBlur);
  if (withFrame) e.Frame.FrameBGSize = scaled(e.Frame.FrameBGSize);
  e.Bevel.BevelAddPixel = scaled(e.Bevel.BevelAddPixel);
  if (e.Panels) e.Panels->RefreshPanels();
}

const char* const kGuideNames[GuideCount] = {"0 (top)", "1 (right)", "2 (bottom)", "3 (left)"};

std::string PointText(GPoint p) {
  // Appended piece by piece: g++ 12 warns falsely about "(" + std::string.
  std::string text = "(";
  text += std::to_string(p.x);
  text += ", ";
  text += std::to_string(p.y);
  text += ")";
  return text;
}

}  // namespace

void TVuzuDO::AutoPlaceGuides(bool fixedSize, bool measureOnly) {
  const std::int64_t w = ImageWidth(), h = ImageHeight();
  const std::int64_t c = MulDiv(w, 3, 100);
  const std::int64_t boxW = w - 2 * c, boxH = h - 2 * c;

  if (measureOnly || fixedSize) {
    // Only the letters count: internal leading and (unless removed) the descent go.
    double lines = static_cast<double>(LineCount) * TmLineHeight;
    if (lines != 0)
      TextHeight = Round((1.0 - static_cast<double>(TmInternalLeading + TmDescent) / lines) * TextHeight);
  }

  // An empty block or box has no proportions to keep; the lines then take the whole box.
  const bool block = TextWidth > 0 && TextHeight > 0;
  std::int64_t l = 0, m = 0;
  if (fixedSize) {
    std::int64_t k = GuidePoints[GuideRight].empty() ? 0 : GuidePoints[GuideRight].front().y;
    if (block) {
      std::int64_t bw = Round(static_cast<double>(k) / TextHeight * TextWidth);
      l = (boxW - bw) / 2;
      m = (boxH - k) / 2;
    }
  } else if (block && boxW > 0 && boxH > 0) {
    if (static_cast<double>(TextWidth) / boxW >= static_cast<double>(TextHeight) / boxH) {
      std::int64_t k = Round(static_cast<double>(boxW) / TextWidth * TextHeight);
      m = (boxH - k) / 2;
    } else {
      std::int64_t bw = Round(static_cast<double>(boxH) / TextHeight * TextWidth);
      l = (boxW - bw) / 2;
    }
  }

  const std::int32_t left = Clamp32(c + l), right = Clamp32(c + boxW - l);
  const std::int32_t top = Clamp32(c + m), bottom = Clamp32(c + boxH - m);
  GuidePoints[GuideTop] = {{left, top}, {right, top}};
  GuidePoints[GuideBottom] = {{left, bottom}, {right, bottom}};
  GuidePoints[GuideRight].assign(2, GPoint{});
  GuidePoints[GuideLeft].assign(2, GPoint{});
  JoinGuides(GuideTop);
  JoinGuides(GuideBottom);
}

bool TVuzuDO::CopyGuideShape(int guide, bool mirror) {
  int r = guide, s = 0;
  if (guide == -1)
    r = GuideBottom;
  else if (ValidGuide(guide))
    s = (guide + 2) % GuideCount;
  else
    return false;
  if (GuidePoints[s].size() < 2 || (guide != -1 && GuidePoints[r].size() < 2)) return false;

  const GPoint s0 = GuidePoints[s].front(), s1 = GuidePoints[s].back();
  GPoint d0;
  double factor = 1, angle = 0;
  if (guide == -1) {
    d0 = Add(s0, {0, ImageHeight() / 3});
  } else {
    d0 = GuidePoints[r].front();
    const GPoint d1 = GuidePoints[r].back();
    double sourceLength = PointDistance(s0, s1);
    if (sourceLength == 0) return false;  // no chord to turn and scale
    factor = PointDistance(d0, d1) / sourceLength;
    angle = -AngleBetween(d0, d1, Add(s1, Sub(d0, s0)));
  }

  SetUndoRecord(1, r);
  std::vector<GPoint> shape;
  shape.reserve(GuidePoints[s].size());
  for (GPoint p : GuidePoints[s]) {
    if (mirror) p = Rotated(s0, p, 1, -2 * AngleBetween(s0, s1, p));
    p = Rotated(s0, p, factor, angle);
    shape.push_back(Add(p, Sub(d0, s0)));
  }
  GuidePoints[r] = std::move(shape);
  JoinGuides(GuideTop);
  JoinGuides(GuideBottom);
  return true;
}

void TVuzuDO::ComputeGuideMiddles() {
  for (int g = 0; g < GuideCount; ++g) {
    const auto& line = GuidePoints[g];
    if (line.size() < 2) continue;
    double total = 0;
    for (std::size_t j = 0; j + 1 < line.size(); ++j) total += PointDistance(line[j], line[j + 1]);
    double passed = 0, half = total / 2;
    for (std::size_t j = 0; j + 1 < line.size(); ++j) {
      double len = PointDistance(line[j], line[j + 1]);
      if (passed + len > half) {
        double t = (half - passed) / len;
        GuideMiddles[g] = {Clamp32(line[j].x + std::int64_t{Round((static_cast<double>(line[j + 1].x) - line[j].x) * t)}),
                           Clamp32(line[j].y + std::int64_t{Round((static_cast<double>(line[j + 1].y) - line[j].y) * t)})};
        break;
      }
      passed += len;
    }
  }
}

void TVuzuDO::MoveGuide(GPoint offset) {
  const int s = SelectedGuide;
  if (!ValidGuide(s)) return;
  // The neighbours keep the end away from the moved line (the last point for the top and the
  // left line's neighbours, the first otherwise) and swing the shared end along.
  const bool anchorLast = s == GuideTop || s == GuideLeft;
  for (int n : {(s + 3) % GuideCount, (s + 1) % GuideCount}) {
    auto& line = GuidePoints[n];
    if (line.empty()) continue;
    const GPoint anchor = anchorLast ? line.back() : line.front();
    const GPoint moving = anchorLast ? line.front() : line.back();
    const GPoint target = Add(moving, offset);
    double length = PointDistance(moving, anchor);
    // A neighbour of no length has no factor: only its shared end follows.
    if (length > 0) {
      double factor = PointDistance(target, anchor) / length;
      double angle = AngleBetween(anchor, moving, target);
      for (GPoint& p : line) p = Rotated(anchor, p, factor, angle);
    }
    // Rounding must not open the corner.
    (anchorLast ? line.front() : line.back()) = target;
  }
  for (GPoint& p : GuidePoints[s]) p = Add(p, offset);
  ShiftHandles(*this, offset);
}

void TVuzuDO::MoveAllGuides(GPoint offset) {
  for (auto& line : GuidePoints)
    for (GPoint& p : line) p = Add(p, offset);
  ShiftHandles(*this, offset);
}

GPoint TVuzuDO::GuideCorner(int corner) const {
  const auto& top = GuidePoints[GuideTop];
  const auto& bottom = GuidePoints[GuideBottom];
  switch (corner) {
    case 0:
      return top.empty() ? GPoint{} : top.front();
    case 1:
      return top.empty() ? GPoint{} : top.back();
    case 2:
      return bottom.empty() ? GPoint{} : bottom.back();
    case 3:
      return bottom.empty() ? GPoint{} : bottom.front();
    default:
      return {};
  }
}

bool TVuzuDO::ScaleGuides(int corner, GPoint start, GPoint offset) {
  if (corner < 0 || corner > 3) return false;
  const GPoint fixed = GuideCorner((corner + 2) % 4);
  const double startDistance = PointDistance(start, fixed);
  if (startDistance == 0) return false;  // a drag from the fixed corner itself has no factor
  const double f = PointDistance(Add(start, offset), fixed) / startDistance;
  for (auto& line : GuidePoints)
    for (GPoint& p : line)
      p = {Round(f * (static_cast<double>(p.x) - fixed.x) + fixed.x),
           Round(f * (static_cast<double>(p.y) - fixed.y) + fixed.y)};

  ScaleLengthParameters(*this, [f](std::int32_t v) { return Round(f * v); }, false);
  return true;
}

void TVuzuDO::RotateGuides(GPoint start, GPoint offset, bool snap, bool keepGuides) {
  const GPoint centre = CenterHandle;
  const GPoint end = Add(start, offset);
  // A handle on the centre has no direction; turning by the half turn that the angle would
  // give there would flip the text, so the lines stay.
  if (!keepGuides && start != centre && end != centre) {
    double angle = AngleBetween(centre, start, end);
    if (snap) angle = RoundHalfEven(angle * 180 / std::numbers::pi / 22.5) * 22.5 * std::numbers::pi / 180;
    if (angle != 0)
      for (auto& line : GuidePoints)
        for (GPoint& p : line) p = Rotated(centre, p, 1, angle);
  }
  RotateHandle = end;
}

void TVuzuDO::MoveCenterHandle(GPoint start, GPoint offset) { CenterHandle = Add(start, offset); }

void TVuzuDO::MoveGuidePoint(GPoint position) {
  const int g = SelectedGuide;
  if (!ValidGuide(g)) return;
  auto& line = GuidePoints[g];
  if (SelectedPoint < 0 || SelectedPoint >= static_cast<std::int32_t>(line.size())) return;
  line[SelectedPoint] = position;
  if (SelectedPoint == 0 || SelectedPoint + 1 == static_cast<std::int32_t>(line.size())) JoinGuides(g);
}

bool TVuzuDO::AddGuidePoint(GPoint position) {
  const int g = SelectedGuide;
  if (!ValidGuide(g)) return false;
  auto& line = GuidePoints[g];
  if (NearestSegment < 0 || NearestSegment >= static_cast<std::int32_t>(line.size()) - 1) return false;
  if (line.size() >= 65535) return false;  // point counts are 16 bits wide
  const std::int32_t index = NearestSegment + 1;
  SetUndoRecord(7, g, index);
  try {
    line.insert(line.begin() + index, position);
  } catch (const std::bad_alloc&) {
    throw Error("To less memory Add() GuidePoints[SelectedGuide]=nil");
  }
  return true;
}

bool TVuzuDO::DeleteGuidePoint() {
  const int g = SelectedPointGuide;
  if (!ValidGuide(g)) return false;
  auto& line = GuidePoints[g];
  // End points are corners shared with the neighbours and stay.
  if (SelectedPoint <= 0 || SelectedPoint >= static_cast<std::int32_t>(line.size()) - 1) return false;
  SetUndoRecord(8, g, SelectedPoint);
  line.erase(line.begin() + SelectedPoint);
  return true;
}

void TVuzuDO::DecreaseGuidePoints() {
  const int g = SelectedGuide;
  if (!ValidGuide(g) || GuidePoints[g].size() < 3) return;
  SetUndoRecord(1, g);
  auto& line = GuidePoints[g];
  const std::size_t last = line.size() - 1;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < last; i += 2) line[kept++] = line[i];
  line[kept++] = line[last];
  line.resize(kept);
}

void TVuzuDO::StraightenGuide() {
  const int g = SelectedGuide;
  if (!ValidGuide(g) || GuidePoints[g].size() < 2) return;
  SetUndoRecord(1, g);
  auto& line = GuidePoints[g];
  line = {line.front(), line.back()};
}

std::string TVuzuDO::GuideLinesProblem() const {
  if (GuidesAutomatic() || GuidesFixedSize()) return {};
  for (int g = 0; g < GuideCount; ++g) {
    const auto& line = GuidePoints[g];
    const std::string name = std::string("guide line ") + kGuideNames[g];
    if (line.size() < 2) return name + " needs at least two points";
    if (std::all_of(line.begin(), line.end(), [&](GPoint p) { return p == line.front(); }))
      return name + " collapses to the point " + PointText(line.front());
    if ((g == GuideRight || g == GuideLeft) && line.front() == line.back())
      return name + " ends where it starts, so the lines enclose no height";
  }
  if (GuidePoints[GuideTop].front() == GuidePoints[GuideTop].back())
    return "the top corners of the guide lines coincide at " + PointText(GuidePoints[GuideTop].front()) +
           ", so the lines enclose no width";
  return {};
}

gdi::Extent TVuzuDO::RescaleGuides(int oldWidth, int oldHeight, int newWidth, int newHeight, bool maximizeText,
                                   bool minimizeImage, bool scaleEffectSizes) {
  for (auto [w, h] : {std::pair{oldWidth, oldHeight}, std::pair{newWidth, newHeight}})
    if (w < 1 || h < 1)
      throw Error("A picture needs at least 1 x 1 pixel, not " + std::to_string(w) + " x " + std::to_string(h));
  DiscardCaches();
  const std::int64_t m = Frame.FrameStyle != 0 ? 1 + std::int64_t{Frame.FrameBGSize} : 1;
  // The box of the text and its shadow, in rows from the top of the old picture.
  std::int64_t left = TextBounds.MinX, right = TextBounds.MaxX;
  std::int64_t top = std::int64_t{oldHeight} - TextBounds.MaxY, bottom = std::int64_t{oldHeight} - TextBounds.MinY;
  if (Shadow.ShadowBlur >= 0) {
    left = std::min<std::int64_t>(left, ShadowBounds.MinX);
    right = std::max<std::int64_t>(right, ShadowBounds.MaxX);
    top = std::min<std::int64_t>(top, std::int64_t{oldHeight} - ShadowBounds.MaxY);
    bottom = std::max<std::int64_t>(bottom, std::int64_t{oldHeight} - ShadowBounds.MinY);
  }
  const std::int64_t bw = right - left, bh = bottom - top;
  const bool box = bw > 0 && bh > 0;

  gdi::Extent size{newWidth, newHeight};
  auto eachPoint = [this](auto move) {
    if (GuidesAutomatic()) return;  // placed for whatever size the picture has
    if (GuidesFixedSize()) {
      // Only the font size held in the right line's first y is a length; the rest are markers.
      GPoint& k = GuidePoints[GuideRight].front();
      k.y = move(GPoint{0, k.y}).y;
      return;
    }
    for (auto& line : GuidePoints)
      for (GPoint& p : line) p = move(p);
  };
  if (maximizeText && box) {
    eachPoint([&](GPoint p) {
      return GPoint{Clamp32(ScaleRound(p.x - left, newWidth - 2 * m, bw) + m),
                    Clamp32(ScaleRound(p.y - top, newHeight - 2 * m, bh) + m)};
    });
    scaleEffectSizes = true;
  } else if (minimizeImage && box) {
    size = {Clamp32(bw + 2 * m), Clamp32(bh + 2 * m)};
    eachPoint([&](GPoint p) { return GPoint{Clamp32(p.x + m - left), Clamp32(p.y + m - top)}; });
    scaleEffectSizes = false;
  } else {
    eachPoint([&](GPoint p) {
      return GPoint{ScaleRound(p.x, newWidth, oldWidth), ScaleRound(p.y, newHeight, oldHeight)};
    });
  }
  ImageRect.right = Clamp32(std::int64_t{ImageRect.left} + size.cx);
  ImageRect.bottom = Clamp32(std::int64_t{ImageRect.top} + size.cy);

  if (scaleEffectSizes)
    ScaleLengthParameters(*this, [&](std::int32_t v) { return ScaleRound(v, newWidth, oldWidth); }, true);
  return size;
}

}  // namespace lwhirl
