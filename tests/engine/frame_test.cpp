#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../tools/recording_host.h"
#include "engine/vuzu_do.h"
#include "gdi/canvas.h"
#include "tools/random.h"

using namespace lwhirl;
using gdi::Rgb;

namespace {

// A host whose held keys the test decides.
struct KeyHost : RecordingHost {
  KeyState keys;
  KeyState Keys() override { return keys; }
};

gdi::Bitmap Grey(int w, int h, int v = 128) {
  gdi::Bitmap b(w, h);
  b.Fill(Rgb(v, v, v));
  return b;
}

int Red(const gdi::Bitmap& b, int x, int y) { return gdi::RValue(b.GetPixel(x, y)); }

std::unique_ptr<TVuzuDO> FrameEngine(int kind, int size = 20, int height = 60, TColor color = 0) {
  auto e = std::make_unique<TVuzuDO>(gdi::Rect{0, 0, 200, 150});
  e->Frame.FrameStyle = static_cast<std::uint8_t>(kind);
  e->Frame.FrameBGSize = size;
  e->Frame.FrameHeight = height;
  e->Frame.FrameBGColor = color;
  return e;
}

gdi::Bitmap Framed(int kind, int w = 200, int h = 150, int size = 20, int height = 60, TColor color = 0) {
  auto e = FrameEngine(kind, size, height, color);
  gdi::Bitmap image = Grey(w, h);
  e->DrawFrame(image);
  return image;
}

// Marks the row padding, so that a write past a row's last pixel shows.
void MarkPadding(gdi::Bitmap& b) {
  const int used = b.Width() * 3;
  for (int r = 0; r < b.Height(); ++r) std::memset(b.Row(r) + used, 0xA5, static_cast<std::size_t>(b.Stride() - used));
}
bool PaddingIntact(const gdi::Bitmap& b) {
  const int used = b.Width() * 3;
  for (int r = 0; r < b.Height(); ++r)
    for (int i = used; i < b.Stride(); ++i)
      if (b.Row(r)[i] != 0xA5) return false;
  return true;
}

}  // namespace

TEST(DrawFrame, WidthIsClampedToTheImageAndWrittenBack) {
  struct Case {
    int w, h, size, expected;
  } cases[] = {
      {200, 150, 300, 74}, {200, 150, 5, 5}, {40, 30, 20, 14}, {41, 31, 100, 14},
      {3, 3, 20, 0},       {1, 1, 20, 0},    {200, 150, -7, 0},
  };
  for (const Case& c : cases) {
    auto e = FrameEngine(1, c.size);
    gdi::Bitmap image = Grey(c.w, c.h);
    e->DrawFrame(image);
    EXPECT_EQ(e->Frame.FrameBGSize, c.expected) << c.w << "x" << c.h << " size " << c.size;
  }
  // The 74 pixels are the frame that is drawn: ring 73 is shifted, ring 74 is not.
  gdi::Bitmap image = Framed(1, 200, 150, 300);
  EXPECT_EQ(Red(image, 100, 73), 198);
  EXPECT_EQ(Red(image, 100, 74), 128);
  EXPECT_EQ(Red(image, 73, 74), 178);
  EXPECT_EQ(Red(image, 74, 74), 128);
}

TEST(DrawFrame, BevelShiftsEachSideOfGrey128) {
  const gdi::Bitmap image = Framed(1);
  for (int k : {0, 7, 19}) {
    EXPECT_EQ(image.GetPixel(100, k), Rgb(198, 198, 198)) << "top " << k;
    EXPECT_EQ(image.GetPixel(k, 75), Rgb(178, 178, 178)) << "left " << k;
    EXPECT_EQ(image.GetPixel(100, 149 - k), Rgb(58, 58, 58)) << "bottom " << k;
    EXPECT_EQ(image.GetPixel(199 - k, 75), Rgb(78, 78, 78)) << "right " << k;
  }
  // The corners belong to the rows; the inside is left alone.
  EXPECT_EQ(Red(image, 0, 0), 198);
  EXPECT_EQ(Red(image, 199, 0), 198);
  EXPECT_EQ(Red(image, 0, 149), 58);
  EXPECT_EQ(Red(image, 5, 5), 198);
  EXPECT_EQ(Red(image, 5, 6), 178);
  EXPECT_EQ(Red(image, 20, 20), 128);
  EXPECT_EQ(Red(image, 100, 75), 128);

  // A strong relief stays within 10 .. 245.
  const gdi::Bitmap strong = Framed(1, 200, 150, 20, 200);
  EXPECT_EQ(Red(strong, 100, 3), 245);
  EXPECT_EQ(Red(strong, 100, 146), 10);
  const gdi::Bitmap extreme = Framed(1, 200, 150, 20, 2147483647);
  EXPECT_EQ(Red(extreme, 100, 3), 245);
  EXPECT_EQ(Red(extreme, 3, 75), 245);
  EXPECT_EQ(Red(extreme, 196, 75), 10);
}

// F = 20 and h = 60: falling r = round((1 - k/20) * 120), rising q = round(k/20 * 120); the
// alternative forms are the ridge 2 * round(k/20 * 120) on the outer half and
// -2 * round((20 - k)/20 * 120) on the inner half, and its opposite, the groove.
TEST(DrawFrame, ReliefRingsAndTheirAlternativeForms) {
  struct Case {
    int kind;
    bool shift, control;
    int k, top, bottom;
  } cases[] = {
      {2, false, false, 0, 245, 10},  {2, false, false, 5, 218, 38},  {2, false, false, 10, 188, 68},
      {2, false, false, 19, 134, 122}, {3, false, false, 0, 128, 128}, {3, false, false, 5, 158, 98},
      {3, false, false, 19, 242, 14},  {2, true, false, 0, 128, 128},  {2, true, false, 5, 188, 68},
      {2, false, true, 9, 236, 20},    {2, true, false, 10, 10, 245},  {2, true, false, 15, 68, 188},
      {2, false, true, 19, 116, 140},  {3, true, false, 5, 68, 188},   {3, false, true, 10, 245, 10},
  };
  for (const Case& c : cases) {
    KeyHost host;
    host.keys.shift = c.shift;
    host.keys.control = c.control;
    const gdi::Bitmap image = Framed(c.kind);
    const std::string what = "kind " + std::to_string(c.kind) + (c.shift || c.control ? " alt" : "") +
                             " ring " + std::to_string(c.k);
    EXPECT_EQ(Red(image, 100, c.k), c.top) << what;
    EXPECT_EQ(Red(image, c.k, 75), c.top) << what;
    EXPECT_EQ(Red(image, 100, 149 - c.k), c.bottom) << what;
    EXPECT_EQ(Red(image, 199 - c.k, 75), c.bottom) << what;
  }
}

TEST(DrawFrame, ColourFadeRunsFromTheFrameColourToThePicture) {
  for (bool alt : {false, true}) {  // the fade has no alternative form
    KeyHost host;
    host.keys.shift = alt;
    const gdi::Bitmap image = Framed(4, 200, 150, 20, 60, Rgb(200, 100, 0));
    // ((20 - k) * colour + k * 128) div 20, channel by channel
    for (auto [x, y] : {std::pair{100, 0}, std::pair{0, 75}, std::pair{100, 149}, std::pair{199, 75}})
      EXPECT_EQ(image.GetPixel(x, y), Rgb(200, 100, 0));
    for (auto [x, y] : {std::pair{100, 10}, std::pair{10, 75}, std::pair{100, 139}, std::pair{189, 75}})
      EXPECT_EQ(image.GetPixel(x, y), Rgb(164, 114, 64));
    EXPECT_EQ(image.GetPixel(100, 19), Rgb(131, 126, 121));
    EXPECT_EQ(image.GetPixel(100, 20), Rgb(128, 128, 128));
  }
}

TEST(DrawFrame, SpeckleFollowsTheSeededDrawsInRingOrder) {
  const TColor red = Rgb(255, 0, 0);
  const gdi::Bitmap image = Framed(5, 200, 150, 20, 60, red);
  // Ring 0 takes the first draws after seeding with 1000: the bottom row and the top row left
  // to right, then the left and the right column bottom up. A pixel is hit when k < draw.
  RandomSeed = 1000;
  std::vector<std::pair<int, int>> order;
  for (int x = 0; x < 200; ++x) order.push_back({x, 149});
  for (int x = 0; x < 200; ++x) order.push_back({x, 0});
  for (int y = 148; y > 0; --y) order.push_back({0, y});
  for (int y = 148; y > 0; --y) order.push_back({199, y});
  int hits = 0;
  for (auto [x, y] : order) {
    const bool hit = RandomBelow(20) > 0;
    hits += hit;
    ASSERT_EQ(image.GetPixel(x, y), hit ? red : Rgb(128, 128, 128)) << x << "," << y;
  }
  EXPECT_GT(hits, static_cast<int>(order.size()) * 8 / 10);
  // The innermost ring can never be hit (the draw is below 20), nor anything inside it.
  for (int x = 19; x <= 180; ++x) EXPECT_EQ(Red(image, x, 19), 128) << x;
  EXPECT_EQ(Red(image, 100, 75), 128);
}

TEST(DrawFrame, RandomKindsRepeatOnEveryRender) {
  for (int kind : {5, 8, 9, 12, 13}) {
    auto e = FrameEngine(kind, 20, 60, Rgb(0, 0, 255));
    gdi::Bitmap first = Grey(200, 150), second = Grey(200, 150);
    RandomSeed = 12345;
    e->DrawFrame(first);
    RandomSeed = 999;
    e->DrawFrame(second);
    EXPECT_TRUE(first == second) << "kind " << kind;
    EXPECT_FALSE(first == Grey(200, 150)) << "kind " << kind;
    // Speckle only ever puts the frame colour.
    for (int y = 0; y < 150; ++y)
      for (int x = 0; x < 200; ++x) {
        const TColor c = first.GetPixel(x, y);
        ASSERT_TRUE(c == Rgb(128, 128, 128) || c == Rgb(0, 0, 255)) << kind << ": " << x << "," << y;
      }
  }
}

TEST(DrawFrame, EllipticalBlendFromTheRelativeRadius) {
  // 200 x 150, F = 20, black: the middle row next to it has j = 1, so L = round(rho) - 80
  // with rho just above 100 - x, and blend(L, 20) gives (20 - L) * 128 div 20.
  const gdi::Bitmap image = Framed(6);
  EXPECT_EQ(Red(image, 0, 74), 0);     // outside the ellipse: painted
  EXPECT_EQ(Red(image, 1, 74), 6);     // L = 19
  EXPECT_EQ(Red(image, 5, 74), 32);    // L = 15
  EXPECT_EQ(Red(image, 19, 74), 121);  // L = 1
  EXPECT_EQ(Red(image, 20, 74), 128);  // L = 0: inside the ring
  EXPECT_EQ(Red(image, 100, 5), 44);   // j = 70, L = 13
  EXPECT_EQ(Red(image, 100, 0), 0);    // the top row lies outside
  EXPECT_EQ(Red(image, 0, 0), 0);
  EXPECT_EQ(Red(image, 100, 75), 128);

  // The wide vignette reaches the corners and paints nothing: R = 145 + 20 - 100 = 65.
  const gdi::Bitmap wide = Framed(7);
  EXPECT_EQ(Red(wide, 0, 0), 7);      // rho = 141.4, L = 61
  EXPECT_EQ(Red(wide, 19, 74), 126);  // L = 1
  EXPECT_EQ(Red(wide, 100, 75), 128);
}

TEST(DrawFrame, ShapedKindsAreMirrorSymmetric) {
  // Left-right for the ellipses and the lobes; top-bottom too for the ellipses.
  for (auto [w, h] : {std::pair{200, 150}, std::pair{201, 151}, std::pair{40, 30}, std::pair{31, 57}}) {
    for (int kind : {6, 7, 10, 11}) {
      const gdi::Bitmap image = Framed(kind, w, h, 12, 60, Rgb(10, 200, 30));
      const bool upDown = kind == 6 || kind == 7;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          ASSERT_EQ(image.GetPixel(x, y), image.GetPixel(w - 1 - x, y)) << kind << " " << w << "x" << h << " at " << x << "," << y;
          if (upDown) {
            ASSERT_EQ(image.GetPixel(x, y), image.GetPixel(x, h - 1 - y)) << kind << " at " << x << "," << y;
          }
        }
    }
  }
}

namespace {

// Pixels within 3 of a white one: the painted outside and the rim blended toward it.
std::vector<bool> NearWhite(const gdi::Bitmap& b) {
  const int w = b.Width(), h = b.Height();
  std::vector<bool> near(static_cast<std::size_t>(w) * h, false);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (Red(b, x, y) != 255) continue;
      for (int v = std::max(0, y - 3); v <= std::min(h - 1, y + 3); ++v)
        for (int u = std::max(0, x - 3); u <= std::min(w - 1, x + 3); ++u) near[static_cast<std::size_t>(v) * w + u] = true;
    }
  return near;
}

}  // namespace

TEST(DrawFrame, ButtonsLightTheUpperLeftAndDarkenTheLowerRight) {
  for (auto [w, h] : {std::pair{200, 150}, std::pair{151, 201}}) {
    for (int kind : {18, 19}) {
      // h = 20 keeps every relief value (at most 3h) clear of the 10 .. 245 clamp.
      const gdi::Bitmap image = Framed(kind, w, h, 20, 20);
      const std::string what = std::to_string(kind) + " on " + std::to_string(w) + "x" + std::to_string(h);
      EXPECT_EQ(image.GetPixel(0, 0), Rgb(255, 255, 255)) << what;  // painted white
      EXPECT_EQ(image.GetPixel(w - 1, h - 1), Rgb(255, 255, 255)) << what;
      EXPECT_EQ(Red(image, w / 2, h / 2), 128) << what;
      // Away from the white rim (next to the painted outside, or running along the border
      // where the corner circles touch it), a pixel and its point mirror are opposite shifts.
      std::vector<bool> near = NearWhite(image);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          if (std::min({x, y, w - 1 - x, h - 1 - y}) < 2) near[static_cast<std::size_t>(y) * w + x] = true;
      int lit = 0, dark = 0;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const int mx = w - 1 - x, my = h - 1 - y;
          if (near[static_cast<std::size_t>(y) * w + x] || near[static_cast<std::size_t>(my) * w + mx]) continue;
          const int a = Red(image, x, y), b = Red(image, mx, my);
          ASSERT_EQ(a + b, 256) << what << " at " << x << "," << y;
          if (x < w / 2 - 30 && y < h / 2 - 30) {
            lit += a > 128;
            dark += a < 128;
          }
        }
      EXPECT_GT(lit, 100) << what;
      EXPECT_EQ(dark, 0) << what;
    }
  }
  // Kind 18 along the straight sides: t = round((1 - k/20) * 60), shifted by round(sin 135 * t).
  const gdi::Bitmap image = Framed(18, 200, 150, 20, 20);
  struct Side {
    int k, lit, dark;
  } sides[] = {{0, 170, 86}, {5, 160, 96}, {19, 130, 126}};
  for (const Side& s : sides) {
    EXPECT_EQ(Red(image, 100, s.k), s.lit) << s.k;
    EXPECT_EQ(Red(image, s.k, 75), s.lit) << s.k;
    EXPECT_EQ(Red(image, 100, 149 - s.k), s.dark) << s.k;
    EXPECT_EQ(Red(image, 199 - s.k, 75), s.dark) << s.k;
  }
  EXPECT_EQ(Red(image, 100, 20), 128);
  EXPECT_EQ(Red(image, 60, 60), 128);  // the corner circle's centre
}

TEST(DrawFrame, AlternativeFormIsReadFromTheHeldKeys) {
  // Kind 18's sides become a ridge: 2 * round(k/20 * 60) outside, -2 * round((20-k)/20 * 60) inside.
  {
    KeyHost host;
    host.keys.control = true;
    const gdi::Bitmap image = Framed(18, 200, 150, 20, 20);
    EXPECT_EQ(Red(image, 100, 0), 128);
    EXPECT_EQ(Red(image, 100, 5), 149);
    EXPECT_EQ(Red(image, 100, 15), 107);
    EXPECT_EQ(Red(image, 100, 144), 107);
  }
  // The button of kind 19 turns over, and outside the shapes the paint colour becomes white.
  const gdi::Bitmap plain19 = Framed(19, 200, 150, 20, 40);
  const gdi::Bitmap plain6 = Framed(6);
  KeyHost host;
  host.keys.shift = true;
  const gdi::Bitmap alt19 = Framed(19, 200, 150, 20, 40);
  EXPECT_FALSE(alt19 == plain19);
  EXPECT_EQ(Red(alt19, 100, 75), 128);
  // Normally the relief is strongest at the outer edge of the ring; turned over, at the inner.
  EXPECT_GT(Red(plain19, 5, 74), Red(alt19, 5, 74));
  EXPECT_LT(Red(plain19, 19, 74), Red(alt19, 19, 74));
  EXPECT_GT(Red(alt19, 19, 74), 128);
  EXPECT_EQ(Red(plain6, 0, 0), 0);
  const gdi::Bitmap alt6 = Framed(6);
  EXPECT_EQ(alt6.GetPixel(0, 0), Rgb(255, 255, 255));
  EXPECT_EQ(Red(alt6, 5, 74), 32);  // the blend keeps the frame colour
  host.keys = {};
  EXPECT_TRUE(Framed(19, 200, 150, 20, 40) == plain19);
}

TEST(DrawFrame, LobedOutlines) {
  // 200 x 150, F = 20: lobes of radius 41 at (61, 61) and (139, 61), the tip at (100, 150).
  const gdi::Bitmap heart = Framed(10);
  EXPECT_EQ(Red(heart, 0, 0), 0);
  EXPECT_EQ(Red(heart, 100, 0), 0);  // the notch between the lobes
  EXPECT_EQ(Red(heart, 0, 149), 0);
  EXPECT_EQ(Red(heart, 199, 149), 0);
  EXPECT_EQ(Red(heart, 61, 61), 128);
  EXPECT_EQ(Red(heart, 100, 90), 128);
  // Straight above the left lobe's centre the band runs from the inner circle (41) to the
  // outer one (61): blend(d - 41, 20) toward black.
  EXPECT_EQ(Red(heart, 61, 0), 0);
  EXPECT_EQ(Red(heart, 61, 1), 6);
  EXPECT_EQ(Red(heart, 61, 10), 64);
  EXPECT_EQ(Red(heart, 61, 19), 121);
  EXPECT_EQ(Red(heart, 61, 20), 128);

  // With the extra width s = round(sqrt(2 * 61^2) * 1.4) - 61 = 60 the outline leaves the image
  // and the band is 80 wide: the corner lies 45 beyond the inner lobe.
  const gdi::Bitmap wide = Framed(11);
  EXPECT_EQ(Red(wide, 0, 0), 56);
  EXPECT_EQ(Red(wide, 61, 61), 128);
}

TEST(DrawFrame, OtherKindsAndFormatsDrawNothing) {
  for (int kind : {0, 14, 15, 16, 17, 20, 255}) {
    auto e = FrameEngine(kind, 300);
    gdi::Bitmap image = Grey(200, 150);
    e->DrawFrame(image);
    EXPECT_TRUE(image == Grey(200, 150)) << kind;
    EXPECT_EQ(e->Frame.FrameBGSize, 300) << kind;
  }
  auto e = FrameEngine(1);
  gdi::Bitmap mono(40, 30, gdi::PixelFormat::Mono1);
  const gdi::Bitmap before = mono;
  e->DrawFrame(mono);
  EXPECT_TRUE(mono == before);
}

TEST(DrawFrame, EveryKindStaysInsideTinyAndOddImages) {
  const std::pair<int, int> sizes[] = {{1, 1}, {2, 2}, {3, 5}, {4, 4}, {5, 4}, {4, 9}, {7, 7}, {40, 30}, {41, 31}, {13, 200}};
  for (auto [w, h] : sizes)
    for (int kind = 1; kind <= 19; ++kind)
      for (int size : {1, 20, 300})
        for (int height : {-2147483647, 60, 2147483647})
          for (bool alt : {false, true}) {
            KeyHost host;
            host.keys.shift = alt;
            auto e = FrameEngine(kind, size, height, Rgb(1, 2, 3));
            gdi::Bitmap image = Grey(w, h);
            MarkPadding(image);
            e->DrawFrame(image);
            ASSERT_TRUE(PaddingIntact(image)) << kind << " on " << w << "x" << h;
            ASSERT_GE(e->Frame.FrameBGSize, 0);
            if (w <= 2 || h <= 2) {
              ASSERT_TRUE(image == Grey(w, h)) << kind << " on " << w << "x" << h;
            }
          }
}

// ----- DrawBackgroundPoints -----

namespace {

gdi::Bitmap Pattern(TVuzuDO& engine, int w, int h, int fillMode = gdi::ALTERNATE) {
  gdi::Bitmap image = Grey(w, h);
  gdi::Canvas canvas(image);
  canvas.SetPolyFillMode(fillMode);
  engine.DrawBackgroundPoints(canvas, w, h);
  EXPECT_EQ(canvas.State().polyFillMode, fillMode);  // the canvas is left as it was
  EXPECT_EQ(canvas.State().brush, gdi::StockBrush(gdi::WHITE_BRUSH));
  return image;
}

std::unique_ptr<TVuzuDO> PatternEngine(int kind, int points, int size = 20, int seed = 4711) {
  auto e = std::make_unique<TVuzuDO>(gdi::Rect{0, 0, 200, 150});
  e->Frame.FrameStyle = static_cast<std::uint8_t>(kind);
  e->Frame.FrameIsFrame = 0;
  e->Frame.FrameBGPoints = points;
  e->Frame.FrameBGSize = size;
  e->Frame.FrameSeed = seed;
  e->Frame.FrameBGColor = Rgb(255, 0, 0);
  return e;
}

// Coloured runs around the closed loop of pixels `inset` in from the border.
int RunsAround(const gdi::Bitmap& b, int inset, TColor colour) {
  std::vector<bool> loop;
  const int w = b.Width(), h = b.Height();
  for (int x = inset; x < w - inset; ++x) loop.push_back(b.GetPixel(x, inset) == colour);
  for (int y = inset + 1; y < h - inset; ++y) loop.push_back(b.GetPixel(w - 1 - inset, y) == colour);
  for (int x = w - 2 - inset; x >= inset; --x) loop.push_back(b.GetPixel(x, h - 1 - inset) == colour);
  for (int y = h - 2 - inset; y > inset; --y) loop.push_back(b.GetPixel(inset, y) == colour);
  int runs = 0;
  for (std::size_t i = 0; i < loop.size(); ++i) runs += loop[i] && !loop[(i + loop.size() - 1) % loop.size()];
  return runs;
}

}  // namespace

TEST(DrawBackgroundPoints, ClampsPointsAndWidthAndWritesThemBack) {
  struct Case {
    int points, size, expectedPoints, expectedSize;
  } cases[] = {
      {1, 20, 3, 20}, {3, 20, 3, 20}, {-5, 20, 3, 20}, {999, 20, 999, 20}, {1000, 20, 999, 20}, {20, 300, 20, 75}, {20, -4, 20, 0},
  };
  for (const Case& c : cases)
    for (int kind = 14; kind <= 17; ++kind) {
      auto e = PatternEngine(kind, c.points, c.size);
      Pattern(*e, 200, 150);
      EXPECT_EQ(e->Frame.FrameBGPoints, c.expectedPoints) << kind << " points " << c.points;
      EXPECT_EQ(e->Frame.FrameBGSize, c.expectedSize) << kind << " size " << c.size;
    }
}

TEST(DrawBackgroundPoints, ZigzagHasOneToothPerPointWhateverTheCanvasFillMode) {
  for (int mode : {gdi::ALTERNATE, gdi::WINDING})
    for (int n : {3, 7, 20}) {
      auto e = PatternEngine(14, n);
      const gdi::Bitmap image = Pattern(*e, 200, 150, mode);
      // Both figures run clockwise: only the even-odd rule leaves the middle free.
      EXPECT_EQ(image.GetPixel(100, 75), Rgb(128, 128, 128));
      EXPECT_EQ(RunsAround(image, 10, Rgb(255, 0, 0)), n) << n;
      // With points on every side the teeth end at the inner rectangle, 20 in (few points
      // skip a side and cut across to the next corner).
      if (n < 20) continue;
      for (int y = 22; y < 128; ++y)
        for (int x = 22; x < 178; ++x) ASSERT_EQ(image.GetPixel(x, y), Rgb(128, 128, 128)) << x << "," << y;
    }
}

TEST(DrawBackgroundPoints, SameSeedSamePatternNewSeedNewPattern) {
  for (int kind = 14; kind <= 17; ++kind) {
    auto e = PatternEngine(kind, 20);
    RandomSeed = 1;
    const gdi::Bitmap first = Pattern(*e, 200, 150);
    RandomSeed = 77;
    const gdi::Bitmap again = Pattern(*e, 200, 150);
    EXPECT_TRUE(first == again) << kind;
    EXPECT_EQ(first.GetPixel(100, 75), Rgb(128, 128, 128)) << kind;
    long long coloured = 0;
    for (int y = 0; y < 150; ++y)
      for (int x = 0; x < 200; ++x) coloured += first.GetPixel(x, y) == Rgb(255, 0, 0);
    EXPECT_GT(coloured, 200) << kind;
    e->Frame.FrameSeed = 4712;
    EXPECT_FALSE(Pattern(*e, 200, 150) == first) << kind;
  }
}

TEST(DrawBackgroundPoints, OtherKindsDrawNothing) {
  for (int kind : {0, 1, 13, 18, 19}) {
    auto e = PatternEngine(kind, 1000, 300);
    EXPECT_TRUE(Pattern(*e, 200, 150) == Grey(200, 150)) << kind;
    EXPECT_EQ(e->Frame.FrameBGPoints, 1000);
  }
}

TEST(DrawBackgroundPoints, TinyImagesAndExtremeCounts) {
  const std::pair<int, int> sizes[] = {{1, 1}, {2, 2}, {3, 5}, {40, 30}, {41, 31}, {0, 0}, {0, 10}};
  for (auto [w, h] : sizes)
    for (int kind = 14; kind <= 17; ++kind)
      for (int points : {1, 999})
        for (int size : {0, 20, 300}) {
          auto e = PatternEngine(kind, points, size);
          gdi::Bitmap image = Grey(std::max(w, 1), std::max(h, 1));
          MarkPadding(image);
          gdi::Canvas canvas(image);
          e->DrawBackgroundPoints(canvas, w, h);
          ASSERT_TRUE(PaddingIntact(image)) << kind << " on " << w << "x" << h;
        }
}
