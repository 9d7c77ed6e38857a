/*
 * Turns the engine's two curves into pictures, lets the mouse drag one of their points, and draws
 * the effect's text stretched to a preview box. A drag runs Press, Move and Release on one
 * picture: Press keeps the point and its neighbours as pixels, Move shifts the rubber band, and
 * Release writes the point to the engine. Nothing else may change the picture or the curve in
 * between, because the band is erased by drawing it again and the point is remembered by its
 * index.
 */
#include "engine/char_deform.h"

#include <algorithm>
#include <cmath>

#include "gdi/canvas.h"
#include "gdi/font_system.h"
#include "gdi/text.h"
#include "tools/utils.h"

namespace lwhirl {

namespace {

constexpr int kWindowHalf = 505;  // the pictures show -505..505
// In curve units, a twentieth of a picture side: about 11 pixels across a picture 225 wide, but
// only about 4 down one 89 high.
constexpr double kHitDistance = 50;

// Through the picture's mapping of the square onto its size (y upward).
gdi::Point Mapped(GPoint p, int width, int height) {
  return {static_cast<std::int32_t>(MulDiv(std::int64_t{p.x} + kWindowHalf, width, 2 * kWindowHalf)),
          static_cast<std::int32_t>(MulDiv(kWindowHalf - std::int64_t{p.y}, height, 2 * kWindowHalf))};
}

void DrawCurve(gdi::Bitmap& picture, const std::vector<GPoint>& curve, int markWidth, int markRightExtra) {
  picture.Fill(gdi::Rgb(255, 255, 255));
  gdi::Canvas canvas(picture);
  const int w = picture.Width(), h = picture.Height();
  std::vector<gdi::Point> points;
  for (GPoint p : curve) points.push_back(Mapped(p, w, h));
  canvas.SelectPen(gdi::StockPen(gdi::BLACK_PEN));
  canvas.Polyline(points);
  canvas.SelectBrush(gdi::Brush::Solid(gdi::Rgb(0, 128, 0)));
  // Sized in curve units so that the marks come out roughly square in pixels: a half width of 15
  // on 225 by 89 gives about 7 by 5, one of 30 on 105 by 105 about 6 by 6.
  for (GPoint p : curve) {
    const gdi::Point a = Mapped({p.x - markWidth, p.y + 30}, w, h);
    const gdi::Point b = Mapped({p.x + markWidth + markRightExtra, p.y - 30}, w, h);
    canvas.Rectangle(a.x, a.y, b.x, b.y);
  }
}

}  // namespace

GPoint CurveFromPixel(GPoint pixel, int width, int height) {
  return {static_cast<std::int32_t>(MulDiv(pixel.x, 1000, width) - 500),
          static_cast<std::int32_t>(500 - MulDiv(pixel.y, 1000, height))};
}

GPoint CurveToPixel(GPoint point, int width, int height) {
  // At 200 by 100 the point (250, 250) gives x = 750 * 200 / 1000 = 150 and y = -(-250 * 100 /
  // 1000) = 25.
  return {static_cast<std::int32_t>(MulDiv(std::int64_t{point.x} + 500, width, 1000)),
          static_cast<std::int32_t>(-MulDiv(std::int64_t{point.y} - 500, height, 1000))};
}

void DrawCharDeformPreview(const TVuzuDO& engine, gdi::Bitmap& preview) {
  preview.Fill(gdi::Rgb(255, 255, 255));
  if (preview.Empty()) return;
  gdi::FontSystem& fonts = gdi::FontSystem::Instance();
  gdi::LogFont log = engine.LogFont;
  // The scaling below multiplies this width, so it must not start at 0, the font's default. Text
  // measuring 450 at width 50 gets 25 in a box of 225.
  log.lfWidth = 50;
  const unsigned format = engine.TextFormat;
  // Height first, then width, each scaled by what the box has over what the text measures.
  gdi::Rect measured = gdi::MeasureDrawText(*fonts.CreateFont(log), engine.Text, format | gdi::DT_CALCRECT);
  // Text that measures nothing keeps its height, which also avoids dividing by zero. The sign
  // survives: -40 measuring 70 becomes -60 in a box 105 high.
  if (measured.Height() > 0)
    log.lfHeight = std::clamp(Round(static_cast<double>(log.lfHeight) * preview.Height() / measured.Height()), -4096, 4096);
  measured = gdi::MeasureDrawText(*fonts.CreateFont(log), engine.Text, format | gdi::DT_CALCRECT);
  if (measured.Width() > 0)
    log.lfWidth = std::clamp(Round(static_cast<double>(log.lfWidth) * preview.Width() / measured.Width()), 1, 4096);
  // Rounded advances can make the scaled text a few pixels wider than the box, which would
  // break its last letter onto a line of its own.
  auto font = fonts.CreateFont(log);
  for (int tries = 0; tries < 32 && log.lfWidth > 1 &&
                      gdi::MeasureDrawText(*font, engine.Text, format | gdi::DT_CALCRECT).Width() > preview.Width();
       ++tries) {
    --log.lfWidth;
    font = fonts.CreateFont(log);
  }
  const gdi::DrawTextLayout layout =
      gdi::LayoutDrawText(*font, engine.Text, format, 0, {0, 0, preview.Width(), preview.Height()});
  for (const gdi::DrawTextLine& line : layout.lines)
    gdi::DrawTextBitmap(*font, preview, {line.x, line.y}, line.text, gdi::Rgb(0, 0, 0));
}

void CharDeformEditor::DrawCurves(gdi::Bitmap& horizontal, gdi::Bitmap& vertical) const {
  DrawCurve(horizontal, engine_.CharDeformH, 15, 1);
  DrawCurve(vertical, engine_.CharDeformV, 30, 0);
}

int CharDeformEditor::HitTest(int curve, GPoint pixel, int width, int height) const {
  const GPoint at = CurveFromPixel(pixel, width, height);
  int best = -1;
  double bestDistance = kHitDistance;
  const auto& points = Curve(curve);
  for (std::size_t i = 0; i < points.size(); ++i) {
    const double d = PointDistance(at, points[i]);
    // Strictly less, so a point exactly 50 units away is missed and the earlier of two equally
    // near points wins.
    if (d < bestDistance) {
      bestDistance = d;
      best = static_cast<int>(i);
    }
  }
  return best;
}

bool CharDeformEditor::Press(int curve, GPoint pixel, gdi::Bitmap& picture) {
  const int w = picture.Width(), h = picture.Height();
  const int i = HitTest(curve, pixel, w, h);
  if (i < 0) return false;
  operation_ = curve;
  selected_ = i;
  const auto& points = Curve(curve);
  // At an end the point stands in for its missing neighbour.
  previous_ = CurveToPixel(points[i > 0 ? i - 1 : i], w, h);
  point_ = CurveToPixel(points[i], w, h);
  next_ = CurveToPixel(points[i + 1 < static_cast<int>(points.size()) ? i + 1 : i], w, h);
  DrawBand(picture);
  return true;
}

void CharDeformEditor::Move(GPoint pixel, gdi::Bitmap& picture) {
  // Outside the picture the band stays at the last position inside, which is also what Release
  // stores.
  if (!Dragging() || !picture.Contains(pixel.x, pixel.y)) return;
  DrawBand(picture);  // erases the band at the old place
  point_ = pixel;
  DrawBand(picture);
}

bool CharDeformEditor::Release(GPoint pixel, gdi::Bitmap& picture) {
  if (!Dragging()) return false;
  Move(pixel, picture);
  // Erases the band that Move has just left at its final place.
  DrawBand(picture);
  Curve(operation_)[selected_] = CurveFromPixel(point_, picture.Width(), picture.Height());
  selected_ = -1;
  return true;
}

void CharDeformEditor::DrawBand(gdi::Bitmap& picture) const {
  gdi::Canvas canvas(picture);
  // Drawing the same lines twice with this mode restores the pixels beneath, so each band must be
  // drawn again from unchanged end points. On white the pen shows as its own red.
  canvas.SetROP2(gdi::R2_NOTXORPEN);
  canvas.SelectPen(gdi::Pen::Solid(gdi::Rgb(255, 0, 0)));
  canvas.MoveTo(previous_.x, previous_.y);
  canvas.LineTo(point_.x, point_.y);
  canvas.LineTo(next_.x, next_.y);
}

}  // namespace lwhirl
