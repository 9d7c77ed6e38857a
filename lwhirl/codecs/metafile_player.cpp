/*
 * Replays enhanced and Windows metafiles onto a canvas. Loading recognises the format from the
 * first four bytes and derives the frame, the nominal size and the offset of the first record;
 * Play then walks the records and hands them to PlayEnhancedRecord or PlayWindowsRecord. Both
 * decode the parameters through Rec and call the same Player, which keeps the mapping, pen, font
 * and object table, converts logical coordinates to pixels and draws. A record that is too short
 * throws BadRecord and is skipped, and after each record ChargeRecord decides whether playback may
 * go on.
 */
#include "codecs/metafile_player.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <numbers>
#include <optional>
#include <set>
#include <span>
#include <vector>

#include "base/cp1252.h"
#include "base/error.h"
#include "codecs/bmp_codec.h"
#include "gdi/flatten.h"
#include "gdi/font_system.h"
#include "gdi/logfont.h"
#include "gdi/path.h"
#include "gdi/raster.h"
#include "gdi/text.h"
#include "tools/utils.h"

namespace lwhirl::codecs {

namespace {

constexpr std::uint32_t kEmfSignature = 0x464D4520;  // " EMF"
constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr std::size_t kPlaceableHeaderSize = 22;
constexpr std::size_t kWindowsHeaderSize = 18;

// Device coordinates are held inside this range, far outside any picture, so that absurd
// extents or transforms cannot overflow the integer geometry of the canvas.
constexpr double kMaxDevice = 1 << 26;
// Limits that keep hostile records from asking for huge fonts, pens or bitmaps.
constexpr int kMaxFontHeight = 4096;
constexpr int kMaxPenWidth = 1 << 16;
constexpr long long kMaxDibPixels = 1LL << 24;
// Curves and glyphs become straight segments when drawn: one record, and all the paths of a
// playback together, make at most about this many, so huge curves cannot exhaust memory.
constexpr double kMaxCurvePoints = 1 << 20;
// Every clip costs a mask of the target, and every saved level may keep one alive.
constexpr int kMaxClipChanges = 256;
constexpr std::size_t kMaxSaveDepth = 64;
// A playback paints at most about this many times the target's area (each record is charged
// the part of the target its points span), so a file of countless full-size fills ends soon.
constexpr double kMaxPaintedTargets = 256;
// Added to the area allowance so that small targets can still play long files, since a record
// costs at least 1. A 100 x 100 target gets 256 x 10,000 + 16,777,216 = 19,337,216.
constexpr double kMinPaintBudget = 1 << 24;

// Throws Error, not BadRecord, so it passes through the header readers' BadRecord handlers with
// its own message intact.
[[noreturn]] void NotAMetafile(const std::string& why) {
  throw Error("The file is not a readable metafile: " + why);
}

// A record's bytes; a read past its end throws BadRecord, and the record is skipped.
struct BadRecord {};

// A view that owns nothing, so the bytes must outlive it. Offsets count from the start of the
// record including its type and size fields: the first parameter of an enhanced record is at 8,
// that of a Windows record at kParams. The same class also reads whole files.
class Rec {
 public:
  explicit Rec(ByteView bytes) : b_(bytes) {}
  std::size_t Size() const { return b_.size(); }
  // The subtraction runs only once off is known to be inside, so it cannot wrap, and off + n is
  // not formed because it could.
  bool Has(std::uint64_t off, std::uint64_t n) const { return off <= b_.size() && n <= b_.size() - off; }
  ByteView Span(std::uint64_t off, std::uint64_t n) const {
    if (!Has(off, n)) throw BadRecord{};
    return b_.subspan(off, n);
  }
  std::uint8_t U8(std::uint64_t off) const { return Span(off, 1)[0]; }
  // Built byte by byte, so the value is little-endian on any host and the offset needs no
  // alignment.
  std::uint16_t U16(std::uint64_t off) const {
    ByteView s = Span(off, 2);
    return static_cast<std::uint16_t>(s[0] | (s[1] << 8));
  }
  std::int16_t I16(std::uint64_t off) const { return static_cast<std::int16_t>(U16(off)); }
  std::uint32_t U32(std::uint64_t off) const {
    ByteView s = Span(off, 4);
    return static_cast<std::uint32_t>(s[0]) | (static_cast<std::uint32_t>(s[1]) << 8) |
           (static_cast<std::uint32_t>(s[2]) << 16) | (static_cast<std::uint32_t>(s[3]) << 24);
  }
  std::int32_t I32(std::uint64_t off) const { return static_cast<std::int32_t>(U32(off)); }
  float F32(std::uint64_t off) const {
    std::uint32_t bits = U32(off);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
  }
  // Throws unless `count` items of `itemSize` bytes fit from `off`, so no count is trusted.
  void RequireItems(std::uint64_t off, std::uint64_t count, std::uint64_t itemSize) const {
    // Dividing the remaining bytes avoids a product that could overflow. In a record of 100 bytes,
    // items of 8 bytes from offset 28 may number at most 72 / 8 = 9. itemSize must not be zero.
    if (off > b_.size() || count > (b_.size() - off) / itemSize) throw BadRecord{};
  }

 private:
  ByteView b_;
};

// ---------------------------------------------------------------- the shared playing state

struct LP {
  double x = 0, y = 0;
};

// x' = a x + c y + e, y' = b x + d y + f: the platform's transform record.
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
  LP Apply(LP p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
  // This transform followed by `next`.
  Affine Then(const Affine& n) const {
    // The order matters. Scaling by 2 and then moving by 5 takes x = 3 to 11, while moving first
    // and scaling afterwards takes it to 16.
    return {a * n.a + b * n.c, a * n.b + b * n.d, c * n.a + d * n.c, c * n.b + d * n.d, e * n.a + f * n.c + n.e,
            e * n.b + f * n.d + n.f};
  }
  bool Finite() const {
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) && std::isfinite(e) &&
           std::isfinite(f);
  }
};

enum MapMode : int {
  MM_TEXT = 1,
  MM_LOMETRIC = 2,
  MM_HIMETRIC = 3,
  MM_LOENGLISH = 4,
  MM_HIENGLISH = 5,
  MM_TWIPS = 6,
  MM_ISOTROPIC = 7,
  MM_ANISOTROPIC = 8,
};

enum : unsigned { ETO_OPAQUE = 0x2, ETO_GLYPH_INDEX = 0x10, ETO_PDY = 0x2000 };

enum : std::uint32_t { PATCOPY = 0x00F00021 };

// The width stays in logical units until ApplyPen converts it, so a transform set after the pen
// was selected still changes the thickness of later lines.
struct PenSpec {
  int style = gdi::PS_SOLID;
  double width = 0;  // logical units; 0 is one pixel
  gdi::ColorRef color = 0;
  bool cosmetic = false;  // always one pixel, whatever the transform
};

// Only the member named by kind has a meaning. Other stands for palettes and regions of Windows
// metafiles, which draw nothing here but must occupy a slot in the object table.
struct Object {
  enum Kind { Pen, Brush, Font, Other } kind = Other;
  PenSpec pen;
  gdi::Brush brush;
  gdi::LogFont font;
};

gdi::LogFont DefaultFont() {
  gdi::LogFont f;
  f.lfHeight = 16;
  f.lfWeight = gdi::FW_NORMAL;
  f.SetFaceName("Arial");
  return f;
}

// The part of the drawing state that has to stay in logical units because a later mapping change
// affects it. The brush, colours, fill mode and clip live in the canvas, so saving and restoring
// must treat both together. The extents start at 1 because PageScale divides by the window extent.
struct DcState {
  int mapMode = MM_TEXT;
  LP winOrg, winExt{1, 1}, vpOrg, vpExt{1, 1};
  Affine world;
  PenSpec pen;
  gdi::LogFont font = DefaultFont();
  unsigned textAlign = 0;
};

// Drops the top byte of the stored value and keeps the three colour bytes.
gdi::ColorRef Color(std::uint32_t value) { return value & 0xFFFFFF; }

int PenStyle(std::uint32_t style) {
  int s = static_cast<int>(style & 0xF);
  return s <= gdi::PS_NULL ? s : gdi::PS_SOLID;  // inside-frame and user styles draw solid
}

// Hatch numbers above 5 are held to 5, so a damaged record still gives a valid hatch. The records
// that create pattern brushes pass style 3 to reach the grey of the default case.
gdi::Brush BrushFrom(std::uint32_t style, std::uint32_t color, std::uint32_t hatch) {
  switch (style) {
    case gdi::BS_SOLID: return gdi::Brush::Solid(Color(color));
    case gdi::BS_NULL: return gdi::Brush::Null();
    case gdi::BS_HATCHED: return gdi::Brush::Hatched(static_cast<int>(std::min<std::uint32_t>(hatch, 5)), Color(color));
    default: return gdi::Brush::Solid(gdi::Rgb(128, 128, 128));  // pattern brushes: a middle grey
  }
}

// Draws the records' geometry on the canvas: logical coordinates go through the world
// transform, the window-to-viewport mapping and the picture-to-target mapping.
class Player {
 public:
  // The frame must have a width and height other than zero, which Play checks, because the scale
  // divides by them. A frame from 0 to 200 on a target from 100 to 500 gives a scale of 2 and an
  // offset of 100, so x = 50 lands on pixel 200.
  Player(gdi::Canvas& canvas, const Metafile::Frame& frame, const gdi::Rect& target, const double devicePerMm[2],
         const DcState& initial)
      : canvas_(canvas), state_(initial) {
    devicePerMm_[0] = devicePerMm[0];
    devicePerMm_[1] = devicePerMm[1];
    const double sx = target.Width() / frame.Width(), sy = target.Height() / frame.Height();
    toTarget_ = {sx, 0, 0, sy, target.left - frame.left * sx, target.top - frame.top * sy};
    // Saved before anything is changed, so the destructor can give the caller's settings back. The
    // level is also the base from which the file's own saves are counted.
    baseDepth_ = canvas_.SaveDC();
    canvas_.SelectPen(gdi::StockPen(gdi::BLACK_PEN));
    canvas_.SelectBrush(gdi::StockBrush(gdi::WHITE_BRUSH));
    canvas_.SetTextColor(0);
    canvas_.SetBkColor(gdi::Rgb(255, 255, 255));
    canvas_.SetBkMode(gdi::OPAQUE);
    canvas_.SetROP2(gdi::R2_COPYPEN);
    canvas_.SetPolyFillMode(gdi::ALTERNATE);
    canvas_.MoveTo(0, 0);
    // Needs the canvas target's size and is set once: the allowance covers the whole playback and
    // is not renewed.
    paintBudget_ = kMaxPaintedTargets * canvas_.Target().Width() * canvas_.Target().Height() + kMinPaintBudget;
    Update();
  }
  // Runs on every way out of Play. A path the file left open is dropped first, so that the
  // caller's later drawing is not recorded into it.
  ~Player() {
    if (canvas_.PathRecording()) canvas_.AbortPath();
    canvas_.RestoreDC(baseDepth_);
  }
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  // Charges the part of the target the last record's points span, widened by the pen; false
  // once the playback's allowance is spent.
  bool ChargeRecord() {
    // Every record costs at least 1, so even records that draw nothing use up the allowance.
    // Points spanning 10 to 30 by 10 to 20 with a pen reach of 1.5 cost 1 + 23 x 13 = 300. The box
    // is clamped to the target, so far-off coordinates are not charged for pixels outside it.
    double area = 1;
    if (touched_.right >= touched_.left) {
      const double w = canvas_.Target().Width(), h = canvas_.Target().Height(), reach = penReach_;
      const double l = std::clamp(touched_.left - reach, 0.0, w), r = std::clamp(touched_.right + reach, 0.0, w);
      const double t = std::clamp(touched_.top - reach, 0.0, h), b = std::clamp(touched_.bottom + reach, 0.0, h);
      area += (r - l) * (b - t);
    }
    // Back to the inverted empty box, so the next record pays for its own points alone.
    touched_ = {};
    paintBudget_ -= area;
    return paintBudget_ > 0;
  }

  // Mapping
  void SetMapMode(int mode) {
    // An unknown mode leaves the current one in force.
    if (mode < MM_TEXT || mode > MM_ANISOTROPIC) return;
    state_.mapMode = mode;
    Update();
  }
  void SetWindowOrg(LP p) { Set(state_.winOrg, p); }
  void SetViewportOrg(LP p) { Set(state_.vpOrg, p); }
  void OffsetWindowOrg(LP d) { Set(state_.winOrg, {state_.winOrg.x + d.x, state_.winOrg.y + d.y}); }
  void OffsetViewportOrg(LP d) { Set(state_.vpOrg, {state_.vpOrg.x + d.x, state_.vpOrg.y + d.y}); }
  // Extents only count in the two scalable modes, and never at zero (the platform refuses).
  void SetWindowExt(LP e) { SetExt(state_.winExt, e); }
  void SetViewportExt(LP e) { SetExt(state_.vpExt, e); }
  void ScaleWindowExt(double xn, double xd, double yn, double yd) { ScaleExt(state_.winExt, xn, xd, yn, yd); }
  void ScaleViewportExt(double xn, double xd, double yn, double yd) { ScaleExt(state_.vpExt, xn, xd, yn, yd); }
  void SetWorld(const Affine& m) {
    // One infinite or NaN coefficient refuses the whole matrix, which keeps the previous transform
    // usable.
    if (!m.Finite()) return;
    state_.world = m;
    Update();
  }
  // 1 identity, 2 the new transform applied first, 3 applied last, 4 replacing.
  void ModifyWorld(const Affine& m, std::uint32_t mode) {
    switch (mode) {
      case 1: SetWorld({}); break;
      case 2: SetWorld(m.Then(state_.world)); break;
      case 3: SetWorld(state_.world.Then(m)); break;
      case 4: SetWorld(m); break;
      default: break;
    }
  }

  void SaveDC() {
    // Refused before either side is touched, so saved_ and the canvas's own stack keep the same
    // depth. A restore belonging to a refused save then acts on an earlier level.
    if (saved_.size() >= kMaxSaveDepth) return;
    canvas_.SaveDC();
    saved_.push_back(state_);
  }
  // A negative value counts back from the last save, a positive one names a depth.
  void RestoreDC(int which) {
    // With three saves, -1 gives keep = 2, the newest, and 1 gives keep = 0, the oldest. Zero
    // gives -1 and is refused, as is anything outside the stack.
    const long long depth = static_cast<long long>(saved_.size());
    const long long keep = which < 0 ? depth + which : static_cast<long long>(which) - 1;
    if (keep < 0 || keep >= depth) return;
    // The constructor's save occupies baseDepth_, so the file's first save, keep = 0, sits one
    // level above it.
    canvas_.RestoreDC(baseDepth_ + static_cast<int>(keep) + 1);
    state_ = saved_[static_cast<std::size_t>(keep)];
    // Restoring uses up the chosen level as well as all those above it, so the same save cannot be
    // restored twice.
    saved_.resize(static_cast<std::size_t>(keep));
    Update();
  }

  // Objects
  void PutObject(std::uint32_t index, const Object& object) { objects_[index] = object; }
  bool HasObject(std::uint32_t index) const { return objects_.count(index) != 0; }
  // The selected pen and font are copies in state_, so deleting their table entry does not change
  // what is drawn next.
  void DeleteObject(std::uint32_t index) { objects_.erase(index); }
  void SelectObject(std::uint32_t index) {
    auto it = objects_.find(index);
    // Selecting an index that holds nothing keeps the current object.
    if (it != objects_.end()) Select(it->second);
  }
  void Select(const Object& o) {
    // Pen and font wait in state_ because their size depends on the transform at the time of
    // drawing; a brush has no size to scale and goes straight to the canvas.
    switch (o.kind) {
      case Object::Pen: state_.pen = o.pen; break;
      case Object::Brush: canvas_.SelectBrush(o.brush); break;
      case Object::Font: state_.font = o.font; break;
      case Object::Other: break;
    }
  }
  // The stock objects: brushes 0-5, pens 6-8, fonts 10-17.
  void SelectStock(std::uint32_t id) {
    if (id <= gdi::NULL_BRUSH) {
      canvas_.SelectBrush(gdi::StockBrush(static_cast<int>(id)));
    } else if (id <= gdi::NULL_PEN) {
      gdi::Pen p = gdi::StockPen(static_cast<int>(id));
      // Stock pens are cosmetic, so they stay one pixel wide under any scale.
      state_.pen = {p.style, 0, p.color, true};
    } else if (id >= 10 && id <= 17 && id != 15) {
      // All stock fonts become the one default font. Number 15 is left out of the range because it
      // is the platform's stock palette, and 9 falls into no branch.
      state_.font = DefaultFont();
    }
  }

  // Modes and colours
  void SetBkMode(std::uint32_t mode) {
    if (mode == gdi::TRANSPARENT || mode == gdi::OPAQUE) canvas_.SetBkMode(static_cast<int>(mode));
  }
  void SetPolyFillMode(std::uint32_t mode) {
    if (mode == gdi::ALTERNATE || mode == gdi::WINDING) canvas_.SetPolyFillMode(static_cast<int>(mode));
  }
  void SetROP2(std::uint32_t rop2) {
    if (rop2 >= gdi::R2_BLACK && rop2 <= gdi::R2_WHITE) canvas_.SetROP2(static_cast<int>(rop2));
  }
  void SetTextColor(std::uint32_t c) { canvas_.SetTextColor(Color(c)); }
  void SetBkColor(std::uint32_t c) { canvas_.SetBkColor(Color(c)); }
  // Keeps the five low bits, which hold the update-position, horizontal and vertical settings that
  // Text reads.
  void SetTextAlign(std::uint32_t align) { state_.textAlign = align & 0x1F; }
  const gdi::LogFont& CurrentFont() const { return state_.font; }

  // Lines and shapes, in logical coordinates
  void MoveTo(LP p) {
    gdi::Point d = Dev(p);
    canvas_.MoveTo(d.x, d.y);
  }
  void LineTo(LP p) {
    ApplyPen();
    gdi::Point d = Dev(p);
    canvas_.LineTo(d.x, d.y);
  }
  void Polyline(const std::vector<LP>& pts) {
    ApplyPen();
    std::vector<gdi::Point> d = Dev(pts);
    canvas_.Polyline(d);
  }
  void PolylineTo(const std::vector<LP>& pts) {
    ApplyPen();
    // Drawn as single lines so that the current position ends on the last point and a following
    // LineTo continues from there.
    for (const LP& p : pts) {
      gdi::Point d = Dev(p);
      canvas_.LineTo(d.x, d.y);
    }
  }
  void PolyBezier(const std::vector<LP>& pts) {
    if (pts.empty()) return;
    ApplyPen();
    std::vector<gdi::Point> d = Dev(pts);
    // The first point is only the start, so the cost is taken over the rest in groups of three.
    if (!AffordCurves(d.front(), std::span(d).subspan(1))) return;
    canvas_.PolyBezier(d);
  }
  void PolyBezierTo(const std::vector<LP>& pts) {
    ApplyPen();
    std::vector<gdi::Point> d = Dev(pts);
    // Here the curve starts at the canvas's current position, which is already in device pixels,
    // so all the points given belong to curves.
    if (!AffordCurves(canvas_.CurrentPosition(), d)) return;
    canvas_.PolyBezierTo(d);
  }
  // Several closed figures filled as one, so that inner figures can make holes.
  void PolyPolygon(const std::vector<LP>& pts, const std::vector<std::uint32_t>& counts) {
    gdi::Path figures;
    std::size_t at = 0;
    for (std::uint32_t n : counts) {
      // A count larger than the points left ends the loop, and the figures collected so far are
      // still drawn. The comparison subtracts from the size because at + n is the sum that must
      // not run past it.
      if (n > pts.size() - at) break;
      // A figure of fewer than two points draws nothing, yet its points are stepped over so the
      // next figure starts in the right place.
      if (n >= 2) {
        figures.MoveTo(Dev(pts[at]));
        for (std::size_t i = 1; i < n; ++i) figures.LineTo(Dev(pts[at + i]));
        figures.CloseFigure();
      }
      at += n;
    }
    DrawFigures(figures);
  }
  void Polygon(const std::vector<LP>& pts) {
    PolyPolygon(pts, {static_cast<std::uint32_t>(pts.size())});
  }
  void Rectangle(LP a, LP b) {
    // The canvas's own rectangle has upright sides. Under a rotation or shear the four corners are
    // mapped separately and drawn as a polygon.
    if (AxisAligned()) {
      ApplyPen();
      gdi::Point p = Dev(a), q = Dev(b);
      canvas_.Rectangle(p.x, p.y, q.x, q.y);
      return;
    }
    Polygon({a, {b.x, a.y}, b, {a.x, b.y}});
  }
  void Ellipse(LP a, LP b) {
    if (AxisAligned()) {
      ApplyPen();
      gdi::Point p = Dev(a), q = Dev(b);
      // Only a recorded ellipse becomes curves.
      if (canvas_.PathRecording() && !Afford(4 * CurveSegments(std::abs(double(q.x) - p.x) + std::abs(double(q.y) - p.y))))
        return;
      canvas_.Ellipse(p.x, p.y, q.x, q.y);
      return;
    }
    // With corners as large as the box the straight sides shrink to nothing and the four corner
    // curves form the ellipse. The differences may be negative, since RoundRect takes their
    // absolute value.
    RoundRect(a, b, {b.x - a.x, b.y - a.y});
  }
  // A rectangle with quarter-ellipse corners of the given full width and height.
  void RoundRect(LP a, LP b, LP corner) {
    // The corners may come in any order, so the box is sorted first. The radii are held to half
    // the sides: a box of 100 x 40 with corners of 60 x 60 gets rx = 30 and ry = 20.
    const double l = std::min(a.x, b.x), r = std::max(a.x, b.x), t = std::min(a.y, b.y), bt = std::max(a.y, b.y);
    const double rx = std::min(std::abs(corner.x), r - l) / 2, ry = std::min(std::abs(corner.y), bt - t) / 2;
    constexpr double k = 0.5522847498307936;  // control distance of a quarter circle
    gdi::Path p;
    auto dev = [&](double x, double y) { return Dev(LP{x, y}); };
    p.MoveTo(dev(r, t + ry));
    p.BezierTo(dev(r, t + ry - k * ry), dev(r - rx + k * rx, t), dev(r - rx, t));
    p.LineTo(dev(l + rx, t));
    p.BezierTo(dev(l + rx - k * rx, t), dev(l, t + ry - k * ry), dev(l, t + ry));
    p.LineTo(dev(l, bt - ry));
    p.BezierTo(dev(l, bt - ry + k * ry), dev(l + rx - k * rx, bt), dev(l + rx, bt));
    p.LineTo(dev(r - rx, bt));
    p.BezierTo(dev(r - rx + k * rx, bt), dev(r, bt - ry + k * ry), dev(r, bt - ry));
    p.CloseFigure();
    // Subtracting the mapped origin removes the translation and leaves the box's diagonal in
    // pixels, which serves as the size of each of the four corner curves.
    const LP span = DevF(LP{r - l, bt - t});
    const LP zero = DevF(LP{0, 0});
    if (!Afford(4 * CurveSegments(std::hypot(span.x - zero.x, span.y - zero.y)))) return;
    DrawFigures(p);
  }
  enum class ArcKind { Arc, Chord, Pie };
  // Part of the ellipse in the box, counter-clockwise on the screen from the direction of
  // `start` to that of `end` (the same direction: the whole ellipse).
  void Arc(LP a, LP b, LP start, LP end, ArcKind kind) {
    // Angles are measured after dividing by the radii, so they are parameters of the ellipse and
    // not plain directions. With y negated, a start to the right of the centre gives 0 and an end
    // above it gives pi / 2. Swapping the two gives a sweep of -pi / 2, which becomes 3 pi / 2.
    const double cx = (a.x + b.x) / 2, cy = (a.y + b.y) / 2, rx = std::abs(b.x - a.x) / 2, ry = std::abs(b.y - a.y) / 2;
    // A flat box would divide by zero in the angle, so it draws nothing.
    if (rx == 0 || ry == 0) return;
    auto angle = [&](LP p) { return std::atan2(-(p.y - cy) / ry, (p.x - cx) / rx); };
    const double from = angle(start);
    double sweep = angle(end) - from;
    if (sweep <= 0) sweep += 2 * std::numbers::pi;
    // About two device pixels a segment.
    const LP o = DevF({cx, cy}), ex = DevF({cx + rx, cy}), ey = DevF({cx, cy + ry});
    const double radius = std::max(std::hypot(ex.x - o.x, ex.y - o.y), std::hypot(ey.x - o.x, ey.y - o.y));
    // A radius of 100 pixels over half a turn gives 157.08, rounded up to 158 segments. The lower
    // limit keeps small arcs recognisable and the upper one bounds the work for huge ones.
    const int n = static_cast<int>(std::clamp(std::ceil(radius * sweep / 2), 4.0, 4096.0));
    if (!Afford(n)) return;
    std::vector<LP> pts;
    // Starting at the centre makes the polygon's outline include both straight sides of the slice.
    // A chord lacks this point, so closing it joins the two ends of the curve.
    if (kind == ArcKind::Pie) pts.push_back({cx, cy});
    for (int i = 0; i <= n; ++i) {
      const double t = from + sweep * i / n;
      pts.push_back({cx + rx * std::cos(t), cy - ry * std::sin(t)});
    }
    // An arc is an open line and is not filled; the other two kinds go through Polygon, which
    // closes and fills them.
    if (kind == ArcKind::Arc) Polyline(pts);
    else Polygon(pts);
  }
  void SetPixel(LP p, std::uint32_t color) {
    gdi::Point d = Dev(p);
    canvas_.SetPixel(d.x, d.y, Color(color));
  }

  // Paths
  void BeginPath() { canvas_.BeginPath(); }
  void EndPath() { canvas_.EndPath(); }
  void AbortPath() { canvas_.AbortPath(); }
  void CloseFigure() { canvas_.CloseFigure(); }
  void FlattenPath() { canvas_.FlattenPath(); }
  void FillPath() { canvas_.FillPath(); }
  void StrokePath() {
    // The pen is scaled when the path is stroked, not when it was recorded, so the transform in
    // force now decides its width.
    ApplyPen();
    canvas_.StrokePath();
  }
  void StrokeAndFillPath() {
    ApplyPen();
    canvas_.StrokeAndFillPath();
  }
  void SelectClipPath(std::uint32_t mode) {
    // AffordClip comes last because it counts every call; a mode out of range must not use up one
    // of the permitted clip changes.
    if (mode >= gdi::RGN_AND && mode <= gdi::RGN_COPY && AffordClip()) canvas_.SelectClipPath(static_cast<int>(mode));
  }
  // Clip rectangles go through a path, which is why they are refused while one is recorded.
  void ClipRect(LP a, LP b, bool exclude) {
    if (canvas_.PathRecording() || !AffordClip()) return;
    // Building a clip from a path depends on the canvas's fill mode, so the file's setting is put
    // aside here and given back at the end.
    const int fill = canvas_.SetPolyFillMode(gdi::ALTERNATE);
    canvas_.BeginPath();
    gdi::Point p = Dev(a), q = Dev(b);
    canvas_.Rectangle(p.x, p.y, q.x, q.y);
    canvas_.EndPath();
    // Excluding takes the rectangle out of the current clip and intersecting keeps only what lies
    // in both.
    canvas_.SelectClipPath(exclude ? gdi::RGN_DIFF : gdi::RGN_AND);
    canvas_.SetPolyFillMode(fill);
  }

  // A clip region of rectangles in device units (the records' reference device), combined
  // with the clip by `mode`; no rectangles with RGN_COPY is the default clip again.
  void SelectClipRects(const std::vector<std::pair<LP, LP>>& rects, std::uint32_t mode) {
    if (mode < gdi::RGN_AND || mode > gdi::RGN_COPY || canvas_.PathRecording()) return;
    if (rects.empty()) {
      // Resetting needs no new mask, so it is not counted and still works once the allowance for
      // clips is spent. The other modes with no rectangles leave the clip alone.
      if (mode == gdi::RGN_COPY) canvas_.ResetClip();
      return;
    }
    if (!AffordClip()) return;
    // Overlapping rectangles are meant to add up to one region; alternate filling would cut a hole
    // where two of them overlap.
    const int fill = canvas_.SetPolyFillMode(gdi::WINDING);
    canvas_.BeginPath();
    for (const auto& [a, b] : rects) {
      // The rectangles are already in device units, so the world and window mapping are bypassed
      // and only the mapping from picture to target applies.
      gdi::Point p = ToPixel(toTarget_.Apply(a)), q = ToPixel(toTarget_.Apply(b));
      canvas_.Rectangle(p.x, p.y, q.x, q.y);
    }
    canvas_.EndPath();
    canvas_.SelectClipPath(static_cast<int>(mode));
    canvas_.SetPolyFillMode(fill);
  }

  // Text at a logical reference point; `dx` are the logical advances, when given.
  void Text(LP ref, const std::string& text, const std::vector<double>& dx, unsigned options,
            const std::optional<std::pair<LP, LP>>& opaqueRect) {
    // The rectangle is filled before the checks on the text, because a record may have no
    // characters and serve only to paint a background. While a path is recorded nothing may be
    // painted directly.
    if (options & ETO_OPAQUE && opaqueRect && !canvas_.PathRecording()) {
      gdi::Point p = Dev(opaqueRect->first), q = Dev(opaqueRect->second);
      canvas_.FillRect({p.x, p.y, q.x, q.y}, gdi::Brush::Solid(canvas_.State().bkColor));
    }
    if (text.empty() || (options & ETO_GLYPH_INDEX)) return;  // glyph numbers of an unknown font
    std::shared_ptr<const gdi::Font> font = ScaledFont();
    if (!font) return;
    const bool updateCp = state_.textAlign & gdi::TA_UPDATECP;
    LP origin;
    if (updateCp) {
      // The current position is kept in device pixels, so it is used as it is; sending it through
      // DevF would map it twice. The record's own reference point is ignored in this mode.
      gdi::Point cp = canvas_.CurrentPosition();
      origin = {static_cast<double>(cp.x), static_cast<double>(cp.y)};
    } else {
      origin = DevF(ref);
    }
    std::vector<int> dxDev;
    int width = 0;
    if (!dx.empty()) {
      // Rounded from the running sum, so the rounding errors do not add up along the line.
      const double s = XScale();
      double sum = 0;
      int placed = 0;
      for (double v : dx) {
        // With a scale of 0.4 and three advances of 1, the sums 0.4, 0.8 and 1.2 round to 0, 1 and
        // 1, giving steps of 0, 1 and 0. Rounding the advances one by one would give three zeros
        // and pile up the letters.
        sum += v * s;
        int next = static_cast<int>(std::clamp(std::round(sum), -kMaxDevice, kMaxDevice));
        dxDev.push_back(next - placed);
        placed = next;
      }
      width = placed;
    } else {
      width = gdi::GetTextExtent(*font, text).cx;
    }
    const gdi::TextMetric& tm = font->Metrics();
    double ox = 0, oy = 0;
    // The centre and baseline values contain the bits of right and bottom, as on the platform.
    // They therefore serve as masks, and the results are compared for equality instead of being
    // tested bit by bit.
    const unsigned horizontal = state_.textAlign & gdi::TA_CENTER, vertical = state_.textAlign & gdi::TA_BASELINE;
    if (horizontal == gdi::TA_CENTER) ox = -width / 2.0;
    else if (horizontal == gdi::TA_RIGHT) ox = -width;
    if (vertical == gdi::TA_BASELINE) oy = -tm.tmAscent;
    else if (vertical == gdi::TA_BOTTOM) oy = -tm.tmHeight;
    // The offsets run along the writing direction, which the escapement turns.
    const double angle = font->Escapement() * std::numbers::pi / 1800.0;
    // The escapement is in tenths of a degree, so 900 is a quarter turn with ca = 0 and sa = 1.
    // Right-aligned text 50 pixels wide has ox = -50, which moves the start 50 pixels down, from
    // where the line runs up to the reference point.
    const double ca = std::cos(angle), sa = std::sin(angle);
    const gdi::Point topLeft = ToPixel(LP{origin.x + ox * ca + oy * sa, origin.y - ox * sa + oy * ca});
    const double reach = std::abs(width) + tm.tmHeight;  // whatever the escapement
    Touch({topLeft.x - reach, topLeft.y - reach});
    Touch({topLeft.x + reach, topLeft.y + reach});
    // The background box is an upright rectangle, so it is painted for unrotated text only. It
    // comes before the glyphs, which would otherwise be covered.
    if (canvas_.State().bkMode == gdi::OPAQUE && font->Escapement() == 0 && !canvas_.PathRecording())
      canvas_.FillRect({topLeft.x, topLeft.y, topLeft.x + width, topLeft.y + tm.tmHeight},
                       gdi::Brush::Solid(canvas_.State().bkColor));
    // A glyph is some dozens of curves of about the font's height.
    if (!Afford(static_cast<double>(text.size()) * 32 * CurveSegments(tm.tmHeight))) return;
    gdi::Path glyphs;
    gdi::AppendTextPath(*font, glyphs, topLeft, text, 0, dxDev);
    // Inside a path the outlines join the recording and get their colour later from whatever fills
    // or strokes it; outside one they are painted at once in the text colour.
    if (canvas_.PathRecording()) {
      canvas_.AppendToPath(glyphs);
    } else {
      gdi::Rasterizer shape;
      for (const gdi::Figure& f : gdi::PathFigures(glyphs)) shape.AddPolygon(f.points);
      canvas_.PaintShape(shape, gdi::WINDING, canvas_.State().textColor);
    }
    if (updateCp) {
      // The position moves from the reference point along the writing direction by the width of
      // the text, so the next string that uses it continues on the same line.
      gdi::Point cp = ToPixel(LP{origin.x + width * ca, origin.y - width * sa});
      canvas_.MoveTo(cp.x, cp.y);
    }
  }

  // A block transfer into the logical rectangle at `dst` of size `size`; without a source
  // only the operations that need none draw.
  void Blit(LP dst, LP size, const gdi::Bitmap* src, int sx, int sy, int sw, int sh, std::uint32_t rop) {
    // Both corners are mapped, so a negative size or a mirrored mapping puts q before p. Plain
    // fills sort the two corners first, while StretchBlt receives the signed differences and with
    // them the mirroring.
    gdi::Point p = Dev(dst), q = Dev(LP{dst.x + size.x, dst.y + size.y});
    if (!src) {
      gdi::Rect r{std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y)};
      if (rop == gdi::BLACKNESS) canvas_.FillRect(r, gdi::Brush::Solid(0));
      else if (rop == gdi::WHITENESS) canvas_.FillRect(r, gdi::Brush::Solid(gdi::Rgb(255, 255, 255)));
      else if (rop == PATCOPY) canvas_.FillRect(r, canvas_.State().brush);
      return;
    }
    switch (rop) {
      case gdi::SRCCOPY: case gdi::SRCPAINT: case gdi::SRCAND: case gdi::SRCINVERT: case gdi::NOTSRCCOPY:
      case gdi::DSTINVERT: case gdi::BLACKNESS: case gdi::WHITENESS: break;
      // Any other code is replaced by a plain copy, so the picture appears without the pattern
      // effect instead of being left out.
      default: rop = gdi::SRCCOPY;  // operations with a pattern show the picture itself
    }
    canvas_.StretchBlt(p.x, p.y, q.x - p.x, q.y - p.y, *src, sx, sy, sw, sh, rop);
  }

 private:
  // Whether a drawing may make `points` segment points. Drawn at once they are freed after
  // the record; recorded into a path they add up, and the path's allowance is spent.
  bool Afford(double points) {
    // Outside a path the limit applies to one drawing and nothing is deducted.
    if (!canvas_.PathRecording()) return points <= kMaxCurvePoints;
    if (points > pathBudget_) {
      // Once a drawing is refused the rest of the allowance is dropped, so later curves and glyphs
      // cannot be recorded for the remainder of the playback. Nothing refills it when a path ends.
      pathBudget_ = 0;
      return false;
    }
    pathBudget_ -= points;
    return true;
  }
  // Segments of a curve of about `size` pixels, as the flattening makes them (quarter pixel).
  static double CurveSegments(double size) { return 1 + std::ceil(std::sqrt(3 * std::abs(size))); }
  // The cost depends on how far the control points depart from even spacing on a line. A curve
  // whose largest second difference is 48 pixels costs 1 + sqrt(144) = 13 segments, and a
  // straight, evenly spaced one costs 1. An incomplete group of points at the end is not counted.
  bool AffordCurves(gdi::Point start, std::span<const gdi::Point> pts) {
    double points = 0;
    gdi::Point from = start;
    for (std::size_t i = 0; i + 2 < pts.size(); i += 3) {
      auto second = [](gdi::Point a, gdi::Point b, gdi::Point c) {
        return std::hypot(double(a.x) - 2.0 * b.x + c.x, double(a.y) - 2.0 * b.y + c.y);
      };
      points += CurveSegments(std::max(second(from, pts[i], pts[i + 1]), second(pts[i], pts[i + 1], pts[i + 2])));
      from = pts[i + 2];
    }
    return Afford(points);
  }
  // True for the first 256 calls of a playback; the count is not given back when a clip is
  // restored or reset.
  bool AffordClip() { return clipChanges_++ < kMaxClipChanges; }

  void Set(LP& field, LP value) {
    // Rejecting infinite and NaN values here keeps them out of the mapping. Update must follow
    // every change of a mapping field, since drawing reads total_ and not the fields.
    if (!std::isfinite(value.x) || !std::isfinite(value.y)) return;
    field = value;
    Update();
  }
  void SetExt(LP& field, LP value) {
    // PageScale divides by the window extent, so a zero must not be stored. One zero side refuses
    // both, and the old pair stays.
    if (value.x == 0 || value.y == 0) return;
    Set(field, value);
  }
  void ScaleExt(LP& field, double xn, double xd, double yn, double yd) {
    // An extent of 100 scaled by 3 / 2 becomes 150. A zero divisor is refused here, and a zero
    // numerator gives a zero extent that SetExt refuses.
    if (xd == 0 || yd == 0) return;
    SetExt(field, {field.x * xn / xd, field.y * yn / yd});
  }

  // The window-to-viewport scale of the map mode; metric modes count y upwards.
  LP PageScale() const {
    // In the tenth-of-a-millimetre mode on a device of 96 dots an inch, 100 units are 10 mm, or
    // about 37.8 pixels to the right, or the same distance up because y is negated.
    auto metric = [&](double mmPerUnit) { return LP{mmPerUnit * devicePerMm_[0], -mmPerUnit * devicePerMm_[1]}; };
    switch (state_.mapMode) {
      case MM_LOMETRIC: return metric(0.1);
      case MM_HIMETRIC: return metric(0.01);
      case MM_LOENGLISH: return metric(0.254);
      case MM_HIENGLISH: return metric(0.0254);
      case MM_TWIPS: return metric(25.4 / 1440);
      case MM_ISOTROPIC:
      case MM_ANISOTROPIC: {
        LP s{state_.vpExt.x / state_.winExt.x, state_.vpExt.y / state_.winExt.y};
        if (state_.mapMode == MM_ISOTROPIC) {
          // The smaller scale is used for both axes so that shapes keep their proportions, and the
          // signs are kept so that mirroring survives: scales of 2 and -3 become 2 and -2.
          const double m = std::min(std::abs(s.x), std::abs(s.y));
          s = {std::copysign(m, s.x), std::copysign(m, s.y)};
        }
        return s;
      }
      default: return {1, 1};
    }
  }
  void Update() {
    const LP s = PageScale();
    // A point is taken relative to the window origin, scaled and moved to the viewport origin.
    // With a window origin of 10, a scale of 2 and a viewport origin of 5, x = 20 gives 25.
    const Affine page{s.x, 0, 0, s.y, state_.vpOrg.x - state_.winOrg.x * s.x, state_.vpOrg.y - state_.winOrg.y * s.y};
    total_ = state_.world.Then(page).Then(toTarget_);
    // Finite parts can still overflow when multiplied together. The plain picture mapping then
    // stands in, so that drawing does not work with infinite coordinates.
    if (!total_.Finite()) total_ = toTarget_;
  }
  // Compared with exact zero, so a quarter turn also counts as not aligned, although its sides
  // would be upright; it takes the polygon way, which gives the right shape as well.
  bool AxisAligned() const { return total_.b == 0 && total_.c == 0; }
  // The length that one logical unit along x has on the target, which stays correct under
  // rotation, where a alone would shrink.
  double XScale() const { return std::hypot(total_.a, total_.b); }
  double YScale() const { return std::hypot(total_.c, total_.d); }

  LP DevF(LP p) const { return total_.Apply(p); }
  static gdi::Point ToPixel(LP p) {
    // Clamping must come before the conversion, since rounding a value outside the integer range
    // has no defined result. Clamping does not help with NaN, so values that are not finite become
    // 0.
    auto r = [](double v) {
      if (!std::isfinite(v)) return 0;
      return static_cast<int>(std::llround(std::clamp(v, -kMaxDevice, kMaxDevice)));
    };
    return {r(p.x), r(p.y)};
  }
  // Mapping through here also records the point for ChargeRecord. Measurements that are not drawn
  // use DevF, which leaves the touched box alone.
  gdi::Point Dev(LP p) const {
    const LP d = DevF(p);
    Touch(d);
    return ToPixel(d);
  }
  void Touch(LP d) const {
    if (!std::isfinite(d.x) || !std::isfinite(d.y)) return;
    touched_.left = std::min(touched_.left, d.x);
    touched_.top = std::min(touched_.top, d.y);
    touched_.right = std::max(touched_.right, d.x);
    touched_.bottom = std::max(touched_.bottom, d.y);
  }
  std::vector<gdi::Point> Dev(const std::vector<LP>& pts) const {
    std::vector<gdi::Point> out;
    out.reserve(pts.size());
    for (const LP& p : pts) out.push_back(Dev(p));
    return out;
  }

  void ApplyPen() {
    const PenSpec& p = state_.pen;
    int width = 1;
    if (!p.cosmetic && p.width > 0) {
      // The root of the determinant is the average scale of the transform. Stretching 4 times
      // across and once down gives 2, so a pen 3 units wide becomes 6 pixels. Anything thinner
      // than a pixel is raised to 1.
      const double w = p.width * std::sqrt(std::abs(total_.a * total_.d - total_.b * total_.c));
      width = static_cast<int>(std::clamp(std::round(w), 1.0, static_cast<double>(kMaxPenWidth)));
    }
    canvas_.SelectPen(gdi::Pen{p.style, width, p.color});
    // ChargeRecord widens the touched box by half the pen and one pixel more. The value stays
    // until the next ApplyPen, so records that select no pen are charged with the last one.
    penReach_ = width / 2.0 + 1;
  }

  // Closed figures in device coordinates, outlined with the pen and filled with the brush.
  void DrawFigures(const gdi::Path& figures) {
    if (figures.Empty()) return;
    // Within a path the figures are only collected; stroking or filling them is left to the record
    // that uses the path.
    if (canvas_.PathRecording()) {
      canvas_.AppendToPath(figures);
      return;
    }
    ApplyPen();
    // Fill and outline are made from one temporary path, which this can open because the recording
    // case has returned above.
    canvas_.BeginPath();
    canvas_.AppendToPath(figures);
    canvas_.EndPath();
    canvas_.StrokeAndFillPath();
  }

  std::shared_ptr<const gdi::Font> ScaledFont() {
    gdi::LogFont f = state_.font;
    // The sign is kept while scaling, so a negative height stays negative, and both directions are
    // limited to kMaxFontHeight.
    auto scale = [](std::int32_t v, double s) {
      return static_cast<std::int32_t>(std::clamp(std::round(v * s), -double(kMaxFontHeight), double(kMaxFontHeight)));
    };
    f.lfHeight = scale(f.lfHeight, YScale());
    f.lfWidth = scale(f.lfWidth, XScale());
    if (state_.font.lfHeight != 0 && f.lfHeight == 0) return nullptr;  // too small to see
    // Keeps the last font only. Successive strings in the same font at the same scale reuse it,
    // while any difference in the scaled description creates a new one.
    if (font_ && std::memcmp(&fontLog_, &f, sizeof f) == 0) return font_;
    try {
      font_ = gdi::FontSystem::Instance().CreateFont(f);
      fontLog_ = f;
    } catch (const Error&) {
      font_.reset();  // no font installed: the text is left out
    }
    return font_;
  }

  gdi::Canvas& canvas_;
  DcState state_;
  // Holds one entry for every save the canvas has made above baseDepth_, so an index here
  // translates directly into a canvas level.
  std::vector<DcState> saved_;
  int baseDepth_ = 0;
  double devicePerMm_[2];
  // toTarget_ is fixed for the playback; total_ is derived from state_ and toTarget_ by Update and
  // must not be changed elsewhere.
  Affine toTarget_, total_;
  std::map<std::uint32_t, Object> objects_;
  std::shared_ptr<const gdi::Font> font_;
  gdi::LogFont fontLog_;
  double pathBudget_ = kMaxCurvePoints;
  double paintBudget_ = 0;
  double penReach_ = 1;
  struct TouchedBox {
    // Left beyond right marks the box as empty, and the first point touched sets all four sides.
    double left = 1e300, top = 1e300, right = -1e300, bottom = -1e300;
  };
  // Mutable because the const mapping functions record points as a side effect.
  mutable TouchedBox touched_;
  int clipChanges_ = 0;
};

// Text of 16-bit characters as the 8-bit text of our fonts: symbol fonts keep the low byte
// (they address their glyphs in the private area), other characters that Windows-1252 lacks
// become "?".
std::string NarrowText(const std::vector<char16_t>& wide, bool symbol) {
  std::string out;
  out.reserve(wide.size());
  for (char16_t c : wide) {
    // Characters in the private range are treated as symbols even when the font is not marked as
    // one: 0xF041 becomes the byte 0x41.
    if (symbol || (c >= 0xF000 && c <= 0xF0FF)) {
      out.push_back(static_cast<char>(c & 0xFF));
      continue;
    }
    std::optional<unsigned char> b = UnicodeToCp1252(c);
    out.push_back(static_cast<char>(b ? *b : '?'));
  }
  return out;
}

// A DIB (information header, colours, pixels) decoded through the bitmap file reader.
// Nothing when it is not a picture we can read or larger than playback allows.
std::optional<gdi::Bitmap> DecodeDib(ByteView info, ByteView bits, bool& bottomUp) {
  Rec h(info);
  try {
    const std::uint32_t size = h.U32(0);
    long long width = 0, height = 0;
    // The short 12-byte header stores 16-bit sizes. Every other size is read in the layout of the
    // longer headers, with 32-bit values.
    if (size == 12) {
      width = h.U16(4);
      height = h.I16(6);
    } else {
      width = h.I32(4);
      height = h.I32(8);
    }
    bottomUp = height > 0;
    // Checked before anything is copied or decoded. Both sides are 32-bit at most, so the product
    // fits in 64 bits. A negative height marks rows stored from the top, which is why only zero is
    // refused.
    if (width <= 0 || height == 0 || width * std::llabs(height) > kMaxDibPixels) return std::nullopt;
  } catch (const BadRecord&) {
    return std::nullopt;
  }
  // A DIB lacks the 14-byte file header that the BMP reader expects, so one is put in front. Its
  // last field is the offset of the pixels: 40 bytes of header and 1,024 of colours give 1,078.
  // For that to be right, info must hold the colour table as well.
  Bytes file;
  file.reserve(14 + info.size() + bits.size());
  file.push_back('B');
  file.push_back('M');
  PutU32(file, static_cast<std::uint32_t>(14 + info.size() + bits.size()));
  PutU32(file, 0);
  PutU32(file, static_cast<std::uint32_t>(14 + info.size()));
  file.insert(file.end(), info.begin(), info.end());
  file.insert(file.end(), bits.begin(), bits.end());
  try {
    return DecodeBmp(file);
  } catch (const Error&) {
    // A bitmap that cannot be decoded counts as absent and does not end the playback.
    return std::nullopt;
  }
}

// Source rows of a bottom-up DIB are counted from its bottom row. A record's row and height
// are any 32-bit values, so the difference is taken in 64 bits; clamped, it still lies
// outside the picture whenever the true one does.
int SourceTop(const gdi::Bitmap& bmp, bool bottomUp, int y, int height) {
  // In a picture 100 rows high, 20 rows from row 10 counted from the bottom begin at row 100 - 10
  // - 20 = 70 from the top.
  if (!bottomUp) return y;
  return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{bmp.Height()} - y - height,
                                                   std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// ---------------------------------------------------------------- enhanced metafiles

enum EmrType : std::uint32_t {
  EMR_HEADER = 1,
  EMR_POLYBEZIER = 2,
  EMR_POLYGON = 3,
  EMR_POLYLINE = 4,
  EMR_POLYBEZIERTO = 5,
  EMR_POLYLINETO = 6,
  EMR_POLYPOLYLINE = 7,
  EMR_POLYPOLYGON = 8,
  EMR_SETWINDOWEXTEX = 9,
  EMR_SETWINDOWORGEX = 10,
  EMR_SETVIEWPORTEXTEX = 11,
  EMR_SETVIEWPORTORGEX = 12,
  EMR_EOF = 14,
  EMR_SETPIXELV = 15,
  EMR_SETMAPMODE = 17,
  EMR_SETBKMODE = 18,
  EMR_SETPOLYFILLMODE = 19,
  EMR_SETROP2 = 20,
  EMR_SETTEXTALIGN = 22,
  EMR_SETTEXTCOLOR = 24,
  EMR_SETBKCOLOR = 25,
  EMR_MOVETOEX = 27,
  EMR_EXCLUDECLIPRECT = 29,
  EMR_INTERSECTCLIPRECT = 30,
  EMR_SCALEVIEWPORTEXTEX = 31,
  EMR_SCALEWINDOWEXTEX = 32,
  EMR_SAVEDC = 33,
  EMR_RESTOREDC = 34,
  EMR_SETWORLDTRANSFORM = 35,
  EMR_MODIFYWORLDTRANSFORM = 36,
  EMR_SELECTOBJECT = 37,
  EMR_CREATEPEN = 38,
  EMR_CREATEBRUSHINDIRECT = 39,
  EMR_DELETEOBJECT = 40,
  EMR_ELLIPSE = 42,
  EMR_RECTANGLE = 43,
  EMR_ROUNDRECT = 44,
  EMR_ARC = 45,
  EMR_CHORD = 46,
  EMR_PIE = 47,
  EMR_LINETO = 54,
  EMR_BEGINPATH = 59,
  EMR_ENDPATH = 60,
  EMR_CLOSEFIGURE = 61,
  EMR_FILLPATH = 62,
  EMR_STROKEANDFILLPATH = 63,
  EMR_STROKEPATH = 64,
  EMR_FLATTENPATH = 65,
  EMR_SELECTCLIPPATH = 67,
  EMR_ABORTPATH = 68,
  EMR_EXTSELECTCLIPRGN = 75,
  EMR_BITBLT = 76,
  EMR_STRETCHBLT = 77,
  EMR_STRETCHDIBITS = 81,
  EMR_EXTCREATEFONTINDIRECTW = 82,
  EMR_EXTTEXTOUTA = 83,
  EMR_EXTTEXTOUTW = 84,
  // The variants with 16-bit points follow in the same order as the 32-bit ones, each 83 higher;
  // EmfPoly relies on this distance.
  EMR_POLYBEZIER16 = 85,
  EMR_POLYGON16 = 86,
  EMR_POLYLINE16 = 87,
  EMR_POLYBEZIERTO16 = 88,
  EMR_POLYLINETO16 = 89,
  EMR_POLYPOLYLINE16 = 90,
  EMR_POLYPOLYGON16 = 91,
  EMR_CREATEMONOBRUSH = 93,
  EMR_CREATEDIBPATTERNBRUSHPT = 94,
  EMR_EXTCREATEPEN = 95,
};

// Set in an object index when the rest is a stock object number and not an entry of the file's
// table.
constexpr std::uint32_t kStockObject = 0x80000000;

std::vector<LP> ReadPoints(const Rec& r, std::uint64_t at, std::uint64_t count, bool small) {
  const std::uint64_t item = small ? 4 : 8;
  // Must come before the reserve, so that a false count in the file cannot request a huge
  // allocation.
  r.RequireItems(at, count, item);
  std::vector<LP> pts;
  pts.reserve(count);
  for (std::uint64_t i = 0; i < count; ++i) {
    if (small) pts.push_back({double(r.I16(at + 4 * i)), double(r.I16(at + 4 * i + 2))});
    else pts.push_back({double(r.I32(at + 8 * i)), double(r.I32(at + 8 * i + 4))});
  }
  return pts;
}

LP EmfPoint(const Rec& r, std::uint64_t at) { return {double(r.I32(at)), double(r.I32(at + 4))}; }

void EmfPolyPoly(Player& p, const Rec& r, bool small, bool polygon) {
  const std::uint32_t polys = r.U32(24), total = r.U32(28);
  r.RequireItems(32, polys, 4);
  std::vector<std::uint32_t> counts;
  counts.reserve(polys);
  // Added up in 64 bits, because 32-bit counts could wrap round and match the total by accident.
  std::uint64_t sum = 0;
  for (std::uint32_t i = 0; i < polys; ++i) {
    counts.push_back(r.U32(32 + 4ULL * i));
    sum += counts.back();
  }
  // The equality is what allows the polyline loop below to cut pts into pieces without a bounds
  // check of its own.
  if (sum != total) throw BadRecord{};
  // The points follow directly after the counts: with two figures they start at 32 + 8 = 40.
  std::vector<LP> pts = ReadPoints(r, 32 + 4ULL * polys, total, small);
  if (polygon) {
    p.PolyPolygon(pts, counts);
    return;
  }
  std::size_t at = 0;
  for (std::uint32_t n : counts) {
    p.Polyline(std::vector<LP>(pts.begin() + static_cast<std::ptrdiff_t>(at),
                               pts.begin() + static_cast<std::ptrdiff_t>(at + n)));
    at += n;
  }
}

void EmfPoly(Player& p, const Rec& r, std::uint32_t type) {
  const bool small = type >= EMR_POLYBEZIER16;
  std::vector<LP> pts = ReadPoints(r, 28, r.U32(24), small);
  // Brings the 16-bit types onto the 32-bit ones, for example 86 - 83 = 3, a polygon, so one set
  // of cases serves both.
  switch (small ? type - (EMR_POLYBEZIER16 - EMR_POLYBEZIER) : type) {
    case EMR_POLYBEZIER: p.PolyBezier(pts); break;
    case EMR_POLYGON: p.Polygon(pts); break;
    case EMR_POLYLINE: p.Polyline(pts); break;
    case EMR_POLYBEZIERTO: p.PolyBezierTo(pts); break;
    case EMR_POLYLINETO: p.PolylineTo(pts); break;
    default: break;
  }
}

// The bitmap of a transfer record, from the offsets the record gives relative to itself.
std::optional<gdi::Bitmap> EmfBitmap(const Rec& r, std::uint64_t offBmi, std::uint64_t cbBmi, std::uint64_t offBits,
                                     std::uint64_t cbBits, bool& bottomUp) {
  // A size of zero means the record carries no bitmap. Offsets that lead outside the record throw
  // BadRecord instead, and the whole record is dropped.
  if (cbBmi == 0) return std::nullopt;
  return DecodeDib(r.Span(offBmi, cbBmi), r.Span(offBits, cbBits), bottomUp);
}

void EmfText(Player& p, const Rec& r, bool wide) {
  const LP ref = EmfPoint(r, 36);
  const std::uint32_t count = r.U32(44), offString = r.U32(48), options = r.U32(52), offDx = r.U32(72);
  r.RequireItems(offString, count, wide ? 2 : 1);
  std::string text;
  if (wide) {
    std::vector<char16_t> chars;
    chars.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) chars.push_back(static_cast<char16_t>(r.U16(offString + 2ULL * i)));
    // The conversion depends on the font selected at this moment, so the text cannot be narrowed
    // before earlier records have been played.
    text = NarrowText(chars, p.CurrentFont().lfCharSet == gdi::SYMBOL_CHARSET);
  } else {
    ByteView s = r.Span(offString, count);
    text.assign(s.begin(), s.end());
  }
  std::vector<double> dx;
  // With this option every character has a pair of advances, across and down. The step of 8 skips
  // the second, so only the movement across is used.
  const std::uint64_t step = options & ETO_PDY ? 8 : 4;
  // Missing or incomplete advances are no error: dx stays empty and Text uses the font's own
  // widths.
  if (offDx != 0 && r.Has(offDx, step * count)) {
    for (std::uint32_t i = 0; i < count; ++i) dx.push_back(r.I32(offDx + step * i));
  }
  std::optional<std::pair<LP, LP>> rect;
  if (options & ETO_OPAQUE) rect = std::pair{EmfPoint(r, 56), EmfPoint(r, 64)};
  p.Text(ref, text, dx, options, rect);
}

// Reads the parameters at fixed offsets and passes them to the player. A record too short for its
// type throws BadRecord from one of the reads, and Play goes on with the next one.
void PlayEnhancedRecord(Player& p, const Rec& r, std::uint32_t type) {
  switch (type) {
    case EMR_POLYBEZIER: case EMR_POLYGON: case EMR_POLYLINE: case EMR_POLYBEZIERTO: case EMR_POLYLINETO:
    case EMR_POLYBEZIER16: case EMR_POLYGON16: case EMR_POLYLINE16: case EMR_POLYBEZIERTO16: case EMR_POLYLINETO16:
      EmfPoly(p, r, type);
      break;
    case EMR_POLYPOLYLINE: EmfPolyPoly(p, r, false, false); break;
    case EMR_POLYPOLYGON: EmfPolyPoly(p, r, false, true); break;
    case EMR_POLYPOLYLINE16: EmfPolyPoly(p, r, true, false); break;
    case EMR_POLYPOLYGON16: EmfPolyPoly(p, r, true, true); break;
    case EMR_SETWINDOWEXTEX: p.SetWindowExt(EmfPoint(r, 8)); break;
    case EMR_SETWINDOWORGEX: p.SetWindowOrg(EmfPoint(r, 8)); break;
    case EMR_SETVIEWPORTEXTEX: p.SetViewportExt(EmfPoint(r, 8)); break;
    case EMR_SETVIEWPORTORGEX: p.SetViewportOrg(EmfPoint(r, 8)); break;
    case EMR_SCALEVIEWPORTEXTEX:
      p.ScaleViewportExt(r.I32(8), r.I32(12), r.I32(16), r.I32(20));
      break;
    case EMR_SCALEWINDOWEXTEX: p.ScaleWindowExt(r.I32(8), r.I32(12), r.I32(16), r.I32(20)); break;
    case EMR_SETPIXELV: p.SetPixel(EmfPoint(r, 8), r.U32(16)); break;
    case EMR_SETMAPMODE: p.SetMapMode(static_cast<int>(r.U32(8))); break;
    case EMR_SETBKMODE: p.SetBkMode(r.U32(8)); break;
    case EMR_SETPOLYFILLMODE: p.SetPolyFillMode(r.U32(8)); break;
    case EMR_SETROP2: p.SetROP2(r.U32(8)); break;
    case EMR_SETTEXTALIGN: p.SetTextAlign(r.U32(8)); break;
    case EMR_SETTEXTCOLOR: p.SetTextColor(r.U32(8)); break;
    case EMR_SETBKCOLOR: p.SetBkColor(r.U32(8)); break;
    case EMR_MOVETOEX: p.MoveTo(EmfPoint(r, 8)); break;
    case EMR_LINETO: p.LineTo(EmfPoint(r, 8)); break;
    case EMR_EXCLUDECLIPRECT:
    case EMR_INTERSECTCLIPRECT: p.ClipRect(EmfPoint(r, 8), EmfPoint(r, 16), type == EMR_EXCLUDECLIPRECT); break;
    case EMR_SAVEDC: p.SaveDC(); break;
    case EMR_RESTOREDC: p.RestoreDC(r.I32(8)); break;
    case EMR_SETWORLDTRANSFORM:
    case EMR_MODIFYWORLDTRANSFORM: {
      Affine m{r.F32(8), r.F32(12), r.F32(16), r.F32(20), r.F32(24), r.F32(28)};
      if (type == EMR_SETWORLDTRANSFORM) p.SetWorld(m);
      else p.ModifyWorld(m, r.U32(32));
      break;
    }
    case EMR_SELECTOBJECT: {
      const std::uint32_t index = r.U32(8);
      // 0x80000007 has the high bit set and selects stock object 7, the black pen; a plain 7
      // selects entry 7 of the file's table.
      if (index & kStockObject) p.SelectStock(index & ~kStockObject);
      else p.SelectObject(index);
      break;
    }
    case EMR_DELETEOBJECT: p.DeleteObject(r.U32(8)); break;
    case EMR_CREATEPEN: {
      Object o;
      o.kind = Object::Pen;
      // The width is stored as a point, of which only x at offset 16 counts, so the colour is read
      // from 24.
      o.pen = {PenStyle(r.U32(12)), double(r.I32(16)), Color(r.U32(24)), false};
      p.PutObject(r.U32(8), o);
      break;
    }
    case EMR_EXTCREATEPEN: {
      Object o;
      o.kind = Object::Pen;
      const std::uint32_t style = r.U32(28);
      // Only a geometric pen has a width in logical units; any other type is marked cosmetic and
      // stays one pixel wide.
      const bool geometric = (style & 0x000F0000) == 0x00010000;
      o.pen = {PenStyle(style), double(r.U32(32)), Color(r.U32(40)), !geometric};
      p.PutObject(r.U32(8), o);
      break;
    }
    case EMR_CREATEBRUSHINDIRECT: {
      Object o;
      o.kind = Object::Brush;
      o.brush = BrushFrom(r.U32(12), r.U32(16), r.U32(20));
      p.PutObject(r.U32(8), o);
      break;
    }
    case EMR_CREATEMONOBRUSH:
    case EMR_CREATEDIBPATTERNBRUSHPT: {
      Object o;
      o.kind = Object::Brush;
      o.brush = BrushFrom(3, 0, 0);
      p.PutObject(r.U32(8), o);
      break;
    }
    case EMR_EXTSELECTCLIPRGN: {
      // The region data: a 32-byte header with the rectangle count, then the rectangles.
      const std::uint32_t bytes = r.U32(8), mode = r.U32(12);
      std::vector<std::pair<LP, LP>> rects;
      // A shorter record holds no region. The empty list it leaves, together with the copy mode,
      // is how a file returns to the default clip.
      if (bytes >= 32) {
        const std::uint32_t count = r.U32(16 + 8);
        r.RequireItems(16 + 32, count, 16);
        for (std::uint32_t i = 0; i < count; ++i)
          rects.emplace_back(EmfPoint(r, 48 + 16ULL * i), EmfPoint(r, 56 + 16ULL * i));
      }
      p.SelectClipRects(rects, mode);
      break;
    }
    case EMR_EXTCREATEFONTINDIRECTW: {
      Object o;
      o.kind = Object::Font;
      gdi::LogFont& f = o.font;
      f.lfHeight = r.I32(12);
      f.lfWidth = r.I32(16);
      f.lfEscapement = r.I32(20);
      f.lfOrientation = r.I32(24);
      f.lfWeight = r.I32(28);
      f.lfItalic = r.U8(32);
      f.lfUnderline = r.U8(33);
      f.lfStrikeOut = r.U8(34);
      f.lfCharSet = r.U8(35);
      f.lfOutPrecision = r.U8(36);
      f.lfClipPrecision = r.U8(37);
      f.lfQuality = r.U8(38);
      f.lfPitchAndFamily = r.U8(39);
      std::vector<char16_t> face;
      // The name ends at a zero, at the field's full length or at the end of the record, so a
      // shortened record still yields a font.
      for (int i = 0; i < gdi::LF_FACESIZE && r.Has(40 + 2 * i, 2); ++i) {
        char16_t c = static_cast<char16_t>(r.U16(40 + 2 * i));
        if (c == 0) break;
        face.push_back(c);
      }
      f.SetFaceName(NarrowText(face, false));
      p.PutObject(r.U32(8), o);
      break;
    }
    case EMR_ELLIPSE: p.Ellipse(EmfPoint(r, 8), EmfPoint(r, 16)); break;
    case EMR_RECTANGLE: p.Rectangle(EmfPoint(r, 8), EmfPoint(r, 16)); break;
    case EMR_ROUNDRECT: p.RoundRect(EmfPoint(r, 8), EmfPoint(r, 16), EmfPoint(r, 24)); break;
    case EMR_ARC:
    case EMR_CHORD:
    case EMR_PIE:
      p.Arc(EmfPoint(r, 8), EmfPoint(r, 16), EmfPoint(r, 24), EmfPoint(r, 32),
            type == EMR_ARC ? Player::ArcKind::Arc : type == EMR_CHORD ? Player::ArcKind::Chord : Player::ArcKind::Pie);
      break;
    case EMR_BEGINPATH: p.BeginPath(); break;
    case EMR_ENDPATH: p.EndPath(); break;
    case EMR_CLOSEFIGURE: p.CloseFigure(); break;
    case EMR_FILLPATH: p.FillPath(); break;
    case EMR_STROKEANDFILLPATH: p.StrokeAndFillPath(); break;
    case EMR_STROKEPATH: p.StrokePath(); break;
    case EMR_FLATTENPATH: p.FlattenPath(); break;
    case EMR_SELECTCLIPPATH: p.SelectClipPath(r.U32(8)); break;
    case EMR_ABORTPATH: p.AbortPath(); break;
    case EMR_EXTTEXTOUTA:
    case EMR_EXTTEXTOUTW: EmfText(p, r, type == EMR_EXTTEXTOUTW); break;
    case EMR_STRETCHDIBITS: {
      bool bottomUp = true;
      std::optional<gdi::Bitmap> bmp = EmfBitmap(r, r.U32(48), r.U32(52), r.U32(56), r.U32(60), bottomUp);
      // This record exists to show its bitmap, so nothing is drawn without one. The block
      // transfers below go on, because filling with the brush or a fixed colour needs no source.
      if (!bmp) break;
      const int sy = r.I32(36), sh = r.I32(44);
      p.Blit(EmfPoint(r, 24), EmfPoint(r, 72), &*bmp, r.I32(32), SourceTop(*bmp, bottomUp, sy, sh), r.I32(40), sh,
             r.U32(68));
      break;
    }
    case EMR_BITBLT:
    case EMR_STRETCHBLT: {
      bool bottomUp = true;
      std::optional<gdi::Bitmap> bmp = EmfBitmap(r, r.U32(84), r.U32(88), r.U32(92), r.U32(96), bottomUp);
      const LP size = EmfPoint(r, 32);
      // The simple transfer stores no source size because it does not stretch, so the
      // destination's logical size is used for both.
      const int sw = type == EMR_STRETCHBLT ? r.I32(100) : static_cast<int>(size.x);
      const int sh = type == EMR_STRETCHBLT ? r.I32(104) : static_cast<int>(size.y);
      const int sy = bmp ? SourceTop(*bmp, bottomUp, r.I32(48), sh) : 0;
      p.Blit(EmfPoint(r, 24), size, bmp ? &*bmp : nullptr, r.I32(44), sy, sw, sh, r.U32(40));
      break;
    }
    default: break;  // records without effect on the picture, or not supported
  }
}

// ---------------------------------------------------------------- Windows metafiles

enum WmfFunction : std::uint16_t {
  META_EOF = 0x0000,
  META_SAVEDC = 0x001E,
  META_CREATEPALETTE = 0x00F7,
  META_SETBKMODE = 0x0102,
  META_SETMAPMODE = 0x0103,
  META_SETROP2 = 0x0104,
  META_SETPOLYFILLMODE = 0x0106,
  META_RESTOREDC = 0x0127,
  META_SELECTOBJECT = 0x012D,
  META_SETTEXTALIGN = 0x012E,
  META_DIBCREATEPATTERNBRUSH = 0x0142,
  META_DELETEOBJECT = 0x01F0,
  META_CREATEPATTERNBRUSH = 0x01F9,
  META_SETBKCOLOR = 0x0201,
  META_SETTEXTCOLOR = 0x0209,
  META_SETWINDOWORG = 0x020B,
  META_SETWINDOWEXT = 0x020C,
  META_SETVIEWPORTORG = 0x020D,
  META_SETVIEWPORTEXT = 0x020E,
  META_OFFSETWINDOWORG = 0x020F,
  META_OFFSETVIEWPORTORG = 0x0211,
  META_LINETO = 0x0213,
  META_MOVETO = 0x0214,
  META_CREATEPENINDIRECT = 0x02FA,
  META_CREATEFONTINDIRECT = 0x02FB,
  META_CREATEBRUSHINDIRECT = 0x02FC,
  META_POLYGON = 0x0324,
  META_POLYLINE = 0x0325,
  META_SCALEWINDOWEXT = 0x0410,
  META_SCALEVIEWPORTEXT = 0x0412,
  META_EXCLUDECLIPRECT = 0x0415,
  META_INTERSECTCLIPRECT = 0x0416,
  META_ELLIPSE = 0x0418,
  META_RECTANGLE = 0x041B,
  META_SETPIXEL = 0x041F,
  META_TEXTOUT = 0x0521,
  META_POLYPOLYGON = 0x0538,
  META_PATBLT = 0x061D,
  META_ROUNDRECT = 0x061C,
  META_CREATEREGION = 0x06FF,
  META_EXTTEXTOUT = 0x0A32,
  META_ARC = 0x0817,
  META_PIE = 0x081A,
  META_CHORD = 0x0830,
  META_DIBBITBLT = 0x0940,
  META_DIBSTRETCHBLT = 0x0B41,
  META_STRETCHDIB = 0x0F43,
};

// Parameters of a Windows metafile record start after its size and function (6 bytes).
constexpr std::uint64_t kParams = 6;

// A parameter word as a signed value; coordinates come in reverse order (y before x).
double W(const Rec& r, int word) { return r.I16(kParams + 2 * static_cast<std::uint64_t>(word)); }
// The word given is the y value and the one after it is x, so the words 5 and 9 make the point (9,
// 5).
LP WYX(const Rec& r, int word) { return {W(r, word + 1), W(r, word)}; }

// A 32-bit value covers two parameter words, so whatever follows it is two words further on.
std::uint32_t WColor(const Rec& r, int word) { return r.U32(kParams + 2 * static_cast<std::uint64_t>(word)); }

// The object table: a new object takes the lowest free slot.
class WmfObjects {
 public:
  // Records that create objects do not state a number; later records refer to the slot the object
  // must have received, so this order decides which object is selected. After slots 0, 1 and 2 are
  // taken and 1 is released, the next object gets 1 and the one after it 3.
  std::uint32_t Take() {
    if (!freed_.empty()) {
      std::uint32_t slot = *freed_.begin();
      freed_.erase(freed_.begin());
      return slot;
    }
    return next_++;
  }
  void Release(std::uint32_t slot) {
    // Slots that were not handed out are ignored, and a second release changes nothing because the
    // set holds each number once.
    if (slot < next_) freed_.insert(slot);
  }
  bool InUse(std::uint32_t slot) const { return slot < next_ && freed_.count(slot) == 0; }

 private:
  std::uint32_t next_ = 0;
  std::set<std::uint32_t> freed_;
};

// The DIB of a Windows metafile record lies in one piece: header, colours, pixels.
std::optional<gdi::Bitmap> WmfDib(const Rec& r, std::uint64_t at, bool& bottomUp) {
  if (!r.Has(at, 4)) return std::nullopt;
  const std::uint32_t size = r.U32(at);
  if (size < 12 || !r.Has(at, size)) return std::nullopt;
  std::uint64_t table = 0;
  if (size == 12) {
    const int bits = r.U16(at + 10);
    // The colours of the short header take three bytes each: 8 bits give 3 x 256 = 768 bytes.
    // Above 8 bits there is no table.
    table = bits <= 8 ? 3ULL << bits : 0;
  } else {
    if (size < 40) return std::nullopt;
    const int bits = r.U16(at + 14);
    const std::uint32_t compression = r.U32(at + 16), used = r.U32(at + 32);
    // A count of zero means the full palette: 8 bits give 256 entries, or 1,024 bytes. For palette
    // pictures a stored count above the full size is cut down to it, while deeper pictures keep
    // the count given.
    std::uint64_t entries = used != 0 ? used : (bits <= 8 ? 1ULL << bits : 0);
    if (bits <= 8) entries = std::min<std::uint64_t>(entries, 1ULL << bits);
    table = 4 * entries;
    // With these two compressions the colour masks follow a 40-byte header and push the pixels
    // back by 12 or 16 bytes. Longer headers contain the masks themselves.
    if (size == 40 && (compression == 3 || compression == 6)) table += compression == 3 ? 12 : 16;
  }
  const std::uint64_t head = size + table;
  if (!r.Has(at, head)) return std::nullopt;
  // The pixels are taken to run to the end of the record, since no length is stored for them
  // separately.
  return DecodeDib(r.Span(at, head), r.Span(at + head, r.Size() - at - head), bottomUp);
}

void WmfFont(Object& o, const Rec& r) {
  o.kind = Object::Font;
  gdi::LogFont& f = o.font;
  f.lfHeight = r.I16(kParams);
  f.lfWidth = r.I16(kParams + 2);
  f.lfEscapement = r.I16(kParams + 4);
  f.lfOrientation = r.I16(kParams + 6);
  f.lfWeight = r.I16(kParams + 8);
  f.lfItalic = r.U8(kParams + 10);
  f.lfUnderline = r.U8(kParams + 11);
  f.lfStrikeOut = r.U8(kParams + 12);
  f.lfCharSet = r.U8(kParams + 13);
  f.lfOutPrecision = r.U8(kParams + 14);
  f.lfClipPrecision = r.U8(kParams + 15);
  f.lfQuality = r.U8(kParams + 16);
  f.lfPitchAndFamily = r.U8(kParams + 17);
  std::string face;
  for (std::uint64_t i = 0; i < gdi::LF_FACESIZE && r.Has(kParams + 18 + i, 1); ++i) {
    char c = static_cast<char>(r.U8(kParams + 18 + i));
    if (c == 0) break;
    face.push_back(c);
  }
  f.SetFaceName(face);
}

std::vector<LP> WmfPoints(const Rec& r, std::uint64_t at, std::uint64_t count) {
  r.RequireItems(at, count, 4);
  std::vector<LP> pts;
  pts.reserve(count);
  for (std::uint64_t i = 0; i < count; ++i) pts.push_back({double(r.I16(at + 4 * i)), double(r.I16(at + 4 * i + 2))});
  return pts;
}

void WmfTransfer(Player& p, const Rec& r, std::uint16_t function) {
  // Every transfer begins with the operation, then source and destination in reverse order.
  const std::uint32_t rop = WColor(r, 0);
  bool bottomUp = true;
  std::optional<gdi::Bitmap> bmp;
  int w = 2;  // the first word after the operation
  if (function == META_STRETCHDIB) ++w;  // the colour usage
  const bool stretch = function != META_DIBBITBLT;
  // The stretching records have a source size of two words more than the simple transfer.
  const int words = stretch ? 8 : 6;
  // Without a picture, the records carry one reserved word more and nothing after.
  const std::uint64_t plain = kParams + 2ULL * (w + words);
  // For the stretching transfer, plain is 6 + 2 x 10 = 26 bytes, so a record of exactly 28 has no
  // picture. Moving w on by one lines up the destination words behind the reserved one; the source
  // values read then are not used, because Blit gets no bitmap.
  if (function != META_STRETCHDIB && r.Size() == plain + 2) ++w;
  else bmp = WmfDib(r, kParams + 2ULL * (w + words), bottomUp);
  if (stretch) {
    const int sh = static_cast<int>(W(r, w)), sw = static_cast<int>(W(r, w + 1));
    const int sy = static_cast<int>(W(r, w + 2)), sx = static_cast<int>(W(r, w + 3));
    const LP size{W(r, w + 5), W(r, w + 4)}, dst{W(r, w + 7), W(r, w + 6)};
    p.Blit(dst, size, bmp ? &*bmp : nullptr, sx, bmp ? SourceTop(*bmp, bottomUp, sy, sh) : 0, sw, sh, rop);
  } else {
    const int sy = static_cast<int>(W(r, w)), sx = static_cast<int>(W(r, w + 1));
    const LP size{W(r, w + 3), W(r, w + 2)}, dst{W(r, w + 5), W(r, w + 4)};
    // There is no source size in this record, so the destination's is taken and the picture is not
    // stretched in logical units.
    const int sw = static_cast<int>(size.x), sh = static_cast<int>(size.y);
    p.Blit(dst, size, bmp ? &*bmp : nullptr, sx, bmp ? SourceTop(*bmp, bottomUp, sy, sh) : 0, sw, sh, rop);
  }
}

void WmfText(Player& p, const Rec& r, bool extended) {
  LP ref;
  std::uint64_t count = 0, at = 0;
  unsigned options = 0;
  std::optional<std::pair<LP, LP>> rect;
  if (extended) {
    ref = WYX(r, 0);
    count = r.U16(kParams + 4);
    options = r.U16(kParams + 6);
    at = kParams + 8;
    // Either option bit puts four words for a rectangle before the text, so the string starts 8
    // bytes later. Text paints the rectangle only when the opaque bit is set.
    if (options & (ETO_OPAQUE | 0x4)) {
      rect = std::pair{LP{W(r, 4), W(r, 5)}, LP{W(r, 6), W(r, 7)}};
      at += 8;
    }
  } else {
    count = r.U16(kParams);
    at = kParams + 2;
  }
  ByteView s = r.Span(at, count);
  std::string text(s.begin(), s.end());
  // The string is padded to an even length. In the simple form 5 characters from offset 8 end at
  // 13, so the next word lies at 14.
  const std::uint64_t after = at + count + (count & 1);
  std::vector<double> dx;
  if (!extended) {
    // The simple form stores its position after the text, y at 14 and x at 16 in that example.
    ref = {double(r.I16(after + 2)), double(r.I16(after))};
  } else if (r.Has(after, 2 * count)) {
    for (std::uint64_t i = 0; i < count; ++i) dx.push_back(r.I16(after + 2 * i));
  }
  p.Text(ref, text, dx, options & ~ETO_PDY, rect);
}

void PlayWindowsRecord(Player& p, const Rec& r, std::uint16_t function, WmfObjects& table) {
  // Every record that creates an object must come through here, even for kinds that do not draw,
  // or the slot numbers of later objects would shift.
  auto create = [&](const Object& o) { p.PutObject(table.Take(), o); };
  switch (function) {
    case META_SAVEDC: p.SaveDC(); break;
    case META_RESTOREDC: p.RestoreDC(r.I16(kParams)); break;
    case META_SETBKMODE: p.SetBkMode(r.U16(kParams)); break;
    case META_SETMAPMODE: p.SetMapMode(r.U16(kParams)); break;
    case META_SETROP2: p.SetROP2(r.U16(kParams)); break;
    case META_SETPOLYFILLMODE: p.SetPolyFillMode(r.U16(kParams)); break;
    case META_SETTEXTALIGN: p.SetTextAlign(r.U16(kParams)); break;
    case META_SETBKCOLOR: p.SetBkColor(WColor(r, 0)); break;
    case META_SETTEXTCOLOR: p.SetTextColor(WColor(r, 0)); break;
    case META_SETWINDOWORG: p.SetWindowOrg(WYX(r, 0)); break;
    case META_SETWINDOWEXT: p.SetWindowExt(WYX(r, 0)); break;
    case META_SETVIEWPORTORG: p.SetViewportOrg(WYX(r, 0)); break;
    case META_SETVIEWPORTEXT: p.SetViewportExt(WYX(r, 0)); break;
    case META_OFFSETWINDOWORG: p.OffsetWindowOrg(WYX(r, 0)); break;
    case META_OFFSETVIEWPORTORG: p.OffsetViewportOrg(WYX(r, 0)); break;
    // The words hold the y divisor, the y factor, the x divisor and the x factor, so they are
    // passed on from last to first.
    case META_SCALEWINDOWEXT: p.ScaleWindowExt(W(r, 3), W(r, 2), W(r, 1), W(r, 0)); break;
    case META_SCALEVIEWPORTEXT: p.ScaleViewportExt(W(r, 3), W(r, 2), W(r, 1), W(r, 0)); break;
    case META_MOVETO: p.MoveTo(WYX(r, 0)); break;
    case META_LINETO: p.LineTo(WYX(r, 0)); break;
    // The colour takes the first two words and the position follows it.
    case META_SETPIXEL: p.SetPixel(WYX(r, 2), WColor(r, 0)); break;
    case META_SELECTOBJECT: p.SelectObject(r.U16(kParams)); break;
    case META_DELETEOBJECT: {
      const std::uint32_t slot = r.U16(kParams);
      // Deleting a free slot is ignored, so the table and the player's objects stay in agreement.
      if (!table.InUse(slot)) break;
      p.DeleteObject(slot);
      table.Release(slot);
      break;
    }
    case META_CREATEPENINDIRECT: {
      Object o;
      o.kind = Object::Pen;
      o.pen = {PenStyle(r.U16(kParams)), W(r, 1), Color(WColor(r, 3)), false};
      create(o);
      break;
    }
    case META_CREATEBRUSHINDIRECT: {
      Object o;
      o.kind = Object::Brush;
      o.brush = BrushFrom(r.U16(kParams), WColor(r, 1), r.U16(kParams + 6));
      create(o);
      break;
    }
    case META_DIBCREATEPATTERNBRUSH:
    case META_CREATEPATTERNBRUSH: {
      Object o;
      o.kind = Object::Brush;
      o.brush = BrushFrom(3, 0, 0);
      create(o);
      break;
    }
    case META_CREATEFONTINDIRECT: {
      Object o;
      WmfFont(o, r);
      create(o);
      break;
    }
    case META_CREATEPALETTE:
    case META_CREATEREGION: create(Object{}); break;  // they take a slot all the same
    case META_POLYGON:
    case META_POLYLINE: {
      std::vector<LP> pts = WmfPoints(r, kParams + 2, r.U16(kParams));
      if (function == META_POLYGON) p.Polygon(pts);
      else p.Polyline(pts);
      break;
    }
    case META_POLYPOLYGON: {
      const std::uint16_t polys = r.U16(kParams);
      r.RequireItems(kParams + 2, polys, 2);
      std::vector<std::uint32_t> counts;
      std::uint64_t total = 0;
      // The sum needs no check against the record here, because WmfPoints refuses more points than
      // fit.
      for (std::uint16_t i = 0; i < polys; ++i) {
        counts.push_back(r.U16(kParams + 2 + 2ULL * i));
        total += counts.back();
      }
      p.PolyPolygon(WmfPoints(r, kParams + 2 + 2ULL * polys, total), counts);
      break;
    }
    // The words are bottom, right, top and left, so the upper left corner is found at word 2.
    case META_RECTANGLE: p.Rectangle(WYX(r, 2), WYX(r, 0)); break;
    case META_ELLIPSE: p.Ellipse(WYX(r, 2), WYX(r, 0)); break;
    case META_ROUNDRECT: p.RoundRect(WYX(r, 4), WYX(r, 2), WYX(r, 0)); break;
    case META_ARC:
    case META_CHORD:
    case META_PIE:
      // From the front the record holds the end point, the start point, the lower right corner and
      // the upper left one, the reverse of the arguments.
      p.Arc(WYX(r, 6), WYX(r, 4), WYX(r, 2), WYX(r, 0),
            function == META_ARC ? Player::ArcKind::Arc
                                 : function == META_CHORD ? Player::ArcKind::Chord : Player::ArcKind::Pie);
      break;
    case META_EXCLUDECLIPRECT:
    case META_INTERSECTCLIPRECT: p.ClipRect(WYX(r, 2), WYX(r, 0), function == META_EXCLUDECLIPRECT); break;
    case META_TEXTOUT: WmfText(p, r, false); break;
    case META_EXTTEXTOUT: WmfText(p, r, true); break;
    case META_PATBLT: p.Blit(WYX(r, 4), WYX(r, 2), nullptr, 0, 0, 0, 0, WColor(r, 0)); break;
    case META_DIBBITBLT:
    case META_DIBSTRETCHBLT:
    case META_STRETCHDIB: WmfTransfer(p, r, function); break;
    default: break;  // records without effect on the picture, or not supported
  }
}

// Calls `record` for each Windows metafile record from `at` until the end record, the first
// record that cannot be whole, or a call that returns false.
template <class F>
void ForEachWindowsRecord(ByteView data, std::size_t at, F&& record) {
  Rec all(data);
  while (all.Has(at, kParams)) {
    // The size is stored in 16-bit words and includes the record's own header: 5 means 10 bytes,
    // as for a line to a point. The 64-bit product cannot overflow.
    const std::uint64_t bytes = 2ULL * all.U32(at);
    const std::uint16_t function = all.U16(at + 4);
    // A size below the 6-byte header would move on too little, or not at all for 0, so it ends the
    // walk as surely as a record that runs past the data.
    if (function == META_EOF || bytes < kParams || !all.Has(at, bytes)) break;
    if (!record(Rec(data.subspan(at, bytes)), function)) break;
    at += bytes;
  }
}

}  // namespace

// ---------------------------------------------------------------- loading

Metafile Metafile::FromBytes(Bytes data) {
  Metafile m;
  m.data_ = std::move(data);
  Rec r(m.data_);
  if (r.Size() < 4) NotAMetafile("it is too short");
  // The two marked formats are tested first. Everything else is taken for a plain Windows
  // metafile, whose header has no unique key, and ReadWindowsHeader refuses it if the fields do
  // not fit.
  if (r.U32(0) == kPlaceableKey) {
    m.format_ = MetafileFormat::Placeable;
    m.ReadWindowsHeader();
  } else if (r.U32(0) == EMR_HEADER) {
    m.format_ = MetafileFormat::Enhanced;
    m.ReadEnhancedHeader();
  } else {
    m.format_ = MetafileFormat::Windows;
    m.ReadWindowsHeader();
  }
  return m;
}

Metafile Metafile::Load(const std::string& path) {
  Bytes bytes;
  if (!LoadFileBytes(path, bytes)) throw Error("The metafile \"" + path + "\" cannot be read");
  return FromBytes(std::move(bytes));
}

void Metafile::ReadEnhancedHeader() {
  Rec r(data_);
  try {
    const std::uint32_t size = r.U32(4);
    // The fields read below reach to offset 88, so a smaller header is refused along with one that
    // claims to be longer than the file.
    if (size < 88 || size > r.Size() || r.U32(40) != kEmfSignature) NotAMetafile("the enhanced header is damaged");
    const double fl = r.I32(24), ft = r.I32(28), fr = r.I32(32), fb = r.I32(36);
    const double devW = r.I32(72), devH = r.I32(76), mmW = r.I32(80), mmH = r.I32(84);
    // The header's later extension gives the reference size in micrometres, which is exact;
    // it is there only when the description does not start inside it.
    const std::uint32_t offDescription = r.U32(64);
    const bool micro = size >= 108 && (offDescription == 0 || offDescription >= 108);
    const double umW = micro ? r.I32(100) : 0, umH = micro ? r.I32(104) : 0;
    // 1,920 dots over 508 mm, or over 508,000 micrometres, give about 3.78 dots a millimetre.
    // Where the header gives no usable size, 96 dots an inch is assumed, so the result is above
    // zero and can be divided by.
    auto perMm = [](double device, double mm, double um) {
      if (device > 0 && um > 0) return device * 1000 / um;
      if (device > 0 && mm > 0) return device / mm;
      return 96 / 25.4;
    };
    devicePerMm_[0] = perMm(devW, mmW, umW);
    devicePerMm_[1] = perMm(devH, mmH, umH);
    if (fr > fl && fb > ft) {
      // Hundredths of a millimetre on the reference device.
      frame_ = {fl / 100 * devicePerMm_[0], ft / 100 * devicePerMm_[1], fr / 100 * devicePerMm_[0],
                fb / 100 * devicePerMm_[1]};
      // The nominal size is at 96 dots an inch: a frame 5,080 hundredths of a millimetre wide is 2
      // inches, or 192 pixels.
      size_ = {Round((fr - fl) / 2540 * 96), Round((fb - ft) / 2540 * 96)};
    } else {
      // No frame: the bounds, whose right and bottom pixels are inside.
      const double bl = r.I32(8), bt = r.I32(12), br = r.I32(16) + 1.0, bb = r.I32(20) + 1.0;
      // If the bounds are empty too, frame_ and size_ keep their initial values.
      if (br > bl && bb > bt) {
        frame_ = {bl, bt, br, bb};
        size_ = {Round((br - bl) / devicePerMm_[0] * 96 / 25.4), Round((bb - bt) / devicePerMm_[1] * 96 / 25.4)};
      }
    }
    // The first record follows the whole header, whatever its length, so later extensions of it
    // are stepped over.
    firstRecord_ = size;
  } catch (const BadRecord&) {
    NotAMetafile("the enhanced header is truncated");
  }
}

void Metafile::ReadWindowsHeader() {
  Rec r(data_);
  std::size_t at = 0;
  try {
    if (format_ == MetafileFormat::Placeable) {
      const double l = r.I16(6), t = r.I16(8), rt = r.I16(10), b = r.I16(12);
      std::uint16_t inch = r.U16(14);
      if (inch == 0) inch = 1440;  // the unit most writers use
      frame_ = {l, t, rt, b};
      // With 1,440 units an inch, a width of 2,880 gives 2 inches, or 192 pixels. The sides may be
      // stored in reverse order, hence the absolute values.
      size_ = {Round(std::abs(rt - l) / inch * 96), Round(std::abs(b - t) / inch * 96)};
      // The file's own units serve as the device here, so the metric map modes come out at the
      // right size relative to the frame.
      devicePerMm_[0] = devicePerMm_[1] = inch / 25.4;
      at = kPlaceableHeaderSize;
    }
    const std::uint16_t type = r.U16(at), words = r.U16(at + 2), version = r.U16(at + 4);
    if ((type != 1 && type != 2) || words != 9 || (version != 0x0100 && version != 0x0300))
      NotAMetafile(format_ == MetafileFormat::Placeable ? "the Windows metafile header is damaged"
                                                        : "no metafile header was found");
    // Reads no value but makes sure the header is complete, so the records can start directly
    // behind it.
    r.Span(at, kWindowsHeaderSize);
  } catch (const BadRecord&) {
    NotAMetafile("the header is truncated");
  }
  firstRecord_ = at + kWindowsHeaderSize;
  // The placeable header has already given the frame, so the records need not be searched.
  if (format_ == MetafileFormat::Placeable) return;

  // A plain file shows its window; without one, the bounding box of what it draws.
  std::optional<LP> org, ext;
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
  auto add = [&](LP p) {
    minX = std::min(minX, p.x);
    minY = std::min(minY, p.y);
    maxX = std::max(maxX, p.x);
    maxY = std::max(maxY, p.y);
  };
  ForEachWindowsRecord(data_, firstRecord_, [&](const Rec& rec, std::uint16_t function) {
    try {
      switch (function) {
        // The first setting of origin and extent describes the picture; later ones may belong to
        // parts of it and are passed over.
        case META_SETWINDOWORG: if (!org) org = WYX(rec, 0); break;
        case META_SETWINDOWEXT: if (!ext) ext = WYX(rec, 0); break;
        case META_MOVETO: case META_LINETO: add(WYX(rec, 0)); break;
        case META_RECTANGLE: case META_ELLIPSE: add(WYX(rec, 0)); add(WYX(rec, 2)); break;
        // The first two words are the corner's size and not a position, so the box is read from
        // word 2.
        case META_ROUNDRECT: add(WYX(rec, 2)); add(WYX(rec, 4)); break;
        case META_POLYGON: case META_POLYLINE:
          for (const LP& p : WmfPoints(rec, kParams + 2, rec.U16(kParams))) add(p);
          break;
        case META_POLYPOLYGON: {
          const std::uint16_t polys = rec.U16(kParams);
          const std::uint64_t first = kParams + 2 + 2ULL * polys;
          // All points after the counts are added without splitting them into figures, because
          // only the extremes matter.
          for (std::uint64_t i = first; rec.Has(i, 4); i += 4) add({double(rec.I16(i)), double(rec.I16(i + 2))});
          break;
        }
        default: break;
      }
    } catch (const BadRecord&) {
    }
    // A record too short to read is passed over and the search goes on with the next.
    return true;
  });
  if (ext && ext->x != 0 && ext->y != 0) {
    // A file that sets no origin has its window start at 0, 0.
    const LP o = org.value_or(LP{});
    frame_ = {o.x, o.y, o.x + ext->x, o.y + ext->y};
  } else if (maxX > minX && maxY > minY) {
    frame_ = {minX, minY, maxX, maxY};
  }
  // Extents can be negative when y runs upwards, while the nominal size must be positive.
  size_ = {Round(std::abs(frame_.Width())), Round(std::abs(frame_.Height()))};
}

// ---------------------------------------------------------------- playing

void Metafile::Play(gdi::Canvas& canvas, const gdi::Rect& target) const {
  // An empty frame would be divided by in the Player, and an empty target has nothing to show.
  if (frame_.Width() == 0 || frame_.Height() == 0 || target.Width() == 0 || target.Height() == 0) return;
  ByteView data(data_);
  if (format_ == MetafileFormat::Enhanced) {
    // Lives for the whole loop, and its destructor gives the canvas back as it was, even if an
    // exception passes through.
    Player player(canvas, frame_, target, devicePerMm_, DcState{});
    Rec all(data);
    std::size_t at = firstRecord_;
    while (all.Has(at, 8)) {
      const std::uint32_t type = all.U32(at), bytes = all.U32(at + 4);
      // The type and size take 8 bytes, so a smaller size could not lead past the record and would
      // repeat it or misread what follows.
      if (type == EMR_EOF || bytes < 8 || !all.Has(at, bytes)) break;
      try {
        PlayEnhancedRecord(player, Rec(data.subspan(at, bytes)), type);
      } catch (const BadRecord&) {
      } catch (const Error&) {
      }
      // Charged after failed records too, so a file of nothing but bad records also comes to an
      // end.
      if (!player.ChargeRecord()) break;
      at += bytes;
    }
    return;
  }
  // The picture's window fills a viewport of its own size, which is then stretched onto the
  // target; records that set the window or viewport change that mapping as they would on
  // a device.
  DcState initial;
  initial.mapMode = MM_ANISOTROPIC;
  initial.winOrg = {frame_.left, frame_.top};
  initial.winExt = {frame_.Width(), frame_.Height()};
  // Equal sizes give a scale of 1, and negative extents give -1. For a frame with top 500 and
  // height -500, y = 500 goes to 0 and y = 0 to 500, so the picture stands upright.
  initial.vpExt = {std::abs(frame_.Width()), std::abs(frame_.Height())};
  // The player maps this box onto the target, not the frame, because the initial window mapping
  // has already moved the picture to start at 0, 0.
  const Frame device{0, 0, initial.vpExt.x, initial.vpExt.y};
  Player player(canvas, device, target, devicePerMm_, initial);
  // Kept outside the loop, since slot numbers depend on every object created and deleted since the
  // first record.
  WmfObjects table;
  ForEachWindowsRecord(data, firstRecord_, [&](const Rec& rec, std::uint16_t function) {
    try {
      PlayWindowsRecord(player, rec, function, table);
    } catch (const BadRecord&) {
    } catch (const Error&) {
    }
    return player.ChargeRecord();
  });
}

}  // namespace lwhirl::codecs
