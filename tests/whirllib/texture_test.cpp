// What the library's pictures promise: textures tile without a seam, are not flat and show
// their typical colour in the corner; gradient samples show what their preset paints; the
// colour map's halves are light and dark.
#include <gtest/gtest.h>

#include <cmath>

#include "library_fixture.h"
#include "tools/utils.h"
#include "whirllib/gradient_presets.h"

using namespace lwhirl;
using namespace lwhirl::whirllib;

namespace {

int Diff(gdi::ColorRef a, gdi::ColorRef b) {
  return std::abs(gdi::RValue(a) - gdi::RValue(b)) + std::abs(gdi::GValue(a) - gdi::GValue(b)) +
         std::abs(gdi::BValue(a) - gdi::BValue(b));
}

struct Stats {
  double mean[3] = {};
  double deviation = 0;  // RMS distance from the mean colour
  // Mean differences across lines between columns (rows) x and x + 1: the wrap from the last
  // to the first, and the largest of the other lines on the JPEG's 8 x 8 block boundaries,
  // where the coding leaves the same small steps as at the wrap.
  double seamColumns = 0, seamRows = 0;
  double innerColumns = 0, innerRows = 0;
};

Stats Measure(const gdi::Bitmap& b) {
  const int w = b.Width(), h = b.Height();
  Stats s;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      gdi::ColorRef c = b.GetPixel(x, y);
      s.mean[0] += gdi::RValue(c);
      s.mean[1] += gdi::GValue(c);
      s.mean[2] += gdi::BValue(c);
    }
  for (double& m : s.mean) m /= static_cast<double>(w) * h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      gdi::ColorRef c = b.GetPixel(x, y);
      const double dr = gdi::RValue(c) - s.mean[0], dg = gdi::GValue(c) - s.mean[1], db = gdi::BValue(c) - s.mean[2];
      s.deviation += dr * dr + dg * dg + db * db;
    }
  s.deviation = std::sqrt(s.deviation / (static_cast<double>(w) * h));
  for (int x = 7; x < w; x += 8) {
    double sum = 0;
    for (int y = 0; y < h; ++y) sum += Diff(b.GetPixel(x, y), b.GetPixel((x + 1) % w, y));
    (x == w - 1 ? s.seamColumns : s.innerColumns) = std::max(x == w - 1 ? 0.0 : s.innerColumns, sum / h);
  }
  for (int y = 7; y < h; y += 8) {
    double sum = 0;
    for (int x = 0; x < w; ++x) sum += Diff(b.GetPixel(x, y), b.GetPixel(x, (y + 1) % h));
    (y == h - 1 ? s.seamRows : s.innerRows) = std::max(y == h - 1 ? 0.0 : s.innerRows, sum / w);
  }
  return s;
}

using TextureTest = LinkedLibraryTest;

TEST_F(TextureTest, EveryTextureTilesWithoutSeamIsNotFlatAndShowsItsTypicalColourInTheCorner) {
  ASSERT_GE(TextureCount(), 54);
  for (int k = 1; k <= TextureCount(); ++k) {
    const std::string name = NumberedName("JPG_", k);
    SCOPED_TRACE(name);
    const gdi::Bitmap tile = LoadResourceJpeg(name);
    const Stats s = Measure(tile);
    const gdi::ColorRef corner = tile.GetPixel(0, 0);
    const double cr = gdi::RValue(corner) - s.mean[0], cg = gdi::GValue(corner) - s.mean[1],
                 cb = gdi::BValue(corner) - s.mean[2];
    // A seam would stand out from every line inside; JPEG coding alone leaves it among them.
    EXPECT_LE(s.seamColumns, 1.3 * s.innerColumns + 1);
    EXPECT_LE(s.seamRows, 1.3 * s.innerRows + 1);
    EXPECT_GE(s.deviation, 5.0) << "a flat texture";
    // Where every colour is far from the mean (a rainbow), the corner may be as far as most.
    EXPECT_LE(std::sqrt(cr * cr + cg * cg + cb * cb), std::max(32.0, 0.8 * s.deviation));
  }
}

}  // namespace

namespace {

TEST_F(TextureTest, GradientSamplesShowWhatTheirPresetPaints) {
  for (int k = 0; k < kGradientPresetCount; ++k) {
    SCOPED_TRACE(k + 1);
    const GradientPreset& p = kGradientPresets[static_cast<std::size_t>(k)];
    const gdi::Bitmap sample = LoadResourceBitmap(NumberedName("farbverl_", k + 1));
    ASSERT_EQ(sample.Width(), kSwatchWidth);
    ASSERT_EQ(sample.Height(), kSwatchHeight);
    TColor slots[11] = {};
    std::copy(p.colors, p.colors + p.count, slots);
    // The two straight styles by the colour function itself: top to bottom, left to right.
    if (p.style == 1 || p.style == 2)
      for (int y = 0; y < kSwatchHeight; ++y)
        for (int x = 0; x < kSwatchWidth; ++x) {
          const TColor expected = p.style == 1 ? GradientColor(slots, p.count, p.repeat, kSwatchHeight - 1, y)
                                               : GradientColor(slots, p.count, p.repeat, kSwatchWidth, x);
          ASSERT_EQ(sample.GetPixel(x, y), expected) << x << "," << y;
        }
    // Every style as the background of a picture of the sample's size gets it.
    EXPECT_EQ(sample, PaintGradientBitmap(slots, p.count, p.angle, p.repeat, kSwatchWidth, kSwatchHeight,
                                          {0, 0, kSwatchWidth, kSwatchHeight}, p.style, false));
  }
}

TEST_F(TextureTest, ColorMapIsLightAboveAndDarkBelow) {
  const gdi::Bitmap map = LoadResourceBitmap("ColorMap");
  ASSERT_FALSE(map.Empty());
  auto lightness = [&](int y0, int y1) {
    double sum = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < map.Width(); ++x) {
        const gdi::ColorRef c = map.GetPixel(x, y);
        sum += 0.299 * gdi::RValue(c) + 0.587 * gdi::GValue(c) + 0.114 * gdi::BValue(c);
      }
    return sum / ((y1 - y0) * map.Width());
  };
  const int half = map.Height() / 2;
  // The random colours take text colours from one half and backgrounds from the other.
  EXPECT_GT(lightness(0, half), 150);
  EXPECT_LT(lightness(half, map.Height()), 110);
  // Every hue is there: the middle row runs through pure red, green and blue.
  bool red = false, green = false, blue = false;
  for (int x = 0; x < map.Width(); ++x) {
    const gdi::ColorRef c = map.GetPixel(x, half);
    red |= gdi::RValue(c) > 200 && gdi::GValue(c) < 60 && gdi::BValue(c) < 60;
    green |= gdi::GValue(c) > 200 && gdi::RValue(c) < 60 && gdi::BValue(c) < 60;
    blue |= gdi::BValue(c) > 200 && gdi::RValue(c) < 60 && gdi::GValue(c) < 60;
  }
  EXPECT_TRUE(red && green && blue);
}

}  // namespace
