#pragma once
// A device context on a Bitmap: the drawing state (pen, brush, font slot, colours, modes,
// current position, clip mask), path recording, and the primitives the engine and the
// overlays use, with the platform's pixel rules: lines leave out their end pixel, rectangles
// and ellipses leave out the right and bottom edge, fills cover the pixels whose centres lie
// inside. Logical coordinates are bitmap pixels, y down; anything outside is clipped.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "gdi/bitmap.h"
#include "gdi/path.h"
#include "gdi/raster.h"
#include "gdi/types.h"

namespace gdi {

class Font;  // defined with the text output

enum PenStyle : int { PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_DASHDOT = 3, PS_DASHDOTDOT = 4, PS_NULL = 5 };
enum BrushStyle : int { BS_SOLID = 0, BS_NULL = 1, BS_HOLLOW = 1, BS_HATCHED = 2 };
enum HatchStyle : int {
  HS_HORIZONTAL = 0,
  HS_VERTICAL = 1,
  HS_FDIAGONAL = 2,
  HS_BDIAGONAL = 3,
  HS_CROSS = 4,
  HS_DIAGCROSS = 5,
};
enum StockObject : int {
  WHITE_BRUSH = 0,
  LTGRAY_BRUSH = 1,
  GRAY_BRUSH = 2,
  DKGRAY_BRUSH = 3,
  BLACK_BRUSH = 4,
  NULL_BRUSH = 5,
  HOLLOW_BRUSH = 5,
  WHITE_PEN = 6,
  BLACK_PEN = 7,
  NULL_PEN = 8,
};
enum BackgroundMode : int { TRANSPARENT = 1, OPAQUE = 2 };
// Binary raster operations: bit (2 * pen + destination) of (code - 1) is the result bit.
enum Rop2 : int {
  R2_BLACK = 1,
  R2_NOTMERGEPEN = 2,
  R2_MASKNOTPEN = 3,
  R2_NOTCOPYPEN = 4,
  R2_MASKPENNOT = 5,
  R2_NOT = 6,
  R2_XORPEN = 7,
  R2_NOTMASKPEN = 8,
  R2_MASKPEN = 9,
  R2_NOTXORPEN = 10,
  R2_NOP = 11,
  R2_MERGENOTPEN = 12,
  R2_COPYPEN = 13,
  R2_MERGEPENNOT = 14,
  R2_MERGEPEN = 15,
  R2_WHITE = 16,
};
enum RegionMode : int { RGN_AND = 1, RGN_OR = 2, RGN_XOR = 3, RGN_DIFF = 4, RGN_COPY = 5 };
// Blit raster operations that the program uses.
enum RasterOp : std::uint32_t {
  SRCCOPY = 0x00CC0020,
  SRCPAINT = 0x00EE0086,
  SRCAND = 0x008800C6,
  SRCINVERT = 0x00660046,
  NOTSRCCOPY = 0x00330008,
  DSTINVERT = 0x00550009,
  BLACKNESS = 0x00000042,
  WHITENESS = 0x00FF0062,
};
// Text alignment flags, kept for the text output.
enum TextAlign : unsigned {
  TA_LEFT = 0,
  TA_TOP = 0,
  TA_UPDATECP = 1,
  TA_RIGHT = 2,
  TA_CENTER = 6,
  TA_BOTTOM = 8,
  TA_BASELINE = 24,
};
constexpr ColorRef CLR_INVALID = 0xFFFFFFFF;

struct Pen {
  int style = PS_SOLID;
  int width = 1;  // 0 draws as 1
  ColorRef color = 0;
  static Pen Solid(ColorRef color, int width = 1) { return {PS_SOLID, width, color}; }
  static Pen Styled(int style, ColorRef color) { return {style, 1, color}; }
  static Pen Null() { return {PS_NULL, 1, 0}; }
  friend bool operator==(const Pen&, const Pen&) = default;
};

struct Brush {
  int style = BS_SOLID;
  ColorRef color = Rgb(255, 255, 255);
  int hatch = HS_HORIZONTAL;
  static Brush Solid(ColorRef color) { return {BS_SOLID, color, 0}; }
  static Brush Hatched(int hatch, ColorRef color) { return {BS_HATCHED, color, hatch}; }
  static Brush Null() { return {BS_NULL, 0, 0}; }
  friend bool operator==(const Brush&, const Brush&) = default;
};

// The stock objects; an id of the other kind (or unknown) throws lwhirl::Error.
Brush StockBrush(int id);
Pen StockPen(int id);

// Whether pixel (x, y) of an 8 x 8 hatch tile aligned to the origin is a line pixel.
bool HatchBit(int hatch, int x, int y);

// A clip as a coverage mask over the target: one byte per pixel, non-zero = drawable.
class ClipMask {
 public:
  ClipMask(int width, int height, bool covered);
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Covers(int x, int y) const {
    return x >= 0 && y >= 0 && x < width_ && y < height_ && bits_[Index(x, y)] != 0;
  }
  std::uint8_t* RowBits(int y) { return bits_.data() + static_cast<std::size_t>(y) * width_; }
  const std::uint8_t* RowBits(int y) const { return bits_.data() + static_cast<std::size_t>(y) * width_; }
  long long CoveredCount() const;

 private:
  std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * width_ + x; }
  int width_, height_;
  std::vector<std::uint8_t> bits_;
};

// Everything SaveDC keeps (the path being recorded is not part of it). A fresh canvas has the
// platform's defaults.
struct CanvasState {
  Pen pen = StockPen(BLACK_PEN);
  Brush brush = StockBrush(WHITE_BRUSH);
  std::shared_ptr<const Font> font;
  ColorRef textColor = Rgb(0, 0, 0);
  ColorRef bkColor = Rgb(255, 255, 255);
  int bkMode = OPAQUE;
  unsigned textAlign = TA_LEFT | TA_TOP;
  int charExtra = 0;
  int rop2 = R2_COPYPEN;
  int polyFillMode = ALTERNATE;
  Point position;
  std::shared_ptr<const ClipMask> clip;  // null: the whole target
};

class Canvas {
 public:
  // The canvas draws into `target`, which must outlive it.
  explicit Canvas(Bitmap& target);

  Bitmap& Target() { return *target_; }
  const Bitmap& Target() const { return *target_; }
  const CanvasState& State() const { return state_; }

  // Selection and modes; each setter returns the previous value.
  Pen SelectPen(const Pen& pen);
  Brush SelectBrush(const Brush& brush);
  std::shared_ptr<const Font> SelectFont(std::shared_ptr<const Font> font);
  const std::shared_ptr<const Font>& CurrentFont() const { return state_.font; }
  ColorRef SetTextColor(ColorRef color);
  ColorRef SetBkColor(ColorRef color);
  int SetBkMode(int mode);
  unsigned SetTextAlign(unsigned align);
  int SetTextCharacterExtra(int extra);
  int SetROP2(int rop2);
  int SetPolyFillMode(int mode);

  // SaveDC returns the new depth (1 for the first save). RestoreDC takes a depth, or a
  // negative count relative to the top (-1 = the last save); false when there is no such save.
  int SaveDC();
  bool RestoreDC(int saved);

  // Pixels. GetPixel gives CLR_INVALID outside the target; SetPixel honours the clip and
  // gives CLR_INVALID when nothing was set.
  ColorRef GetPixel(int x, int y) const;
  ColorRef SetPixel(int x, int y, ColorRef color);

  // Lines and curves with the current pen and raster operation.
  Point MoveTo(int x, int y);  // returns the previous position
  Point CurrentPosition() const { return state_.position; }
  void LineTo(int x, int y);
  void Polyline(std::span<const Point> points);
  void PolyBezier(std::span<const Point> points);    // 1 + 3n points; position unchanged
  void PolyBezierTo(std::span<const Point> points);  // 3n points from the position

  // Closed shapes: outline with the pen, interior with the brush.
  void Rectangle(int left, int top, int right, int bottom);
  void Ellipse(int left, int top, int right, int bottom);
  void Polygon(std::span<const Point> points);
  // Fills with a brush, ignoring pen and raster operation.
  void FillRect(const Rect& rect, const Brush& brush);

  // Path recording. While a path is open, the drawing calls above add to it instead of drawing.
  void BeginPath();
  bool EndPath();
  void AbortPath();
  bool CloseFigure();
  bool FlattenPath();
  // The ended path; false (and nothing copied) when there is none.
  bool GetPath(Path& out) const;
  // Each consumes the ended path; false when there is none.
  bool FillPath();
  bool StrokePath();
  bool StrokeAndFillPath();
  bool SelectClipPath(int mode);
  void ResetClip();
  bool HasClip() const { return state_.clip != nullptr; }
  const ClipMask* Clip() const { return state_.clip.get(); }

  // For the text output: the path being recorded (null when none is open) and a way to add
  // closed outlines to it; after AppendToPath the next line starts a new figure.
  bool PathRecording() const { return pathState_ == PathState::Open; }
  Path* OpenPath() { return PathRecording() ? &path_ : nullptr; }
  void AppendToPath(const Path& figures);

  // Paints the shape in `color` through the clip, without raster operation (glyph rasters).
  void PaintShape(const Rasterizer& shape, PolyFillMode mode, ColorRef color);
  // Paints `color` where the 1-bit `mask` has index 1, its top-left at (x, y).
  void PaintMonoMask(const Bitmap& mask, int x, int y, ColorRef color);

  // Blits through the clip. Palette sources give their palette colours. The source part
  // outside the source bitmap is left out.
  void BitBlt(int x, int y, int width, int height, const Bitmap& src, int srcX, int srcY,
              std::uint32_t rop = SRCCOPY);
  // Nearest sampling; a negative width or height on one side mirrors.
  void StretchBlt(int x, int y, int width, int height, const Bitmap& src, int srcX, int srcY, int srcWidth,
                  int srcHeight, std::uint32_t rop = SRCCOPY);
  // The tile copied at (col * w, row * h) for col 0..columns and row 0..rows, in one pass.
  void TileBlt(const Bitmap& tile, int columns, int rows);

 private:
  enum class PathState { None, Open, Closed };
  enum class Paint { Pen, Background };
  template <class F>
  void ForEachRun(int y, int x0, int x1, F&& run) const;
  void PaintColor(int y, int x0, int x1, ColorRef color, int rop2);
  void PaintBrush(int y, int x0, int x1, const Brush& brush, int rop2);
  void PaintRaster(const Rasterizer& shape, PolyFillMode mode, const Brush& brush, int rop2);
  void PaintPart(int y, std::int64_t x0, std::int64_t x1, bool pen);
  void PlotPen(int x, int y, bool on);
  void DrawThinLine(Point a, Point b);
  void StrokeFigure(std::span<const Point> points, bool closed);
  void StrokeWide(std::span<const Point> points, bool closed, int width);
  void StartFigureIfNeeded();
  bool TakePath(Path& out);
  int PenWidth() const;
  Rect Bounds() const { return {0, 0, target_->Width(), target_->Height()}; }

  Bitmap* target_;
  CanvasState state_;
  std::vector<CanvasState> saved_;
  Path path_;
  PathState pathState_ = PathState::None;
  bool newFigure_ = true;
  Point figureStart_;
  std::int64_t styleStep_ = 0;  // position in the dash pattern of a styled pen
};

}  // namespace gdi
