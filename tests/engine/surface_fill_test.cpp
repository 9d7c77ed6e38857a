#include "engine/surface_fill.h"

#include <gtest/gtest.h>

#include "tools/utils.h"

using namespace lwhirl;
using gdi::Rgb;

namespace {

constexpr TColor kBlack = Rgb(0, 0, 0);
constexpr TColor kWhite = Rgb(255, 255, 255);
constexpr TColor kRed = Rgb(255, 0, 0);
constexpr TColor kLeak = Rgb(1, 2, 3);  // in the slot after the colours in use

TSurface Gradient(int style, int count = 2, int repeat = 0, int angle = 45) {
  TSurface s;
  s.Kind = 1;
  s.VerlaufStyle = style;
  s.VerlaufCount = count;
  s.VerlaufRepeat = repeat;
  s.VerlaufAngle = angle;
  s.VerlaufColors[0] = kBlack;
  s.VerlaufColors[1] = kWhite;
  s.VerlaufColors[2] = count > 2 ? kRed : kLeak;
  s.VerlaufColors[3] = kLeak;
  return s;
}

constexpr int kW = 40, kH = 30;  // the text box: max - min

}  // namespace

TEST(TextColor, PlainKindsAndStylesWithoutGradient) {
  struct Case {
    int kind, style;
    TColor expected;
  };
  TSurface base = Gradient(1);
  base.Color = Rgb(0, 127, 255);
  const Case cases[] = {
      {2, 1, Rgb(0, 127, 255)},  // plain colour
      {3, 1, Rgb(0, 127, 255)},  // a hatch has no colour of its own for the letters
      {1, 0, kBlack},            // single: the first colour
      {1, 9, kBlack},            // an unknown style, too
      {0, 1, Rgb(0, 127, 255)},  // a texture kind without a picture keeps the plain colour
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " style " << c.style);
    TSurface s = base;
    s.Kind = static_cast<std::uint8_t>(c.kind);
    s.VerlaufStyle = c.style;
    TextColorFunction fn(s, kW, kH, 10);
    for (int y : {0, 7, kH})
      for (int x : {0, 13, kW}) EXPECT_EQ(fn(x, y, 3), c.expected);
  }
}

// Rows count from the box's bottom, so the vertical gradient starts at the top row (y = h).
TEST(TextColor, VerticalAndHorizontalRunAcrossTheBox) {
  TextColorFunction vertical(Gradient(1), kW, kH, 0);
  EXPECT_EQ(vertical(5, kH, 0), kBlack);
  EXPECT_EQ(vertical(5, kH / 2, 0), Rgb(127, 127, 127));
  EXPECT_EQ(vertical(5, 0, 0), kWhite);

  TextColorFunction horizontal(Gradient(2), kW, kH, 0);
  EXPECT_EQ(horizontal(0, 3, 0), kBlack);
  EXPECT_EQ(horizontal(kW / 2, 3, 0), Rgb(127, 127, 127));
  EXPECT_EQ(horizontal(kW, 3, 0), kWhite);

  // One repetition: the second colour at the middle row and back to the first at the bottom.
  TextColorFunction repeated(Gradient(1, 2, 1), kW, kH, 0);
  EXPECT_EQ(repeated(5, kH, 0), kBlack);
  EXPECT_EQ(repeated(5, kH / 2, 0), kWhite);
  EXPECT_EQ(repeated(5, 0, 0), kBlack);
}

TEST(TextColor, AngledAtNinetyAndZeroEqualsVerticalAndHorizontal) {
  struct Case {
    int angle, sameAsStyle;
  };
  for (Case c : {Case{90, 1}, Case{0, 2}}) {
    SCOPED_TRACE(c.angle);
    for (int repeat : {0, 2}) {
      TextColorFunction angled(Gradient(5, 3, repeat, c.angle), kW, kH, 0);
      TextColorFunction plain(Gradient(c.sameAsStyle, 3, repeat), kW, kH, 0);
      for (int y = 0; y <= kH; ++y)
        for (int x = 0; x <= kW; ++x) ASSERT_EQ(angled(x, y, 0), plain(x, y, 0)) << x << "," << y;
    }
  }
}

// Along an angled gradient the colour is constant on the lines across its direction.
TEST(TextColor, AngledGradientIsConstantAcrossItsDirection) {
  TextColorFunction at45(Gradient(5, 3, 0, 45), kW, kH, 0);
  TextColorFunction at135(Gradient(5, 3, 0, 135), kW, kH, 0);
  int changes = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      ASSERT_EQ(at45(x, y + 1, 0), at45(x + 1, y, 0)) << x << "," << y;
      ASSERT_EQ(at135(x, y, 0), at135(x + 1, y + 1, 0)) << x << "," << y;
      changes += at45(x, y, 0) != at45(x + 1, y, 0);
    }
  EXPECT_GT(changes, 0);
  // At 45 degrees the run starts at the bottom-left corner, at 135 at the bottom-right one.
  EXPECT_EQ(at45(0, 0, 0), kBlack);
  EXPECT_EQ(at135(kW, 0, 0), kBlack);
}

TEST(TextColor, RectangularAndEllipticAreMirrorSymmetric) {
  for (int style : {3, 4}) {
    SCOPED_TRACE(style);
    TextColorFunction fn(Gradient(style, 3), kW, kH, 0);
    for (int y = 0; y <= kH; ++y)
      for (int x = 0; x <= kW; ++x) {
        ASSERT_EQ(fn(x, y, 0), fn(kW - x, y, 0)) << x << "," << y;
        ASSERT_EQ(fn(x, y, 0), fn(x, kH - y, 0)) << x << "," << y;
      }
  }
  // Rectangular runs from the border (first colour) to the centre (last colour).
  TextColorFunction rect(Gradient(3), kW, kH, 0);
  EXPECT_EQ(rect(0, kH / 2, 0), kBlack);
  EXPECT_EQ(rect(kW / 2, 0, 0), kBlack);
  EXPECT_EQ(rect(kW / 2, kH / 2, 0), kWhite);
  // Elliptic runs from the centre outwards; the corners lie past the run and keep its last colour
  // instead of reaching into the unused slots.
  TextColorFunction ellipse(Gradient(4), kW, kH, 0);
  EXPECT_EQ(ellipse(kW / 2, kH / 2, 0), kBlack);
  EXPECT_EQ(ellipse(0, 0, 0), kWhite);
  EXPECT_EQ(ellipse(kW, kH, 0), kWhite);
}

TEST(TextColor, ContourFollowsTheDistanceUpToItsLength) {
  TextColorFunction fn(Gradient(6), kW, kH, 10);
  EXPECT_EQ(fn(3, 4, 0), kBlack);
  EXPECT_EQ(fn(3, 4, 5), Rgb(127, 127, 127));
  EXPECT_EQ(fn(30, 1, 5), Rgb(127, 127, 127));  // the position in the box does not matter
  EXPECT_EQ(fn(3, 4, 10), kWhite);
  EXPECT_EQ(fn(3, 4, 200), kWhite);
  // The run is at least as long as the colours need: three colours over a zone of 0.
  TextColorFunction shortRun(Gradient(6, 3), kW, kH, 0);
  EXPECT_EQ(shortRun(0, 0, 1), kWhite);
  EXPECT_EQ(shortRun(0, 0, 2), kRed);
  EXPECT_EQ(shortRun(0, 0, 9), kRed);
}

TEST(TextColor, TextureIsTiledFromTheBoxBottomLeft) {
  TSurface s;
  s.Kind = 0;
  s.Texture = gdi::Bitmap(3, 2);
  for (int r = 0; r < 2; ++r)
    for (int x = 0; x < 3; ++x) {
      std::uint8_t* p = s.Texture.Row(r) + x * 3;
      p[0] = static_cast<std::uint8_t>(10 * x);       // blue
      p[1] = static_cast<std::uint8_t>(100 + r);      // green
      p[2] = static_cast<std::uint8_t>(200 + x + r);  // red
    }
  TextColorFunction fn(s, kW, kH, 0);
  for (int y = 0; y <= 7; ++y)
    for (int x = 0; x <= 8; ++x) {
      const int tx = x % 3, tr = y % 2;
      ASSERT_EQ(fn(x, y, 0), Rgb(200 + tx + tr, 100 + tr, 10 * tx)) << x << "," << y;
    }
}

// A box of a single pixel has runs of length 0: every style falls back to the first colour, and
// boxes of one row or one column give colours without failing.
// A palette texture is read through its colours; rows still count from its bottom row.
TEST(TextColor, PaletteTextureIsReadInColour) {
  TSurface s;
  s.Kind = 0;
  s.Texture = gdi::Bitmap(2, 2, gdi::PixelFormat::Indexed8);
  s.Texture.SetIndex(0, 0, 10);  // top row, in picture coordinates
  s.Texture.SetIndex(1, 0, 20);
  s.Texture.SetIndex(0, 1, 30);  // bottom row
  s.Texture.SetIndex(1, 1, 40);
  TextColorFunction fn(s, kW, kH, 0);
  EXPECT_EQ(fn(0, 0, 0), s.Texture.GetPixel(0, 1));
  EXPECT_EQ(fn(1, 0, 0), s.Texture.GetPixel(1, 1));
  EXPECT_EQ(fn(0, 1, 0), s.Texture.GetPixel(0, 0));
  EXPECT_EQ(fn(3, 3, 0), s.Texture.GetPixel(1, 0));
  EXPECT_NE(fn(0, 0, 0), fn(0, 1, 0));
}

TEST(TextColor, DegenerateBoxesFallBackToTheFirstColour) {
  for (int style = 0; style <= 6; ++style)
    for (int angle : {0, 45, 90, 135, 180, 270, -30}) {
      SCOPED_TRACE(testing::Message() << "style " << style << " angle " << angle);
      EXPECT_EQ(TextColorFunction(Gradient(style, 3, 1, angle), 0, 0, 0)(0, 0, 0), kBlack);
      for (auto [w, h] : {std::pair{40, 0}, std::pair{0, 30}}) {
        TextColorFunction fn(Gradient(style, 3, 1, angle), w, h, 0);
        for (int y = 0; y <= h; ++y)
          for (int x = 0; x <= w; ++x) (void)fn(x, y, 0);
      }
    }
}
