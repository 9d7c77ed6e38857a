#pragma once
// Device-independent bitmaps as the engine and the file formats use them: rows stored from the
// bottom row up, each padded to a multiple of 4 bytes. 24-bit pixels are blue, green, red bytes;
// 1- and 8-bit pixels index the palette. A bitmap of width or height 0 is the empty state.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "gdi/types.h"

namespace gdi {

enum class PixelFormat : std::uint8_t { Mono1 = 1, Indexed8 = 8, Bgr24 = 24 };

class Bitmap {
 public:
  Bitmap() = default;
  // A new bitmap is white (24-bit), or all index 1 with a black/white palette (1-bit),
  // or all index 255 with a grey ramp (8-bit).
  Bitmap(int width, int height, PixelFormat format = PixelFormat::Bgr24);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ <= 0 || height_ <= 0; }
  PixelFormat Format() const { return format_; }
  int BitsPerPixel() const { return static_cast<int>(format_); }
  // Bytes per stored row, a multiple of 4.
  int Stride() const { return stride_; }
  static int StrideFor(int width, int bitsPerPixel) { return ((width * bitsPerPixel + 31) / 32) * 4; }

  std::uint8_t* Bits() { return bits_.data(); }
  const std::uint8_t* Bits() const { return bits_.data(); }
  std::size_t ByteSize() const { return bits_.size(); }
  // Stored row r, counted from the bottom row of the picture (r = 0).
  std::uint8_t* Row(int r) { return bits_.data() + static_cast<std::size_t>(r) * stride_; }
  const std::uint8_t* Row(int r) const { return bits_.data() + static_cast<std::size_t>(r) * stride_; }
  // Picture row y, counted from the top (y = 0), as screen coordinates run.
  std::uint8_t* ScanLine(int y) { return Row(height_ - 1 - y); }
  const std::uint8_t* ScanLine(int y) const { return Row(height_ - 1 - y); }

  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  // Colour at (x, y) in screen coordinates; palette formats resolve through the palette.
  // Outside the bitmap the result is `outside`.
  ColorRef GetPixel(int x, int y, ColorRef outside = 0xFFFFFFFF) const;
  // Palette formats store the nearest palette entry. Outside the bitmap nothing happens.
  void SetPixel(int x, int y, ColorRef color);
  // Palette index at (x, y) for 1- and 8-bit bitmaps.
  int GetIndex(int x, int y) const;
  void SetIndex(int x, int y, int index);

  void Fill(ColorRef color);
  // Changes the size keeping the top-left part; the new area is white.
  void Resize(int width, int height);
  // The same picture in another format (palette formats map to the nearest entry).
  Bitmap Converted(PixelFormat format) const;

  std::vector<ColorRef>& Palette() { return palette_; }
  const std::vector<ColorRef>& Palette() const { return palette_; }
  int NearestIndex(ColorRef color) const;

  friend bool operator==(const Bitmap& a, const Bitmap& b);

 private:
  int width_ = 0;
  int height_ = 0;
  PixelFormat format_ = PixelFormat::Bgr24;
  int stride_ = 0;
  std::vector<std::uint8_t> bits_;
  std::vector<ColorRef> palette_;
};

}  // namespace gdi
