#include <gtest/gtest.h>

#include <array>
#include <map>
#include <vector>

#include "base/error.h"
#include "bevel_test_masks.h"
#include "engine/surface_fill.h"
#include "engine/vuzu_do.h"
#include "tools/random.h"

using namespace lwhirl;
using namespace bevel_test;
using gdi::Rgb;

namespace {

constexpr int kW = 40, kH = 30;
constexpr TColor kText = Rgb(0, 127, 255);

TColor PixelAt(const gdi::Bitmap& image, int x, int row) {
  const std::uint8_t* p = image.Row(row) + x * 3;
  return Rgb(p[2], p[1], p[0]);
}

gdi::Bitmap Background(TColor c, int w = kW, int h = kH) {
  gdi::Bitmap image(w, h);
  image.Fill(c);
  return image;
}

// The mask, the distance map and the profile table as the render pipeline prepares them.
void Prepare(TVuzuDO& e, const gdi::Bitmap& mask) {
  e.BuildDistanceMap(mask);
  e.BuildProfileTable();
}

gdi::Bitmap VerticalStroke() {
  gdi::Bitmap mask = BlackMask(kW, kH);
  FillRect(mask, 15, 8, 24, 21);  // width 10
  return mask;
}

}  // namespace

// A flat profile without opacity gives exactly the fill colours, for a bevel zone covering the
// whole letter and for one covering part of it; pixels outside the letters stay as they were.
TEST(CompositeText, FlatProfileGivesExactlyTheFillColours) {
  for (int bevelSize : {100, 40}) {
    {
      SCOPED_TRACE(testing::Message() << "size " << bevelSize);
      TVuzuDO e({0, 0, kW, kH});
      e.EnsureBevel();
      e.Bevel.BevelSize = bevelSize;
      e.SmoothFont = 0;
      e.TextSurface.Kind = 1;
      e.TextSurface.VerlaufStyle = 2;
      e.TextSurface.VerlaufColors[0] = Rgb(0, 0, 0);
      e.TextSurface.VerlaufColors[1] = Rgb(255, 255, 255);
      gdi::Bitmap mask = BlackMask(kW, kH);
      FillRect(mask, 6, 6, 33, 23);  
      Prepare(e, mask);
      gdi::Bitmap image = Background(Rgb(50, 60, 70));
      e.CompositeText(image);
      const TextBox b = e.TextBounds;
      TextColorFunction fill(e.TextSurface, b.MaxX - b.MinX, b.MaxY - b.MinY, 0);
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
          const bool inside = x >= 6 && x <= 33 && y >= 6 && y <= 23;
          ASSERT_EQ(PixelAt(image, x, y), inside ? fill(x - b.MinX, y - b.MinY, 0) : Rgb(50, 60, 70)) << x << "," << y;
        }
    }
  }
}

// A straight segment from height 500 to 1000 with the background as fill: over a stroke of
// width 10 (zone 6, h = 19) the slope is round(-500 / 1000 * 19 * 6) = -57. With the light at -90
// degrees the left edge (normal angle near pi) darkens grey 128 by 57 and the right edge (near 0)
// brightens it; turning the light by 180 degrees swaps every offset.
TEST(CompositeText, BackgroundZoneIsLitByTheBevel) {
  auto render = [](int angle) {
    TVuzuDO e({0, 0, kW, kH});
    e.Bevel.BevelSegments[0].SegmentShape = 1;
    e.Bevel.BevelSegmentCount = 1;
    e.Bevel.BevelSegments[1] = {};
    e.Bevel.BevelSegments[1].X = 1000;
    e.Bevel.BevelSegments[1].Y = 1000;
    e.Bevel.BevelSegments[1].SegmentShape = 1;
    e.Bevel.BevelSegments[1].SegmentFill = 1;
    e.Bevel.BevelAngle = angle;
    e.SmoothFont = 0;
    Prepare(e, VerticalStroke());
    EXPECT_EQ(e.ProfileSlope[1], -57);
    gdi::Bitmap image = Background(Rgb(128, 128, 128));
    e.CompositeText(image);
    return image;
  };
  const gdi::Bitmap lit = render(-90);
  EXPECT_EQ(PixelAt(lit, 15, 15), Rgb(71, 71, 71));
  EXPECT_EQ(PixelAt(lit, 24, 15), Rgb(185, 185, 185));
  EXPECT_EQ(PixelAt(lit, 14, 15), Rgb(128, 128, 128));

  const gdi::Bitmap turned = render(90);
  int lightPixels = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const int a = lit.Row(y)[x * 3] - 128, b = turned.Row(y)[x * 3] - 128;
      ASSERT_EQ(a, -b) << x << "," << y;
      lightPixels += a != 0;
    }
  EXPECT_GT(lightPixels, 20);
}

// Opacity of the zones (segment 1) and of the inside beyond the zone (record 0), blended over
// a background of 200: a = round(256 * (100 - T) / 100), channel = ((256 - a) * old + a * new) div 256.
TEST(CompositeText, TransparencyBlendsWithTheBackground) {
  struct Case {
    int zoneT, insideT;
    TColor zone, inside;  // colours at distance 1 (zone) and 5 (inside)
  };
  const Case cases[] = {
      {0, 0, kText, kText},
      {50, 25, Rgb(100, 163, 227), Rgb(50, 145, 241)},
      {100, 0, Rgb(200, 200, 200), kText},
      {0, 100, kText, Rgb(200, 200, 200)},
      {250, 0, Rgb(200, 200, 200), kText},  // beyond full transparency counts as full
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.zoneT << "/" << c.insideT);
    TVuzuDO e({0, 0, kW, kH});
    e.EnsureBevel();
    e.Bevel.BevelSize = 50;  // zone width round(6 * 0.5) = 3: distances 1 and 2
    e.Bevel.BevelSegments[1].SegmentTransparency = static_cast<std::uint8_t>(c.zoneT);
    e.Bevel.BevelSegments[0].SegmentTransparency = static_cast<std::uint8_t>(c.insideT);
    e.SmoothFont = 0;
    Prepare(e, VerticalStroke());
    ASSERT_EQ(MapAt(e, kW, 15, 15), 1);
    ASSERT_EQ(MapAt(e, kW, 19, 15), 5);
    gdi::Bitmap image = Background(Rgb(200, 200, 200));
    e.CompositeText(image);
    EXPECT_EQ(PixelAt(image, 15, 15), c.zone);
    EXPECT_EQ(PixelAt(image, 19, 15), c.inside);
  }
}

TEST(CompositeText, ZoneFillsTakeTheSegmentsOwnColour) {
  TVuzuDO e({0, 0, kW, kH});
  e.EnsureBevel();
  e.Bevel.BevelSegmentCount = 2;
  e.Bevel.BevelSegments[1] = {};
  e.Bevel.BevelSegments[1].X = 500;
  e.Bevel.BevelSegments[1].Y = 500;
  e.Bevel.BevelSegments[1].SegmentShape = 1;
  e.Bevel.BevelSegments[1].SegmentFill = 2;
  e.Bevel.BevelSegments[1].SegmentColor = Rgb(10, 200, 30);
  e.Bevel.BevelSegments[2] = e.Bevel.BevelSegments[1];
  e.Bevel.BevelSegments[2].X = 1000;
  e.Bevel.BevelSegments[2].SegmentFill = 0;
  e.SmoothFont = 0;
  Prepare(e, VerticalStroke());  // zone 6: segment 1 covers distances 0..3, segment 2 4..6
  gdi::Bitmap image = Background(Rgb(255, 255, 255));
  e.CompositeText(image);
  const std::array<TColor, 10> expected = {Rgb(10, 200, 30), Rgb(10, 200, 30), Rgb(10, 200, 30), kText, kText,
                                           kText,            kText,            Rgb(10, 200, 30), Rgb(10, 200, 30), Rgb(10, 200, 30)};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(PixelAt(image, 15 + i, 15), expected[static_cast<std::size_t>(i)]) << i;
}

// Erosion from the inside (OutlineInner 5) keeps no pixel deeper than 4 and a share of the edge
// pixels that shrinks with depth; from the edge (-5) it is the other way round. The seed is fixed,
// so every render erodes the same pixels, whatever the generator held before.
TEST(CompositeText, ErosionIsDepthDependentAndRepeatable) {
  struct Case {
    int inner;
    bool deepKept;
  };
  for (Case c : {Case{5, false}, Case{-5, true}}) {
    SCOPED_TRACE(c.inner);
    auto render = [&](std::uint32_t seedBefore) {
      TVuzuDO e({0, 0, kW, kH});
      e.OutlineInner = static_cast<std::int16_t>(c.inner);
      e.EnsureBevel();
      e.SmoothFont = 0;
      gdi::Bitmap mask = BlackMask(kW, kH);
      FillRect(mask, 6, 4, 33, 25);  // deep enough for distances up to 11
      Prepare(e, mask);
      RandomSeed = seedBefore;
      gdi::Bitmap image = Background(Rgb(255, 255, 255));
      e.CompositeText(image);
      std::map<int, std::pair<int, int>> keptOfDepth;  // depth -> (kept, all)
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
          const int P = MapAt(e, kW, x, y);
          if (P == 0) continue;
          auto& k = keptOfDepth[P];
          k.first += PixelAt(image, x, y) == kText;
          k.second += 1;
        }
      return std::pair{image, keptOfDepth};
    };
    auto [image, kept] = render(7);
    EXPECT_EQ(render(123456).first, image);
    ASSERT_GE(kept.size(), 8u);
    for (const auto& [depth, count] : kept) {
      SCOPED_TRACE(depth);
      if (c.inner > 0 && depth >= 5) {
        EXPECT_EQ(count.first, 0);
      }
      if (c.inner < 0 && depth >= 4) {
        EXPECT_EQ(count.first, count.second);
      }
    }
    const double share1 = static_cast<double>(kept[1].first) / kept[1].second;
    const double share3 = static_cast<double>(kept[3].first) / kept[3].second;
    EXPECT_GT(share1, 0.0);
    EXPECT_LT(share1, 1.0);
    if (c.inner > 0)
      EXPECT_GT(share1, share3);
    else
      EXPECT_LT(share1, share3);
  }
}

// Smoothing averages pixels with more than three window pixels across an edge: on a rectangle
// only its corners, (9 * centre + neighbours) div 17 with five white neighbours.
TEST(CompositeText, SmoothingAveragesTheCornersOnly) {
  for (int smooth : {0, 1}) {
    SCOPED_TRACE(smooth);
    TVuzuDO e({0, 0, kW, kH});
    e.SmoothFont = static_cast<std::uint8_t>(smooth);
    gdi::Bitmap mask = BlackMask(kW, kH);
    FillRect(mask, 10, 8, 29, 21);
    Prepare(e, mask);  // no bevel: the letters hold 255
    gdi::Bitmap image = Background(Rgb(255, 255, 255));
    e.CompositeText(image);
    const TColor corner = smooth ? Rgb(75, 164, 255) : kText;
    for (auto [x, y] : {std::pair{10, 8}, std::pair{29, 8}, std::pair{10, 21}, std::pair{29, 21}})
      EXPECT_EQ(PixelAt(image, x, y), corner) << x << "," << y;
    EXPECT_EQ(PixelAt(image, 11, 8), kText);
    EXPECT_EQ(PixelAt(image, 10, 9), kText);
    EXPECT_EQ(PixelAt(image, 9, 8), Rgb(255, 255, 255));
    EXPECT_EQ(PixelAt(image, 9, 7), Rgb(255, 255, 255));
  }
}

// The coverage export marks edge pixels in the distance map instead of smoothing: letter pixels
// with more than three outside window pixels become 254, outside pixels with more than three
// letter pixels 253.
TEST(CompositeText, CoverageExportMarksEdgesInsteadOfSmoothing) {
  TVuzuDO e({0, 0, kW, kH});
  e.SmoothFont = 1;
  e.ExportAlpha = 3;
  gdi::Bitmap mask = BlackMask(kW, kH);
  FillRect(mask, 10, 8, 29, 21);
  mask.Row(15)[20 * 3] = 0;  // a one-pixel hole
  Prepare(e, mask);
  ASSERT_TRUE(e.ShadowMask.empty());
  gdi::Bitmap image = Background(Rgb(255, 255, 255));
  e.CompositeText(image);
  EXPECT_EQ(e.ShadowMask, std::vector<std::uint8_t>(kW * (kH + 1) + 4, 0));
  for (auto [x, y] : {std::pair{10, 8}, std::pair{29, 8}, std::pair{10, 21}, std::pair{29, 21}}) {
    EXPECT_EQ(MapAt(e, kW, x, y), 254) << x << "," << y;
    EXPECT_EQ(PixelAt(image, x, y), kText);  // not smoothed
  }
  EXPECT_EQ(MapAt(e, kW, 20, 15), 253);
  EXPECT_EQ(MapAt(e, kW, 11, 8), 255);
  EXPECT_EQ(MapAt(e, kW, 9, 8), 0);
  int marks = 0;
  for (std::uint8_t v : e.DistanceMap) marks += v == 253 || v == 254;
  EXPECT_EQ(marks, 5);

  // An existing shadow mask is kept.
  TVuzuDO s({0, 0, kW, kH});
  s.ExportAlpha = 3;
  Prepare(s, mask);
  s.ShadowMask.assign(kW * (kH + 1) + 4, 77);
  gdi::Bitmap second = Background(Rgb(255, 255, 255));
  s.CompositeText(second);
  EXPECT_EQ(s.ShadowMask[100], 77);
}

TEST(CompositeText, TextureStartsAtTheTextBoxBottomLeft) {
  TVuzuDO e({0, 0, kW, kH});
  e.SmoothFont = 0;
  e.TextSurface.Kind = 0;
  e.TextSurface.Texture = gdi::Bitmap(4, 3);
  for (int r = 0; r < 3; ++r)
    for (int x = 0; x < 4; ++x) {
      std::uint8_t* p = e.TextSurface.Texture.Row(r) + x * 3;
      p[0] = static_cast<std::uint8_t>(x);
      p[1] = static_cast<std::uint8_t>(r);
      p[2] = 9;
    }
  gdi::Bitmap mask = BlackMask(kW, kH);
  FillRect(mask, 7, 5, 30, 20);
  Prepare(e, mask);
  gdi::Bitmap image = Background(Rgb(255, 255, 255));
  e.CompositeText(image);
  for (int y = 5; y <= 20; ++y)
    for (int x = 7; x <= 30; ++x) ASSERT_EQ(PixelAt(image, x, y), Rgb(9, (y - 5) % 3, (x - 7) % 4)) << x << "," << y;
}

TEST(CompositeText, BadInputNeverFails) {
  // No distance map for this image: a pipeline fault, reported.
  TVuzuDO e({0, 0, kW, kH});
  gdi::Bitmap image = Background(Rgb(1, 2, 3));
  EXPECT_THROW(e.CompositeText(image), Error);

  // Tiny images, an empty mask and a bevel without its normal map leave the image as it was.
  for (auto [w, h] : {std::pair{1, 1}, std::pair{3, 2}, std::pair{kW, kH}}) {
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    TVuzuDO t({0, 0, w, h});
    t.EnsureBevel();
    gdi::Bitmap mask = BlackMask(w, h);
    FillRect(mask, 0, 0, w - 1, h - 1);
    if (w == kW) mask.Fill(0);
    Prepare(t, mask);
    gdi::Bitmap img = Background(Rgb(1, 2, 3), w, h);
    t.CompositeText(img);
    EXPECT_EQ(img, Background(Rgb(1, 2, 3), w, h));
  }
  TVuzuDO n({0, 0, kW, kH});
  n.EnsureBevel();
  Prepare(n, VerticalStroke());
  n.NormalMap.clear();
  n.SmoothFont = 0;
  gdi::Bitmap img = Background(Rgb(1, 2, 3));
  n.CompositeText(img);
  EXPECT_EQ(PixelAt(img, 15, 15), kText);
}

// Whatever the shape, outer width and pass, the composite writes only inside the text box and
// its one-pixel rim.
TEST(CompositeText, RandomShapesStayInsideTheTextBox) {
  std::uint32_t seed = 777;
  for (auto [w, h] : {std::pair{7, 6}, std::pair{40, 30}, std::pair{63, 17}}) {
    for (int addPixel : {0, 3, 50}) {
      for (int exportAlpha : {0, 3}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h << " add " << addPixel << " export " << exportAlpha);
        TVuzuDO e({0, 0, w, h});
        e.Bevel.BevelSegments[0].SegmentShape = 1;
        e.Bevel.BevelSegmentCount = 2;
        e.Bevel.BevelSegments[1].X = 300;
        e.Bevel.BevelSegments[1].Y = 1000;
        e.Bevel.BevelSegments[1].SegmentShape = 2;
        e.Bevel.BevelSegments[1].SegmentFill = 1;
        e.Bevel.BevelSegments[2].X = 1000;
        e.Bevel.BevelSegments[2].Y = 200;
        e.Bevel.BevelSegments[2].SegmentShape = 1;
        e.Bevel.BevelSegments[2].SegmentTransparency = 40;
        e.Bevel.BevelAddPixel = addPixel;
        e.OutlineInner = -3;
        e.ExportAlpha = static_cast<std::uint8_t>(exportAlpha);
        Prepare(e, RandomRectangles(w, h, seed));
        gdi::Bitmap image = Background(Rgb(90, 90, 90), w, h);
        e.CompositeText(image);
        const TextBox b = e.TextBounds;
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) {
            const bool reach = x >= b.MinX - 1 && x <= b.MaxX + 1 && y >= b.MinY - 1 && y <= b.MaxY + 1;
            if (!reach) {
              ASSERT_EQ(PixelAt(image, x, y), Rgb(90, 90, 90)) << x << "," << y;
            }
          }
      }
    }
  }
}
