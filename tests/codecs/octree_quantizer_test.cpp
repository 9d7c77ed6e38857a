/*
 * Reduces pictures to palettes and measures what is lost. With no more colours than the limit the
 * result must be exact; above it, the mean error has to stay under a bound that grows as the limit
 * shrinks. The display palette places the octree's colours between fixed entries, which is where
 * the limit of 236 comes from: 256 less ten at each end.
 */
#include "codecs/octree_quantizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "codec_fixtures.h"

using namespace lwhirl::codecs;
using gdi::Bitmap;
using gdi::Rgb;

TEST(OctreeQuantizer, FewColoursAreKeptExactly) {
  Bitmap picture(16, 16);
  const gdi::ColorRef colours[] = {Rgb(0, 0, 0), Rgb(255, 255, 255), Rgb(255, 0, 0), Rgb(1, 2, 3), Rgb(254, 255, 255)};
  // Stepping x moves the index by 3 modulo 5, so every row uses all five colours.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) picture.SetPixel(x, y, colours[(x * 3 + y) % 5]);
  // Comparing as sets leaves the palette's order open.
  std::vector<gdi::ColorRef> palette = OctreePalette(picture, 256);
  EXPECT_EQ(std::set<gdi::ColorRef>(palette.begin(), palette.end()),
            std::set<gdi::ColorRef>(std::begin(colours), std::end(colours)));
  Bitmap indexed = QuantizeToIndexed8(picture, 256);
  EXPECT_EQ(indexed.Format(), gdi::PixelFormat::Indexed8);
  EXPECT_TRUE(codec_test::SamePixels(picture, indexed));
}

TEST(OctreeQuantizer, ManyColoursReduceToTheLimitAndStayClose) {
  Bitmap picture = codec_test::MakeGradient(256, 128);  // thousands of colours
  for (int limit : {236, 64, 8}) {
    Bitmap indexed = QuantizeToIndexed8(picture, limit);
    EXPECT_LE(indexed.Palette().size(), static_cast<std::size_t>(limit));
    EXPECT_GE(indexed.Palette().size(), static_cast<std::size_t>(limit) * 3 / 4) << "most of the palette is used";
    double error = codec_test::MeanDifference(picture, indexed);
    // The bound is 256 / 4 / 4 = 16 for 64 colours and 32 for 8.
    EXPECT_LT(error, 256.0 / std::cbrt(limit) / 4) << limit << " colours";
  }
  // Fewer colours cost accuracy.
  EXPECT_LT(codec_test::MeanDifference(picture, QuantizeToIndexed8(picture, 236)),
            codec_test::MeanDifference(picture, QuantizeToIndexed8(picture, 16)));
  // A single colour merges everything into the mean.
  Bitmap two(2, 1);
  two.SetPixel(0, 0, Rgb(0, 0, 0));
  two.SetPixel(1, 0, Rgb(100, 200, 50));
  EXPECT_EQ(OctreePalette(two, 1), std::vector<gdi::ColorRef>{Rgb(50, 100, 25)});
}

TEST(OctreeQuantizer, DisplayPaletteKeepsTheStaticColoursAtBothEnds) {
  Bitmap picture = codec_test::MakeGradient(64, 64);
  std::vector<gdi::ColorRef> palette = JpegDisplayPalette(picture);
  ASSERT_EQ(palette.size(), 256u);
  EXPECT_EQ(palette[0], Rgb(0, 0, 0));
  EXPECT_EQ(palette[7], Rgb(192, 192, 192));
  EXPECT_EQ(palette[246], Rgb(255, 251, 240));
  EXPECT_EQ(palette[255], Rgb(255, 255, 255));
  std::vector<gdi::ColorRef> middle(palette.begin() + 10, palette.begin() + 246);
  std::vector<gdi::ColorRef> octree = OctreePalette(picture, 236);
  // The octree may return fewer than 236 colours, so only the front part of the middle is
  // compared.
  EXPECT_EQ(std::vector<gdi::ColorRef>(middle.begin(), middle.begin() + octree.size()), octree);
}
