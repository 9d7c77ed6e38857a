/*
 * Checks the drawing tool helpers against worked values: rounding, point rotation, hex and colour
 * conversion, gradient lookup and painting, pixel copies, messages, errors and temporary files.
 * Each test stands alone and calls the helpers directly. The gradient tests build on one another:
 * colour lookups are fixed by number first, then whole bitmaps are compared with each other or
 * sampled at single pixels. The message test goes through a recording host, and the error test
 * sets errno itself, so neither depends on what ran before.
 */
#include "tools/utils.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <cmath>

#include "base/error.h"
#include "recording_host.h"
#include "tools/temp_folder.h"

using namespace lwhirl;
using gdi::Rgb;

// Exact halves go to the even side, so 0.5 and -0.5 both give 0 while 1.5 gives 2. Values just
// beside a half, such as 2.4999 and 2.5001, must still go to the nearer integer.
TEST(Rounding, HalvesGoToTheEvenNeighbour) {
  struct Case {
    double value;
    int expected;
  };
  for (Case c : {Case{0.5, 0}, Case{1.5, 2}, Case{2.5, 2}, Case{-0.5, 0}, Case{-1.5, -2}, Case{2.4999, 2},
                 Case{2.5001, 3}, Case{-2.6, -3}}) {
    EXPECT_EQ(Round(c.value), c.expected) << c.value;
  }
  // The inline path agrees with the library one everywhere, the edges of its range included.
  for (double v : {0.49999999999999994, -0.49999999999999994, 4503599627370495.5, 1073741823.5, 1073741824.5,
                   -1073741823.5, -1073741824.5, 2147483647.5, -2147483648.5, 1e300, -1e300, -0.0,
                   std::nan(""), 3.5, -3.5, 1e-300}) {
    EXPECT_EQ(Round(v), RoundSlow(v)) << v;
  }
  // Quarter steps from -1000 to 1000 hit every kind of fraction. The tiny term is zero when i is a
  // multiple of 3 and otherwise moves the value just off it: i = 6 is the exact tie 1.5, i = 2
  // lies slightly above 0.5 and must give 1.
  for (int i = -4000; i <= 4000; ++i) ASSERT_EQ(Round(i * 0.25 + 1e-9 * (i % 3)), RoundSlow(i * 0.25 + 1e-9 * (i % 3)));
  // 5 * 1 / 2 is 2.5 and goes to 2, while 7 * 1 / 2 is 3.5 and goes to 4: the quotient follows the
  // same rule for halves as Round.
  EXPECT_EQ(ScaleRound(5, 1, 2), 2);
  EXPECT_EQ(ScaleRound(7, 1, 2), 4);
  EXPECT_EQ(ScaleRound(1000, 4, 9), 444);
  // The product is formed as a 64-bit integer, so it does not overflow.
  EXPECT_EQ(ScaleRound(2000000000, 3, 4), 1500000000);
  // A zero divisor gives 0 instead of a division error.
  EXPECT_EQ(ScaleRound(1, 1, 0), 0);
}

TEST(Geometry, RotatePointTurnsCounterClockwiseOnTheScreen) {
  gdi::Point p{110, 100};
  // The point is changed in place. The third argument scales its distance from the centre and the
  // fourth is the angle in radians, here pi / 2.
  RotatePoint({100, 100}, p, 1.0, std::acos(-1.0) / 2);
  // A quarter turn counter-clockwise with y downwards moves a point right of the centre up.
  EXPECT_EQ(p, (gdi::Point{100, 90}));
  gdi::Point q{110, 100};
  // With no turn the factor shows alone: the offset of 10 becomes 20.
  RotatePoint({100, 100}, q, 2.0, 0.0);
  EXPECT_EQ(q, (gdi::Point{120, 100}));
  EXPECT_DOUBLE_EQ(PointDistance({0, 0}, {3, 4}), 5.0);
}

TEST(Text, HexToIntReadsBackwardsWithoutValidation) {
  // The second argument is the result for an empty string.
  EXPECT_EQ(HexToInt("", 42), 42);
  EXPECT_EQ(HexToInt("ff", 0), 255);
  EXPECT_EQ(HexToInt("0080FF", 0), 0x0080FF);
  EXPECT_EQ(HexToInt("G", 0), 16);  // 'G' counts as 71 - 55
}

TEST(Colours, RgbToHlsWorkedExamples) {
  int h, l, s;
  RgbToHls(255, 0, 0, h, l, s);
  // Hue, lightness and saturation all run from 0 to 255, so the primaries lie a third of 255
  // apart: 0, 85 and 170. The lightness of pure red is 127.5, rounded to 128.
  EXPECT_EQ(h, 0);
  EXPECT_EQ(l, 128);
  EXPECT_EQ(s, 255);
  RgbToHls(0, 255, 0, h, l, s);
  EXPECT_EQ(h, 85);
  RgbToHls(0, 0, 255, h, l, s);
  EXPECT_EQ(h, 170);
  RgbToHls(90, 90, 90, h, l, s);
  EXPECT_EQ(s, 0);
  // A grey has no hue of its own and gets 170, the value blue has too, so read the hue together
  // with the saturation.
  EXPECT_EQ(h, 170);
  EXPECT_EQ(l, 90);
}

TEST(Colours, HlsToRgbWithoutSaturationIsGreyAndColoursComeBackClosely) {
  for (int hue : {0, 40, 170, 255}) {
    int r, g, b;
    // With saturation 0 the lightness goes straight into all three channels, whatever the hue.
    HlsToRgb(hue, 77, 0, r, g, b);
    EXPECT_EQ(r, 77);
    EXPECT_EQ(g, 77);
    EXPECT_EQ(b, 77);
  }
  // The rounding of the 0..255 scale loses at most a couple of levels on the way back.
  for (TColor c : {Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(0, 0, 255), Rgb(200, 120, 40), Rgb(12, 200, 190)}) {
    int h, l, s, r, g, b;
    RgbToHls(gdi::RValue(c), gdi::GValue(c), gdi::BValue(c), h, l, s);
    HlsToRgb(h, l, s, r, g, b);
    EXPECT_NEAR(r, gdi::RValue(c), 3) << std::hex << c;
    EXPECT_NEAR(g, gdi::GValue(c), 3) << std::hex << c;
    EXPECT_NEAR(b, gdi::BValue(c), 3) << std::hex << c;
  }
}

// Mode 1 picks black or white, whichever stands out from the colour. Mode 0 inverts each channel:
// 255 - 10, 255 - 20 and 255 - 30 give 245, 235 and 225.
TEST(Colours, ContrastColor) {
  EXPECT_EQ(ContrastColor(Rgb(255, 255, 0), 1), Rgb(0, 0, 0));
  EXPECT_EQ(ContrastColor(Rgb(0, 0, 128), 1), Rgb(255, 255, 255));
  EXPECT_EQ(ContrastColor(Rgb(10, 20, 30), 0), Rgb(245, 235, 225));
}

TEST(Gradient, BlackToWhiteRunWithAndWithoutRepetition) {
  // The arguments after the slots are the number of colours, the repetitions, the length of the
  // run and the position in it. Fractions are cut off: halfway is 127.5 and gives 127, position 99
  // is 252.45 and gives 252.
  std::array<TColor, 11> slots{Rgb(0, 0, 0), Rgb(255, 255, 255)};
  EXPECT_EQ(GradientColor(slots, 2, 0, 100, 0), Rgb(0, 0, 0));
  EXPECT_EQ(GradientColor(slots, 2, 0, 100, 50), Rgb(127, 127, 127));
  EXPECT_EQ(GradientColor(slots, 2, 0, 100, 99), Rgb(252, 252, 252));
  EXPECT_EQ(GradientColor(slots, 2, 0, 100, 100), Rgb(255, 255, 255));
  // One repetition: position 60 runs backwards to 80.
  EXPECT_EQ(GradientColor(slots, 2, 1, 100, 60), GradientColor(slots, 2, 0, 100, 80));
  // Past the run the lookup goes on into the next (here black) slot.
  EXPECT_EQ(GradientColor(slots, 2, 0, 100, 150), Rgb(127, 127, 127));
  // Red and blue swap places for pixel buffers.
  std::array<TColor, 2> rb{Rgb(255, 0, 0), Rgb(255, 0, 0)};
  EXPECT_EQ(GradientColorSwapped(rb, 2, 0, 10, 3), Rgb(0, 0, 255));
}

TEST(Gradient, LookupsFarPastTheSlotsTakeTheLastSlot) {
  std::array<TColor, 3> slots{Rgb(0, 0, 0), Rgb(255, 0, 0), Rgb(0, 0, 255)};
  // Position 100000 on a run of 10 lies far beyond the array, so the lookup must stop at the last
  // slot, even though just two colours are in use.
  EXPECT_EQ(GradientColor(slots, 2, 0, 10, 100000), Rgb(0, 0, 255));
  EXPECT_EQ(GradientColor(slots, 1, 0, 10, 5), Rgb(0, 0, 0));
  // A run of length 0 gives the first colour and must not divide by the length.
  EXPECT_EQ(GradientColor(slots, 2, 0, 0, 5), Rgb(0, 0, 0));
}

TEST(PaintGradient, AngledAtNinetyAndZeroEqualTheStraightStyles) {
  std::array<TColor, 11> slots{Rgb(255, 0, 0), Rgb(0, 0, 255)};
  gdi::Rect rect{0, 0, 40, 30};
  // Style 5 takes its direction from the angle: 90 must match style 1 and 0 must match style 2,
  // pixel for pixel.
  EXPECT_EQ(PaintGradientBitmap(slots, 2, 90, 0, 40, 30, rect, 5, false),
            PaintGradientBitmap(slots, 2, 0, 0, 40, 30, rect, 1, false));
  EXPECT_EQ(PaintGradientBitmap(slots, 2, 0, 0, 40, 30, rect, 5, false),
            PaintGradientBitmap(slots, 2, 0, 0, 40, 30, rect, 2, false));
}

TEST(PaintGradient, VerticalWithOneRepetitionTurnsAtTheMiddle) {
  std::array<TColor, 11> slots{Rgb(0, 0, 0), Rgb(255, 255, 255)};
  // 41 rows give an exact middle row, 20, with 20 rows on either side, so the turning point is
  // pure white.
  gdi::Bitmap b = PaintGradientBitmap(slots, 2, 0, 1, 20, 41, {0, 0, 20, 41}, 1, false);
  EXPECT_EQ(b.GetPixel(5, 0), Rgb(0, 0, 0));
  EXPECT_EQ(b.GetPixel(5, 20), Rgb(255, 255, 255));
  EXPECT_EQ(b.GetPixel(5, 40), Rgb(0, 0, 0));
}

TEST(PaintGradient, OneColourPaintsNothingAndStyleZeroFills) {
  std::array<TColor, 11> slots{Rgb(9, 9, 9)};
  // With one colour there is no run to paint, and the bitmap keeps its white ground.
  for (int style = 1; style <= 6; ++style) {
    gdi::Bitmap b = PaintGradientBitmap(slots, 1, 45, 0, 10, 10, {0, 0, 10, 10}, style, false);
    EXPECT_EQ(b.GetPixel(5, 5), Rgb(255, 255, 255)) << style;
  }
  gdi::Bitmap filled = PaintGradientBitmap(slots, 1, 45, 0, 10, 10, {0, 0, 10, 10}, 0, false);
  EXPECT_EQ(filled.GetPixel(9, 9), Rgb(9, 9, 9));
}

TEST(PaintGradient, EveryStyleStaysInsideItsBitmapForOddRectangles) {
  std::array<TColor, 11> slots{Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(0, 0, 255)};
  // The rectangles are a single pixel, one larger than the bitmap on all sides, and one that
  // reaches past the right edge.
  for (int style = 1; style <= 5; ++style)
    for (gdi::Rect rect : {gdi::Rect{0, 0, 1, 1}, gdi::Rect{-5, -5, 50, 50}, gdi::Rect{3, 2, 17, 9}}) {
      gdi::Bitmap b = PaintGradientBitmap(slots, 3, 135, 2, 16, 12, rect, style, true);
      EXPECT_EQ(b.Width(), 16);
    }
}

// From the centre outwards an elliptic gradient only brightens: on a large or a tall picture no
// outer colour may show through between the points of its rings.
TEST(PaintGradient, EllipticBrightensOutwardWithoutGaps) {
  // All slots after the first are white, so a lookup slightly past the run stays white and does
  // not fall back to black.
  std::array<TColor, 11> slots;
  slots.fill(Rgb(255, 255, 255));
  slots[0] = Rgb(0, 0, 0);
  for (auto [w, h] : {std::pair{1280, 640}, std::pair{400, 1200}, std::pair{3000, 900}, std::pair{200, 100}}) {
    gdi::Bitmap b = PaintGradientBitmap(slots, 2, 0, 0, w, h, {0, 0, w, h}, 4, false);
    const int M = w / 2, K = h / 2;
    int worst = 0;
    // Walks from the centre to an edge and records the largest drop below the brightest value so
    // far: 100, 120, 117 gives 3. The picture is grey, so one channel is enough.
    auto walk = [&](auto at, int steps) {
      int brightest = 0;
      for (int i = 0; i < steps; ++i) {
        const int v = gdi::GValue(at(i));
        worst = std::max(worst, brightest - v);
        brightest = std::max(brightest, v);
      }
    };
    // The blocks of the picture's first columns follow their own rule; they are left out.
    for (int x = 4; x < w - 4; x += 7) walk([&](int i) { return b.GetPixel(x, K - i); }, K + 1);
    for (int y = 0; y < h; y += 7) walk([&](int i) { return b.GetPixel(M - i, y); }, M + 1);
    // Four levels are allowed for rounding; a gap showing a colour from further out would give a
    // much larger drop.
    EXPECT_LE(worst, 4) << w << " x " << h;
  }
}

TEST(PixelSource, GraphicToDibHeaderStrideAndBits) {
  gdi::Bitmap picture(5, 3);
  picture.SetPixel(0, 2, Rgb(1, 2, 3));  // bottom-left
  PixelSource src = GraphicToDib(picture);
  // Rows of three-byte pixels are padded to a multiple of four: 5 * 3 = 15 becomes 16, and for the
  // turned picture 3 * 3 = 9 becomes 12.
  EXPECT_EQ(src.stride, 16);
  EXPECT_EQ(src.turnedStride, 12);
  EXPECT_EQ(src.block.size(), 3u * (5 + 4) * 3 + 40);
  // These are the low bytes of the bitmap header's fields: its own size, width, height and bits
  // per pixel. A positive height means that the bottom row is stored first.
  EXPECT_EQ(src.block[0], 40);
  EXPECT_EQ(src.block[4], 5);
  EXPECT_EQ(src.block[8], 3);
  EXPECT_EQ(src.block[14], 24);
  EXPECT_EQ(src.bits[0], 3);  // blue of the bottom row's first pixel
  EXPECT_EQ(src.bits[2], 1);
  EXPECT_EQ(DibToBitmap(src), picture);
}

TEST(Messages, ShowInfoGoesToABoxOrToTheCaption) {
  RecordingHost host;
  // The text comes back framed with its number. A leading minus sends it to the caption instead,
  // so the message count below stays at 1.
  EXPECT_EQ(ShowInfo("Undo not defined", 12), ">Undo not defined< 12");
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].caption, "si");
  ShowInfo("-busy", 4711);
  EXPECT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.activeCaption, "LetterWhirl - a rat   -  >-busy< 4711");
}

TEST(Messages, RaiseErrorAddsTheSystemText) {
  // errno is set directly before each call because it decides the form of the text: 0 gives the
  // "ERROR: " prefix, another value puts the message first and a carriage return after it.
  errno = 0;
  try {
    RaiseError("broken");
    FAIL();
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "ERROR: broken");
  }
  errno = ENOENT;
  try {
    RaiseError("broken");
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()).rfind("broken\r", 0), 0u);
  }
}

TEST(Files, TempFileNameIsFreshWithPrefixAndExtension) {
  std::string name = TempFileName("whirl.tif");
  std::string folder = TempFolder();
  ASSERT_EQ(name.rfind(folder, 0), 0u);
  std::string file = name.substr(folder.size());
  // The name starts with the first three letters of the pattern, in their own case, and keeps its
  // extension.
  EXPECT_EQ(file.substr(0, 3), "whi");
  EXPECT_EQ(file.substr(file.size() - 4), ".tif");
  struct stat st;
  EXPECT_NE(::stat(name.c_str(), &st), 0);
  // A missing file counts as size 0 and is no error.
  EXPECT_EQ(FileSizeOf(name), 0);
  // Names are handed out before their files exist, so successive calls must differ.
  EXPECT_NE(TempFileName("whirl.tif"), TempFileName("whirl.tif"));
  EXPECT_EQ(TempFileName("Te1xtur.jpg").substr(folder.size(), 3), "Te1");
}

TEST(Files, TempFolderIsPrivate) {
  struct stat st;
  ASSERT_EQ(::stat(TempFolder().c_str(), &st), 0);
  // The mask drops the file type bits, leaving the permissions: full access for the owner, none
  // for others.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(System, FreeMemoryIsAPercentage) {
  int free = FreeMemory();
  EXPECT_GT(free, 0);
  EXPECT_LE(free, 100);
  EXPECT_EQ(FreeResources(0), 0);
}
