#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "engine/shadow.h"
#include "engine/vuzu_do.h"

using namespace lwhirl;
using gdi::Rgb;

namespace {

using Cell = std::pair<int, int>;  // column, row counted from the bottom

// An engine whose distance map holds the given inside pixels (255) on a zero background,
// with TextBounds round them, as the mask stage leaves it without a bevel.
struct ShadowScene {
  int W, H;
  TVuzuDO e;
  ShadowScene(int w, int h) : W(w), H(h), e({0, 0, w, h}) {
    e.DistanceMap.assign(static_cast<std::size_t>(w) * (h + 1) + 4, 0);
    e.TextBounds = {2147483647, 2147483647, 0, 0};
    e.Shadow.ShadowAngle = 0;
    e.Shadow.ShadowBlur = 0;
  }
  void Inside(int x, int r, std::uint8_t distance = 255) {
    e.DistanceMap[static_cast<std::size_t>(r) * W + x] = distance;
    e.TextBounds.MinX = std::min(e.TextBounds.MinX, x);
    e.TextBounds.MaxX = std::max(e.TextBounds.MaxX, x);
    e.TextBounds.MinY = std::min(e.TextBounds.MinY, r);
    e.TextBounds.MaxY = std::max(e.TextBounds.MaxY, r);
  }
  void Block(int x0, int r0, int x1, int r1) {
    for (int r = r0; r <= r1; ++r)
      for (int x = x0; x <= x1; ++x) Inside(x, r);
  }
  void Build() {
    gdi::Bitmap image(W, H);
    e.BuildShadowMask(image);
  }
  int Mask(int x, int r) const { return e.ShadowMask[static_cast<std::size_t>(r) * W + x]; }
  std::set<Cell> Covered() const {
    std::set<Cell> cells;
    for (int r = 0; r < H; ++r)
      for (int x = 0; x < W; ++x)
        if (Mask(x, r) != 0) cells.insert({x, r});
    return cells;
  }
};

bool InsideImage(const TextBox& b, int W, int H) {
  return b.MinX >= 0 && b.MinY >= 0 && b.MaxX <= W - 1 && b.MaxY <= H - 1;
}

// The blur written the slow way: every column sum summed anew over rows i-k+1 .. i+k for
// every row, the row sum summed anew for the first k columns, sliding afterwards.
std::vector<std::uint8_t> SlowBlur(const std::vector<std::uint8_t>& t, int W, int H, int k) {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(W) * H);
  std::vector<long long> C(static_cast<std::size_t>(W + k), 0);
  for (int i = 0; i < H; ++i) {
    long long s = 0;
    for (int x = 0; x < W; ++x) {
      const int c = x < W - k ? x + k : x + k - W;
      long long sum = 0;
      for (int j = std::max(i - k + 1, 0); j <= std::min(i + k, H - 1); ++j) sum += c < W ? t[j * W + c] : 0;
      C[c] = sum;
      if (x < k) {
        s = 0;
        for (int j = 0; j <= x + k; ++j) s += C[j];
      } else if (x < W - k) {
        s += C[c] - C[x - k];
      } else {
        s -= C[x - k];
      }
      out[i * W + x] = static_cast<std::uint8_t>(std::clamp<long long>(s / (4LL * k * k), 0, 255));
    }
  }
  return out;
}

}  // namespace

TEST(ShadowMask, HardShadowIsTheLettersMovedByTheOffset) {
  struct Case {
    int dx, dy;
  };
  for (Case c : {Case{5, 5}, Case{0, 0}, Case{-3, 0}, Case{0, -4}, Case{7, -2}}) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
    ShadowScene s(40, 30);
    s.Block(10, 8, 14, 12);
    s.Inside(20, 20);
    s.e.Shadow.ShadowX = c.dx;
    s.e.Shadow.ShadowY = c.dy;
    s.Build();
    ASSERT_EQ(s.e.ShadowMask.size(), 40u * 31 + 4);
    std::set<Cell> expected;
    for (int r = 8; r <= 12; ++r)
      for (int x = 10; x <= 14; ++x) expected.insert({x + c.dx, r + c.dy});
    expected.insert({20 + c.dx, 20 + c.dy});
    EXPECT_EQ(s.Covered(), expected);
    for (Cell cell : expected) EXPECT_EQ(s.Mask(cell.first, cell.second), 255);
    EXPECT_EQ(s.e.ShadowBounds, (TextBox{10 + c.dx, 8 + c.dy, 20 + c.dx, 20 + c.dy}));
  }
}

TEST(ShadowMask, HardShadowCompositesAsACopyInTheShadowColour) {
  ShadowScene s(40, 30);
  s.Block(10, 8, 14, 12);
  s.e.Shadow.ShadowX = 5;
  s.e.Shadow.ShadowY = 5;
  s.e.Shadow.ShadowColor = Rgb(200, 100, 50);
  s.Build();
  for (double intensity : {1.0, 0.5}) {
    gdi::Bitmap image(40, 30);  // white
    s.e.Shadow.ShadowIntensity = Real48(intensity);
    s.e.CompositeShadow(image);
    // round(i * (c - 255) + 255) per channel; 0.5 gives the halves 227.5, 177.5, 152.5.
    const TColor shade = intensity == 1.0 ? Rgb(200, 100, 50) : Rgb(228, 178, 152);
    for (int r = 0; r < 30; ++r)
      for (int x = 0; x < 40; ++x) {
        const bool inShadow = x >= 15 && x <= 19 && r >= 13 && r <= 17;  // 5 right, 5 up
        ASSERT_EQ(image.GetPixel(x, 29 - r), inShadow ? shade : Rgb(255, 255, 255)) << x << "," << r;
      }
  }
}

TEST(ShadowMask, CastingPixelsFollowTheProfileFill) {
  ShadowScene s(20, 20);
  s.Inside(5, 5, 255);
  s.Inside(6, 5, 3);
  s.Inside(7, 5, 0);
  s.e.ProfileFill[3] = 1;  // a zone filled with the background casts nothing
  s.e.ProfileFill[0] = 0;  // distance 0 is outside the letters whatever the profile says
  s.Build();
  EXPECT_EQ(s.Covered(), (std::set<Cell>{{5, 5}}));
  EXPECT_EQ(s.e.ProfileFill[0], 0);
}

TEST(ShadowMask, ShadowBoundsStayInsideTheImage) {
  struct Case {
    int dx, dy, blur;
    TextBox bounds;
  };
  // Letters at columns 10..14, rows 8..12 of a 40 x 30 image.
  for (Case c : {Case{27, 0, 0, {37, 8, 39, 12}},  // partly off the right edge
                 Case{0, -10, 0, {10, 0, 14, 2}},  // partly below the bottom row
                 Case{0, 0, 12, {0, 0, 26, 24}},   // the blur margin is clipped
                 Case{-12, 15, 4, {0, 19, 6, 29}}}) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy << " blur " << c.blur);
    ShadowScene s(40, 30);
    s.Block(10, 8, 14, 12);
    s.e.Shadow.ShadowX = c.dx;
    s.e.Shadow.ShadowY = c.dy;
    s.e.Shadow.ShadowBlur = c.blur;
    s.Build();
    EXPECT_EQ(s.e.ShadowBounds, c.bounds);
    EXPECT_TRUE(InsideImage(s.e.ShadowBounds, 40, 30));
    for (Cell cell : s.Covered()) {
      EXPECT_GE(cell.first, s.e.ShadowBounds.MinX);
      EXPECT_LE(cell.first, s.e.ShadowBounds.MaxX);
      EXPECT_GE(cell.second, s.e.ShadowBounds.MinY);
      EXPECT_LE(cell.second, s.e.ShadowBounds.MaxY);
    }
  }
}

TEST(ShadowMask, BadInputGivesAnEmptyOrClippedShadow) {
  struct Case {
    const char* what;
    int W, H, dx, dy, blur, angle, size;
    bool mapPresent;
  };
  for (Case c : {Case{"projected fully outside", 40, 30, 1000, 1000, 3, 0, 100, true},
                 Case{"far outside, stretched", 40, 30, -5000, 0, 0, 120, 300, true},
                 Case{"blur larger than the image", 10, 8, 0, 0, 50, 0, 100, true},
                 Case{"the largest blur", 10, 8, 0, 0, 2147483647, 0, 100, true},
                 Case{"stretched far", 40, 30, 0, 0, 0, 30, 2000000000, true},
                 Case{"1 x 1 image, blurred", 1, 1, 0, 0, 5, 0, 100, true},
                 Case{"1 x 1 image, slanted", 1, 1, 0, 0, 0, 40, 300, true},
                 Case{"no distance map", 40, 30, 0, 0, 2, 0, 100, false},
                 Case{"huge offsets", 40, 30, 2147483647, -2147483647, 0, 0, 100, true}}) {
    SCOPED_TRACE(c.what);
    ShadowScene s(c.W, c.H);
    s.Inside(0, 0);
    if (c.W > 4) s.Block(2, 2, 4, 4);
    if (!c.mapPresent) s.e.DistanceMap.clear();
    s.e.Shadow.ShadowX = c.dx;
    s.e.Shadow.ShadowY = c.dy;
    s.e.Shadow.ShadowBlur = c.blur;
    s.e.Shadow.ShadowAngle = c.angle;
    s.e.Shadow.ShadowSize = c.size;
    s.Build();
    ASSERT_EQ(s.e.ShadowMask.size(), static_cast<std::size_t>(c.W) * (c.H + 1) + 4);
    EXPECT_TRUE(InsideImage(s.e.ShadowBounds, c.W, c.H));
    gdi::Bitmap image(c.W, c.H);
    s.e.CompositeShadow(image);  // must stay inside the image
  }
  // The shadow that falls outside leaves nothing behind.
  ShadowScene s(40, 30);
  s.Block(10, 8, 14, 12);
  s.e.Shadow.ShadowX = 1000;
  s.Build();
  EXPECT_TRUE(s.Covered().empty());
}

TEST(ShadowMask, BlurredShadowIsSymmetricWithAFullCore) {
  // An 8 x 8 block: the window of columns x-k+1 .. x+k makes the result symmetric about the
  // block's centre less half a pixel, and the (2k)^2 divisor leaves the core at 255.
  const int k = 3;
  ShadowScene s(40, 40);
  s.Block(12, 12, 19, 19);
  s.e.Shadow.ShadowBlur = k;
  s.Build();
  EXPECT_EQ(s.e.ShadowBounds, (TextBox{12 - k, 12 - k, 19 + k, 19 + k}));
  for (int r = 0; r < 40; ++r)
    for (int x = 0; x < 40; ++x) {
      const bool support = x >= 12 - k && x <= 19 + k - 1 && r >= 12 - k && r <= 19 + k - 1;
      if (!support) {
        ASSERT_EQ(s.Mask(x, r), 0) << x << "," << r;
        continue;
      }
      ASSERT_EQ(s.Mask(x, r), s.Mask(30 - x, r)) << x << "," << r;
      ASSERT_EQ(s.Mask(x, r), s.Mask(x, 30 - r)) << x << "," << r;
      ASSERT_EQ(s.Mask(x, r), s.Mask(r, x)) << x << "," << r;
    }
  for (int r = 14; r <= 16; ++r)
    for (int x = 14; x <= 16; ++x) EXPECT_EQ(s.Mask(x, r), 255);
  // A window half over the block: 3 of 6 columns covered, all rows.
  EXPECT_EQ(s.Mask(11, 15), 255 * 3 * 6 / 36);
}

TEST(ShadowMask, LettersOnTheBottomRowDoNotSmearUpwards) {
  ShadowScene s(30, 40);
  s.Block(12, 0, 15, 2);
  s.e.Shadow.ShadowBlur = 2;
  s.Build();
  EXPECT_GT(s.Mask(13, 0), 0);
  EXPECT_GT(s.Mask(13, 3), 0);
  for (int r = 4; r < 40; ++r)
    for (int x = 0; x < 30; ++x) ASSERT_EQ(s.Mask(x, r), 0) << x << "," << r;
}

TEST(BoxBlurShadow, MatchesTheBoxEverywhereAndTheSlowWalkAtTheEdges) {
  struct Case {
    int W, H, k;
  };
  std::uint32_t seed = 12345;
  for (Case c : {Case{23, 17, 1}, Case{23, 17, 3}, Case{40, 9, 4}, Case{9, 40, 6}, Case{10, 8, 12},
                 Case{5, 30, 7}, Case{1, 1, 3}, Case{3, 2, 40}}) {
    SCOPED_TRACE(testing::Message() << c.W << "x" << c.H << " k " << c.k);
    std::vector<std::uint8_t> t(static_cast<std::size_t>(c.W) * c.H);
    for (auto& v : t) {
      seed = seed * 1103515245u + 12345u;
      v = (seed >> 16) % 3 == 0 ? 255 : static_cast<std::uint8_t>((seed >> 8) & 0xFF);
    }
    std::vector<std::uint8_t> out(t.size(), 7);
    BoxBlurShadow(t, out, c.W, c.H, c.k);
    EXPECT_EQ(out, SlowBlur(t, c.W, c.H, c.k));
    // Where the window reaches neither the first k columns (whose sums lag a row) nor the
    // wrapping row end, each value is the sum over rows i-k+1 .. i+k and columns
    // x-k+1 .. x+k divided by (2k)^2.
    for (int i = 0; i < c.H; ++i)
      for (int x = 2 * c.k; x < c.W - c.k; ++x) {
        long long sum = 0;
        for (int j = std::max(i - c.k + 1, 0); j <= std::min(i + c.k, c.H - 1); ++j)
          for (int q = x - c.k + 1; q <= x + c.k; ++q) sum += t[j * c.W + q];
        ASSERT_EQ(out[i * c.W + x], std::min(255LL, sum / (4LL * c.k * c.k))) << x << "," << i;
      }
  }
}

TEST(ShadowMask, SlantAndStretchTurnAboutTheFootOnTheGroundLine) {
  struct Case {
    const char* what;
    int angle, size;
    gdi::Point ground0, ground1;
    gdi::Point pixel;                   // column and row counted from the top as H - row
    std::vector<gdi::Point> expected;  // the same way
  };
  const gdi::Point g0{0, 20}, g1{40, 20};
  const std::vector<Case> cases = {
      {"turned a quarter: the pixel lies down to the right", 90, 100, g0, g1, {10, 17}, {{13, 20}}},
      {"turned half: mirrored below the ground", 180, 100, g0, g1, {10, 17}, {{10, 23}}},
      {"on the ground line nothing moves", 40, 100, g0, g1, {10, 20}, {{10, 20}}},
      {"slanted by 40 degrees: leans right, lower", 40, 100, g0, g1, {10, 10}, {{16, 12}}},
      {"doubled in length, gaps closed upwards", 0, 200, g0, g1, {10, 17}, {{10, 14}, {10, 13}, {10, 12}}},
      {"halved in length", 0, 50, g0, g1, {10, 16}, {{10, 18}}},
      {"a ground line of one point turns about it", 90, 100, {20, 20}, {20, 20}, {22, 20}, {{20, 22}}},
      {"slanted ground line", 90, 100, {0, 30}, {30, 0}, {16, 16}, {{14, 16}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShadowScene s(40, 30);
    s.e.GuidePoints[GuideBottom] = {c.ground0, c.ground1};
    s.e.Shadow.ShadowAngle = c.angle;
    s.e.Shadow.ShadowSize = c.size;
    s.Inside(c.pixel.x, 30 - c.pixel.y);
    s.Build();
    std::set<Cell> expected;
    for (gdi::Point p : c.expected) expected.insert({p.x, 30 - p.y});
    EXPECT_EQ(s.Covered(), expected);
  }
}

TEST(CompositeShadow, BlendsByCoverageAndIntensityClamped) {
  struct Case {
    double intensity;
    int coverage, old, colour, expected;
  };
  for (Case c : {Case{1.0, 255, 255, 0, 0}, Case{1.0, 128, 255, 0, 127}, Case{0.5, 255, 200, 100, 150},
                 Case{2.0, 128, 255, 0, 0}, Case{2.0, 128, 0, 255, 255}, Case{0.2, 51, 10, 10, 10}}) {
    SCOPED_TRACE(testing::Message() << c.intensity << " " << c.coverage << " " << c.old << "->" << c.colour);
    TVuzuDO e({0, 0, 4, 3});
    e.ShadowMask.assign(4 * 4 + 4, 0);
    e.ShadowMask[1 * 4 + 2] = static_cast<std::uint8_t>(c.coverage);
    e.ShadowMask[2 * 4 + 3] = 255;  // outside the bounds: left alone
    e.ShadowBounds = {0, 0, 2, 1};
    e.Shadow.ShadowIntensity = Real48(c.intensity);
    e.Shadow.ShadowColor = Rgb(c.colour, c.colour, c.colour);
    gdi::Bitmap image(4, 3);
    image.Fill(Rgb(c.old, c.old, c.old));
    e.CompositeShadow(image);
    EXPECT_EQ(image.Row(1)[3 * 2], c.expected);
    EXPECT_EQ(image.Row(2)[3 * 3], c.old);
    EXPECT_EQ(image.Row(0)[0], c.old);
  }
}

// When the text composite will cover the letters, the shadow is blended around them only: the
// letter pixels of the text box keep what they held, the others take the shadow as before.
TEST(CompositeShadow, LeavesTheLettersToTheCompositeThatCoversThem) {
  ShadowScene s(20, 10);
  s.Block(5, 3, 8, 6);
  s.e.Shadow.ShadowX = 2;
  s.Build();
  for (bool covered : {false, true}) {
    SCOPED_TRACE(covered);
    gdi::Bitmap image(20, 10);
    s.e.CompositeShadow(image, covered);
    for (int r = 3; r <= 6; ++r)
      for (int x = 7; x <= 10; ++x) {
        const bool letter = x <= 8;
        const TColor expected = covered && letter ? Rgb(255, 255, 255) : Rgb(0, 0, 0);
        ASSERT_EQ(image.GetPixel(x, 9 - r), expected) << x << "," << r;
      }
  }
}

TEST(ShadowMask, FromATextMaskThroughTheDistanceMap) {
  // The mask stage's picture: black background, white letters. With or without a (flat)
  // bevel every inside pixel casts, whatever distance the map gives it.
  gdi::Bitmap mask(40, 30);
  mask.Fill(0);
  for (int y = 8; y <= 14; ++y)
    for (int x = 6; x <= 15; ++x) mask.SetPixel(x, y, Rgb(255, 255, 255));
  for (bool bevel : {false, true}) {
    SCOPED_TRACE(bevel);
    TVuzuDO e({0, 0, 40, 30});
    if (bevel) {
      e.EnsureBevel();
      e.BuildDistanceMap(mask);
      e.BuildProfileTable();
    } else {
      e.BuildDistanceMap(mask);
    }
    e.Shadow.ShadowBlur = 0;
    e.Shadow.ShadowAngle = 0;
    e.Shadow.ShadowX = 5;
    e.Shadow.ShadowY = 5;
    gdi::Bitmap image(40, 30);
    e.BuildShadowMask(image);
    e.CompositeShadow(image);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) {
        const bool shadow = x - 5 >= 6 && x - 5 <= 15 && y + 5 >= 8 && y + 5 <= 14;  // 5 right, 5 up
        ASSERT_EQ(image.GetPixel(x, y), shadow ? Rgb(0, 0, 0) : Rgb(255, 255, 255)) << x << "," << y;
      }
  }
}
