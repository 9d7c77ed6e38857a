/*
 * Paints surfaces with TVuzuDO::PaintSurface into small in-memory bitmaps and reads single pixels
 * back. The first argument picks the surface, 0 for BGSurface and 1 for TextSurface, and in these
 * tests that surface's Kind selects texture (0), gradient (1) or hatch (3). The canvas draws
 * straight into the bitmap it was made from, so a clip or an earlier paint still counts at the
 * next call.
 */
#include <gtest/gtest.h>

#include "engine/vuzu_do.h"
#include "gdi/canvas.h"

using namespace lwhirl;
using gdi::Rgb;

namespace {
gdi::Bitmap Filled(int w, int h, TColor c) {
  gdi::Bitmap b(w, h);
  b.Fill(c);
  return b;
}
}  // namespace

TEST(PaintSurface, PlainColourCoversTheImageOrOnlyTheClip) {
  TVuzuDO e({0, 0, 40, 30});
  gdi::Bitmap image = Filled(40, 30, Rgb(1, 1, 1));
  gdi::Canvas canvas(image);
  e.BGSurface.Color = Rgb(10, 20, 30);
  e.PaintSurface(0, canvas);
  for (auto [x, y] : {std::pair{0, 0}, std::pair{39, 29}, std::pair{20, 15}}) EXPECT_EQ(image.GetPixel(x, y), Rgb(10, 20, 30));

  // The recorded rectangle is not drawn; it becomes the clip. (6, 6) lies inside it and takes the
  // text colour, while (20, 20) keeps the first paint.
  canvas.BeginPath();
  canvas.Rectangle(5, 5, 15, 10);
  canvas.EndPath();
  ASSERT_TRUE(canvas.SelectClipPath(gdi::RGN_COPY));
  e.PaintSurface(1, canvas);
  EXPECT_EQ(image.GetPixel(6, 6), e.TextSurface.Color);
  EXPECT_EQ(image.GetPixel(20, 20), Rgb(10, 20, 30));
}

TEST(PaintSurface, TexturesTileWithoutGapsFromTheTopLeft) {
  TVuzuDO e({0, 0, 40, 30});
  // 7 x 4 divides neither side of 40 x 30 (remainders 5 and 2), so cut tiles at the right and
  // bottom edges are covered too.
  gdi::Bitmap tile(7, 4);
  tile.SetPixel(0, 0, Rgb(255, 0, 0));
  e.BGSurface.Kind = 0;
  e.BGSurface.Texture = tile;
  gdi::Bitmap image = Filled(40, 30, Rgb(1, 1, 1));
  gdi::Canvas canvas(image);
  e.PaintSurface(0, canvas);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x)
      EXPECT_EQ(image.GetPixel(x, y), (x % 7 == 0 && y % 4 == 0) ? Rgb(255, 0, 0) : Rgb(255, 255, 255)) << x << "," << y;

  // A tile larger than the image shows only its top left part, unscaled.
  e.BGSurface.Texture = Filled(100, 100, Rgb(0, 0, 255));
  e.BGSurface.Texture.SetPixel(0, 0, Rgb(0, 255, 0));
  e.PaintSurface(0, canvas);
  EXPECT_EQ(image.GetPixel(0, 0), Rgb(0, 255, 0));
  EXPECT_EQ(image.GetPixel(39, 29), Rgb(0, 0, 255));

  // A texture that could not be loaded: the plain colour, whatever the picture held before.
  e.BGSurface.Texture = gdi::Bitmap();
  e.BGSurface.Color = Rgb(9, 8, 7);
  e.PaintSurface(0, canvas);
  EXPECT_EQ(image.GetPixel(0, 0), Rgb(9, 8, 7));
  EXPECT_EQ(image.GetPixel(39, 29), Rgb(9, 8, 7));
}

TEST(PaintSurface, GradientWithOneColourLeavesTheBackgroundAsItWas) {
  TVuzuDO e({0, 0, 40, 30});
  e.BGSurface.Kind = 1;
  e.BGSurface.VerlaufCount = 1;
  gdi::Bitmap image = Filled(40, 30, Rgb(1, 2, 3));
  gdi::Canvas canvas(image);
  for (int style = 1; style <= 6; ++style) {
    e.BGSurface.VerlaufStyle = style;
    e.PaintSurface(0, canvas);
    EXPECT_EQ(image.GetPixel(20, 15), Rgb(1, 2, 3)) << style;
  }
  // A second colour makes the same setup paint, which proves that the loop above did not pass
  // merely because gradients never draw.
  e.BGSurface.VerlaufCount = 2;
  e.BGSurface.VerlaufStyle = 1;
  e.PaintSurface(0, canvas);
  EXPECT_EQ(image.GetPixel(20, 0), e.BGSurface.VerlaufColors[0]);
}

TEST(PaintSurface, LettersGradientRunsDownTheTextBox) {
  TVuzuDO e({0, 0, 40, 30});
  e.TextSurface.Kind = 1;
  e.TextSurface.VerlaufStyle = 1;
  e.TextSurface.VerlaufColors[0] = Rgb(0, 0, 0);
  e.TextSurface.VerlaufColors[1] = Rgb(255, 255, 255);
  // With 30 rows, 25 becomes screen row 30 - 25 = 5 and 5 becomes the exclusive end 30 - 5 = 25.
  e.TextBounds = {10, 5, 30, 25};  // rows counted from the bottom: screen rows 5 to 24
  gdi::Bitmap image = Filled(40, 30, Rgb(9, 9, 9));
  gdi::Canvas canvas(image);
  e.PaintSurface(1, canvas);
  EXPECT_EQ(image.GetPixel(15, 5), Rgb(0, 0, 0));
  EXPECT_EQ(image.GetPixel(15, 24), Rgb(255, 255, 255));
  EXPECT_LT(gdi::RValue(image.GetPixel(15, 10)), gdi::RValue(image.GetPixel(15, 20)));
}

TEST(PaintSurface, HatchDrawsLinesOnTheBackgroundColour) {
  TVuzuDO e({0, 0, 16, 16});
  e.BGSurface.Kind = 3;
  e.BGSurface.HatchStyle = gdi::HS_HORIZONTAL;
  e.BGSurface.HatchColor = Rgb(255, 0, 0);
  gdi::Bitmap image = Filled(16, 16, Rgb(0, 0, 0));
  gdi::Canvas canvas(image);
  e.PaintSurface(0, canvas);
  int red = 0;
  // Counting matches down a column leaves open on which row of each 8 the hatch line falls.
  for (int y = 0; y < 16; ++y) red += image.GetPixel(3, y) == Rgb(255, 0, 0);
  EXPECT_EQ(red, 2);  // one line per 8 rows
}
