// The guide lines on the picture: their overlay with handles and point marks, the hit tests
// of lines, points and handles, and the ends of the envelope drags with their undo records.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/guide_geometry.h"
#include "engine/vuzu_do.h"
#include "gdi/line_dda.h"
#include "tools/utils.h"

namespace lwhirl {

namespace {

const gdi::ColorRef kBlack = gdi::Rgb(0, 0, 0);
const gdi::ColorRef kWhite = gdi::Rgb(255, 255, 255);
const gdi::ColorRef kRed = gdi::Rgb(255, 0, 0);
const gdi::ColorRef kYellow = gdi::Rgb(255, 255, 0);

// Handle markers and point squares reach this far from their point.
constexpr int kOverlayReach = 6;
// Points must lie strictly nearer than this, while a handle whose rounded distance equals it still
// counts.
constexpr int kHitRadius = 10;

// No root is taken, so callers compare the result with a squared limit.
std::int64_t DistanceSquared(GPoint a, GPoint b) {
  const std::int64_t dx = std::int64_t{a.x} - b.x, dy = std::int64_t{a.y} - b.y;
  return dx * dx + dy * dy;
}

// Rotation flags kept with undo kind 6, so its replay turns exactly back.
constexpr std::int32_t kRotateSnapped = 1;
constexpr std::int32_t kRotateKeptGuides = 2;

}  // namespace

// Mode 0 draws the handles, mode 1 marks the points, and mode 3 highlights one line. The selection
// is a line index, given plain or with 1000 added. The result is false only when the drawing was
// skipped.
bool TVuzuDO::DrawGuideOverlay(gdi::Canvas& canvas, int mode, int selection) {
  if (selection > 99 && selection == LastOverlayRequest) return false;
  LastOverlayRequest = selection;
  GuidesShown = 1;
  const int highlighted = selection >= 1000 ? selection - 1000 : selection;

  canvas.SaveDC();
  canvas.SetROP2(gdi::R2_COPYPEN);
  // The pixel is read before any line is drawn, since a line could cover it. This brush fills the
  // handle and point markers further down.
  canvas.SelectBrush(gdi::Brush::Solid(ContrastColor(canvas.GetPixel(1, 1) & 0xFFFFFF, 0)));
  const gdi::Pen dotted = gdi::Pen::Styled(gdi::PS_DOT, kBlack);
  canvas.SelectPen(dotted);
  // In opaque mode the gaps of the dotted pen take the background colour, so the black and white
  // line stands out on dark and light pictures alike.
  canvas.SetBkMode(gdi::OPAQUE);
  canvas.SetBkColor(kWhite);

  for (int g = 0; g < GuideCount; ++g) {
    const auto& line = GuidePoints[g];
    if (line.size() < 2) continue;
    const std::vector<gdi::Point> points(line.begin(), line.end());
    // Pen and background colour both change for this line, giving red dashes with yellow gaps, and
    // both must be put back or the following lines would be highlighted too.
    if (mode == 3 && g == highlighted) {
      canvas.SelectPen(gdi::Pen::Styled(gdi::PS_DASH, kRed));
      canvas.SetBkColor(kYellow);
      canvas.Polyline(points);
      canvas.SelectPen(dotted);
      canvas.SetBkColor(kWhite);
    } else {
      canvas.Polyline(points);
    }
  }

  if (mode == 1) {
    canvas.SelectPen(gdi::StockPen(gdi::BLACK_PEN));
    // The right and bottom edges of a rectangle are exclusive, so -2 and +3 give a square of five
    // pixels centred on the point.
    for (const auto& line : GuidePoints)
      for (GPoint p : line) canvas.Rectangle(p.x - 2, p.y - 2, p.x + 3, p.y + 3);
  } else if (mode == 0) {
    // The connecting line comes first so that the two markers cover its ends. HitTestHandle
    // applies the same WmfMode condition, so handles that are not drawn cannot be picked.
    if (WmfMode == 0) {
      canvas.MoveTo(CenterHandle.x, CenterHandle.y);
      canvas.LineTo(RotateHandle.x, RotateHandle.y);
    }
    canvas.SelectPen(gdi::StockPen(gdi::WHITE_PEN));
    if (WmfMode == 0) {
      canvas.Rectangle(CenterHandle.x - 2, CenterHandle.y - 2, CenterHandle.x + 2, CenterHandle.y + 2);
      canvas.Ellipse(RotateHandle.x - 4, RotateHandle.y - 4, RotateHandle.x + 4, RotateHandle.y + 4);
    }
    for (int g = 0; g < GuideCount; ++g) {
      const auto& line = GuidePoints[g];
      if (line.size() < 2) continue;
      const GPoint m = GuideMiddles[g];
      // A slanted marker: for a middle at (100, 50) its corners are (99, 48), (105, 48), (101, 52)
      // and (95, 52).
      const gdi::Point marker[4] = {{m.x - 1, m.y - 2}, {m.x + 5, m.y - 2}, {m.x + 1, m.y + 2}, {m.x - 5, m.y + 2}};
      canvas.Polygon(marker);
      for (GPoint p : {line.front(), line.back()}) canvas.Rectangle(p.x - 3, p.y - 3, p.x + 3, p.y + 3);
    }
  }
  // -1 returns to the state saved last, the one from the SaveDC call above.
  canvas.RestoreDC(-1);
  return true;
}

// Takes in the points, middles and both handles whatever the mode, then grows by the marker reach
// and clips to the image. With x from 3 to 50 in an image 200 wide, the result runs from 0 to 57,
// the right side being exclusive.
gdi::Rect TVuzuDO::GuideOverlayBounds() const {
  std::int64_t left = std::numeric_limits<std::int32_t>::max(), top = left;
  std::int64_t right = std::numeric_limits<std::int32_t>::min(), bottom = right;
  auto widen = [&](GPoint p) {
    left = std::min<std::int64_t>(left, p.x);
    top = std::min<std::int64_t>(top, p.y);
    right = std::max<std::int64_t>(right, p.x);
    bottom = std::max<std::int64_t>(bottom, p.y);
  };
  for (const auto& line : GuidePoints)
    for (GPoint p : line) widen(p);
  for (GPoint p : GuideMiddles) widen(p);
  widen(CenterHandle);
  widen(RotateHandle);
  if (left > right) return {};
  auto clamp = [this](std::int64_t v, int extent) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, 0, std::max(extent, 0)));
  };
  return {clamp(left - kOverlayReach, ImageWidth()), clamp(top - kOverlayReach, ImageHeight()),
          clamp(right + kOverlayReach + 1, ImageWidth()), clamp(bottom + kOverlayReach + 1, ImageHeight())};
}

// Finds the line pixel nearest the cursor. When the top line is empty it returns before touching
// SelectedGuide or NearestSegment, so both keep their earlier values.
bool TVuzuDO::HitTestGuide(gdi::Canvas* canvas, int mode, int tolerance, GPoint cursor) {
  if (GuidePoints[GuideTop].empty()) return false;
  // Only positions in the square around the cursor can be near enough, so the walk of a
  // long segment is cut to that square.
  const gdi::Rect near{guides::Clamp32(std::int64_t{cursor.x} - tolerance),
                       guides::Clamp32(std::int64_t{cursor.y} - tolerance),
                       guides::Clamp32(std::int64_t{cursor.x} + tolerance + 1),
                       guides::Clamp32(std::int64_t{cursor.y} + tolerance + 1)};
  std::int64_t best = std::numeric_limits<std::int64_t>::max();
  int bestLine = -1, bestSegment = -1;
  for (int g = 0; g < GuideCount; ++g) {
    const auto& line = GuidePoints[g];
    if (line.size() < 2) continue;
    for (std::size_t j = 0; j + 1 < line.size(); ++j) {
      gdi::LineWalker walk(line[j], line[j + 1]);
      std::int64_t first = 0, last = 0;
      walk.StepsInside(near, first, last);
      walk.Walk(first, last, [&](int x, int y) {
        std::int64_t d = DistanceSquared(cursor, {x, y});
        // Strictly less, so at equal distance the earlier line and segment win.
        if (d < best) {
          best = d;
          bestLine = g;
          bestSegment = static_cast<int>(j);
        }
      });
    }
  }
  // Set even when no line is selected: with tolerance 5, a pixel 4 across and 4 down lies in the
  // square and gives its segment, but 32 is not below 25, so SelectedGuide becomes -1.
  NearestSegment = bestSegment;
  SelectedGuide = static_cast<std::int16_t>(bestLine >= 0 && best < std::int64_t{tolerance} * tolerance ? bestLine : -1);
  if (SelectedGuide >= 0 && canvas) DrawGuideOverlay(*canvas, mode, 1000 + SelectedGuide);
  return SelectedGuide >= 0;
}

// The selected line is searched first, and the first line with a near point ends the search, even
// if a later line has a nearer one.
bool TVuzuDO::HitTestPoint(GPoint cursor) {
  SelectedPoint = -1;
  SelectedPointGuide = -1;
  constexpr std::int64_t kNear = std::int64_t{kHitRadius} * kHitRadius;
  int order[GuideCount + 1];
  int n = 0;
  if (SelectedGuide >= 0 && SelectedGuide < GuideCount) order[n++] = SelectedGuide;
  for (int g = 0; g < GuideCount; ++g)
    if (n == 0 || g != order[0]) order[n++] = g;
  for (int k = 0; k < n; ++k) {
    const auto& line = GuidePoints[order[k]];
    std::int64_t best = kNear;
    for (std::size_t i = 0; i < line.size(); ++i) {
      const std::int64_t d = DistanceSquared(cursor, line[i]);
      if (d >= kNear) {
        // With squared distances 400, 81, 16, 144, 9 the point at index 2 is taken; the 9 is never
        // reached.
        if (SelectedPoint >= 0) break;  // the run of near points has ended
        continue;
      }
      if (d < best) {
        best = d;
        SelectedPoint = static_cast<std::int32_t>(i);
        SelectedPointGuide = order[k];
      }
    }
    if (SelectedPoint >= 0) return true;
  }
  return false;
}

// Returns 0 to 3 for the line ends in the order of the array below, 4 for the centre, 5 for the
// rotation handle, or -1. Absent handles count as 1000 away, beyond the hit radius. On a tie the
// lower index wins.
int TVuzuDO::HitTestHandle(GPoint cursor) const {
  const auto& top = GuidePoints[GuideTop];
  const auto& bottom = GuidePoints[GuideBottom];
  constexpr std::int64_t kFar = 1000;
  auto distance = [&](const GPoint* p) {
    return p ? std::min<std::int64_t>(Round(PointDistance(cursor, *p)), std::numeric_limits<std::int32_t>::max())
             : kFar;
  };
  const GPoint* handles[6] = {top.empty() ? nullptr : &top.front(), top.empty() ? nullptr : &top.back(),
                              bottom.empty() ? nullptr : &bottom.back(), bottom.empty() ? nullptr : &bottom.front(),
                              &CenterHandle, &RotateHandle};
  int best = -1;
  std::int64_t bestDistance = std::numeric_limits<std::int64_t>::max();
  for (int h = 0; h < 6; ++h) {
    const std::int64_t d = h >= 4 && WmfMode != 0 ? kFar : distance(handles[h]);
    if (d < bestDistance) {
      bestDistance = d;
      best = h;
    }
  }
  return bestDistance <= kHitRadius ? best : -1;
}

// Replay takes line and offset from the undo fields, and an index outside the lines moves all of
// them. Only Commit with a nonzero offset writes a record.
void TVuzuDO::DragMove(const DragEnd& end, DragApply how) {
  if (how == DragApply::Replay) SelectedGuide = static_cast<std::int16_t>(UndoIndex);
  const GPoint offset = how == DragApply::Replay ? UndoDelta : end.offset;
  if (SelectedGuide >= 0 && SelectedGuide < GuideCount)
    MoveGuide(offset);
  else
    MoveAllGuides(offset);
  if (how == DragApply::Commit && offset != GPoint{})
    SetUndoRecord(2, SelectedGuide < GuideCount ? SelectedGuide : -1, offset.x, offset.y);
}

bool TVuzuDO::DragScale(const DragEnd& end, DragApply how) {
  // Replay starts from where the corner is now, not from the start of a drag.
  if (how == DragApply::Replay) return ScaleGuides(UndoIndex, GuideCorner(UndoIndex), UndoDelta);
  // A refused scaling returns here, so it leaves no undo record.
  if (!ScaleGuides(end.corner, end.start, end.offset)) return false;
  if (how == DragApply::Commit && end.offset != GPoint{}) SetUndoRecord(3, end.corner, end.offset.x, end.offset.y);
  return true;
}

void TVuzuDO::DragCenter(const DragEnd& end, DragApply how) {
  if (how == DragApply::Replay) {
    MoveCenterHandle(CenterHandle, UndoDelta);
    return;
  }
  MoveCenterHandle(end.start, end.offset);
  if (how == DragApply::Commit && end.offset != GPoint{}) SetUndoRecord(5, end.offset.x, end.offset.y);
}

void TVuzuDO::DragRotate(const DragEnd& end, DragApply how) {
  if (how == DragApply::Replay) {
    // The flags come back out of UndoIndex, where a snapped turn that kept the guides was stored
    // as 1 | 2 = 3.
    RotateGuides(RotateHandle, UndoDelta, (UndoIndex & kRotateSnapped) != 0, (UndoIndex & kRotateKeptGuides) != 0);
    return;
  }
  RotateGuides(end.start, end.offset, end.snap, end.keepGuides);
  if (how == DragApply::Commit && end.offset != GPoint{})
    SetUndoRecord(6, end.offset.x, end.offset.y,
                  (end.snap ? kRotateSnapped : 0) | (end.keepGuides ? kRotateKeptGuides : 0));
}

}  // namespace lwhirl
