/*
 * Checks the canvas by drawing on small bitmaps and then counting colours, measuring the painted
 * extent or comparing single pixels. The canvas draws straight into the bitmap it was built on, so
 * results are read from the bitmap without a flush. Tests build on the default state, a black
 * one-pixel pen, a white brush, opaque background and no clip, and on bitmaps starting white.
 * Selected pens, modes and clips persist between calls, so the order of steps inside a test
 * matters.
 */
#include "gdi/canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "base/error.h"
#include "gdi/bitmap.h"

using namespace gdi;

namespace {

constexpr ColorRef kWhite = Rgb(255, 255, 255);
constexpr ColorRef kBlack = Rgb(0, 0, 0);
constexpr ColorRef kRed = Rgb(255, 0, 0);
constexpr ColorRef kGrey = Rgb(192, 192, 192);

// The comparison adds 1 or 0 per pixel.
long long CountColor(const Bitmap& b, ColorRef c) {
  long long n = 0;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) n += b.GetPixel(x, y) == c;
  return n;
}

// Bounding box of the pixels that are not `background`, right and bottom exclusive.
Rect Extent(const Bitmap& b, ColorRef background = kWhite) {
  // Starts inside out, so the first differing pixel sets all four edges. With nothing painted the
  // result stays {width, height, 0, 0}, which equals no real extent.
  Rect r{b.Width(), b.Height(), 0, 0};
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if (b.GetPixel(x, y) != background) {
        r.left = std::min(r.left, x);
        r.top = std::min(r.top, y);
        r.right = std::max(r.right, x + 1);
        r.bottom = std::max(r.bottom, y + 1);
      }
  return r;
}

// A picture with every pixel different, so a lost or doubled write shows.
Bitmap Noise(int w, int h) {
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.SetPixel(x, y, Rgb(x * 37 + y, y * 91 + x * 3, (x ^ y) * 17));
  return b;
}

}  // namespace

TEST(Canvas, DefaultsAndStockObjects) {
  Bitmap bmp(4, 4);
  Canvas dc(bmp);
  EXPECT_EQ(dc.State().pen, Pen::Solid(kBlack));
  EXPECT_EQ(dc.State().brush, Brush::Solid(kWhite));
  EXPECT_EQ(dc.State().polyFillMode, ALTERNATE);
  EXPECT_EQ(dc.State().rop2, R2_COPYPEN);
  EXPECT_EQ(dc.State().bkMode, OPAQUE);
  EXPECT_EQ(dc.State().font, nullptr);
  EXPECT_EQ(StockBrush(LTGRAY_BRUSH).color, Rgb(192, 192, 192));
  EXPECT_EQ(StockBrush(BLACK_BRUSH).color, kBlack);
  EXPECT_EQ(StockBrush(NULL_BRUSH).style, BS_NULL);
  EXPECT_EQ(StockPen(WHITE_PEN).color, kWhite);
  EXPECT_EQ(StockPen(NULL_PEN).style, PS_NULL);
  // Stock pens and brushes share one series of numbers, so a number of the other kind must be
  // refused, not turned into some default.
  EXPECT_THROW(StockBrush(BLACK_PEN), lwhirl::Error);
  EXPECT_THROW(StockPen(WHITE_BRUSH), lwhirl::Error);
}

TEST(Canvas, LinesLeaveOutTheEndPixelAndHitVerticesOnce) {
  Bitmap bmp(20, 20);
  Canvas dc(bmp);
  dc.MoveTo(1, 1);
  dc.LineTo(6, 3);
  // The line takes five steps in x, painting columns 1 to 5. The end (6, 3) stays white but
  // becomes the current position, so a following LineTo paints it as its first pixel.
  EXPECT_EQ(CountColor(bmp, kBlack), 5);
  EXPECT_EQ(bmp.GetPixel(1, 1), kBlack);
  EXPECT_EQ(bmp.GetPixel(6, 3), kWhite);
  EXPECT_EQ(dc.CurrentPosition(), (Point{6, 3}));

  // A closed square drawn under NOTXOR: a pixel hit twice would cancel and show white.
  Bitmap sq(20, 20);
  Canvas d2(sq);
  d2.SetROP2(R2_NOTXORPEN);
  // Black pen on white: ~(0 ^ white) = black; a second hit would give white again.
  const Point pts[] = {{2, 2}, {12, 2}, {12, 9}, {2, 9}, {2, 2}};
  d2.Polyline(pts);
  // A side paints its first corner and leaves its last one to the next side: 10 + 7 + 10 + 7 = 34
  // pixels, with the starting corner painted once although the figure returns to it.
  EXPECT_EQ(CountColor(sq, kBlack), 2 * 10 + 2 * 7);
  EXPECT_EQ(d2.CurrentPosition(), (Point{0, 0}));  // Polyline keeps the position
}

TEST(Canvas, WidePensAreCentredWithRoundEnds) {
  struct Case {
    int width;
    Point a, b;
    Rect extent;
    long long pixels;
  };
  // The distance between the two ends is 4000000000, more than a 32-bit int holds, so these cases
  // fail if the line arithmetic is done in int.
  const int big = 2000000000;
  // With width 3 the extent is columns 1 to 13 and rows 4 to 6, 39 pixels. With width 5, columns 1
  // to 13 hold 5 rows each, and columns 0 and 14 hold 3.
  const Case cases[] = {
      {3, {2, 5}, {12, 5}, {1, 4, 14, 7}, 3 * 13},  // the caps reach 1.5 pixels past the ends
      // Round caps: the columns 2 pixels past the ends keep only the 3 rows within 2.5.
      {5, {2, 5}, {12, 5}, {0, 3, 15, 8}, 5 * 13 + 2 * 3},
      {3, {-big, 5}, {big, 5}, {0, 4, 20, 7}, 3 * 20},  // far ends cost nothing and stay straight
      {3, {5, -big}, {5, big}, {4, 0, 7, 20}, 3 * 20},
  };
  for (const Case& c : cases) {
    Bitmap bmp(20, 20);
    Canvas dc(bmp);
    dc.SelectPen(Pen::Solid(kBlack, c.width));
    dc.MoveTo(c.a.x, c.a.y);
    dc.LineTo(c.b.x, c.b.y);
    EXPECT_EQ(Extent(bmp), c.extent) << c.a.x;
    EXPECT_EQ(CountColor(bmp, kBlack), c.pixels) << c.a.x;
  }
  // A thin line across the whole coordinate range keeps its slope inside the bitmap.
  Bitmap bmp(20, 20);
  Canvas dc(bmp);
  dc.MoveTo(-1000000000, -1000000000);
  dc.LineTo(1000000000, 1000000000);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(bmp.GetPixel(i, i), kBlack);
  // Exactly 20 black pixels, one per row, so the diagonal neither thickens nor drifts where it
  // crosses the bitmap.
  EXPECT_EQ(CountColor(bmp, kBlack), 20);
}

// NOTXOR stores ~(pen ^ pixel), and doing that twice with the same pen gives the old pixel back.
// This holds even where a shape crosses itself: however often one pass hits a pixel, two equal
// passes hit it an even number of times.
TEST(Canvas, NotXorTwiceRestoresThePicture) {
  const Bitmap original = Noise(40, 30);
  Bitmap bmp = original;
  Canvas dc(bmp);
  dc.SetROP2(R2_NOTXORPEN);
  dc.SelectPen(Pen::Solid(kRed));
  // With a null brush the insides of the rectangle and the ellipse stay untouched, so the pens
  // alone change pixels.
  dc.SelectBrush(StockBrush(NULL_BRUSH));
  auto draw = [&] {
    dc.MoveTo(-5, 3);
    dc.LineTo(50, 27);
    const Point zig[] = {{1, 1}, {30, 20}, {30, 2}, {1, 20}};  // crosses itself
    dc.Polyline(zig);
    dc.Rectangle(5, 5, 15, 12);
    dc.Ellipse(18, 4, 27, 13);
    dc.SelectPen(Pen::Styled(PS_DOT, kBlack));
    dc.MoveTo(0, 29);
    dc.LineTo(39, 0);
    dc.SelectPen(Pen::Solid(kRed, 3));
    dc.MoveTo(3, 25);
    dc.LineTo(35, 15);
    dc.SelectPen(Pen::Solid(kRed));
  };
  draw();
  // Guards the final comparison, which would also hold if nothing had been drawn.
  EXPECT_NE(bmp, original);
  draw();
  EXPECT_EQ(bmp, original);
}

TEST(Canvas, RectangleAndEllipseExtents) {
  struct Case {
    bool ellipse;
    Rect box;
    Pen pen;
    Rect extent;
  };
  // Right and bottom are exclusive, so {2, 3, 8, 7} paints columns 2 to 7 and rows 3 to 6, with or
  // without a pen. For the 3-pixel pen the edges run through pixels 5 and 9, and one more pixel on
  // either side gives 4 to 10.
  const Case cases[] = {
      {false, {2, 3, 8, 7}, Pen::Solid(kBlack), {2, 3, 8, 7}},
      {false, {8, 7, 2, 3}, Pen::Solid(kBlack), {2, 3, 8, 7}},  // corners in any order
      {false, {2, 3, 8, 7}, Pen::Null(), {2, 3, 8, 7}},
      {false, {5, 5, 10, 10}, Pen::Solid(kBlack, 3), {4, 4, 11, 11}},  // wide pens centre on the edge
      {true, {0, 0, 9, 9}, Pen::Solid(kBlack), {0, 0, 9, 9}},
      {true, {3, 2, 17, 8}, Pen::Solid(kBlack), {3, 2, 17, 8}},
      {true, {3, 2, 17, 8}, Pen::Null(), {3, 2, 17, 8}},
      {true, {0, 0, 1, 1}, Pen::Solid(kBlack), {0, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    Bitmap bmp(20, 20);
    Canvas dc(bmp);
    dc.SelectPen(c.pen);
    dc.SelectBrush(Brush::Solid(kGrey));
    if (c.ellipse)
      dc.Ellipse(c.box.left, c.box.top, c.box.right, c.box.bottom);
    else
      dc.Rectangle(c.box.left, c.box.top, c.box.right, c.box.bottom);
    EXPECT_EQ(Extent(bmp), c.extent) << c.ellipse << " " << c.box.left << "," << c.box.top;
    // Symmetric about the box centre.
    const Rect e = c.extent;
    // The mirror of x is left + right - 1 - x, because right is exclusive: in columns 2 to 7, 2
    // pairs with 7.
    for (int y = e.top; y < e.bottom; ++y)
      for (int x = e.left; x < e.right; ++x) {
        ASSERT_EQ(bmp.GetPixel(x, y), bmp.GetPixel(e.left + e.right - 1 - x, y)) << x << "," << y;
        ASSERT_EQ(bmp.GetPixel(x, y), bmp.GetPixel(x, e.top + e.bottom - 1 - y)) << x << "," << y;
      }
  }
  // A 1-pixel pen frames the interior.
  Bitmap bmp(20, 20);
  Canvas dc(bmp);
  dc.SelectBrush(Brush::Solid(kGrey));
  dc.Rectangle(2, 3, 8, 7);
  // The box is 6 by 4 pixels: two full rows of 6 and the 2 remaining pixels of either side are
  // pen, which leaves 4 * 2 for the brush.
  EXPECT_EQ(CountColor(bmp, kBlack), 2 * 6 + 2 * 2);
  EXPECT_EQ(CountColor(bmp, kGrey), 4 * 2);
  EXPECT_EQ(bmp.GetPixel(3, 4), kGrey);
  // The ellipse outline is closed: no interior pixel touches the outside.
  dc.SelectBrush(Brush::Solid(kRed));
  bmp.Fill(kWhite);
  dc.Ellipse(1, 1, 18, 12);
  // Looks at the four direct neighbours of the red pixels. A white one would mean a gap in the
  // outline through which the fill meets the background.
  for (int y = 1; y < 11; ++y)
    for (int x = 1; x < 17; ++x)
      if (bmp.GetPixel(x, y) == kRed) {
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
          ASSERT_NE(bmp.GetPixel(x + dx, y + dy), kWhite) << x << "," << y;
      }
}

TEST(Canvas, FillsFollowTheFillMode) {
  // A pentagram: its centre is covered twice, a hole under alternate.
  const Point star[] = {{20, 2}, {31, 36}, {2, 15}, {38, 15}, {9, 36}};
  // The centre (20, 20) is wound around twice, which is non-zero but even, so winding fills it and
  // alternate leaves it open. (20, 6) lies in the top point, covered once, and is filled in both
  // modes.
  for (int mode : {ALTERNATE, WINDING}) {
    Bitmap bmp(40, 40);
    Canvas dc(bmp);
    // FillPath draws no outline, so the direct polygon needs a null pen for the two bitmaps to be
    // equal.
    dc.SelectPen(Pen::Null());
    dc.SelectBrush(Brush::Solid(kBlack));
    dc.SetPolyFillMode(mode);
    dc.Polygon(star);
    EXPECT_EQ(bmp.GetPixel(20, 20), mode == WINDING ? kBlack : kWhite);
    EXPECT_EQ(bmp.GetPixel(20, 6), kBlack);

    // The same shape recorded as a path fills the same pixels.
    Bitmap viaPath(40, 40);
    Canvas dp(viaPath);
    dp.SelectBrush(Brush::Solid(kBlack));
    dp.SetPolyFillMode(mode);
    dp.BeginPath();
    dp.Polygon(star);
    dp.EndPath();
    dp.FillPath();
    EXPECT_EQ(viaPath, bmp);
  }
  // A path rectangle (0,0)-(10,10) fills 100 pixels.
  Bitmap bmp(20, 20);
  Canvas dc(bmp);
  dc.SelectBrush(Brush::Solid(kBlack));
  dc.BeginPath();
  dc.Rectangle(0, 0, 10, 10);
  dc.EndPath();
  dc.FillPath();
  EXPECT_EQ(CountColor(bmp, kBlack), 100);
  EXPECT_EQ(Extent(bmp), (Rect{0, 0, 10, 10}));
  // Stroke and fill: pen outline over the grey interior, like the draft picture.
  bmp.Fill(kWhite);
  dc.SelectBrush(StockBrush(LTGRAY_BRUSH));
  dc.BeginPath();
  dc.MoveTo(2, 2);
  dc.LineTo(12, 2);
  dc.LineTo(12, 12);
  // Adds the side from (12, 12) back to (2, 2). It belongs to the outline, so (7, 7) is pen
  // colour; (10, 5) lies inside the triangle, and (5, 10) on the far side of the diagonal.
  dc.CloseFigure();
  dc.EndPath();
  dc.StrokeAndFillPath();
  EXPECT_EQ(bmp.GetPixel(2, 2), kBlack);
  EXPECT_EQ(bmp.GetPixel(7, 7), kBlack);  // on the closing diagonal
  EXPECT_EQ(bmp.GetPixel(10, 5), kGrey);
  EXPECT_EQ(bmp.GetPixel(5, 10), kWhite);
}

TEST(Canvas, HatchPatternsAreAlignedToTheOrigin) {
  struct Case {
    int hatch;
    std::array<const char*, 8> rows;  // '#' = hatch colour
  };
  const Case cases[] = {
      {HS_HORIZONTAL, {"########", "........", "........", "........", "........", "........", "........", "........"}},
      {HS_VERTICAL, {"#.......", "#.......", "#.......", "#.......", "#.......", "#.......", "#.......", "#......."}},
      {HS_FDIAGONAL, {"#.......", ".#......", "..#.....", "...#....", "....#...", ".....#..", "......#.", ".......#"}},
      {HS_BDIAGONAL, {"#.......", ".......#", "......#.", ".....#..", "....#...", "...#....", "..#.....", ".#......"}},
      {HS_CROSS, {"########", "#.......", "#.......", "#.......", "#.......", "#.......", "#.......", "#......."}},
      {HS_DIAGCROSS, {"#.......", ".#.....#", "..#...#.", "...#.#..", "....#...", "...#.#..", "..#...#.", ".#.....#"}},
  };
  for (const Case& c : cases) {
    // Joins the eight rows into 64 characters, so the pixel at column x and row y of the pattern
    // is character y * 8 + x.
    std::string tile;
    for (const char* row : c.rows) tile += row;
    Bitmap bmp(23, 19);
    Canvas dc(bmp);
    dc.SetBkColor(kGrey);
    // The rectangle starts at (3, 5), off the 8-pixel grid, so a pattern anchored to its corner
    // would fail. For the horizontal hatch the coloured rows inside it are 8 and 16.
    dc.FillRect({3, 5, 21, 18}, Brush::Hatched(c.hatch, kRed));
    for (int y = 0; y < 19; ++y)
      for (int x = 0; x < 23; ++x) {
        ColorRef want = kWhite;
        // The pattern index comes from the bitmap coordinates, and the opaque default mode paints
        // the gaps in the background colour, grey.
        if (x >= 3 && x < 21 && y >= 5 && y < 18) want = tile[(y % 8) * 8 + x % 8] == '#' ? kRed : kGrey;
        ASSERT_EQ(bmp.GetPixel(x, y), want) << c.hatch << " at " << x << "," << y;
      }
    // Transparent background leaves the gaps alone.
    bmp.Fill(kWhite);
    dc.SetBkMode(TRANSPARENT);
    // This rectangle holds exactly one 8 x 8 pattern, so the red pixels must equal the number of
    // '#' in it.
    dc.FillRect({0, 0, 8, 8}, Brush::Hatched(c.hatch, kRed));
    EXPECT_EQ(CountColor(bmp, kRed), static_cast<long long>(std::count(tile.begin(), tile.end(), '#')));
    EXPECT_EQ(CountColor(bmp, kGrey), 0);
  }
}

TEST(Canvas, StyledPensAlternateWithTheBackground) {
  Bitmap bmp(30, 3);
  Canvas dc(bmp);
  // Grey is neither the pen nor the background colour, so a gap painted white can be told from one
  // left alone.
  bmp.Fill(kGrey);
  dc.SelectPen(Pen::Styled(PS_DOT, kBlack));
  dc.SetBkColor(kWhite);
  dc.MoveTo(0, 1);
  dc.LineTo(30, 1);
  // Dots are one pixel on and one off, and in the default opaque mode the gaps get the background
  // colour.
  for (int x = 0; x < 30; ++x) EXPECT_EQ(bmp.GetPixel(x, 1), x % 2 == 0 ? kBlack : kWhite) << x;
  bmp.Fill(kGrey);
  dc.SetBkMode(TRANSPARENT);
  dc.SelectPen(Pen::Styled(PS_DASH, kRed));
  dc.MoveTo(0, 0);
  dc.LineTo(30, 0);
  EXPECT_EQ(CountColor(bmp, kRed), 18 + 6);  // 18 on, 6 off, 6 on of the next dash
  // White is still the background colour here, so finding none shows that the transparent mode
  // skipped the gaps.
  EXPECT_EQ(CountColor(bmp, kWhite), 0);
  // A null pen draws nothing but still moves.
  dc.SelectPen(Pen::Null());
  dc.LineTo(0, 2);
  EXPECT_EQ(dc.CurrentPosition(), (Point{0, 2}));
  EXPECT_EQ(CountColor(bmp, kRed), 24);
}

// Runs one drawing operation per case through an elliptical clip. No pixel outside may change, and
// operations marked fillsClip must also reach all the pixels inside, which catches a clip that
// cuts off too much. Colours other than white are painted throughout, because a change is
// recognised by a pixel no longer being white.
TEST(Canvas, EveryOperationHonoursTheClipPath) {
  Bitmap texture(3, 2);
  texture.Fill(kRed);
  using Op = void (*)(Canvas&, const Bitmap&);
  struct Case {
    Op op;
    bool fillsClip;  // paints every pixel the clip lets through
  };
  // The lambdas capture nothing, so they convert to the plain function pointer Op. The BitBlt case
  // is not marked as filling because its 3 x 2 source covers just 6 pixels, and the dotted lines
  // leave most of the clip bare.
  const Case cases[] = {
      {[](Canvas& dc, const Bitmap&) { dc.FillRect({-1, -1, 42, 32}, Brush::Solid(kBlack)); }, true},
      {[](Canvas& dc, const Bitmap&) {
         dc.SetBkColor(kGrey);  // opaque gaps
         dc.FillRect({-1, -1, 42, 32}, Brush::Hatched(HS_CROSS, kBlack));
       }, true},
      {[](Canvas& dc, const Bitmap& t) { dc.TileBlt(t, 40 / 3, 30 / 2); }, true},
      {[](Canvas& dc, const Bitmap& t) { dc.BitBlt(15, 12, 40, 30, t, 0, 0); }, false},
      {[](Canvas& dc, const Bitmap& t) { dc.StretchBlt(0, 0, 40, 30, t, 0, 0, 3, 2); }, true},
      {[](Canvas& dc, const Bitmap&) {
         for (int y = 0; y < 30; ++y)
           for (int x = 0; x < 40; ++x) dc.SetPixel(x, y, kBlack);
       }, true},
      {[](Canvas& dc, const Bitmap&) {
        dc.SelectPen(Pen::Solid(kBlack, 5));
        dc.SelectBrush(Brush::Solid(kBlack));
        dc.Ellipse(-10, -10, 50, 40);
        dc.MoveTo(0, 0);
        dc.LineTo(40, 30);
      }, true},
      {[](Canvas& dc, const Bitmap&) {
        dc.SelectBrush(Brush::Solid(kBlack));
        dc.BeginPath();
        dc.Rectangle(0, 0, 40, 30);
        dc.EndPath();
        dc.StrokeAndFillPath();
      }, true},
      {[](Canvas& dc, const Bitmap&) {
        dc.SelectPen(Pen::Styled(PS_DOT, kBlack));
        const Point zig[] = {{0, 0}, {40, 30}, {40, 0}, {0, 30}};
        dc.Polyline(zig);
      }, false},
  };
  for (const Case& c : cases) {
    Bitmap bmp(40, 30);
    Canvas dc(bmp);
    // Saved before the clip is set, so the RestoreDC at the end has an unclipped state to return
    // to.
    dc.SaveDC();
    dc.SetPolyFillMode(WINDING);
    dc.BeginPath();
    dc.Ellipse(5, 5, 35, 25);
    dc.EndPath();
    ASSERT_TRUE(dc.SelectClipPath(RGN_COPY));
    ASSERT_TRUE(dc.HasClip());
    // The ellipse lies wholly within the 40 x 30 bitmap, so this count can be compared with the
    // changed pixels found there.
    const long long inside = dc.Clip()->CoveredCount();
    c.op(dc, texture);
    long long changed = 0;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) {
        const bool painted = bmp.GetPixel(x, y) != kWhite;
        if (painted) ++changed;
        // The condition reads as an implication: a painted pixel must be covered, while an
        // unpainted one may lie anywhere.
        ASSERT_TRUE(!painted || dc.Clip()->Covers(x, y)) << "painted outside at " << x << "," << y;
      }
    if (c.fillsClip)
      EXPECT_EQ(changed, inside);
    else
      EXPECT_GT(changed, 0);
    dc.RestoreDC(-1);
    EXPECT_FALSE(dc.HasClip());
  }
}

TEST(Canvas, ClipPathsCombine) {
  Bitmap bmp(20, 20);
  Canvas dc(bmp);
  // Records a rectangle as a path and combines it with the current clip. The later cases depend on
  // the clip the earlier ones left, so their order matters.
  auto clipRect = [&](int l, int t, int r, int b, int mode) {
    dc.BeginPath();
    dc.Rectangle(l, t, r, b);
    dc.EndPath();
    return dc.SelectClipPath(mode);
  };
  // Without a finished path the call reports failure.
  EXPECT_FALSE(dc.SelectClipPath(RGN_COPY));  // no path
  ASSERT_TRUE(clipRect(0, 0, 10, 10, RGN_COPY));
  EXPECT_EQ(dc.Clip()->CoveredCount(), 100);
  ASSERT_TRUE(clipRect(5, 5, 15, 15, RGN_AND));
  // The squares share columns and rows 5 to 9, 5 * 5 = 25 pixels.
  EXPECT_EQ(dc.Clip()->CoveredCount(), 25);
  ASSERT_TRUE(clipRect(5, 5, 15, 15, RGN_OR));
  // The added square contains the 25 pixels left before, so the union is that square itself.
  EXPECT_EQ(dc.Clip()->CoveredCount(), 100);
  ASSERT_TRUE(clipRect(0, 0, 10, 20, RGN_XOR));
  // The 10 x 20 strip and the 10 x 10 square overlap in 50 pixels, which XOR removes from both:
  // 200 + 100 - 2 * 50 = 200.
  EXPECT_EQ(dc.Clip()->CoveredCount(), 200 - 25 * 2 + 50);
  ASSERT_TRUE(clipRect(0, 0, 20, 20, RGN_DIFF));
  // A clip that covers nothing is still a clip and lets nothing through; ResetClip is what lifts
  // the limit.
  EXPECT_EQ(dc.Clip()->CoveredCount(), 0);
  dc.ResetClip();
  EXPECT_FALSE(dc.HasClip());
}

TEST(Canvas, SaveAndRestoreState) {
  Bitmap bmp(10, 10);
  Canvas dc(bmp);
  // Nothing has been saved yet, so there is no state to go back to.
  EXPECT_FALSE(dc.RestoreDC(-1));
  // Returns the depth of the stack after saving, and RestoreDC takes that number as an absolute
  // level. A negative argument counts back from the top, -1 being the latest save.
  EXPECT_EQ(dc.SaveDC(), 1);
  dc.SelectPen(Pen::Solid(kRed, 4));
  dc.SetROP2(R2_NOTXORPEN);
  dc.SetPolyFillMode(WINDING);
  dc.SetTextColor(kRed);
  dc.SetTextCharacterExtra(-20);
  dc.MoveTo(3, 4);
  EXPECT_EQ(dc.SaveDC(), 2);
  dc.SelectBrush(Brush::Null());
  dc.SetBkMode(TRANSPARENT);
  EXPECT_EQ(dc.SaveDC(), 3);
  EXPECT_TRUE(dc.RestoreDC(2));  // back to the second save, dropping the third
  // The brush changed after the second save and is undone; the pen and the position were set
  // before it and remain.
  EXPECT_EQ(dc.State().brush, Brush::Solid(kWhite));
  EXPECT_EQ(dc.State().pen, Pen::Solid(kRed, 4));
  EXPECT_EQ(dc.State().position, (Point{3, 4}));
  // Restoring level 2 also removed it, so one save is left. The refused calls must leave it in
  // place for the -1 below.
  EXPECT_FALSE(dc.RestoreDC(2));
  EXPECT_FALSE(dc.RestoreDC(0));
  EXPECT_TRUE(dc.RestoreDC(-1));
  EXPECT_EQ(dc.State().rop2, R2_COPYPEN);
  EXPECT_EQ(dc.State().polyFillMode, ALTERNATE);
  EXPECT_EQ(dc.State().charExtra, 0);
  EXPECT_EQ(dc.State().textColor, kBlack);
  EXPECT_EQ(dc.State().position, (Point{0, 0}));
  // Invalid mode values are refused and leave the state alone.
  EXPECT_EQ(dc.SetROP2(99), 0);
  // These setters normally return the previous mode, so 0 can stand for refusal.
  EXPECT_EQ(dc.SetPolyFillMode(7), 0);
  EXPECT_EQ(dc.SetBkMode(0), 0);
  EXPECT_EQ(dc.State().rop2, R2_COPYPEN);
}

TEST(Canvas, PixelsOutsideAndBadInputAreSafe) {
  Bitmap bmp(10, 10);
  Canvas dc(bmp);
  // Outside the bitmap both reading and writing answer CLR_INVALID, with 10 being the first column
  // past the edge.
  EXPECT_EQ(dc.GetPixel(-1, 0), CLR_INVALID);
  EXPECT_EQ(dc.GetPixel(10, 3), CLR_INVALID);
  EXPECT_EQ(dc.SetPixel(10, 3, kRed), CLR_INVALID);
  EXPECT_EQ(dc.SetPixel(2, 3, kRed), kRed);
  EXPECT_EQ(dc.GetPixel(2, 3), kRed);

  // The lowest int is written as a difference because 2147483648 is no int literal. Spans such as
  // big - low need more than 32 bits.
  const int big = 2147483647, low = -2147483647 - 1;
  // Calls the drawing functions with extreme coordinates, where widths, centres and slopes would
  // overflow in int. Run on dc, the blits also have the same bitmap as source and target. The clip
  // set near the end stays selected after the call.
  auto everything = [&](Canvas& c) {
    c.SelectBrush(Brush::Hatched(HS_DIAGCROSS, kRed));
    c.Rectangle(low, low, big, big);
    c.Ellipse(low, low, big, big);
    c.MoveTo(low, low);
    c.LineTo(big, big);
    c.SelectPen(Pen::Solid(kBlack, 7));
    c.LineTo(low, 5);
    const Point poly[] = {{low, low}, {big, 0}, {3, big}};
    c.Polygon(poly);
    c.FillRect({low, low, big, big}, Brush::Solid(kGrey));
    const Point bez[] = {{low, 0}, {big, big}, {0, low}, {big, 3}};
    c.PolyBezier(bez);
    c.StretchBlt(low, low, big, big, bmp, 0, 0, 10, 10);
    c.BitBlt(low, low, big, big, bmp, big, low);
    c.BeginPath();
    c.Ellipse(low, low, big, big);
    c.EndPath();
    c.SelectClipPath(RGN_COPY);
    // Painted last and through the ellipse clip, so a black pixel in the middle shows that the
    // huge path was turned into a clip correctly.
    c.FillRect({0, 0, 10, 10}, Brush::Solid(kBlack));
  };
  everything(dc);
  EXPECT_EQ(dc.GetPixel(5, 5), kBlack);  // the huge ellipse covers the bitmap
  Bitmap empty;
  Canvas de(empty);
  // On a bitmap without pixels the same calls must return normally, and there is no pixel left to
  // read.
  everything(de);
  EXPECT_EQ(de.GetPixel(0, 0), CLR_INVALID);
  // An unknown raster operation is reported by an exception instead of being ignored.
  EXPECT_THROW(dc.BitBlt(0, 0, 1, 1, bmp, 0, 0, 0x12345678), lwhirl::Error);
}

TEST(Canvas, GlyphRastersPaintThroughTheClip) {
  Bitmap bmp(10, 10);
  Canvas dc(bmp);
  dc.BeginPath();
  dc.Rectangle(0, 0, 10, 5);
  dc.EndPath();
  dc.SelectClipPath(RGN_COPY);  // top half only
  // A 1-bit raster: ink is index 1, whatever the palette.
  Bitmap glyph(4, 8, PixelFormat::Mono1);
  // The palette makes index 0 white and index 1 black, but ink goes by the index and takes the
  // colour passed to PaintMonoMask.
  glyph.Palette() = {kWhite, kBlack};
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 4; ++x) glyph.SetIndex(x, y, (x + y) % 2);
  dc.PaintMonoMask(glyph, -1, 2, kRed);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) {
      // Drawn at (-1, 2), the glyph loses its first column: bitmap (x, y) shows glyph (x + 1, y -
      // 2). Glyph columns 1 to 3 land on 0 to 2, and the clip ends the rows before 5. At (0, 2)
      // the index is (1 + 0) % 2 = 1, so it is ink.
      const bool ink = x < 3 && y >= 2 && y < 5 && (x + 1 + y - 2) % 2 == 1;
      ASSERT_EQ(bmp.GetPixel(x, y), ink ? kRed : kWhite) << x << "," << y;
    }
  // Outlines in tenths of a pixel go through the same rule.
  bmp.Fill(kWhite);
  // The argument is the number of units per pixel, so 15 means 1.5 pixels, the centre of pixel 1.
  Rasterizer shape(10);
  const Point tenths[] = {{15, 15}, {85, 15}, {85, 85}, {15, 85}};  // pixels 1..7: centres on the left edge in, right out
  shape.AddPolygon(tenths);
  dc.PaintShape(shape, WINDING, kBlack);
  EXPECT_EQ(Extent(bmp), (Rect{1, 1, 8, 5}));
  // Columns 1 to 7 are covered. The shape would run down to row 7 as well, but the clip keeps rows
  // 1 to 4, which leaves 28 pixels.
  EXPECT_EQ(CountColor(bmp, kBlack), 7 * 4);
}
