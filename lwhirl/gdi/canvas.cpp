/*
 * Draws lines, shapes, paths and bitmap copies into a Bitmap, with the current pen, brush, modes
 * and clip kept in state_. Shapes are reduced to horizontal spans that go through PaintColor and
 * ForEachRun, which trim them to the target and the clip; block copies use ForEachRun directly.
 * While a path is open, line and shape calls add to path_ instead of painting; EndPath closes it,
 * and a fill, stroke or clip call then consumes it. styleStep_ carries the dash phase from one
 * segment to the next.
 */
#include "gdi/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

#include "base/error.h"
#include "gdi/flatten.h"
#include "gdi/line_dda.h"

namespace gdi {

namespace {

// StretchBlt multiplies a coordinate difference by a source size; with 32-bit extremes that
// product reaches about 2^64, more than a signed 64-bit integer holds.
__extension__ typedef __int128 Int128;

constexpr ColorRef kWhite = Rgb(255, 255, 255);

// Bit (2 * pen + destination) of (code - 1), taken bitwise over all colour bits.
ColorRef ApplyRop2(int rop2, ColorRef pen, ColorRef dst) {
  // The code less one is a four-entry truth table. R2_XORPEN is 7, so the table is 6, binary 0110:
  // the two middle lines apply and give pen XOR destination.
  const unsigned table = static_cast<unsigned>(rop2 - 1);
  ColorRef r = 0;
  if (table & 1) r |= ~pen & ~dst;
  if (table & 2) r |= ~pen & dst;
  if (table & 4) r |= pen & ~dst;
  if (table & 8) r |= pen & dst;
  // The complements set the unused top byte of the colour, so it is cleared here.
  return r & 0x00FFFFFF;
}

// The callers reject codes that KnownRasterOp does not list, so the final return is a fallback. A
// new operation has to be added to both switches, or it is either refused or treated as a plain
// copy; one that ignores the source also belongs in BitBlt's readsSource test.
ColorRef ApplyRasterOp(std::uint32_t rop, ColorRef src, ColorRef dst) {
  switch (rop) {
    case SRCCOPY: return src;
    case SRCPAINT: return src | dst;
    case SRCAND: return src & dst;
    case SRCINVERT: return (src ^ dst) & 0x00FFFFFF;
    case NOTSRCCOPY: return ~src & 0x00FFFFFF;
    case DSTINVERT: return ~dst & 0x00FFFFFF;
    case BLACKNESS: return 0;
    case WHITENESS: return kWhite;
  }
  return src;
}

bool KnownRasterOp(std::uint32_t rop) {
  switch (rop) {
    case SRCCOPY: case SRCPAINT: case SRCAND: case SRCINVERT:
    case NOTSRCCOPY: case DSTINVERT: case BLACKNESS: case WHITENESS:
      return true;
  }
  return false;
}

ColorRef ReadBgr(const std::uint8_t* p) { return Rgb(p[2], p[1], p[0]); }
void WriteBgr(std::uint8_t* p, ColorRef c) {
  p[0] = static_cast<std::uint8_t>(BValue(c));
  p[1] = static_cast<std::uint8_t>(GValue(c));
  p[2] = static_cast<std::uint8_t>(RValue(c));
}

// Cosmetic dash runs (on, off, ...), in pixels along the major axis.
std::span<const int> DashPattern(int style) {
  static constexpr int dash[] = {18, 6};
  static constexpr int dot[] = {1, 1};  // alternating pixels
  static constexpr int dashDot[] = {9, 6, 3, 6};
  static constexpr int dashDotDot[] = {9, 3, 3, 3, 3, 3};
  switch (style) {
    case PS_DASH: return dash;
    case PS_DOT: return dot;
    case PS_DASHDOT: return dashDot;
    case PS_DASHDOTDOT: return dashDotDot;
  }
  return {};
}

// Runs at even positions are drawn and those at odd positions are gaps. With {18, 6} the period is
// 24: step 20 passes the first run, leaves 2, and falls in the gap, while step 24 starts again at
// 0 and is drawn. An empty pattern means a solid line.
bool DashOn(std::span<const int> pattern, std::int64_t step) {
  if (pattern.empty()) return true;
  int period = 0;
  for (int run : pattern) period += run;
  std::int64_t at = step % period;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (at < pattern[i]) return i % 2 == 0;
    at -= pattern[i];
  }
  return true;
}

// Integer division truncates toward zero, so -1 / 2 would give 0; the correction makes it -1.
// StretchBlt depends on this to tell a sample just before the source from one in its first column.
std::int64_t FloorDiv128(Int128 a, Int128 b) {
  Int128 q = a / b;
  if (a % b != 0 && ((a < 0) != (b < 0))) --q;
  return static_cast<std::int64_t>(q);
}

// Saturates instead of wrapping, so a span that runs far off the target stays far off on the same
// side when it is narrowed to int.
int ClampInt(std::int64_t v) {
  return static_cast<int>(std::clamp<std::int64_t>(v, -(1LL << 31), (1LL << 31) - 1));
}

// Left and top are inside, right and bottom are one past the end. The 64-bit fields let a box
// built from extreme int coordinates be inflated or have its edges added without overflow.
struct Box {
  std::int64_t left, top, right, bottom;
  Box Inflated(std::int64_t d) const { return {left - d, top - d, right + d, bottom + d}; }
};

// Corners may be given in either order; the smaller value becomes left or top.
Box NormalBox(int left, int top, int right, int bottom) {
  return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

// The pixels of row y whose centres lie inside the ellipse inscribed in `box`; the span is
// mirrored about the centre so the shape stays exactly symmetric.
bool EllipseRow(const Box& box, std::int64_t y, std::int64_t& x0, std::int64_t& x1) {
  double rx = static_cast<double>(box.right - box.left) / 2;
  double ry = static_cast<double>(box.bottom - box.top) / 2;
  if (rx <= 0 || ry <= 0 || y < box.top || y >= box.bottom) return false;
  // The test uses the centre of the pixel row. For a 4 x 4 box at the origin, row 0 gives dy =
  // -0.75 and half = 1.32, so x0 = ceil(0.18) = 1 and x1 = 4 - 1 = 3: pixels 1 and 2 are set.
  double dy = (static_cast<double>(y) + 0.5 - static_cast<double>(box.top + box.bottom) / 2) / ry;
  double v = 1 - dy * dy;
  if (v < 0) return false;
  double half = rx * std::sqrt(v);
  x0 = static_cast<std::int64_t>(std::ceil(static_cast<double>(box.left + box.right) / 2 - half - 0.5));
  x1 = box.left + box.right - x0;
  return x0 < x1;
}

// Has the same parameters as EllipseRow, so PaintRing can take either one as its row function.
bool RectRow(const Box& box, std::int64_t y, std::int64_t& x0, std::int64_t& x1) {
  if (y < box.top || y >= box.bottom || box.left >= box.right) return false;
  x0 = box.left;
  x1 = box.right;
  return true;
}

// The pen ring of a shape round its brush interior, row by row: `row` gives the shape's span
// on a row, the outer edge lies width / 2 outside the box and the inner one inside it.
template <class RowFn, class PartFn>
void PaintRing(const Box& box, int width, int height, RowFn row, PartFn part) {
  // The two halves add up to the full width for odd pens as well: width 3 grows the box by 1 and
  // shrinks it by 2, and width 1 grows it by 0 and shrinks it by 1.
  const Box outer = box.Inflated(width / 2);
  const Box inner = box.Inflated(-(width - width / 2));
  const std::int64_t yEnd = std::min<std::int64_t>(outer.bottom, height);
  for (std::int64_t y = std::max<std::int64_t>(outer.top, 0); y < yEnd; ++y) {
    std::int64_t o0, o1, i0, i1;
    if (!row(outer, y, o0, o1)) continue;
    const int yi = static_cast<int>(y);
    // Width 0 stands for no pen, so the brush gets the whole span.
    if (width == 0) {
      part(yi, o0, o1, false);
    } else if (row(inner, y, i0, i1)) {
      // The three parts share no pixel. With a raster mode that reads the destination, such as
      // XOR, a pixel painted twice would come out wrong.
      part(yi, o0, i0, true);
      part(yi, i0, i1, false);
      part(yi, i1, o1, true);
    } else {
      // The row misses the interior, being above or below it, or the pen is so thick that no
      // interior is left; all of it is pen.
      part(yi, o0, o1, true);
    }
  }
}

// Cuts the segment to the rectangle (Liang-Barsky); false when nothing is left.
bool ClipSegment(PointF& a, PointF& b, double minX, double minY, double maxX, double maxY) {
  double t0 = 0, t1 = 1;
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double p[] = {-dx, dx, -dy, dy};
  // Each pair p, q describes one edge, and a point at parameter t is inside when t * p <= q. From
  // x = -10 to 10 with minX = 0, the first pair is -20 and -10, so the segment enters at t = 0.5.
  const double q[] = {a.x - minX, maxX - a.x, a.y - minY, maxY - a.y};
  for (int i = 0; i < 4; ++i) {
    // The segment runs parallel to this edge, so it is either wholly on the inner side or wholly
    // lost; dividing would be by zero.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0)
      t0 = std::max(t0, t);
    else
      t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  // Both new ends are measured from the old start, so it is saved before a is overwritten.
  const PointF start = a;
  a = {start.x + t0 * dx, start.y + t0 * dy};
  b = {start.x + t1 * dx, start.y + t1 * dy};
  return true;
}

// Adds a polygon in positive orientation, so overlapping pieces of a stroke add up under
// the winding rule instead of cancelling.
void AddOriented(Rasterizer& r, std::vector<Point>& poly) {
  // Sums the cross products of neighbouring corners, which gives twice the signed area. A negative
  // sum means the opposite turning direction, and the caller's list is then reversed in place.
  long double area = 0;
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const Point& a = poly[i];
    const Point& b = poly[(i + 1) % poly.size()];
    area += static_cast<long double>(a.x) * b.y - static_cast<long double>(b.x) * a.y;
  }
  if (area < 0) std::reverse(poly.begin(), poly.end());
  r.AddPolygon(poly);
}

}  // namespace

// An id that is not listed throws rather than falling back to some default; StockPen does the
// same.
Brush StockBrush(int id) {
  switch (id) {
    case WHITE_BRUSH: return Brush::Solid(Rgb(255, 255, 255));
    case LTGRAY_BRUSH: return Brush::Solid(Rgb(192, 192, 192));
    case GRAY_BRUSH: return Brush::Solid(Rgb(128, 128, 128));
    case DKGRAY_BRUSH: return Brush::Solid(Rgb(64, 64, 64));
    case BLACK_BRUSH: return Brush::Solid(Rgb(0, 0, 0));
    case NULL_BRUSH: return Brush::Null();
  }
  throw lwhirl::Error("Not a stock brush: " + std::to_string(id));
}

Pen StockPen(int id) {
  switch (id) {
    case WHITE_PEN: return Pen::Solid(Rgb(255, 255, 255));
    case BLACK_PEN: return Pen::Solid(Rgb(0, 0, 0));
    case NULL_PEN: return Pen::Null();
  }
  throw lwhirl::Error("Not a stock pen: " + std::to_string(id));
}

// The pattern is tied to the target's origin and not to the shape, so hatched shapes that touch
// have lines that meet. An unknown hatch code gives gaps throughout.
bool HatchBit(int hatch, int x, int y) {
  // Lines pass through the origin and repeat every 8 pixels; & 7 is a true modulo for
  // negative coordinates too.
  const bool horizontal = (y & 7) == 0;
  const bool vertical = (x & 7) == 0;
  const bool forward = ((x - y) & 7) == 0;   // "\" top-left to bottom-right
  const bool backward = ((x + y) & 7) == 0;  // "/" bottom-left to top-right
  switch (hatch) {
    case HS_HORIZONTAL: return horizontal;
    case HS_VERTICAL: return vertical;
    case HS_FDIAGONAL: return forward;
    case HS_BDIAGONAL: return backward;
    case HS_CROSS: return horizontal || vertical;
    case HS_DIAGCROSS: return forward || backward;
  }
  return false;
}

// Holds one byte per pixel, and a negative size becomes 0. The length of bits_ is computed from
// width_ and height_, so those two members must stay declared before it.
ClipMask::ClipMask(int width, int height, bool covered)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      bits_(static_cast<std::size_t>(width_) * height_, covered ? 1 : 0) {}

long long ClipMask::CoveredCount() const {
  return static_cast<long long>(std::count_if(bits_.begin(), bits_.end(), [](std::uint8_t b) { return b != 0; }));
}

// Keeps the address of the bitmap, not a copy, so the target must outlive the canvas.
Canvas::Canvas(Bitmap& target) : target_(&target) {}

// The selectors and setters hand back the previous value, so a caller can put it back when it has
// finished drawing.
Pen Canvas::SelectPen(const Pen& pen) { return std::exchange(state_.pen, pen); }
Brush Canvas::SelectBrush(const Brush& brush) { return std::exchange(state_.brush, brush); }
std::shared_ptr<const Font> Canvas::SelectFont(std::shared_ptr<const Font> font) {
  return std::exchange(state_.font, std::move(font));
}
ColorRef Canvas::SetTextColor(ColorRef color) { return std::exchange(state_.textColor, color); }
ColorRef Canvas::SetBkColor(ColorRef color) { return std::exchange(state_.bkColor, color); }
int Canvas::SetBkMode(int mode) {
  // A rejected mode leaves the state as it was and returns 0, which is not a valid mode, so the
  // caller can tell failure from a previous value. SetROP2 and SetPolyFillMode follow the same
  // rule.
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  return std::exchange(state_.bkMode, mode);
}
unsigned Canvas::SetTextAlign(unsigned align) { return std::exchange(state_.textAlign, align); }
int Canvas::SetTextCharacterExtra(int extra) { return std::exchange(state_.charExtra, extra); }
int Canvas::SetROP2(int rop2) {
  if (rop2 < R2_BLACK || rop2 > R2_WHITE) return 0;
  return std::exchange(state_.rop2, rop2);
}
int Canvas::SetPolyFillMode(int mode) {
  if (mode != ALTERNATE && mode != WINDING) return 0;
  return std::exchange(state_.polyFillMode, mode);
}

// Returns the new depth, counted from 1, which RestoreDC accepts as a level. The path being
// recorded and the dash phase live outside state_ and are not saved.
int Canvas::SaveDC() {
  saved_.push_back(state_);
  return static_cast<int>(saved_.size());
}

bool Canvas::RestoreDC(int saved) {
  const int depth = static_cast<int>(saved_.size());
  // Negative values count back from the newest save: with three saved, -1 is level 3 and -3 is
  // level 1.
  const int level = saved < 0 ? depth + 1 + saved : saved;
  if (saved == 0 || level < 1 || level > depth) return false;
  state_ = saved_[static_cast<std::size_t>(level - 1)];
  // Drops the restored level and those saved after it, so a level can be restored once. The copy
  // above has to come first.
  saved_.resize(static_cast<std::size_t>(level - 1));
  return true;
}

// Splits [x0, x1) of row y into the runs that are inside the target and the clip.
template <class F>
void Canvas::ForEachRun(int y, int x0, int x1, F&& run) const {
  if (y < 0 || y >= target_->Height()) return;
  x0 = std::max(x0, 0);
  x1 = std::min(x1, target_->Width());
  if (x0 >= x1) return;
  const ClipMask* clip = state_.clip.get();
  // Without a clip the trimmed span is one single run.
  if (!clip) {
    run(x0, x1);
    return;
  }
  // Pixels beyond the mask's own size count as not covered, which also keeps the reads below
  // inside its row.
  if (y >= clip->Height()) return;
  x1 = std::min(x1, clip->Width());
  const std::uint8_t* bits = clip->RowBits(y);
  int x = x0;
  // Skips uncovered pixels, then gathers covered ones. Bits 0 1 1 0 1 starting at x = 0 give the
  // runs [1, 3) and [4, 5).
  while (x < x1) {
    while (x < x1 && !bits[x]) ++x;
    int start = x;
    while (x < x1 && bits[x]) ++x;
    if (start < x) run(start, x);
  }
}

void Canvas::PaintColor(int y, int x0, int x1, ColorRef color, int rop2) {
  if (rop2 == R2_NOP) return;
  Bitmap& bmp = *target_;
  if (bmp.Format() == PixelFormat::Bgr24) {
    ForEachRun(y, x0, x1, [&](int a, int b) {
      std::uint8_t* row = bmp.ScanLine(y);
      if (rop2 == R2_COPYPEN) {
        // One pixel, then the run doubled by copies: whole rows of background fill at memory speed.
        WriteBgr(row + 3 * a, color);
        // Each copy reads bytes already written and is no longer than what is done, so the two
        // ranges do not overlap. A run of 5 pixels is 15 bytes: 3 written, then copies of 3, 6 and
        // 3.
        for (std::size_t done = 3, total = static_cast<std::size_t>(b - a) * 3; done < total; done *= 2)
          std::memcpy(row + 3 * a + done, row + 3 * a, std::min(done, total - done));
      } else {
        for (int x = a; x < b; ++x) WriteBgr(row + 3 * x, ApplyRop2(rop2, color, ReadBgr(row + 3 * x)));
      }
    });
    return;
  }
  if (bmp.Format() == PixelFormat::Indexed8 && rop2 == R2_COPYPEN) {
    // The nearest palette entry once per run, not per pixel.
    const auto index = static_cast<std::uint8_t>(bmp.NearestIndex(color));
    ForEachRun(y, x0, x1, [&](int a, int b) { std::memset(bmp.ScanLine(y) + a, index, static_cast<std::size_t>(b - a)); });
    return;
  }
  // The remaining cases, 1-bit targets and 8-bit ones with a mixing mode, combine real colours and
  // let SetPixel find the nearest palette entry.
  ForEachRun(y, x0, x1, [&](int a, int b) {
    for (int x = a; x < b; ++x) bmp.SetPixel(x, y, ApplyRop2(rop2, color, bmp.GetPixel(x, y)));
  });
}

// Handles solid and hatched brushes; with another style, such as the null brush, nothing is
// painted.
void Canvas::PaintBrush(int y, int x0, int x1, const Brush& brush, int rop2) {
  if (brush.style == BS_SOLID) {
    PaintColor(y, x0, x1, brush.color, rop2);
  } else if (brush.style == BS_HATCHED) {
    // Gaps show the background colour when the background mode is opaque.
    const bool opaque = state_.bkMode == OPAQUE;
    // Splitting the span here keeps the pixel loop to visible pixels even when the shape reaches
    // far outside. PaintColor trims each single pixel again, which changes nothing.
    ForEachRun(y, x0, x1, [&](int a, int b) {
      for (int x = a; x < b; ++x) {
        if (HatchBit(brush.hatch, x, y))
          PaintColor(y, x, x + 1, brush.color, rop2);
        else if (opaque)
          PaintColor(y, x, x + 1, state_.bkColor, rop2);
      }
    });
  }
}

void Canvas::PaintRaster(const Rasterizer& shape, PolyFillMode mode, const Brush& brush, int rop2) {
  // Leaves early because filling the shape would call PaintBrush for each span to no effect.
  if (brush.style == BS_NULL) return;
  shape.Fill(mode, Bounds(), [&](int y, int x0, int x1) { PaintBrush(y, x0, x1, brush, rop2); });
}

// Paints with the given colour as a plain copy, so the current brush and raster mode have no
// influence; the clip still applies through PaintColor.
void Canvas::PaintShape(const Rasterizer& shape, PolyFillMode mode, ColorRef color) {
  shape.Fill(mode, Bounds(), [&](int y, int x0, int x1) { PaintColor(y, x0, x1, color, R2_COPYPEN); });
}

// Paints the pixels whose index is 1 and leaves the others as they are. They are gathered into
// runs, so PaintColor is called once per run and not once per pixel.
void Canvas::PaintMonoMask(const Bitmap& mask, int x, int y, ColorRef color) {
  if (mask.Empty()) return;
  // Limits the loop to mask rows that land on the target: with y = -3 the first row used is 3.
  const int rowFirst = std::max(0, -y), rowEnd = std::min(mask.Height(), target_->Height() - y);
  const int colFirst = std::max(0, -x), colEnd = std::min(mask.Width(), target_->Width() - x);
  for (int r = rowFirst; r < rowEnd; ++r) {
    int c = colFirst;
    while (c < colEnd) {
      while (c < colEnd && mask.GetIndex(c, r) != 1) ++c;
      int start = c;
      while (c < colEnd && mask.GetIndex(c, r) == 1) ++c;
      if (start < c) PaintColor(y + r, x + start, x + c, color, R2_COPYPEN);
    }
  }
}

// Reads ignore the clip, unlike SetPixel.
ColorRef Canvas::GetPixel(int x, int y) const {
  return target_->Contains(x, y) ? target_->GetPixel(x, y) : CLR_INVALID;
}

ColorRef Canvas::SetPixel(int x, int y, ColorRef color) {
  if (!target_->Contains(x, y) || (state_.clip && !state_.clip->Covers(x, y))) return CLR_INVALID;
  target_->SetPixel(x, y, color);
  // Reads the pixel back, since a palette target may have stored a nearby colour instead of the
  // one asked for.
  return target_->GetPixel(x, y);
}

// The result 0 is kept for the null pen; a pen with width 0 or less still draws one pixel wide.
int Canvas::PenWidth() const {
  if (state_.pen.style == PS_NULL) return 0;
  return std::max(state_.pen.width, 1);
}

void Canvas::PaintPart(int y, std::int64_t x0, std::int64_t x1, bool pen) {
  if (pen)
    PaintColor(y, ClampInt(x0), ClampInt(x1), state_.pen.color, state_.rop2);
  else
    PaintBrush(y, ClampInt(x0), ClampInt(x1), state_.brush, state_.rop2);
}

// A gap in a dashed line is filled with the background colour in opaque mode and left alone in
// transparent mode.
void Canvas::PlotPen(int x, int y, bool on) {
  if (on)
    PaintColor(y, x, x + 1, state_.pen.color, state_.rop2);
  else if (state_.bkMode == OPAQUE)
    PaintColor(y, x, x + 1, state_.bkColor, state_.rop2);
}

void Canvas::DrawThinLine(Point a, Point b) {
  LineWalker walk(a, b);
  std::int64_t first = 0, last = 0;
  // Narrows the walk to the steps that can touch the target, so a very long line costs no more
  // than its visible part.
  walk.StepsInside(Bounds(), first, last);
  const std::span<const int> pattern = DashPattern(state_.pen.style);
  const std::int64_t base = styleStep_;
  // Counting starts at the first visible step and not at 0, so the dashes fall where they would if
  // the whole line were walked. Entering at step 100 with a period of 24 is position 4, inside the
  // first dash.
  std::int64_t k = first;
  walk.Walk(first, last, [&](int x, int y) { PlotPen(x, y, DashOn(pattern, base + k++)); });
  // Adds the count of the whole line, hidden steps included, so the next segment carries on the
  // pattern at the right phase.
  styleStep_ += walk.Count();
}

// Builds one shape from a rectangle along each segment and a disc at each point, which gives round
// joins and ends. The pieces are painted together, so a pixel under several of them is painted
// once, which matters for mixing raster modes. The dash style is not used here. At least two
// points are required, as StrokeFigure makes sure.
void Canvas::StrokeWide(std::span<const Point> points, bool closed, int width) {
  // In sixteenths of a pixel, centred on the pixel centres the thin line would hit. A pen
  // wider than this covers any picture the program makes.
  constexpr int kScale = 16;
  constexpr int kDiscCorners = 16;
  width = std::min(width, 1 << 16);
  const double radius = width / 2.0;
  // Segments are cut to the target plus the pen's reach, so far-away points cost nothing and
  // the fixed-point coordinates stay small.
  const double margin = radius + 2;
  const double minX = -margin, minY = -margin;
  const double maxX = target_->Width() + margin, maxY = target_->Height() + margin;
  // The margin exceeds the radius, so a disc centred outside these limits cannot reach the target.
  auto inside = [&](PointF p) { return p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY; };
  Rasterizer shape(kScale);
  auto toPoint = [](double x, double y) {
    return Point{ClampInt(std::llround(x * kScale)), ClampInt(std::llround(y * kScale))};
  };
  std::vector<Point> poly;
  auto disc = [&](PointF c) {
    if (!inside(c)) return;
    poly.clear();
    for (int i = 0; i < kDiscCorners; ++i) {
      const double a = 2 * std::numbers::pi * i / kDiscCorners;
      poly.push_back(toPoint(c.x + radius * std::cos(a), c.y + radius * std::sin(a)));
    }
    AddOriented(shape, poly);
  };
  // Pixel 3 has its centre at 3.5, which becomes 56 in sixteenths.
  auto centre = [](Point p) { return PointF{p.x + 0.5, p.y + 0.5}; };
  const std::size_t n = points.size();
  const std::size_t segments = closed ? n : n - 1;
  for (std::size_t i = 0; i < segments; ++i) {
    PointF a = centre(points[i]), b = centre(points[(i + 1) % n]);
    // The disc is added first because ClipSegment moves a, and a join belongs at the real point.
    // It also means that a segment of zero length still leaves a dot.
    disc(a);
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    if (len == 0 || !ClipSegment(a, b, minX, minY, maxX, maxY)) continue;
    // Turns the direction by a right angle and scales it to the radius. From (0.5, 0.5) to (10.5,
    // 0.5) with radius 2 the offset is (0, 2), so the rectangle spans y from -1.5 to 2.5.
    const double nx = -(b.y - a.y), ny = b.x - a.x, nl = std::hypot(nx, ny);
    // Cutting can shrink a segment that grazes a corner to a single point, and the division below
    // needs a length.
    if (nl == 0) continue;
    const double ox = nx / nl * radius, oy = ny / nl * radius;
    poly = {toPoint(a.x + ox, a.y + oy), toPoint(b.x + ox, b.y + oy), toPoint(b.x - ox, b.y - oy),
            toPoint(a.x - ox, a.y - oy)};
    AddOriented(shape, poly);
  }
  // In a closed outline the last point already got its disc as the start of the closing segment.
  if (!closed) disc(centre(points[n - 1]));
  PaintRaster(shape, WINDING, Brush::Solid(state_.pen.color), state_.rop2);
}

// The common end of all outline drawing: nothing for a null pen or fewer than two points, a filled
// shape for a wide pen, and a pixel walk for a pen of width 1. The dash phase is not reset here;
// callers that begin a new outline do so.
void Canvas::StrokeFigure(std::span<const Point> points, bool closed) {
  const int width = PenWidth();
  if (width == 0 || points.size() < 2) return;
  if (width > 1) {
    StrokeWide(points, closed, width);
    return;
  }
  for (std::size_t i = 0; i + 1 < points.size(); ++i) DrawThinLine(points[i], points[i + 1]);
  if (closed) DrawThinLine(points.back(), points.front());
}

// The path gets its starting point when the first line or curve arrives, so a MoveTo with nothing
// drawn after it adds no empty figure.
void Canvas::StartFigureIfNeeded() {
  if (!newFigure_) return;
  path_.MoveTo(state_.position);
  newFigure_ = false;
}

Point Canvas::MoveTo(int x, int y) {
  Point previous = state_.position;
  state_.position = {x, y};
  newFigure_ = true;
  // Dashes start afresh after a move. LineTo does not reset them, so a chain of LineTo calls shows
  // one unbroken pattern.
  styleStep_ = 0;
  return previous;
}

void Canvas::LineTo(int x, int y) {
  const Point to{x, y};
  if (PathRecording()) {
    StartFigureIfNeeded();
    path_.LineTo(to);
  } else {
    const Point line[] = {state_.position, to};
    StrokeFigure(line, false);
  }
  // The position advances whether the line was painted or recorded, so the next call continues
  // from here.
  state_.position = to;
}

void Canvas::Polyline(std::span<const Point> points) {
  if (points.size() < 2) return;
  if (PathRecording()) {
    path_.MoveTo(points[0]);
    for (std::size_t i = 1; i < points.size(); ++i) path_.LineTo(points[i]);
    // The current position is not changed by this call, so a later LineTo must begin a new figure
    // there and not extend this one.
    newFigure_ = true;
    return;
  }
  styleStep_ = 0;
  StrokeFigure(points, false);
}

void Canvas::PolyBezier(std::span<const Point> points) {
  // One start point plus three points per curve: 4, 7 or 10 points are accepted, while 5 or 6 draw
  // nothing.
  if (points.size() < 4 || (points.size() - 1) % 3 != 0) return;
  Path curve;
  curve.MoveTo(points[0]);
  for (std::size_t i = 1; i < points.size(); i += 3) curve.BezierTo(points[i], points[i + 1], points[i + 2]);
  if (PathRecording()) {
    AppendToPath(curve);
    return;
  }
  styleStep_ = 0;
  for (const Figure& f : PathFigures(curve)) StrokeFigure(f.points, false);
}

void Canvas::PolyBezierTo(std::span<const Point> points) {
  // The current position serves as the start point, so the count must be a multiple of three.
  // Unlike PolyBezier, this call moves the position to the last point and keeps the dash phase
  // running.
  if (points.empty() || points.size() % 3 != 0) return;
  if (PathRecording()) {
    StartFigureIfNeeded();
    for (std::size_t i = 0; i < points.size(); i += 3) path_.BezierTo(points[i], points[i + 1], points[i + 2]);
  } else {
    Path curve;
    curve.MoveTo(state_.position);
    for (std::size_t i = 0; i < points.size(); i += 3) curve.BezierTo(points[i], points[i + 1], points[i + 2]);
    for (const Figure& f : PathFigures(curve)) StrokeFigure(f.points, false);
  }
  state_.position = points.back();
}

void Canvas::Rectangle(int left, int top, int right, int bottom) {
  const Box box = NormalBox(left, top, right, bottom);
  if (PathRecording()) {
    // Counter-clockwise on screen from the top-right corner, the default arc direction.
    Path figure;
    const auto l = static_cast<std::int32_t>(box.left), t = static_cast<std::int32_t>(box.top);
    const auto r = static_cast<std::int32_t>(box.right), b = static_cast<std::int32_t>(box.bottom);
    figure.MoveTo({r, t});
    figure.LineTo({l, t});
    figure.LineTo({l, b});
    figure.LineTo({r, b});
    figure.CloseFigure();
    AppendToPath(figure);
    return;
  }
  const int width = PenWidth();
  if (width == 1 && state_.pen.style != PS_SOLID) {
    // A styled outline is the closed line walk round the edge pixels.
    const Box inner = box.Inflated(-1);
    // The brush fills what lies inside the one-pixel outline, so it does not paint beneath the
    // dashes or their gaps.
    for (std::int64_t y = std::max<std::int64_t>(inner.top, 0); y < std::min<std::int64_t>(inner.bottom, target_->Height()); ++y)
      PaintBrush(static_cast<int>(y), ClampInt(inner.left), ClampInt(inner.right), state_.brush, state_.rop2);
    if (box.right - box.left < 1 || box.bottom - box.top < 1) return;
    // Right and bottom are exclusive, so the outline runs one pixel before them: a box from (0, 0)
    // to (10, 5) has its corners at (0, 0), (9, 0), (9, 4) and (0, 4).
    const Point corners[] = {{ClampInt(box.left), ClampInt(box.top)},
                             {ClampInt(box.right - 1), ClampInt(box.top)},
                             {ClampInt(box.right - 1), ClampInt(box.bottom - 1)},
                             {ClampInt(box.left), ClampInt(box.bottom - 1)}};
    styleStep_ = 0;
    StrokeFigure(corners, true);
    return;
  }
  PaintRing(box, width, target_->Height(), RectRow, [this](int y, std::int64_t x0, std::int64_t x1, bool pen) { PaintPart(y, x0, x1, pen); });
}

void Canvas::Ellipse(int left, int top, int right, int bottom) {
  const Box box = NormalBox(left, top, right, bottom);
  if (PathRecording()) {
    // Four quarter arcs counter-clockwise from the right-most point; kappa places the
    // control points of a cubic that follows a quarter circle.
    constexpr double kappa = 0.5522847498307936;
    // Dividing by 2.0 keeps the half pixel of an odd size; coordinates are rounded when each point
    // is made.
    const double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
    const double rx = (box.right - box.left) / 2.0, ry = (box.bottom - box.top) / 2.0;
    auto p = [](double x, double y) { return Point{ClampInt(std::llrint(x)), ClampInt(std::llrint(y))}; };
    Path figure;
    // Each curve starts where the last one ended, and the fourth returns to this point before the
    // figure is closed. For a radius of 100 the control points lie about 55 from the axis.
    figure.MoveTo(p(cx + rx, cy));
    figure.BezierTo(p(cx + rx, cy - kappa * ry), p(cx + kappa * rx, cy - ry), p(cx, cy - ry));
    figure.BezierTo(p(cx - kappa * rx, cy - ry), p(cx - rx, cy - kappa * ry), p(cx - rx, cy));
    figure.BezierTo(p(cx - rx, cy + kappa * ry), p(cx - kappa * rx, cy + ry), p(cx, cy + ry));
    figure.BezierTo(p(cx + kappa * rx, cy + ry), p(cx + rx, cy + kappa * ry), p(cx + rx, cy));
    figure.CloseFigure();
    AppendToPath(figure);
    return;
  }
  // The brush interior and pen ring are painted in one pass over the rows. The ring is unbroken
  // whatever the pen's dash style, unlike the styled outline in Rectangle.
  PaintRing(box, PenWidth(), target_->Height(), EllipseRow, [this](int y, std::int64_t x0, std::int64_t x1, bool pen) { PaintPart(y, x0, x1, pen); });
}

void Canvas::Polygon(std::span<const Point> points) {
  if (points.size() < 2) return;
  if (PathRecording()) {
    Path figure;
    figure.MoveTo(points[0]);
    for (std::size_t i = 1; i < points.size(); ++i) figure.LineTo(points[i]);
    figure.CloseFigure();
    AppendToPath(figure);
    return;
  }
  Rasterizer shape;
  shape.AddPolygon(points);
  // The interior goes first so that the outline lies on top of it along the edge.
  PaintRaster(shape, static_cast<PolyFillMode>(state_.polyFillMode), state_.brush, state_.rop2);
  styleStep_ = 0;
  StrokeFigure(points, true);
}

// Paints at once even while a path is recorded, without the pen and as a plain copy whatever the
// current raster mode. The clip applies, and a hatched brush still follows the background mode.
void Canvas::FillRect(const Rect& rect, const Brush& brush) {
  const Box box = NormalBox(rect.left, rect.top, rect.right, rect.bottom);
  const std::int64_t yEnd = std::min<std::int64_t>(box.bottom, target_->Height());
  for (std::int64_t y = std::max<std::int64_t>(box.top, 0); y < yEnd; ++y)
    PaintBrush(static_cast<int>(y), ClampInt(box.left), ClampInt(box.right), brush, R2_COPYPEN);
}

// Drops any earlier path, finished or not. The state then goes from Open to Closed in EndPath, and
// back to None when the path is taken or aborted.
void Canvas::BeginPath() {
  path_.Clear();
  pathState_ = PathState::Open;
  newFigure_ = true;
}

bool Canvas::EndPath() {
  if (pathState_ != PathState::Open) return false;
  pathState_ = PathState::Closed;
  return true;
}

void Canvas::AbortPath() {
  path_.Clear();
  pathState_ = PathState::None;
}

bool Canvas::CloseFigure() {
  // Fails when there is nothing to close or when the last point already carries the closing flag,
  // so a figure is not closed twice.
  if (!PathRecording() || path_.Empty() || (path_.types.back() & PT_CLOSEFIGURE)) return false;
  path_.CloseFigure();
  newFigure_ = true;
  return true;
}

void Canvas::AppendToPath(const Path& figures) {
  if (!PathRecording()) return;
  // Points and types are parallel lists; taking the shorter length keeps path_ matched even if the
  // given path is not.
  const std::size_t n = std::min(figures.points.size(), figures.types.size());
  path_.points.insert(path_.points.end(), figures.points.begin(), figures.points.begin() + static_cast<std::ptrdiff_t>(n));
  path_.types.insert(path_.types.end(), figures.types.begin(), figures.types.begin() + static_cast<std::ptrdiff_t>(n));
  newFigure_ = true;
}

bool Canvas::FlattenPath() {
  if (pathState_ != PathState::Closed) return false;
  // The path stays closed and available, now with its flattened form in place of the curves.
  path_ = FlattenedPath(path_);
  return true;
}

// Copies the path and leaves it in place, whereas TakePath hands it over and ends it.
bool Canvas::GetPath(Path& out) const {
  if (pathState_ != PathState::Closed) return false;
  out = path_;
  return true;
}

bool Canvas::TakePath(Path& out) {
  if (pathState_ != PathState::Closed) return false;
  out = std::move(path_);
  // A vector that has been moved from has unspecified contents, so the path is emptied explicitly.
  path_.Clear();
  pathState_ = PathState::None;
  return true;
}

namespace {

Rasterizer PathShape(const std::vector<Figure>& figures) {
  Rasterizer shape;
  for (const Figure& f : figures) shape.AddPolygon(f.points);  // fills close every figure
  return shape;
}

}  // namespace

bool Canvas::FillPath() {
  Path path;
  // Taking the path uses it up: a second fill or stroke returns false until a new path is recorded
  // and ended.
  if (!TakePath(path)) return false;
  PaintRaster(PathShape(PathFigures(path)), static_cast<PolyFillMode>(state_.polyFillMode), state_.brush,
              state_.rop2);
  return true;
}

bool Canvas::StrokePath() {
  Path path;
  if (!TakePath(path)) return false;
  // Reset once before the loop, so the dash pattern runs on from one figure to the next.
  styleStep_ = 0;
  for (const Figure& f : PathFigures(path)) StrokeFigure(f.points, f.closed);
  return true;
}

bool Canvas::StrokeAndFillPath() {
  Path path;
  if (!TakePath(path)) return false;
  // Taking the path ends it, so fill and outline have to work from this one list; calling FillPath
  // and then StrokePath would leave nothing to stroke.
  const std::vector<Figure> figures = PathFigures(path);
  PaintRaster(PathShape(figures), static_cast<PolyFillMode>(state_.polyFillMode), state_.brush, state_.rop2);
  styleStep_ = 0;
  for (const Figure& f : figures) StrokeFigure(f.points, f.closed);
  return true;
}

bool Canvas::SelectClipPath(int mode) {
  // Checked before the path is taken, so a bad mode does not cost the caller the path.
  if (mode < RGN_AND || mode > RGN_COPY || pathState_ != PathState::Closed) return false;
  Path path;
  TakePath(path);
  const int w = target_->Width(), h = target_->Height();
  auto mask = std::make_shared<ClipMask>(w, h, false);
  // The memset has no bounds check of its own: it relies on Fill keeping its spans within Bounds()
  // and on the mask being as large as the target.
  PathShape(PathFigures(path)).Fill(static_cast<PolyFillMode>(state_.polyFillMode), Bounds(),
                                    [&](int y, int x0, int x1) { std::memset(mask->RowBits(y) + x0, 1, static_cast<std::size_t>(x1 - x0)); });
  if (mode != RGN_COPY) {
    const ClipMask* old = state_.clip.get();
    for (int y = 0; y < h; ++y) {
      std::uint8_t* bits = mask->RowBits(y);
      for (int x = 0; x < w; ++x) {
        // No clip means that everything is covered, so RGN_DIFF without an earlier clip leaves all
        // but the path, and RGN_OR leaves everything.
        const bool a = old ? old->Covers(x, y) : true, b = bits[x] != 0;
        bool r = false;
        switch (mode) {
          case RGN_AND: r = a && b; break;
          case RGN_OR: r = a || b; break;
          case RGN_XOR: r = a != b; break;
          case RGN_DIFF: r = a && !b; break;
        }
        bits[x] = r ? 1 : 0;
      }
    }
  }
  // The result goes into a new mask instead of the old one, because states saved by SaveDC may
  // still share that one.
  state_.clip = std::move(mask);
  return true;
}

void Canvas::ResetClip() { state_.clip.reset(); }

void Canvas::BitBlt(int x, int y, int width, int height, const Bitmap& src, int srcX, int srcY, std::uint32_t rop) {
  if (!KnownRasterOp(rop)) throw lwhirl::Error("Unsupported raster operation");
  if (width <= 0 || height <= 0) return;
  Bitmap& dst = *target_;
  // Destination rows and columns whose source pixel exists (when the operation reads one).
  const bool readsSource = rop != DSTINVERT && rop != BLACKNESS && rop != WHITENESS;
  const std::int64_t far = std::numeric_limits<std::int32_t>::max();
  // The destination column where source column 0 would land. With x = 10, srcX = 4 and a source 20
  // wide, the source covers columns 6 to 25, so copying stops before 26 even if width asks for
  // more. Operations that read no source get limits too wide to matter.
  const std::int64_t sx0 = readsSource ? static_cast<std::int64_t>(x) - srcX : -far;
  const std::int64_t sy0 = readsSource ? static_cast<std::int64_t>(y) - srcY : -far;
  const std::int64_t sx1 = readsSource ? sx0 + src.Width() : far, sy1 = readsSource ? sy0 + src.Height() : far;
  const std::int64_t dx0 = std::max<std::int64_t>({x, 0, sx0});
  const std::int64_t dx1 = std::min<std::int64_t>({static_cast<std::int64_t>(x) + width, dst.Width(), sx1});
  const std::int64_t dy0 = std::max<std::int64_t>({y, 0, sy0});
  const std::int64_t dy1 = std::min<std::int64_t>({static_cast<std::int64_t>(y) + height, dst.Height(), sy1});
  if (dx0 >= dx1 || dy0 >= dy1) return;
  const bool fast = rop == SRCCOPY && src.Format() == PixelFormat::Bgr24 && dst.Format() == PixelFormat::Bgr24;
  for (std::int64_t ty = dy0; ty < dy1; ++ty) {
    const int row = static_cast<int>(ty), sy = static_cast<int>(ty - y + srcY);
    ForEachRun(row, static_cast<int>(dx0), static_cast<int>(dx1), [&](int a, int b) {
      // A clipped run can start anywhere in the row, so its source column is worked out again for
      // each run.
      const int sx = static_cast<int>(a - static_cast<std::int64_t>(x) + srcX);
      if (fast) {
        std::memcpy(dst.ScanLine(row) + 3 * a, src.ScanLine(sy) + 3 * sx, static_cast<std::size_t>(3 * (b - a)));
        return;
      }
      for (int i = a; i < b; ++i) {
        const ColorRef s = readsSource ? src.GetPixel(sx + i - a, sy) : 0;
        dst.SetPixel(i, row, ApplyRasterOp(rop, s, dst.GetPixel(i, row)));
      }
    });
  }
}

void Canvas::StretchBlt(int x, int y, int width, int height, const Bitmap& src, int srcX, int srcY, int srcWidth,
                        int srcHeight, std::uint32_t rop) {
  if (!KnownRasterOp(rop)) throw lwhirl::Error("Unsupported raster operation");
  // Negative sizes are allowed and mirror the picture. An empty source draws nothing, even for
  // operations that do not use source colours.
  if (width == 0 || height == 0 || srcWidth == 0 || srcHeight == 0 || src.Empty()) return;
  Bitmap& dst = *target_;
  // Destination pixel d samples the source at srcX + (d + 0.5 - x) * srcWidth / width.
  auto sample = [](std::int64_t d, int origin, int size, int srcOrigin, int srcSize) {
    // Both terms are multiplied by 2 * size to stay in whole numbers. Stretching 2 columns to 4
    // from origin 0, d = 1 gives 6 / 8 = 0 and d = 2 gives 10 / 8 = 1. With origin 4, size -4 and
    // 4 source columns, d = 0 gives -28 / -8 = 3, the mirrored column.
    const Int128 num = static_cast<Int128>(2 * (d - origin) + 1) * srcSize + static_cast<Int128>(2) * srcOrigin * size;
    return FloorDiv128(num, static_cast<Int128>(2) * size);
  };
  // With a negative width the far edge lies left of x, so the smaller of the two becomes the
  // start.
  const std::int64_t x0 = std::max<std::int64_t>(std::min<std::int64_t>(x, static_cast<std::int64_t>(x) + width), 0);
  const std::int64_t x1 = std::min<std::int64_t>(std::max<std::int64_t>(x, static_cast<std::int64_t>(x) + width), dst.Width());
  const std::int64_t y0 = std::max<std::int64_t>(std::min<std::int64_t>(y, static_cast<std::int64_t>(y) + height), 0);
  const std::int64_t y1 = std::min<std::int64_t>(std::max<std::int64_t>(y, static_cast<std::int64_t>(y) + height), dst.Height());
  if (x0 >= x1 || y0 >= y1) return;
  // The source column depends on d alone, so the wide division is done once per column instead of
  // once per pixel.
  std::vector<std::int64_t> columns(static_cast<std::size_t>(x1 - x0));
  for (std::int64_t d = x0; d < x1; ++d) columns[static_cast<std::size_t>(d - x0)] = sample(d, x, width, srcX, srcWidth);
  for (std::int64_t ty = y0; ty < y1; ++ty) {
    const std::int64_t sy = sample(ty, y, height, srcY, srcHeight);
    // Samples that fall outside the source leave the destination pixel unchanged.
    if (sy < 0 || sy >= src.Height()) continue;
    const int row = static_cast<int>(ty);
    ForEachRun(row, static_cast<int>(x0), static_cast<int>(x1), [&](int a, int b) {
      for (int d = a; d < b; ++d) {
        const std::int64_t sx = columns[static_cast<std::size_t>(d - x0)];
        if (sx < 0 || sx >= src.Width()) continue;
        const ColorRef s = src.GetPixel(static_cast<int>(sx), static_cast<int>(sy));
        dst.SetPixel(d, row, rop == SRCCOPY ? s : ApplyRasterOp(rop, s, dst.GetPixel(d, row)));
      }
    });
  }
}

void Canvas::TileBlt(const Bitmap& tile, int columns, int rows) {
  if (tile.Empty() || columns < 0 || rows < 0) return;
  Bitmap& dst = *target_;
  const int tw = tile.Width(), th = tile.Height();
  // One tile more than the count is drawn: columns = 2 with a tile 16 wide fills 48 pixels, or up
  // to the edge of the target. The product is taken in 64 bits before it is cut down.
  const int xEnd = static_cast<int>(std::min<std::int64_t>(static_cast<std::int64_t>(columns + 1LL) * tw, dst.Width()));
  const int yEnd = static_cast<int>(std::min<std::int64_t>(static_cast<std::int64_t>(rows + 1LL) * th, dst.Height()));
  const bool fast = tile.Format() == PixelFormat::Bgr24 && dst.Format() == PixelFormat::Bgr24;
  for (int y = 0; y < yEnd; ++y) {
    const int ty = y % th;
    ForEachRun(y, 0, xEnd, [&](int a, int b) {
      if (fast) {
        std::uint8_t* out = dst.ScanLine(y);
        const std::uint8_t* in = tile.ScanLine(ty);
        // Copies up to the next tile seam each time. For a run from 5 to 20 with a tile 8 wide,
        // the pieces are 3, 8 and 4 pixels.
        for (int x = a; x < b;) {
          const int tx = x % tw;
          const int n = std::min(b - x, tw - tx);
          std::memcpy(out + 3 * x, in + 3 * tx, static_cast<std::size_t>(3 * n));
          x += n;
        }
        return;
      }
      for (int x = a; x < b; ++x) dst.SetPixel(x, y, tile.GetPixel(x % tw, ty));
    });
  }
}

}  // namespace gdi
