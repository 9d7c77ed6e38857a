#pragma once
// Whole-bitmap operations: inversion, the imprint rule, and read-only views for display.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "gdi/bitmap.h"

namespace gdi {

// Bitwise NOT of every pixel: colours invert, palette bitmaps invert their indices.
void Invert(Bitmap& bitmap);

// Cuts the tiled pattern into the mask: the pattern is tiled from the top-left corner and
// ANDed into the mask byte by byte, a 1-bit pattern's set pixels counting as white and its
// clear pixels as black (whatever its palette says). For a colour mask a pixel thus stays
// inside where the pattern is not black. An 8-bit mask holds one channel, the blue one, as the
// engine reads a mask: each byte is ANDed with the pattern's blue.
void ImprintAnd(Bitmap& mask, const Bitmap& pattern);

// The picture made smaller to fit a box of `maxWidth` x `maxHeight` pixels, keeping its
// proportions, each pixel the average of the pixels it covers; a picture that fits stays as it
// is. The result is 24-bit.
Bitmap ShrinkToFit(const Bitmap& picture, int maxWidth, int maxHeight);

// Rows of a bitmap, top row first, without copying: ScanLine(y) = top + y * pitch (the pitch
// is negative, as the rows are stored bottom-up).
struct ConstBitmapView {
  const std::uint8_t* top = nullptr;
  std::ptrdiff_t pitch = 0;
  int width = 0;
  int height = 0;
  PixelFormat format = PixelFormat::Bgr24;
  const std::uint8_t* ScanLine(int y) const { return top + y * pitch; }
};
ConstBitmapView View(const Bitmap& bitmap);

// 32-bit 0xFFRRGGBB pixels, top row first, width * 4 bytes a row: the layout a display image
// wraps directly.
std::vector<std::uint32_t> DisplayPixels(const Bitmap& bitmap);

}  // namespace gdi
