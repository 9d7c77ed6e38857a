#include "styles/bevel_profile.h"

#include <algorithm>
#include <cstdio>
#include <span>

#include "gdi/canvas.h"
#include "tools/edit_texts.h"
#include "tools/utils.h"

namespace lwhirl::styles {

namespace {

using gdi::Point;
using gdi::Rgb;

constexpr TColor DarkGrey = Rgb(128, 128, 128);
constexpr TColor LightGrey = Rgb(224, 224, 224);
constexpr TColor HandleGreen = Rgb(0, 255, 0);

bool ValidCount(const TBevelGroup& b) { return b.BevelSegmentCount >= 1 && b.BevelSegmentCount <= MaxBevelSegments; }

void StoreAt(TBevelSegment& r, Point p, int W, int H) {
  r.X = ScaleRound(1000, p.x, W);
  r.Y = ScaleRound(1000, p.y, H);
}

// Record i removed, the records after it one place down.
void RemoveRecord(TBevelGroup& b, int i) {
  for (int k = i; k < b.BevelSegmentCount; ++k) b.BevelSegments[k] = b.BevelSegments[k + 1];
  --b.BevelSegmentCount;
}

void Line(gdi::Canvas& c, TColor color, Point from, Point to) {
  c.SelectPen(gdi::Pen::Solid(color));
  c.MoveTo(from.x, from.y);
  c.LineTo(to.x, to.y);
}

// Which picture a surface sample is drawn on: the rules for gradients differ.
enum class SamplePicture { Left, Profile, Right };

// What a zone filled with the surface looks like, over (left, top) - (right, bottom).
void DrawSurfaceSample(gdi::Canvas& c, const TSurface& s, int index, SamplePicture on, int left, int top, int right,
                       int bottom) {
  const gdi::Rect zone{left, top, right, bottom};
  const std::span<const TColor> colors(s.VerlaufColors);
  switch (s.Kind) {
    case 0:
      if (s.Texture.Empty()) break;
      for (int col = 0; col <= (right - left) / s.Texture.Width(); ++col)
        for (int row = 0; row <= (bottom - top) / s.Texture.Height(); ++row)
          c.BitBlt(left + col * s.Texture.Width(), top + row * s.Texture.Height(), s.Texture.Width(), s.Texture.Height(),
                   s.Texture, 0, 0);
      return;
    case 1:
      if (s.VerlaufStyle == 0) {
        c.FillRect(zone, gdi::Brush::Solid(s.VerlaufColors[0]));
      } else if (s.VerlaufStyle == 6 && on == SamplePicture::Right) {
        c.FillRect(zone, gdi::Brush::Solid(s.VerlaufColors[std::clamp(s.VerlaufCount - 1, 0, 10)]));
      } else if (s.VerlaufStyle == 6 && index == 1) {
        const int len = c.Target().Width();
        for (int x = left; x < right; ++x) Line(c, GradientColor(colors, s.VerlaufCount, 0, len, x), {x, top}, {x, bottom});
      } else {
        for (int y = top; y < bottom; ++y)
          Line(c, GradientColor(colors, s.VerlaufCount, 0, bottom - top, y - top), {left, y}, {right, y});
      }
      return;
    case 3:
      // The background's hatch over its colour.
      c.FillRect(zone, gdi::Brush::Solid(s.Color));
      c.FillRect(zone, gdi::Brush::Hatched(s.HatchStyle, s.HatchColor));
      return;
    default: break;
  }
  c.FillRect(zone, gdi::Brush::Solid(s.Color));
}

// The contrasting colour of the label written over pixel (x, y).
TColor LabelColor(const gdi::Canvas& c, int x, int y) {
  const TColor under = c.GetPixel(x, y);
  return ContrastColor(under == gdi::CLR_INVALID ? Rgb(255, 255, 255) : under, 1);
}

// The control point both handles of a curved edge share, from P to E (the segment's end
// shifted one pixel right).
Point CurveControl(int shape, Point P, Point E) {
  const int r = E.x, y = E.y;
  const int d = (y - P.y) / 4;
  const bool nearEnd = shape == 2 ? y < P.y : y > P.y;
  if (nearEnd) return {r - (r - P.x) / 4, P.y + d};
  return {P.x + (r - P.x) / 4, y - d};
}

// The segment's edge from P to E as path or line drawing from the current position.
void Edge(gdi::Canvas& c, int shape, Point P, Point E) {
  if (shape == 2 || shape == 3) {
    const Point C = CurveControl(shape, P, E);
    const Point bezier[3] = {C, C, E};
    c.PolyBezierTo(bezier);
  } else {
    c.LineTo(E.x, E.y);
  }
}

}  // namespace

gdi::Point BevelPointPosition(const TBevelGroup& b, int i, int W, int H) {
  const TBevelSegment& r = b.BevelSegments[std::clamp(i, 0, MaxBevelSegments)];
  return {ScaleRound(W, r.X, 1000), ScaleRound(H, r.Y, 1000)};
}

void KeepBevelProfileEnds(TBevelGroup& b) {
  b.BevelSegments[0].X = 0;
  b.BevelSegments[0].Y = 500;
  if (ValidCount(b)) b.BevelSegments[b.BevelSegmentCount].X = 1000;
}

int FindBevelPoint(const TBevelGroup& b, int W, int H, Point p) {
  if (!ValidCount(b)) return -1;
  int found = -1;
  double nearest = 5;
  for (int i = 1; i <= b.BevelSegmentCount; ++i) {
    const double d = PointDistance(BevelPointPosition(b, i, W, H), p);
    if (d < nearest) {
      nearest = d;
      found = i;
    }
  }
  return found;
}

int SegmentUnderCursor(const TBevelGroup& b, int W, Point p) {
  if (b.BevelSegmentCount > MaxBevelSegments) return 0;
  const int xm = ScaleRound(1000, p.x, W);
  for (int i = 0; i < b.BevelSegmentCount; ++i)
    if (b.BevelSegments[i].X < xm && xm < b.BevelSegments[i + 1].X) return i + 1;
  return 0;
}

std::string BevelPointStatus(const TBevelGroup& b, int i) {
  const TBevelSegment& r = b.BevelSegments[std::clamp(i, 0, MaxBevelSegments)];
  return texts::Format(texts::kStatusPoint, i, ScaleRound(100, r.X, 1000), ScaleRound(100, r.Y, 1000));
}

bool AddBevelPoint(TBevelGroup& b, int W, int H, Point p) {
  const int a = SegmentUnderCursor(b, W, p);
  if (a <= 0 || b.BevelSegmentCount >= MaxBevelSegments) return false;
  for (int k = b.BevelSegmentCount; k >= a; --k) b.BevelSegments[k + 1] = b.BevelSegments[k];
  StoreAt(b.BevelSegments[a], p, W, H);
  ++b.BevelSegmentCount;
  return true;
}

bool DeleteBevelPoint(TBevelGroup& b, int W, int H, Point pressed, int menuSegment) {
  if (!ValidCount(b)) return false;
  const int i = FindBevelPoint(b, W, H, pressed);
  if (i >= 1 && i < b.BevelSegmentCount) {
    RemoveRecord(b, i);
  } else {
    const int j = menuSegment;
    if (j <= 0 || j > b.BevelSegmentCount || b.BevelSegmentCount < 2) return false;
    RemoveRecord(b, j);
  }
  KeepBevelProfileEnds(b);
  return true;
}

Point DragBevelPosition(const TBevelGroup& b, int W, int H, int i, Point mouse) {
  const int last = std::clamp<int>(b.BevelSegmentCount, 1, MaxBevelSegments);
  i = std::clamp(i, 1, last);
  const Point previous = BevelPointPosition(b, i - 1, W, H);
  const Point next = BevelPointPosition(b, i == last ? i : i + 1, W, H);
  return {std::max(std::min(mouse.x, next.x), previous.x), std::clamp(mouse.y, 0, H)};
}

std::string DragBevelStatus(int i, Point at, int W, int H) {
  return texts::Format(texts::kStatusPoint, i, ScaleRound(100, at.x, W), ScaleRound(100, at.y, H));
}

void DropBevelPoint(TBevelGroup& b, int W, int H, int i, Point at) {
  if (!ValidCount(b) || i < 1 || i > b.BevelSegmentCount) return;
  // The last point stays at the far edge: dropped inside, it leaves a new point there.
  if (i == b.BevelSegmentCount && at.x < W - 30) AddBevelPoint(b, W, H, at);
  StoreAt(b.BevelSegments[i], at, W, H);
  KeepBevelProfileEnds(b);
}

SegmentMenuState SegmentMenuAt(const TBevelGroup& b, int segment) {
  SegmentMenuState m;
  m.segment = ValidCount(b) && segment >= 1 && segment <= b.BevelSegmentCount ? segment : 0;
  m.allEntries = m.segment > 0;
  const TBevelSegment& r = b.BevelSegments[m.segment];
  m.shape = r.SegmentShape;
  m.fill = r.SegmentFill;
  m.opacity = 100 - r.SegmentTransparency;
  return m;
}

void SetSegmentShape(TBevelGroup& b, int segment, int shape) {
  if (segment < 1 || segment > MaxBevelSegments || shape < 1 || shape > 3) return;
  b.BevelSegments[segment].SegmentShape = static_cast<std::uint8_t>(shape);
}

void SetSegmentFill(TBevelGroup& b, int segment, int fill, TColor color) {
  if (segment < 1 || segment > MaxBevelSegments || fill < 0 || fill > 2) return;
  TBevelSegment& r = b.BevelSegments[segment];
  r.SegmentFill = static_cast<std::uint8_t>(fill);
  if (fill == 2) r.SegmentColor = color;
}

BevelProfilePictures DrawBevelProfile(TVuzuDO& e, int W, int H, TColor buttonFace) {
  e.EnsureBevel();
  TBevelGroup& b = e.Bevel;
  W = std::max(W, 1);
  H = std::max(H, 1);
  BevelProfilePictures out;

  // The background's sample in the lower half, as the letter's surroundings.
  out.left = gdi::Bitmap(BevelSampleWidth, H);
  {
    gdi::Canvas c(out.left);
    const int w = out.left.Width();
    c.FillRect({0, 0, w, H}, gdi::Brush::Solid(buttonFace));
    DrawSurfaceSample(c, e.BGSurface, 0, SamplePicture::Left, 0, H / 2, w + 1, H);
    c.SelectPen(gdi::Pen::Solid(DarkGrey));
    c.MoveTo(w - 1, 0);
    c.LineTo(0, 0);
    c.LineTo(0, H);
    Line(c, LightGrey, {0, H - 1}, {w, H - 1});
    out.leftLabels.push_back({texts::kBevelSampleBackground, {23, 0, w, H - 3}, ProfileLabel::BottomLeft, LabelColor(c, 3, H - 3)});
  }

  KeepBevelProfileEnds(b);
  // The letter's inside, from the height where the profile ends.
  out.right = gdi::Bitmap(BevelSampleWidth, H);
  {
    gdi::Canvas c(out.right);
    const int w = out.right.Width();
    c.FillRect({0, 0, w, H}, gdi::Brush::Solid(buttonFace));
    const int top = ScaleRound(H, b.BevelSegments[b.BevelSegmentCount].Y, 1000);
    DrawSurfaceSample(c, e.TextSurface, 1, SamplePicture::Right, 0, top, w, H);
    Line(c, DarkGrey, {0, 0}, {w, 0});
    c.SelectPen(gdi::Pen::Solid(LightGrey));
    c.MoveTo(w - 1, 0);
    c.LineTo(w - 1, H - 1);
    c.LineTo(-1, H - 1);
    out.rightLabels.push_back({texts::kBevelSampleText, {3, 0, w, H - 3}, ProfileLabel::BottomLeft, LabelColor(c, 3, H - 3)});
  }

  out.profile = gdi::Bitmap(W, H);
  gdi::Canvas c(out.profile);
  c.FillRect({0, 0, W, H}, gdi::Brush::Solid(LightGrey));
  out.profileLabels.push_back({texts::kBevelProfileTitle, {3, 3, W, H}, ProfileLabel::TopLeft, 0});
  Point P = BevelPointPosition(b, 0, W, H);
  for (int i = 1; i <= b.BevelSegmentCount; ++i) {
    const TBevelSegment& r = b.BevelSegments[i];
    const Point at = BevelPointPosition(b, i, W, H);
    const Point E{at.x + 1, at.y};
    // The zone under the segment's edge, filled as the render fills it.
    c.BeginPath();
    c.MoveTo(E.x, E.y);
    c.LineTo(E.x, H - 1);
    c.LineTo(P.x, H - 1);
    c.LineTo(P.x, P.y);
    Edge(c, r.SegmentShape, P, E);
    c.CloseFigure();
    c.EndPath();
    c.SelectClipPath(gdi::RGN_COPY);
    const int zoneTop = MinInt(P.y, E.y);
    if (r.SegmentFill == 0)
      DrawSurfaceSample(c, e.TextSurface, 1, SamplePicture::Profile, P.x, zoneTop, E.x, H);
    else if (r.SegmentFill == 1)
      DrawSurfaceSample(c, e.BGSurface, 0, SamplePicture::Profile, P.x, zoneTop, E.x, H);
    else
      c.FillRect({P.x, zoneTop, E.x, H}, gdi::Brush::Solid(r.SegmentColor));
    c.ResetClip();
    c.SelectPen(gdi::Pen::Solid(Rgb(0, 0, 0)));
    c.MoveTo(P.x, P.y);
    Edge(c, r.SegmentShape, P, E);
    if (r.SegmentTransparency != 0 && r.SegmentFill != 1)
      out.profileLabels.push_back({std::to_string(100 - r.SegmentTransparency) + "%",
                                   {P.x - 10, H - 30, at.x + 11, H - 5},
                                   ProfileLabel::BottomCentre,
                                   LabelColor(c, P.x + 2, H - 3)});
    P = at;
  }
  Line(c, DarkGrey, {0, 0}, {W, 0});
  Line(c, LightGrey, {0, H - 1}, {W, H - 1});
  c.SelectPen(gdi::Pen::Solid(Rgb(0, 0, 0)));
  c.SelectBrush(gdi::Brush::Solid(HandleGreen));
  for (int i = 1; i <= b.BevelSegmentCount; ++i) {
    Point h = BevelPointPosition(b, i, W, H);
    if (i == b.BevelSegmentCount) h.x -= 3;  // whole inside the picture
    c.Rectangle(h.x - 3, h.y - 3, h.x + 3, h.y + 3);
  }
  e.BevelDirty = 1;
  return out;
}

}  // namespace lwhirl::styles
