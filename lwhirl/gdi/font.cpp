/*
 * Measures glyphs and extracts their outlines through FreeType for one scaled face, and answers a
 * font's width and kerning queries. Widths come from the hinted glyph, outlines from the unhinted
 * one, and each result is cached per glyph in the ScaledFace. Both routes activate a size on the
 * face and overwrite its single glyph slot, so they must not run concurrently on it; AbcWidths
 * holds the library mutex for this, while the detail functions take no lock themselves.
 */
#include "gdi/font.h"

#include <cmath>

#include "gdi/font_face.h"

namespace gdi {

namespace detail {

// The returned slot belongs to the face and is valid only until the next glyph load. Null means
// that both loads failed or that the glyph is not an outline.
FT_GlyphSlot LoadHinted(ScaledFace& scaled, FT_UInt glyph) {
  FT_Face face = scaled.face->face.get();
  FT_Activate_Size(scaled.size.get());
  // FreeType's default hinting fits the outline vertically and rounds the design advance;
  // the native black-and-white hinting of some metric-compatible faces widens glyphs by
  // pixels, which would break their metric compatibility.
  if (FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0 &&
      FT_Load_Glyph(face, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
    return nullptr;
  return face->glyph->format == FT_GLYPH_FORMAT_OUTLINE ? face->glyph : nullptr;
}

// FreeType outlines use 1/64 pixel units, so a boldPx of 2 becomes a strength of 128.
void Embolden(FT_Outline* outline, int boldPx) {
  if (boldPx <= 0) return;
  FT_Pos strength = boldPx * 64;
  FT_Outline_EmboldenXY(outline, strength, strength);
  // Growing keeps the glyph's left edge where it was; the advance grows by the strength.
  FT_Outline_Translate(outline, strength / 2, 0);
}

// A glyph that fails to load is cached too, with default metrics, so it is not tried again. The
// slant is not applied here and leaves the widths alone.
const GlyphMetrics& MetricsOf(ScaledFace& scaled, FT_UInt glyph) {
  if (auto it = scaled.metrics.find(glyph); it != scaled.metrics.end()) return it->second;
  GlyphMetrics m;
  FT_GlyphSlot slot = LoadHinted(scaled, glyph);
  if (slot) {
    double advance = slot->advance.x / 64.0 * scaled.xScale;
    m.advance = static_cast<int>(std::lround(advance)) + scaled.boldPx;
    if (slot->outline.n_points > 0) {
      FT_BBox box;
      FT_Outline_Get_CBox(&slot->outline, &box);
      m.abcA = static_cast<int>(std::floor(box.xMin / 64.0 * scaled.xScale));
      int right = static_cast<int>(std::ceil(box.xMax / 64.0 * scaled.xScale)) + scaled.boldPx;
      // With xScale 1, boldPx 1, xMin -10 and xMax 400, abcA is -1, right is 7 + 1 = 8 and abcB is
      // 9. The minimum of 1 matters because AbcWidths takes 0 to mean a glyph without an outline.
      m.abcB = std::max(1, right - m.abcA);
    }
  }
  return scaled.metrics.emplace(glyph, m).first->second;
}

namespace {

// Collects a decomposed outline as cubic pieces in pixels, y down, stretched and slanted.
struct OutlineSink {
  std::vector<GlyphOp>* ops;
  double xScale;
  double shear;
  double cx = 0, cy = 0;  // current point

  // The slant uses the height before y is flipped and is not stretched by xScale: with xScale 1
  // and shear 0.25, (128, 256) maps to (3, -4).
  void Map(const FT_Vector* v, double& x, double& y) const {
    double fx = v->x / 64.0, fy = v->y / 64.0;
    x = fx * xScale + shear * fy;
    y = -fy;
  }
  static OutlineSink& Of(void* user) { return *static_cast<OutlineSink*>(user); }
  void AddPoint(GlyphOp::Kind kind, const FT_Vector* to) {
    GlyphOp op{kind, {}, {}};
    Map(to, op.x[0], op.y[0]);
    cx = op.x[0];
    cy = op.y[0];
    ops->push_back(op);
  }
  static int MoveTo(const FT_Vector* to, void* user) {
    Of(user).AddPoint(GlyphOp::Move, to);
    return 0;
  }
  static int LineTo(const FT_Vector* to, void* user) {
    Of(user).AddPoint(GlyphOp::Line, to);
    return 0;
  }
  static int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    OutlineSink& s = Of(user);
    double qx, qy, ex, ey;
    s.Map(control, qx, qy);
    s.Map(to, ex, ey);
    // The quadratic exactly as a cubic: both controls two thirds of the way to Q.
    GlyphOp op{GlyphOp::Cubic,
               {s.cx + 2.0 / 3.0 * (qx - s.cx), ex + 2.0 / 3.0 * (qx - ex), ex},
               {s.cy + 2.0 / 3.0 * (qy - s.cy), ey + 2.0 / 3.0 * (qy - ey), ey}};
    // The current point moves only now, since the first control above is measured from the old
    // one. In one axis, a start of 0, Q at 3 and an end of 6 give 2, 4, 6.
    s.cx = ex;
    s.cy = ey;
    s.ops->push_back(op);
    return 0;
  }
  static int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    OutlineSink& s = Of(user);
    GlyphOp op{GlyphOp::Cubic, {}, {}};
    s.Map(c1, op.x[0], op.y[0]);
    s.Map(c2, op.x[1], op.y[1]);
    s.Map(to, op.x[2], op.y[2]);
    s.cx = op.x[2];
    s.cy = op.y[2];
    s.ops->push_back(op);
    return 0;
  }
};

}  // namespace

// An empty list is a valid, cached result: it stands for a blank glyph as well as a failed load.
const std::vector<GlyphOp>& UnhintedOutline(ScaledFace& scaled, FT_UInt glyph) {
  if (auto it = scaled.outlines.find(glyph); it != scaled.outlines.end()) return it->second;
  std::vector<GlyphOp> ops;
  FT_Face face = scaled.face->face.get();
  FT_Activate_Size(scaled.size.get());
  if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0 &&
      face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
    FT_Outline* outline = &face->glyph->outline;
    Embolden(outline, scaled.boldPx);
    OutlineSink sink{&ops, scaled.xScale, scaled.shear};
    FT_Outline_Funcs funcs{};
    funcs.move_to = &OutlineSink::MoveTo;
    funcs.line_to = &OutlineSink::LineTo;
    funcs.conic_to = &OutlineSink::ConicTo;
    funcs.cubic_to = &OutlineSink::CubicTo;
    // A decomposition that stops midway would leave a partial shape, so its pieces are dropped.
    if (FT_Outline_Decompose(outline, &funcs, &sink) != 0) ops.clear();
  }
  return scaled.outlines.emplace(glyph, std::move(ops)).first->second;
}

}  // namespace detail

Font::~Font() = default;

const std::string& Font::FaceName() const { return scaled_->face->info.family; }
const std::string& Font::StyleName() const { return scaled_->face->info.style; }
const std::string& Font::FilePath() const { return scaled_->face->info.file; }
bool Font::SyntheticBold() const { return scaled_->boldPx > 0; }
bool Font::SyntheticItalic() const { return scaled_->shear != 0.0; }
int Font::EmHeight() const { return scaled_->ppem; }
double Font::XScale() const { return scaled_->xScale; }

unsigned Font::GlyphIndex(unsigned char code) const { return scaled_->face->glyphs[charsetSlot_][code]; }

int Font::Advance(unsigned char code) const { return AbcWidths(code).Total(); }

// The three parts add up to the advance, so the last one goes negative when the glyph reaches past
// it.
AbcWidth Font::AbcWidths(unsigned char code) const {
  std::lock_guard lock(scaled_->face->library->mutex);
  const detail::GlyphMetrics& m = detail::MetricsOf(*scaled_, GlyphIndex(code));
  if (m.abcB == 0) return {0, 0, m.advance};
  return {m.abcA, m.abcB, m.advance - m.abcA - m.abcB};
}

int Font::KerningPairCount() const { return scaled_->face->kernPairsReached[charsetSlot_]; }

// A pair count of kMaxKerningPairs or more turns kerning off, just as zero does. KernAmount does
// not check this itself.
bool Font::UsesKerning() const {
  int pairs = KerningPairCount();
  return pairs > 0 && pairs < kMaxKerningPairs;
}

int Font::KernAmount(unsigned char first, unsigned char second) const {
  const detail::Face& face = *scaled_->face;
  FT_UInt a = GlyphIndex(first), b = GlyphIndex(second);
  if (!a || !b || second == 0) return 0;
  // The first glyph fills the high 16 bits, so the order of the pair matters.
  auto it = face.kern.find(static_cast<std::uint32_t>(a) << 16 | b);
  if (it == face.kern.end()) return 0;
  // Scales font units to pixels: -150 at ppem 32 with 2048 units per em and xScale 1 is -2.34,
  // rounded to -2.
  double px = static_cast<double>(it->second) * scaled_->ppem / face.unitsPerEm * scaled_->xScale;
  return static_cast<int>(std::lround(px));
}

}  // namespace gdi
