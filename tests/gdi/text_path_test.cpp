// Text output: glyph outlines in a path and the hinted aliased raster.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_BBOX_H

#include <algorithm>
#include <cmath>
#include <string>

#include "font_test_support.h"
#include "gdi/text.h"

namespace gdi {
namespace {

using testing::CheckFigures;
using testing::FontRequest;
using testing::MakeFont;
using testing::PathBox;

Path TextPath(const FontRequest& request, std::string_view text, Point ref = {0, 0}, int extra = 0,
              std::span<const int> dx = {}) {
  Path path;
  AppendTextPath(*MakeFont(request), path, ref, text, extra, dx);
  return path;
}

TEST(TextPath, FiguresAreCodedAsThePlatformRecordsThem) {
  const FontRequest fonts[] = {
      {.face = "Arial"},
      {.face = "Times New Roman", .italic = true},
      {.face = "Courier New", .weight = 700},
      {.face = "Symbol", .charSet = SYMBOL_CHARSET},
      {.face = "Symbol", .weight = 1000, .italic = true, .charSet = SYMBOL_CHARSET},  // both synthesised
      {.face = "Arial", .underline = true, .strikeOut = true, .escapement = 450},
      {.face = "Arial", .height = 7, .width = 30},
  };
  for (const FontRequest& request : fonts) {
    for (const char* text : {"A", "AB", "Whirl", "g&Q@", "\xA9", "8 %"}) {
      SCOPED_TRACE(request.face + " / " + text);
      Path path = TextPath(request, text);
      EXPECT_GT(CheckFigures(path), 0);
      // Figures come out the same on every run.
      Path again = TextPath(request, text);
      EXPECT_EQ(again.points, path.points);
      EXPECT_EQ(again.types, path.types);
    }
  }
}

TEST(TextPath, UnderlineAndStrikeOutAddOneRectangleEach) {
  for (const char* face : {"Arial", "Times New Roman", "Courier New"}) {
    SCOPED_TRACE(face);
    const int plain = CheckFigures(TextPath({.face = face}, "AB"));
    EXPECT_EQ(CheckFigures(TextPath({.face = face, .underline = true}, "AB")), plain + 1);
    EXPECT_EQ(CheckFigures(TextPath({.face = face, .strikeOut = true}, "AB")), plain + 1);
    EXPECT_EQ(CheckFigures(TextPath({.face = face, .underline = true, .strikeOut = true}, "AB")), plain + 2);
  }
  // The underline spans the text's advance, character extra included, just under the baseline.
  auto font = MakeFont({.face = "Arial", .underline = true});
  Path plain = TextPath({.face = "Arial"}, "AB", {0, 0}, 5);
  Path underlined;
  AppendTextPath(*font, underlined, {0, 0}, "AB", 5);
  auto stroke = PathBox(underlined, plain.Count());
  EXPECT_EQ(stroke.left, 0);
  EXPECT_EQ(stroke.right, GetTextExtent(*font, "AB", 5).cx);
  EXPECT_EQ(stroke.top, font->Metrics().tmAscent + font->UnderlineTop());
  EXPECT_EQ(stroke.Height(), font->UnderlineThickness());
  EXPECT_EQ(underlined.Count() - plain.Count(), 5u);  // four corners and the closing point
}

// Twice the signed area of each figure's point polygon (controls included), figure by figure.
std::vector<double> FigureAreas(const Path& path) {
  std::vector<double> areas;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= path.Count(); ++i) {
    if (i == path.Count() || (i > start && path.types[i] == PT_MOVETO)) {
      double area = 0;
      for (std::size_t k = start; k + 1 < i; ++k)
        area += double(path.points[k].x) * path.points[k + 1].y - double(path.points[k + 1].x) * path.points[k].y;
      areas.push_back(area);
      start = i;
    }
  }
  return areas;
}

TEST(TextPath, StrokesRunTheWayOfTheOuterContours) {
  // A stroke crossing a descender must add to the glyph's winding, not cancel it, in
  // TrueType faces and in CFF faces, whose contours run the other way round.
  for (FontRequest request : {FontRequest{.face = "Arial"}, FontRequest{.face = "Symbol", .charSet = SYMBOL_CHARSET}}) {
    SCOPED_TRACE(request.face);
    const Path plain = TextPath(request, "\xA9g");
    request.underline = true;
    const std::vector<double> areas = FigureAreas(TextPath(request, "\xA9g"));
    const std::vector<double> glyphs = FigureAreas(plain);
    ASSERT_EQ(areas.size(), glyphs.size() + 1);
    const double outer = *std::max_element(glyphs.begin(), glyphs.end(),
                                            [](double a, double b) { return std::abs(a) < std::abs(b); });
    EXPECT_GT(areas.back() * outer, 0) << "stroke area " << areas.back() << ", outer contour " << outer;
  }
}

TEST(TextPath, ReferencePointIsTheTopLeftOfTheCell) {
  auto font = MakeFont({.face = "Arial"});
  Path h = TextPath({.face = "Arial"}, "H");
  auto box = PathBox(h);
  EXPECT_EQ(box.bottom, font->Metrics().tmAscent);  // "H" sits on the baseline
  EXPECT_GT(box.top, 0);
  EXPECT_GT(box.left, 0);
  EXPECT_LT(box.right, font->Advance('H'));

  Path moved = TextPath({.face = "Arial"}, "H", {100, -50});
  ASSERT_EQ(moved.Count(), h.Count());
  for (std::size_t i = 0; i < h.Count(); ++i) EXPECT_EQ(moved.points[i], (Point{h.points[i].x + 100, h.points[i].y - 50}));
}

TEST(TextPath, OutlinesAreTheUnhintedGlyphsWithQuadraticsAsCubics) {
  auto font = MakeFont({.face = "Arial"});
  FT_Library lib;
  FT_Init_FreeType(&lib);
  FT_Face face;
  ASSERT_EQ(FT_New_Face(lib, font->FilePath().c_str(), 0, &face), 0);
  FT_Set_Pixel_Sizes(face, font->EmHeight(), font->EmHeight());
  for (char c : std::string("OgS&")) {
    SCOPED_TRACE(std::string(1, c));
    FT_Load_Char(face, static_cast<unsigned char>(c), FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
    FT_BBox exact;
    FT_Outline_Get_BBox(&face->glyph->outline, &exact);
    // On-curve points of a TrueType glyph sit at its extremes, so they span its exact bounds.
    Path path = TextPath({.face = "Arial"}, std::string(1, c));
    testing::Box onCurve;
    // Walk figure by figure: Bézier ends are every third point of a run.
    for (std::size_t i = 0; i < path.Count();) {
      if ((path.types[i] & ~PT_CLOSEFIGURE) == PT_BEZIERTO) {
        onCurve.Add(path.points[i + 2]);
        i += 3;
      } else {
        onCurve.Add(path.points[i]);
        ++i;
      }
    }
    const int ascent = font->Metrics().tmAscent;
    EXPECT_NEAR(onCurve.left, exact.xMin / 64.0, 1.0);
    EXPECT_NEAR(onCurve.right, exact.xMax / 64.0, 1.0);
    EXPECT_NEAR(onCurve.top, ascent - exact.yMax / 64.0, 1.0);
    EXPECT_NEAR(onCurve.bottom, ascent - exact.yMin / 64.0, 1.0);
    // Cubics from quadratics: the controls lie two thirds of the way from each end towards
    // one shared quadratic control, which both ends therefore point at (up to rounding).
    int curves = 0;
    for (std::size_t i = 1; i + 2 < path.Count(); ++i) {
      if ((path.types[i] & ~PT_CLOSEFIGURE) != PT_BEZIERTO) continue;
      const Point p0 = path.points[i - 1], c1 = path.points[i], c2 = path.points[i + 1], p3 = path.points[i + 2];
      const double q1x = p0.x + 1.5 * (c1.x - p0.x), q1y = p0.y + 1.5 * (c1.y - p0.y);
      const double q2x = p3.x + 1.5 * (c2.x - p3.x), q2y = p3.y + 1.5 * (c2.y - p3.y);
      EXPECT_NEAR(q1x, q2x, 3.0) << "curve at " << i;
      EXPECT_NEAR(q1y, q2y, 3.0) << "curve at " << i;
      ++curves;
      i += 2;
    }
    EXPECT_GT(curves, 0);
  }
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
}

// The screen rotation of the platform: a positive angle turns counter-clockwise with y down.
Point Rotate(Point p, Point about, double tenths) {
  const double a = tenths * 3.14159265358979323846 / 1800.0;
  const double x = p.x - about.x, y = p.y - about.y;
  return {static_cast<int>(std::lround(about.x + x * std::cos(a) + y * std::sin(a))),
          static_cast<int>(std::lround(about.y - x * std::sin(a) + y * std::cos(a)))};
}

TEST(TextPath, EscapementTurnsGlyphsAndAdvanceAboutTheReferencePoint) {
  const Point ref{300, 200};
  Path upright = TextPath({.face = "Arial", .underline = true}, "HgW", ref);
  for (int escapement : {450, 900, 1800, -900, 3150}) {
    SCOPED_TRACE(escapement);
    Path turned = TextPath({.face = "Arial", .underline = true, .escapement = escapement}, "HgW", ref);
    ASSERT_EQ(turned.Count(), upright.Count());
    EXPECT_EQ(turned.types, upright.types);
    for (std::size_t i = 0; i < upright.Count(); ++i) {
      Point expected = Rotate(upright.points[i], ref, escapement);
      // Both sides round once to integers.
      EXPECT_NEAR(turned.points[i].x, expected.x, 1.5) << i;
      EXPECT_NEAR(turned.points[i].y, expected.y, 1.5) << i;
    }
  }
  // At 90 degrees the text runs up the screen.
  Path up = TextPath({.face = "Arial", .escapement = 900}, "HHHH", ref);
  auto box = PathBox(up);
  EXPECT_LT(box.top, ref.y - 3 * MakeFont({.face = "Arial"})->Advance('H'));
  EXPECT_GE(box.left, ref.x);
}

TEST(TextPath, CharacterExtraAndAdvanceListPlaceEachCharacter) {
  auto font = MakeFont({.face = "Arial"});
  const Path a = TextPath({.face = "Arial"}, "A");
  auto secondB = [&](const Path& path) {
    Path b;
    b.points.assign(path.points.begin() + static_cast<long>(a.Count()), path.points.end());
    b.types.assign(path.types.begin() + static_cast<long>(a.Count()), path.types.end());
    return b;
  };
  struct Case {
    int extra;
    std::vector<int> dx;
    int expectedX;
  };
  const int advance = font->Advance('A');
  for (const Case& c : {Case{0, {}, advance}, Case{25, {}, advance + 25}, Case{-20, {}, advance - 20},
                        Case{0, {150}, 150}, Case{7, {150, 3}, 157}}) {
    SCOPED_TRACE(::testing::Message() << "extra " << c.extra << " dx " << c.dx.size());
    const Path ab = TextPath({.face = "Arial"}, "AB", {0, 0}, c.extra, c.dx);
    const Path b = TextPath({.face = "Arial"}, "B", {c.expectedX, 0});
    EXPECT_EQ(secondB(ab).points, b.points);
  }
  // Extents agree with the pen: n characters carry n extras.
  EXPECT_EQ(GetTextExtent(*font, "AB", 25).cx, font->Advance('A') + font->Advance('B') + 50);
}

TEST(TextPath, EmptyAndLongTexts) {
  auto font = MakeFont({.face = "Arial", .underline = true});
  Path empty;
  AppendTextPath(*font, empty, {0, 0}, "");
  EXPECT_TRUE(empty.Empty());  // no glyphs and no underline under nothing

  std::string text;
  while (text.size() < 2000) text += "Letter Whirl ";
  text.resize(2000);
  Path longPath;
  AppendTextPath(*font, longPath, {0, 0}, text, 3);
  const int figures = CheckFigures(longPath);
  Path plain;
  AppendTextPath(*MakeFont({.face = "Arial"}), plain, {0, 0}, text, 3);
  EXPECT_EQ(figures, CheckFigures(plain) + 1);
  EXPECT_EQ(PathBox(longPath).right, GetTextExtent(*font, text, 3).cx);
}

TEST(TextPath, SynthesisWidensAndSlants) {
  const FontRequest regular{.face = "Symbol", .charSet = SYMBOL_CHARSET};
  FontRequest bold = regular;
  bold.weight = 700;
  FontRequest italic = regular;
  italic.italic = true;
  auto plainBox = PathBox(TextPath(regular, "\xA9"));
  auto boldBox = PathBox(TextPath(bold, "\xA9"));
  auto italicBox = PathBox(TextPath(italic, "\xA9"));
  auto boldFont = MakeFont(bold);
  const int strength = boldFont->Advance(0xA9) - MakeFont(regular)->Advance(0xA9);
  EXPECT_GT(strength, 0);
  EXPECT_NEAR(boldBox.Width() - plainBox.Width(), strength, 1);
  // The slant leans the top to the right and leaves the baseline in place.
  EXPECT_GT(italicBox.right, plainBox.right);
  EXPECT_EQ(italicBox.bottom, plainBox.bottom);
}

int CountColour(const Bitmap& bmp, ColorRef colour, testing::Box* where = nullptr) {
  int n = 0;
  for (int y = 0; y < bmp.Height(); ++y)
    for (int x = 0; x < bmp.Width(); ++x)
      if (bmp.GetPixel(x, y) == colour) {
        ++n;
        if (where) where->Add({x, y});
      }
  return n;
}

TEST(TextRaster, HintedAliasedGlyphsInTheTextColour) {
  const ColorRef red = Rgb(255, 0, 0);
  auto font = MakeFont({.face = "Arial", .height = 60});
  Bitmap target(200, 80);
  DrawTextBitmap(*font, target, {10, 5}, "Hg", red);
  testing::Box ink;
  const int inked = CountColour(target, red, &ink);
  EXPECT_GT(inked, 100);
  // Only text colour or the untouched background: aliased, transparent.
  EXPECT_EQ(inked + CountColour(target, Rgb(255, 255, 255)), target.Width() * target.Height());
  // The raster covers what the outline covers, give or take the hinting.
  Path path = TextPath({.face = "Arial", .height = 60}, "Hg", {10, 5});
  auto outline = PathBox(path);
  EXPECT_NEAR(ink.left, outline.left, 2);
  EXPECT_NEAR(ink.right + 1, outline.right, 2);
  EXPECT_NEAR(ink.top, outline.top, 2);
  EXPECT_NEAR(ink.bottom + 1, outline.bottom, 2);
}

TEST(TextRaster, UnderlineRotationAndClipping) {
  const ColorRef black = 0;
  auto plain = MakeFont({.face = "Arial", .height = 40});
  auto underlined = MakeFont({.face = "Arial", .height = 40, .underline = true});
  Bitmap a(120, 60), b(120, 60);
  DrawTextBitmap(*plain, a, {5, 5}, "AB", black);
  DrawTextBitmap(*underlined, b, {5, 5}, "AB", black);
  const int strokePixels = CountColour(b, black) - CountColour(a, black);
  const int width = GetTextExtent(*plain, "AB").cx;
  EXPECT_GE(strokePixels, width * underlined->UnderlineThickness() / 2);
  EXPECT_LE(strokePixels, width * underlined->UnderlineThickness());

  // Turned text stays in the bitmap's bounds and is drawn; text far outside draws nothing.
  auto turned = MakeFont({.face = "Arial", .height = 40, .escapement = 900});
  Bitmap c(60, 120);
  DrawTextBitmap(*turned, c, {5, 115}, "AB", black);
  testing::Box ink;
  EXPECT_GT(CountColour(c, black, &ink), 50);
  EXPECT_GT(ink.Height(), ink.Width());
  Bitmap d(50, 50);
  DrawTextBitmap(*plain, d, {-5000, 20}, "AB", black);
  DrawTextBitmap(*plain, d, {20, 1 << 30}, "AB", black);
  EXPECT_EQ(CountColour(d, black), 0);
  Bitmap mono(50, 50, PixelFormat::Mono1);
  DrawTextBitmap(*plain, mono, {0, 0}, "AB", black);
  EXPECT_GT(CountColour(mono, black), 20);
}

}  // namespace
}  // namespace gdi
