/*
 * Checks how a bitmap lays out its rows in memory, what colour fresh areas have, and how empty,
 * outside and oversized requests are met.
 */
#include "base/error.h"
#include "gdi/bitmap.h"

#include <gtest/gtest.h>

using gdi::Bitmap;
using gdi::PixelFormat;
using gdi::Rgb;

TEST(Bitmap, RowsArePaddedAndStoredBottomUp) {
  struct Case {
    int width;
    PixelFormat format;
    int stride;
  };
  // Strides round up to a multiple of 4 bytes: 5 * 3 = 15 becomes 16, and 33 bits take 5 bytes,
  // which become 8.
  for (Case c : {Case{1, PixelFormat::Bgr24, 4}, Case{5, PixelFormat::Bgr24, 16}, Case{33, PixelFormat::Mono1, 8},
                 Case{7, PixelFormat::Indexed8, 8}}) {
    Bitmap b(c.width, 3, c.format);
    EXPECT_EQ(b.Stride(), c.stride) << c.width;
  }
  Bitmap b(3, 2);
  b.SetPixel(1, 0, Rgb(10, 20, 30));  // top row
  // Row counts from the bottom, so the top of two rows is Row(1). Pixel 1 starts at byte 3.
  const std::uint8_t* bottomUpRow1 = b.Row(1);
  EXPECT_EQ(bottomUpRow1[3], 30);  // blue first
  EXPECT_EQ(bottomUpRow1[4], 20);
  EXPECT_EQ(bottomUpRow1[5], 10);
}

TEST(Bitmap, NewAndResizedAreasAreWhiteInEveryFormat) {
  for (PixelFormat f : {PixelFormat::Bgr24, PixelFormat::Mono1, PixelFormat::Indexed8}) {
    Bitmap b(4, 4, f);
    EXPECT_EQ(b.GetPixel(3, 3), Rgb(255, 255, 255));
    b.SetPixel(0, 0, Rgb(0, 0, 0));
    b.Resize(6, 5);
    // With bottom-up storage a change of height moves the top row, yet its pixel must keep its
    // coordinates.
    EXPECT_EQ(b.GetPixel(0, 0), Rgb(0, 0, 0));
    EXPECT_EQ(b.GetPixel(5, 4), Rgb(255, 255, 255));
  }
}

TEST(Bitmap, EmptyAndOutsideAccessAreSafe) {
  Bitmap empty;
  EXPECT_TRUE(empty.Empty());
  empty.SetPixel(0, 0, 0);
  EXPECT_EQ(empty.GetPixel(0, 0, 7u), 7u);
  Bitmap b(2, 2);
  EXPECT_EQ(b.GetPixel(-1, 0, 7u), 7u);
  // 2^40 pixels overflow a 32-bit size; the constructor must throw instead.
  EXPECT_THROW(Bitmap(1 << 20, 1 << 20), lwhirl::Error);
}
