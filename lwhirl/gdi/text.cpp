/*
 * Measures text, breaks it into lines, and renders it with an opened font, either as pixels in a
 * bitmap or as figures appended to a path. Both renderers first turn the characters into pen
 * positions, then send cell coordinates through one placement that applies the font's escapement,
 * and finally add the underline and strike-out as rectangles. The path takes unhinted outlines,
 * while the bitmap takes hinted glyphs that are emboldened, transformed and scan-converted in that
 * order. Glyph loading works on FreeType state shared through the font's library, so both
 * renderers hold the library mutex around it. Widths are summed in 64 bits and narrowed only when
 * stored in a result.
 */
#include "gdi/text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "gdi/font_face.h"

namespace gdi {

using namespace detail;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Clamps instead of wrapping, so a very long text gives the largest int and not a negative width.
int Saturate(long long v) {
  return static_cast<int>(std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The clamp comes before the conversion because lrint has no defined result for a value that does
// not fit. Both limits are exact as doubles. In the default rounding mode halves go to the even
// neighbour, so 2.5 gives 2 and 3.5 gives 4.
int RoundCoord(double v) {
  constexpr double lo = std::numeric_limits<std::int32_t>::min(), hi = std::numeric_limits<std::int32_t>::max();
  return static_cast<int>(std::lrint(std::clamp(v, lo, hi)));
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Where the pen stands before each character and after the last, in pixels along the
// writing direction.
std::vector<long long> PenPositions(const Font& font, std::string_view text, int extra, std::span<const int> dx) {
  // One entry more than the text has characters: the last is the total width, and empty text gives
  // the single entry 0.
  std::vector<long long> pens(text.size() + 1, 0);
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A given dx replaces the font's advance, and characters beyond the end of dx fall back to the
    // font. The extra is added either way: with dx {10}, a font advance of 7 and extra 1, two
    // characters give pens 0, 11, 19.
    long long step = i < dx.size() ? dx[i] : font.Advance(static_cast<unsigned char>(text[i]));
    pens[i + 1] = pens[i] + step + extra;
  }
  return pens;
}

// Maps cell coordinates (x along the text, y down from the cell top) onto the device,
// turned counter-clockwise on the screen about the reference point.
struct Placement {
  double refX, refY;
  double cosA, sinA;

  // Escapement counts tenths of a degree, so 1800 is half a turn. At 900 the cosine is 0 and the
  // sine 1: a point 10 along the text lands 10 pixels above the reference point, and one 10 down
  // the cell lands 10 to its right.
  Placement(const Font& font, Point ref)
      : refX(ref.x), refY(ref.y),
        cosA(std::cos(font.Escapement() * kPi / 1800.0)),
        sinA(std::sin(font.Escapement() * kPi / 1800.0)) {}
  void Map(double x, double y, double& outX, double& outY) const {
    outX = refX + x * cosA + y * sinA;
    outY = refY - x * sinA + y * cosA;
  }
  // Rounds once, after the turn, so rounding errors do not add up along the text.
  Point MapRounded(double x, double y) const {
    double dx, dy;
    Map(x, y, dx, dy);
    return {RoundCoord(dx), RoundCoord(dy)};
  }
};

struct Stroke {
  int top;  // below the cell top
  int thickness;
};

// The underline and strike-out strokes the font asks for.
std::vector<Stroke> Strokes(const Font& font) {
  std::vector<Stroke> strokes;
  // The font gives stroke offsets from the baseline; adding the ascent makes them count from the
  // cell top, as Placement expects.
  int ascent = font.Metrics().tmAscent;
  if (font.Log().lfUnderline) strokes.push_back({ascent + font.UnderlineTop(), font.UnderlineThickness()});
  if (font.Log().lfStrikeOut) strokes.push_back({ascent + font.StrikeoutTop(), font.StrikeoutThickness()});
  return strokes;
}

// Keeps a borrowed path well formed while figures are added. Move must come before Line or Bezier,
// since only Move opens a figure and records the point that Close returns to. The path must
// outlive the writer, whose destructor may still add to it.
class FigureWriter {
 public:
  explicit FigureWriter(Path& path) : path_(path) {}
  ~FigureWriter() { Close(); }
  void Move(Point p) {
    Close();
    path_.MoveTo(p);
    first_ = last_ = p;
    open_ = true;
  }
  void Line(Point p) {
    path_.LineTo(p);
    last_ = p;
  }
  void Bezier(Point c1, Point c2, Point end) {
    path_.BezierTo(c1, c2, end);
    last_ = end;
  }
  // Every figure ends on its own first point, which carries the close bit.
  void Close() {
    // Makes a second Close harmless: AppendTextPath closes after each glyph, and the next Move
    // closes again.
    if (!open_) return;
    // The closing line is added only when the last point, already rounded, differs from the first,
    // which avoids a zero-length segment.
    if (!(last_ == first_)) path_.LineTo(first_);
    path_.CloseFigure();
    open_ = false;
  }

 private:
  Path& path_;
  Point first_, last_;
  bool open_ = false;
};

// One pixel in the text colour; 24-bit targets are written directly.
void PutPixel(Bitmap& target, int x, int y, ColorRef color) {
  if (target.Format() == PixelFormat::Bgr24) {
    // Three bytes per pixel, blue first. There is no bounds check here; FillOutline has already
    // clipped x and y to the target.
    std::uint8_t* p = target.ScanLine(y) + 3 * x;
    p[0] = static_cast<std::uint8_t>(BValue(color));
    p[1] = static_cast<std::uint8_t>(GValue(color));
    p[2] = static_cast<std::uint8_t>(RValue(color));
  } else {
    target.SetPixel(x, y, color);
  }
}

// Fills an outline (26.6, y up, relative to the pixel corner origin) aliased into the target,
// clipped to it, with FreeType's black-and-white scan converter.
void FillOutline(FT_Library lib, FT_Outline* outline, Bitmap& target, int originX, int originY, ColorRef color) {
  // The outline is shifted in place further down, so callers must pass one they can rebuild or
  // reload and must not reuse its points afterwards.
  if (outline->n_points == 0 || target.Empty()) return;
  FT_BBox box;
  // The control box also encloses off-curve control points, so it may be larger than the shape but
  // never cuts it.
  FT_Outline_Get_CBox(outline, &box);
  // Bounds are widened to whole pixels: the shift rounds down, and adding 63 first rounds up. With
  // xMin -10 and xMax 70 the columns run from -1 to 2. The y axis flips, so yMax gives the top
  // row.
  long long left = originX + (box.xMin >> 6), right = originX + ((box.xMax + 63) >> 6);
  long long top = originY - ((box.yMax + 63) >> 6), bottom = originY - (box.yMin >> 6);
  // Clipping before the allocation keeps the temporary bitmap no larger than the target, however
  // big the glyph is.
  left = std::max<long long>(left, 0);
  top = std::max<long long>(top, 0);
  right = std::min<long long>(right, target.Width());
  bottom = std::min<long long>(bottom, target.Height());
  if (left >= right || top >= bottom) return;
  const int cols = static_cast<int>(right - left), rows = static_cast<int>(bottom - top);
  // One bit per pixel, padded to whole bytes: 13 columns take 2 bytes.
  const int pitch = (cols + 7) / 8;
  std::vector<unsigned char> bits(static_cast<std::size_t>(pitch) * rows, 0);
  FT_Bitmap bitmap{};
  bitmap.width = static_cast<unsigned>(cols);
  bitmap.rows = static_cast<unsigned>(rows);
  // A positive pitch tells FreeType that the first row in memory is the top one, which the copy
  // loops below rely on.
  bitmap.pitch = pitch;
  bitmap.buffer = bits.data();
  bitmap.pixel_mode = FT_PIXEL_MODE_MONO;
  bitmap.num_grays = 2;
  // The bitmap's bottom-left corner becomes the outline's origin.
  FT_Outline_Translate(outline, -(left - originX) * 64, -(originY - bottom) * 64);
  if (FT_Outline_Get_Bitmap(lib, outline, &bitmap) != 0) return;
  if (target.Format() == PixelFormat::Indexed8) {
    // An 8-bit mask takes the colour's palette entry, looked up once.
    const auto index = static_cast<std::uint8_t>(target.NearestIndex(color));
    // Taken a byte of eight pixels at a time: empty bytes are passed over and full ones written
    // at once, which is what the bit-by-bit walk would do with them.
    for (int r = 0; r < rows; ++r) {
      const unsigned char* row = bits.data() + static_cast<std::size_t>(r) * pitch;
      std::uint8_t* out = target.ScanLine(static_cast<int>(top) + r) + left;
      for (int b = 0; b < pitch; ++b) {
        const unsigned eight = row[b];
        if (eight == 0) continue;
        // The last byte may hold padding bits: with 13 columns, byte 1 starts at column 8 and has
        // only 5 pixels.
        const int c0 = b * 8, n = std::min(8, cols - c0);
        // The n == 8 test keeps the eight-byte write from running past the clipped right edge.
        if (eight == 0xFF && n == 8) {
          std::memset(out + c0, index, 8);
          continue;
        }
        // The highest bit is the leftmost pixel.
        for (int i = 0; i < n; ++i)
          if (eight & (0x80u >> i)) out[c0 + i] = index;
      }
    }
    return;
  }
  for (int r = 0; r < rows; ++r) {
    const unsigned char* row = bits.data() + static_cast<std::size_t>(r) * pitch;
    for (int c = 0; c < cols; ++c)
      if (row[c >> 3] & (0x80 >> (c & 7))) PutPixel(target, static_cast<int>(left) + c, static_cast<int>(top) + r, color);
  }
}

}  // namespace

// Ignores kerning and treats '&' and line breaks as ordinary characters. The extra is counted
// after the last character too, and empty text still has the font's height.
Extent GetTextExtent(const Font& font, std::string_view text, int extra) {
  long long width = 0;
  for (char c : text) width += font.Advance(static_cast<unsigned char>(c)) + static_cast<long long>(extra);
  return {Saturate(width), font.Metrics().tmHeight};
}

int KernedAdvance(const Font& font, unsigned char code, unsigned char next) {
  int advance = font.Advance(code);
  return font.UsesKerning() ? advance + font.KernAmount(code, next) : advance;
}

// Gives one advance per character in the form the drawing functions take as dx. The extra is not
// included, because PenPositions adds it.
std::vector<int> KernedAdvances(const Font& font, std::string_view text) {
  std::vector<int> advances(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The last character has no successor and is paired with code 0.
    unsigned char next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    advances[i] = KernedAdvance(font, static_cast<unsigned char>(text[i]), next);
  }
  return advances;
}

DrawTextLayout LayoutDrawText(const Font& font, std::string_view input, unsigned format, int extra, Rect box) {
  std::string text;
  if (format & DT_NOPREFIX) {
    text = input;
  } else {
    for (std::size_t i = 0; i < input.size(); ++i) {
      if (input[i] == '&') {
        // A doubled '&' yields one and a single '&' is dropped, even at the end: "a&&b&c" becomes
        // "a&bc". Widths and breaks below are worked out on this stripped text.
        if (i + 1 < input.size() && input[i + 1] == '&') text.push_back('&'), ++i;
        continue;
      }
      text.push_back(input[i]);
    }
  }
  auto width = [&](std::size_t from, std::size_t to) {
    long long w = 0;
    for (std::size_t i = from; i < to; ++i) w += font.Advance(static_cast<unsigned char>(text[i])) + static_cast<long long>(extra);
    return w;
  };

  DrawTextLayout layout;
  auto addLine = [&](std::size_t from, std::size_t to, long long w) {
    // The position stays 0, 0 until the last loop, which needs only the finished line widths.
    layout.lines.push_back({text.substr(from, to - from), Saturate(w), 0, 0});
  };
  const long long boxWidth = box.Width();
  // DT_SINGLELINE overrides DT_WORDBREAK, and it also leaves CR and LF in the line as ordinary
  // characters.
  const bool wordBreak = (format & DT_WORDBREAK) && !(format & DT_SINGLELINE);

  std::size_t pos = 0;
  const std::size_t n = text.size();
  // Empty text produces no line, so its rectangle has no height. A break at the very end adds no
  // empty line, but two breaks in a row do.
  while (pos < n) {
    std::size_t end = n;
    if (!(format & DT_SINGLELINE)) {
      end = text.find_first_of("\r\n", pos);
      if (end == std::string::npos) end = n;
    }
    if (!wordBreak) {
      addLine(pos, end, width(pos, end));
    } else {
      std::size_t i = pos;
      bool first = true;
      // The flag lets an empty paragraph through once, so that it still gets its empty line.
      while (i < end || first) {
        first = false;
        std::size_t lineStart = i, j = i, wordEnd = std::string::npos;
        long long w = 0, wAtWordEnd = 0;
        bool overflow = false;
        while (j < end) {
          long long step = font.Advance(static_cast<unsigned char>(text[j])) + static_cast<long long>(extra);
          // The first character is accepted whatever its width; without this a box narrower than
          // one character would never advance.
          if (w + step > boxWidth && j > lineStart) {
            overflow = true;
            break;
          }
          w += step;
          ++j;
          // Remembers the latest place where a word ends, and the width up to there. With advances
          // of 10 and a box of 45, "ab cde" overflows at 'd'; the line is cut back to "ab" with
          // width 20, and "cde" follows.
          if (!IsBlank(text[j - 1]) && (j == end || IsBlank(text[j]))) {
            wordEnd = j;
            wAtWordEnd = w;
          }
        }
        if (!overflow) {
          addLine(lineStart, end, w);
          break;
        }
        // With no complete word on the line, the cut falls inside the word, just before the
        // character that overflowed.
        std::size_t cut = j;
        if (wordEnd != std::string::npos) {
          cut = wordEnd;
          w = wAtWordEnd;
        }
        addLine(lineStart, cut, w);
        // Blanks at a wrap belong to neither line, while those at the start of a paragraph are
        // kept.
        i = cut;
        while (i < end && IsBlank(text[i])) ++i;
      }
    }
    pos = end;
    // CR LF counts as one break; a lone CR or LF is also one.
    if (pos < n) pos += (text[pos] == '\r' && pos + 1 < n && text[pos + 1] == '\n') ? 2 : 1;
  }

  const int lineHeight = font.Metrics().tmHeight + ((format & DT_EXTERNALLEADING) ? font.Metrics().tmExternalLeading : 0);
  long long widest = 0, y = box.top;
  for (DrawTextLine& line : layout.lines) {
    widest = std::max<long long>(widest, line.width);
    // A line wider than the box gets a negative offset, so it overhangs both sides when centred
    // and the left side when right-aligned.
    if (format & DT_CENTER)
      line.x = Saturate(box.left + (boxWidth - line.width) / 2);
    else if (format & DT_RIGHT)
      line.x = Saturate(box.right - static_cast<long long>(line.width));
    else
      line.x = box.left;
    line.y = Saturate(y);
    y += lineHeight;
  }
  // The rectangle starts at the box's own corner even for centred or right-aligned lines; only its
  // size comes from the text.
  layout.rect = {box.left, box.top, Saturate(box.left + widest), Saturate(y)};
  return layout;
}

Rect MeasureDrawText(const Font& font, std::string_view text, unsigned format, int extra, Rect box) {
  return LayoutDrawText(font, text, format | DT_CALCRECT, extra, box).rect;
}

void AppendTextPath(const Font& font, Path& path, Point ref, std::string_view text, int extra,
                    std::span<const int> dx) {
  const std::vector<long long> pens = PenPositions(font, text, extra, dx);
  const Placement place(font, ref);
  const double ascent = font.Metrics().tmAscent;
  ScaledFace& scaled = font.Scaled();
  FigureWriter figures(path);
  {
    // Held for the whole loop, because the outline reference is used after the call that returns
    // it. The strokes below need no glyph data.
    std::lock_guard lock(scaled.face->library->mutex);
    for (std::size_t i = 0; i < text.size(); ++i) {
      const double penX = static_cast<double>(pens[i]);
      const auto& ops = UnhintedOutline(scaled, font.GlyphIndex(static_cast<unsigned char>(text[i])));
      for (const GlyphOp& op : ops) {
        switch (op.kind) {
          // Glyph points are relative to the pen and the baseline with y down, so adding the
          // ascent moves them into the cell.
          case GlyphOp::Move: figures.Move(place.MapRounded(penX + op.x[0], ascent + op.y[0])); break;
          case GlyphOp::Line: figures.Line(place.MapRounded(penX + op.x[0], ascent + op.y[0])); break;
          case GlyphOp::Cubic:
            figures.Bezier(place.MapRounded(penX + op.x[0], ascent + op.y[0]),
                           place.MapRounded(penX + op.x[1], ascent + op.y[1]),
                           place.MapRounded(penX + op.x[2], ascent + op.y[2]));
            break;
        }
      }
      figures.Close();
    }
  }
  const double width = static_cast<double>(pens.back());
  // Empty text, or dx values that sum to zero or less, leaves no length to underline.
  if (width <= 0) return;
  // Rectangles run the same way round as the glyphs' outer contours, so a stroke crossing a
  // descender fills under either fill mode.
  const bool reverse = scaled.face->counterClockwise;
  for (const Stroke& s : Strokes(font)) {
    const double y0 = s.top, y1 = s.top + s.thickness;
    Point corners[4] = {place.MapRounded(0, y0), place.MapRounded(width, y0), place.MapRounded(width, y1),
                        place.MapRounded(0, y1)};
    // Swapping the second and fourth corners reverses the direction while keeping the same
    // rectangle and starting point.
    if (reverse) std::swap(corners[1], corners[3]);
    figures.Move(corners[0]);
    for (int k = 1; k < 4; ++k) figures.Line(corners[k]);
    figures.Close();
  }
}

void DrawTextBitmap(const Font& font, Bitmap& target, Point ref, std::string_view text, ColorRef color, int extra,
                    std::span<const int> dx) {
  if (target.Empty()) return;
  const std::vector<long long> pens = PenPositions(font, text, extra, dx);
  const Placement place(font, ref);
  const double ascent = font.Metrics().tmAscent;
  ScaledFace& scaled = font.Scaled();
  FT_Library lib = scaled.face->library->lib.get();

  // Stretch and slant, then the turn, in FreeType's y-up coordinates.
  FT_Matrix matrix;
  // The product of the turn and the stretch-and-slant, in 16.16 fixed point where 65536 is 1. With
  // no stretch or slant, a quarter turn gives xx 0, xy -65536, yx 65536, yy 0.
  matrix.xx = static_cast<FT_Fixed>(std::lround(place.cosA * scaled.xScale * 65536.0));
  matrix.xy = static_cast<FT_Fixed>(std::lround((place.cosA * scaled.shear - place.sinA) * 65536.0));
  matrix.yx = static_cast<FT_Fixed>(std::lround(place.sinA * scaled.xScale * 65536.0));
  matrix.yy = static_cast<FT_Fixed>(std::lround((place.sinA * scaled.shear + place.cosA) * 65536.0));

  // Stays locked through the strokes as well, since FillOutline uses the same FreeType library.
  std::lock_guard lock(scaled.face->library->mutex);
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The slot is overwritten by the next load, so each glyph is finished within its own pass. A
    // glyph that fails to load is skipped without moving the later ones, whose pens are already
    // fixed.
    FT_GlyphSlot slot = LoadHinted(scaled, font.GlyphIndex(static_cast<unsigned char>(text[i])));
    if (!slot || slot->outline.n_points == 0) continue;
    // Done before the matrix, so the added weight is stretched, slanted and turned with the glyph.
    Embolden(&slot->outline, scaled.boldPx);
    FT_Outline_Transform(&slot->outline, &matrix);
    double ox, oy;
    place.Map(static_cast<double>(pens[i]), ascent, ox, oy);
    // The origin is split into a whole pixel and a fraction, and the fraction moves the outline in
    // 26.6 units. For oy 20.25 the row is 20 and the shift -16, negative because outline y points
    // up.
    const double fx = std::floor(ox), fy = std::floor(oy);
    // Drops glyphs so far away that the casts to int below might not hold their position.
    if (std::abs(fx) > 1e8 || std::abs(fy) > 1e8) continue;
    FT_Outline_Translate(&slot->outline, std::lround((ox - fx) * 64), -std::lround((oy - fy) * 64));
    FillOutline(lib, &slot->outline, target, static_cast<int>(fx), static_cast<int>(fy), color);
  }

  const double width = static_cast<double>(pens.back());
  if (width <= 0) return;
  for (const Stroke& s : Strokes(font)) {
    const double corners[4][2] = {{0, double(s.top)}, {width, double(s.top)},
                                  {width, double(s.top + s.thickness)}, {0, double(s.top + s.thickness)}};
    FT_Vector points[4];
    char tags[4];
    // FreeType stores the index of a contour's last point, not a point count.
    short contour = 3;
    for (int k = 0; k < 4; ++k) {
      double x, y;
      place.Map(corners[k][0], corners[k][1], x, y);
      // Points are taken relative to the reference point, which FillOutline receives as the
      // origin, with y turned upwards. The clamp bounds extreme widths before the conversion to an
      // integer.
      points[k].x = static_cast<FT_Pos>(std::lround(std::clamp((x - ref.x) * 64, -1e12, 1e12)));
      points[k].y = static_cast<FT_Pos>(std::lround(std::clamp((ref.y - y) * 64, -1e12, 1e12)));
      tags[k] = FT_CURVE_TAG_ON;
    }
    FT_Outline outline{};
    outline.n_contours = 1;
    outline.n_points = 4;
    // The outline only borrows these local arrays, which is enough because FillOutline is done
    // with them when it returns.
    outline.points = points;
    outline.tags = tags;
    outline.contours = &contour;
    FillOutline(lib, &outline, target, ref.x, ref.y, color);
  }
}

}  // namespace gdi
