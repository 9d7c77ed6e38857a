/*
 * Checks the bitmap operations and the canvas blits pixel by pixel against rows worked out by
 * hand. Inputs are tiny bitmaps whose pixels differ where it matters, and results are read back as
 * rows of colours or compared with a formula over x and y. Many expectations rest on new bitmaps
 * starting out white: a pixel that is not set counts as white input or as untouched output.
 */
#include "gdi/bitmap_ops.h"

#include <gtest/gtest.h>

#include <vector>

#include "gdi/bitmap.h"
#include "gdi/canvas.h"

using namespace gdi;

namespace {

constexpr ColorRef kWhite = Rgb(255, 255, 255);
constexpr ColorRef kBlack = Rgb(0, 0, 0);

// One pixel high and as wide as the list, so a stretch case can be written as a plain row of
// colours.
Bitmap Strip(const std::vector<ColorRef>& colors) {
  Bitmap b(static_cast<int>(colors.size()), 1);
  for (std::size_t i = 0; i < colors.size(); ++i) b.SetPixel(static_cast<int>(i), 0, colors[i]);
  return b;
}

std::vector<ColorRef> Row(const Bitmap& b, int y) {
  std::vector<ColorRef> out;
  for (int x = 0; x < b.Width(); ++x) out.push_back(b.GetPixel(x, y));
  return out;
}

}  // namespace

// Channels are inverted one by one: 10, 20, 30 become 245, 235, 225. Pixel 2 is left unset, so its
// white must turn black.
TEST(BitmapOps, InvertIsBitwiseNot) {
  Bitmap c(3, 1);
  c.SetPixel(0, 0, Rgb(10, 20, 30));
  c.SetPixel(1, 0, kBlack);
  Invert(c);
  EXPECT_EQ(Row(c, 0), (std::vector<ColorRef>{Rgb(245, 235, 225), kWhite, kBlack}));
  // Nine pixels need a second byte per row, and (8, 0) lies in it; its index starts as 1 for white
  // and must become 0.
  Bitmap m(9, 2, PixelFormat::Mono1);
  m.SetIndex(3, 1, 0);
  Invert(m);
  EXPECT_EQ(m.GetIndex(3, 1), 1);
  EXPECT_EQ(m.GetIndex(8, 0), 0);
  Bitmap empty;
  // A bitmap without pixels must pass through without a crash.
  Invert(empty);
}

TEST(BitmapOps, ImprintCutsTheTiledPatternIntoTheMask) {
  // Set bits count as white even when the palette says otherwise.
  Bitmap mono(2, 2, PixelFormat::Mono1);
  // The palette is swapped, index 1 being black, yet (0, 0) with index 1 has to act as white. The
  // bits 1 0 over 0 1, tiled across five columns, give the alternating rows expected below.
  mono.Palette() = {kWhite, kBlack};
  mono.SetIndex(0, 0, 1);
  mono.SetIndex(1, 0, 0);
  mono.SetIndex(0, 1, 0);
  mono.SetIndex(1, 1, 1);
  Bitmap colour(1, 2);
  colour.SetPixel(0, 0, Rgb(0, 0, 200));  // blue: stays inside where the mask is white
  colour.SetPixel(0, 1, Rgb(90, 0, 0));   // no blue
  struct Case {
    const Bitmap* pattern;
    std::vector<ColorRef> row0, row1;
  };
  const Case cases[] = {
      {&mono, {kWhite, kBlack, kWhite, kBlack, kWhite}, {kBlack, kWhite, kBlack, kWhite, kBlack}},
      {&colour, std::vector<ColorRef>(5, Rgb(0, 0, 200)), std::vector<ColorRef>(5, Rgb(90, 0, 0))},
  };
  for (const Case& c : cases) {
    Bitmap mask(5, 3);
    // Black ANDed with any pattern stays black, while a white mask pixel takes on the pattern's
    // own colour.
    mask.SetPixel(4, 2, kBlack);  // outside the letters stays outside
    ImprintAnd(mask, *c.pattern);
    EXPECT_EQ(Row(mask, 0), c.row0);
    EXPECT_EQ(Row(mask, 1), c.row1);
    EXPECT_EQ(Row(mask, 2).back(), kBlack);
    EXPECT_EQ(Row(mask, 2)[0], c.row0[0]);  // tiled on downwards
  }
}

TEST(BitmapOps, ViewsAndDisplayPixels) {
  Bitmap b(3, 4);
  b.SetPixel(2, 1, Rgb(1, 2, 3));
  ConstBitmapView v = View(b);
  EXPECT_EQ(v.width, 3);
  EXPECT_EQ(v.height, 4);
  // Equal pointers show that the view refers to the bitmap's own rows and copies nothing.
  for (int y = 0; y < 4; ++y) EXPECT_EQ(v.ScanLine(y), b.ScanLine(y));
  std::vector<std::uint32_t> px = DisplayPixels(b);
  ASSERT_EQ(px.size(), 12u);
  // Rows run from the top, so (2, 1) is at index 5. A pixel is opaque alpha, then red, green and
  // blue from the high byte down.
  EXPECT_EQ(px[1 * 3 + 2], 0xFF010203u);
  EXPECT_EQ(px[0], 0xFFFFFFFFu);
  Bitmap mono(2, 1, PixelFormat::Mono1);
  mono.SetIndex(0, 0, 0);
  EXPECT_EQ(DisplayPixels(mono), (std::vector<std::uint32_t>{0xFF000000u, 0xFFFFFFFFu}));
  EXPECT_TRUE(DisplayPixels(Bitmap()).empty());
  EXPECT_EQ(View(Bitmap()).top, nullptr);
}

// At 13 pixels no format fills its row exactly: 39 bytes, 13 bytes and 13 bits are padded to 40,
// 16 and 32 bits. The colours are ones the narrower format can hold, so the way back must be
// lossless.
TEST(BitmapOps, ConversionsRoundTripOnOddWidths) {
  Bitmap src(13, 3);
  for (int x = 0; x < 13; ++x) src.SetPixel(x, x % 3, x % 2 ? kBlack : Rgb(128, 128, 128));
  Bitmap grey = src.Converted(PixelFormat::Indexed8);
  EXPECT_EQ(grey.Converted(PixelFormat::Bgr24), src);
  Bitmap bw(13, 3);
  for (int x = 0; x < 13; ++x) bw.SetPixel(x, (x * 2) % 3, kBlack);
  EXPECT_EQ(bw.Converted(PixelFormat::Mono1).Converted(PixelFormat::Bgr24), bw);
}

// The expected values follow the pixel centres: target x reads source floor((x + 0.5) * source
// width / target width). Going from 4 to 2, x = 0 reads 1 and x = 1 reads 3; going from 3 to 2
// reads 0 and 2.
TEST(Blits, StretchSamplesTheNearestSourcePixel) {
  const ColorRef a = Rgb(1, 0, 0), b = Rgb(2, 0, 0), c = Rgb(3, 0, 0), d = Rgb(4, 0, 0);
  struct Case {
    std::vector<ColorRef> src;
    int width;  // destination width, negative mirrors
    std::vector<ColorRef> want;
  };
  const Case cases[] = {
      {{a, b, c, d}, 2, {b, d}},
      {{a, b}, 4, {a, a, b, b}},
      {{a, b}, -4, {b, b, a, a}},
      {{a, b, c}, 2, {a, c}},
      {{a, b, c}, 3, {a, b, c}},
  };
  for (const Case& k : cases) {
    Bitmap src = Strip(k.src);
    Bitmap dst(static_cast<int>(k.want.size()), 1);
    Canvas dc(dst);
    // A negative width runs leftwards from x, so the mirrored case starts at the right edge, 4, to
    // cover columns 3 down to 0.
    const int x = k.width < 0 ? -k.width : 0;
    dc.StretchBlt(x, 0, k.width, 1, src, 0, 0, src.Width(), 1);
    EXPECT_EQ(Row(dst, 0), k.want) << k.width;
  }
  // Halving 425 x 212 gives 212 x 106 from the odd rows and columns.
  Bitmap big(425, 212);
  for (int y = 0; y < 212; ++y)
    for (int x = 0; x < 425; ++x) big.SetPixel(x, y, Rgb(x & 255, y, x >> 8));
  Bitmap half(212, 106);
  Canvas dc(half);
  dc.StretchBlt(0, 0, 212, 106, big, 0, 0, 425, 212);
  // For 425 to 212 the centre rule gives 2x + 1 + (2x + 1) / 424, and the fraction stays below 1
  // up to x = 211, so the column is 2x + 1.
  for (int y = 0; y < 106; ++y)
    for (int x = 0; x < 212; ++x) ASSERT_EQ(half.GetPixel(x, y), big.GetPixel(2 * x + 1, 2 * y + 1)) << x << "," << y;
}

TEST(Blits, TileAndBitBltPlaceTheSourceByColumnsAndRows) {
  Bitmap tile(3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) tile.SetPixel(x, y, Rgb(x, y, 7));
  struct Case {
    int columns, rows;
    int coveredW, coveredH;
  };
  // The counts are those of whole tiles, and one more is laid to cover the remainder: 10 / 3 = 3
  // means 4 tiles, 12 pixels cut to 10. Zero therefore still lays one tile, and -1 lays none.
  const Case cases[] = {{10 / 3, 5 / 2, 10, 5}, {1, 1, 6, 4}, {0, 0, 3, 2}, {-1, 3, 0, 0}};
  for (const Case& c : cases) {
    Bitmap dst(10, 5);
    Canvas dc(dst);
    dc.TileBlt(tile, c.columns, c.rows);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 10; ++x) {
        const bool covered = x < c.coveredW && y < c.coveredH;
        ASSERT_EQ(dst.GetPixel(x, y), covered ? tile.GetPixel(x % 3, y % 2) : kWhite) << x << "," << y;
      }
  }
  // BitBlt: only the part where both source and target exist; palette sources by colour.
  Bitmap mono(4, 4, PixelFormat::Mono1);
  mono.Fill(kBlack);
  Bitmap dst(5, 5);
  Canvas dc(dst);
  // Source columns 1 to 3 land on 3 to 5 and rows 0 to 3 on -1 to 2; cut to the target, that
  // leaves columns 3 and 4 of rows 0 to 2.
  dc.BitBlt(3, -1, 10, 10, mono, 1, 0);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(dst.GetPixel(x, y), x >= 3 && y < 3 ? kBlack : kWhite) << x << "," << y;
  dc.BitBlt(0, 0, 5, 5, mono, 0, 0, DSTINVERT);  // needs no source: the whole rectangle
  EXPECT_EQ(dst.GetPixel(0, 0), kBlack);
  EXPECT_EQ(dst.GetPixel(4, 0), kWhite);
  // (4, 4) lies beyond the 4 x 4 source, so its change shows that the rectangle was not cut to the
  // source.
  EXPECT_EQ(dst.GetPixel(4, 4), kBlack);
}
