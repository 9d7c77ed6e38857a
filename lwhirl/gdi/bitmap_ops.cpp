/*
 * Changes or reads whole bitmaps at once, working on the stored bytes where the format allows it
 * and through the palette where it does not. Inverting and imprinting alter the bitmap in place,
 * shrinking and the display conversion build new data, and the view lends out the bitmap's own
 * buffer. Rows are reached through ScanLine, so y runs from the top although storage runs from the
 * bottom.
 */
#include "gdi/bitmap_ops.h"

#include <algorithm>
#include <cmath>

namespace gdi {

// The loop covers row padding as well as pixels and leaves the palette untouched, so a second call
// restores every byte.
void Invert(Bitmap& bitmap) {
  std::uint8_t* bits = bitmap.Bits();
  for (std::size_t i = 0; i < bitmap.ByteSize(); ++i) bits[i] = static_cast<std::uint8_t>(~bits[i]);
}

void ImprintAnd(Bitmap& mask, const Bitmap& pattern) {
  if (mask.Empty() || pattern.Empty()) return;
  const int pw = pattern.Width(), ph = pattern.Height();
  const bool mono = pattern.Format() == PixelFormat::Mono1;
  auto patternColor = [&](int x, int y) -> ColorRef {
    if (mono) return pattern.GetIndex(x, y) ? Rgb(255, 255, 255) : Rgb(0, 0, 0);
    return pattern.GetPixel(x, y);
  };
  for (int y = 0; y < mask.Height(); ++y) {
    const int py = y % ph;
    if (mask.Format() == PixelFormat::Bgr24) {
      std::uint8_t* row = mask.ScanLine(y);
      for (int x = 0; x < mask.Width(); ++x) {
        const ColorRef c = patternColor(x % pw, py);
        row[3 * x] &= static_cast<std::uint8_t>(BValue(c));
        row[3 * x + 1] &= static_cast<std::uint8_t>(GValue(c));
        row[3 * x + 2] &= static_cast<std::uint8_t>(RValue(c));
      }
    } else if (mask.Format() == PixelFormat::Indexed8) {
      std::uint8_t* row = mask.ScanLine(y);
      for (int x = 0; x < mask.Width(); ++x) row[x] &= static_cast<std::uint8_t>(BValue(patternColor(x % pw, py)));
    } else {
      // A 1-bit mask has no byte per pixel, so the AND is done on colours and SetPixel turns the
      // result back into the nearest palette index.
      for (int x = 0; x < mask.Width(); ++x) mask.SetPixel(x, y, mask.GetPixel(x, y) & patternColor(x % pw, py));
    }
  }
}

ConstBitmapView View(const Bitmap& bitmap) {
  ConstBitmapView v;
  v.width = bitmap.Width();
  v.height = bitmap.Height();
  v.format = bitmap.Format();
  // An empty bitmap passes on its width and height but leaves top null and pitch 0, so check the
  // size before calling ScanLine. Otherwise top points into the bitmap's buffer and is valid only
  // as long as that buffer is.
  if (bitmap.Empty()) return v;
  v.top = bitmap.ScanLine(0);
  v.pitch = -static_cast<std::ptrdiff_t>(bitmap.Stride());
  return v;
}

std::vector<std::uint32_t> DisplayPixels(const Bitmap& bitmap) {
  std::vector<std::uint32_t> out;
  if (bitmap.Empty()) return out;
  out.reserve(static_cast<std::size_t>(bitmap.Width()) * bitmap.Height());
  for (int y = 0; y < bitmap.Height(); ++y) {
    const std::uint8_t* row = bitmap.ScanLine(y);
    for (int x = 0; x < bitmap.Width(); ++x) {
      std::uint32_t r, g, b;
      if (bitmap.Format() == PixelFormat::Bgr24) {
        b = row[3 * x];
        g = row[3 * x + 1];
        r = row[3 * x + 2];
      } else {
        const ColorRef c = bitmap.GetPixel(x, y);
        r = static_cast<std::uint32_t>(RValue(c));
        g = static_cast<std::uint32_t>(GValue(c));
        b = static_cast<std::uint32_t>(BValue(c));
      }
      out.push_back(0xFF000000u | (r << 16) | (g << 8) | b);
    }
  }
  return out;
}

Bitmap ShrinkToFit(const Bitmap& picture, int maxWidth, int maxHeight) {
  const int w = picture.Width(), h = picture.Height();
  if (picture.Empty() || maxWidth <= 0 || maxHeight <= 0 || (w <= maxWidth && h <= maxHeight))
    return picture.Converted(PixelFormat::Bgr24);
  // The tighter side sets the scale: 200 x 100 in a 50 x 50 box gives min(0.25, 0.5) = 0.25, so 50
  // x 25. The clamp keeps a very thin picture at least one pixel wide and high.
  const double scale = std::min(static_cast<double>(maxWidth) / w, static_cast<double>(maxHeight) / h);
  const int tw = std::clamp(static_cast<int>(std::lround(w * scale)), 1, maxWidth);
  const int th = std::clamp(static_cast<int>(std::lround(h * scale)), 1, maxHeight);
  const Bitmap source = picture.Converted(PixelFormat::Bgr24);
  Bitmap out(tw, th);
  for (int ty = 0; ty < th; ++ty) {
    // Neighbouring boxes meet without gap or overlap: 5 rows shrunk to 2 give rows 0-1 and rows
    // 2-4.
    const int y0 = ty * h / th, y1 = std::max(y0 + 1, (ty + 1) * h / th);
    for (int tx = 0; tx < tw; ++tx) {
      const int x0 = tx * w / tw, x1 = std::max(x0 + 1, (tx + 1) * w / tw);
      unsigned long sum[3] = {0, 0, 0};
      for (int y = y0; y < y1; ++y) {
        const std::uint8_t* row = source.ScanLine(y) + x0 * 3;
        for (int x = x0; x < x1; ++x, row += 3)
          for (int c = 0; c < 3; ++c) sum[c] += row[c];
      }
      const unsigned long n = static_cast<unsigned long>(y1 - y0) * (x1 - x0);
      std::uint8_t* px = out.ScanLine(ty) + tx * 3;
      // Adding n / 2 rounds to the nearest value: a sum of 10 over 4 pixels gives 12 / 4 = 3
      // rather than 2.
      for (int c = 0; c < 3; ++c) px[c] = static_cast<std::uint8_t>((sum[c] + n / 2) / n);
    }
  }
  return out;
}

}  // namespace gdi
