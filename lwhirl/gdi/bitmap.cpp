/*
 * Holds a picture as rows of bytes, either as palette indexes of one bit or one byte per pixel, or
 * as 24-bit colour stored blue, green, red. SetPixel and GetPixel work in colours and go through
 * the index methods and the palette for the indexed formats. Coordinates outside the picture are
 * ignored on writing and give a default on reading. Conversion and comparison are built on these
 * pixel methods, while Fill and Resize copy bytes directly where the format allows.
 */
#include "gdi/bitmap.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "base/error.h"

namespace gdi {

namespace {

std::vector<ColorRef> DefaultPalette(PixelFormat format) {
  std::vector<ColorRef> palette;
  if (format == PixelFormat::Mono1) {
    palette = {Rgb(0, 0, 0), Rgb(255, 255, 255)};
  } else if (format == PixelFormat::Indexed8) {
    for (int i = 0; i < 256; ++i) palette.push_back(Rgb(i, i, i));
  }
  return palette;
}

}  // namespace

Bitmap::Bitmap(int width, int height, PixelFormat format) : format_(format) {
  if (width < 0 || height < 0) throw lwhirl::Error("Bitmap size is negative");
  // A limit well beyond any picture the program makes, so a hostile size cannot exhaust memory.
  constexpr long long kMaxPixels = 1LL << 28;
  // Widened before multiplying so the product cannot overflow; 16384 x 16384 is exactly the limit
  // and still passes.
  if (static_cast<long long>(width) * height > kMaxPixels) throw lwhirl::Error("Bitmap too large");
  width_ = width;
  height_ = height;
  stride_ = StrideFor(width, BitsPerPixel());
  palette_ = DefaultPalette(format);
  // All bits set is white in every format: 24-bit white, index 1 of the mono palette,
  // index 255 of the grey ramp.
  bits_.assign(static_cast<std::size_t>(stride_) * height, 0xFF);
}

// Uses the squared RGB distance. On a tie the lowest index wins, and an empty palette gives 0.
int Bitmap::NearestIndex(ColorRef color) const {
  int best = 0;
  long long bestDistance = std::numeric_limits<long long>::max();
  for (std::size_t i = 0; i < palette_.size(); ++i) {
    long long dr = RValue(palette_[i]) - RValue(color);
    long long dg = GValue(palette_[i]) - GValue(color);
    long long db = BValue(palette_[i]) - BValue(color);
    long long d = dr * dr + dg * dg + db * db;
    if (d < bestDistance) {
      bestDistance = d;
      best = static_cast<int>(i);
      if (d == 0) break;
    }
  }
  return best;
}

int Bitmap::GetIndex(int x, int y) const {
  if (!Contains(x, y)) return 0;
  const std::uint8_t* row = ScanLine(y);
  switch (format_) {
    case PixelFormat::Mono1:
      // The leftmost pixel is the highest bit: x 10 is in byte 1, shifted right by 7 - 2 = 5.
      return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case PixelFormat::Indexed8:
      return row[x];
    case PixelFormat::Bgr24:
      break;
  }
  return 0;
}

void Bitmap::SetIndex(int x, int y, int index) {
  if (!Contains(x, y)) return;
  std::uint8_t* row = ScanLine(y);
  switch (format_) {
    case PixelFormat::Mono1: {
      std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (x & 7));
      // Mono keeps just the lowest bit of index, so 2 clears the pixel as 0 does.
      if (index & 1)
        row[x >> 3] |= bit;
      else
        row[x >> 3] &= static_cast<std::uint8_t>(~bit);
      break;
    }
    case PixelFormat::Indexed8:
      row[x] = static_cast<std::uint8_t>(index);
      break;
    case PixelFormat::Bgr24:
      break;
  }
}

ColorRef Bitmap::GetPixel(int x, int y, ColorRef outside) const {
  if (!Contains(x, y)) return outside;
  if (format_ == PixelFormat::Bgr24) {
    const std::uint8_t* p = ScanLine(y) + x * 3;
    return Rgb(p[2], p[1], p[0]);
  }
  std::size_t index = static_cast<std::size_t>(GetIndex(x, y));
  // An index beyond the palette reads as 0, which is black.
  return index < palette_.size() ? palette_[index] : 0;
}

void Bitmap::SetPixel(int x, int y, ColorRef color) {
  if (!Contains(x, y)) return;
  if (format_ == PixelFormat::Bgr24) {
    std::uint8_t* p = ScanLine(y) + x * 3;
    p[0] = static_cast<std::uint8_t>(BValue(color));
    p[1] = static_cast<std::uint8_t>(GValue(color));
    p[2] = static_cast<std::uint8_t>(RValue(color));
    return;
  }
  SetIndex(x, y, NearestIndex(color));
}

void Bitmap::Fill(ColorRef color) {
  if (Empty()) return;
  if (format_ == PixelFormat::Indexed8) {
    std::memset(bits_.data(), NearestIndex(color), bits_.size());
    return;
  }
  if (format_ != PixelFormat::Bgr24) {
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) SetPixel(x, y, color);
    return;
  }
  std::uint8_t* first = Row(0);
  for (int x = 0; x < width_; ++x) {
    first[x * 3] = static_cast<std::uint8_t>(BValue(color));
    first[x * 3 + 1] = static_cast<std::uint8_t>(GValue(color));
    first[x * 3 + 2] = static_cast<std::uint8_t>(RValue(color));
  }
  // Whole rows are copied, padding included; the rows are alike, so their order in memory does not
  // matter.
  for (int r = 1; r < height_; ++r) std::memcpy(Row(r), first, static_cast<std::size_t>(stride_));
}

// Keeps the upper left part. The new bitmap is built before this one is replaced, so a size the
// constructor rejects leaves this one unchanged. Indexes are copied raw, which works because the
// palette goes along; added pixels have all bits set.
void Bitmap::Resize(int width, int height) {
  Bitmap resized(width, height, format_);
  resized.palette_ = palette_;
  int copyRows = std::min(height, height_);
  int copyWidth = std::min(width, width_);
  for (int y = 0; y < copyRows; ++y)
    for (int x = 0; x < copyWidth; ++x) {
      if (format_ == PixelFormat::Bgr24) {
        std::memcpy(resized.ScanLine(y) + x * 3, ScanLine(y) + x * 3, 3);
      } else {
        resized.SetIndex(x, y, GetIndex(x, y));
      }
    }
  *this = std::move(resized);
}

// The target gets its format's default palette, so colour turned to Indexed8 ends as the nearest
// grey. Asking for the present format returns a copy with its own palette.
Bitmap Bitmap::Converted(PixelFormat format) const {
  if (format == format_) return *this;
  Bitmap out(width_, height_, format);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) out.SetPixel(x, y, GetPixel(x, y));
  return out;
}

// Compares the colours shown, not bytes or palettes, so padding and different indexes with the
// same colour do not count. The formats must still match.
bool operator==(const Bitmap& a, const Bitmap& b) {
  if (a.width_ != b.width_ || a.height_ != b.height_ || a.format_ != b.format_) return false;
  for (int y = 0; y < a.height_; ++y)
    for (int x = 0; x < a.width_; ++x)
      if (a.GetPixel(x, y) != b.GetPixel(x, y)) return false;
  return true;
}

}  // namespace gdi
