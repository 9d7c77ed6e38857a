/*
 * Copies pixels between the bitmap's byte rows and Qt's 32-bit pixels, each way into a new object
 * that shares no pixel memory with its source. Both sides are walked from the top row, which hides
 * the different storage order.
 */
#include "gdi/bitmap_view_form.h"

#include <QPainter>

namespace gdi {

QImage ToQImage(const Bitmap& bitmap) {
  if (bitmap.Empty()) return {};
  const int w = bitmap.Width(), h = bitmap.Height();
  QImage image(w, h, QImage::Format_RGB32);
  if (bitmap.Format() == PixelFormat::Bgr24) {
    for (int y = 0; y < h; ++y) {
      const std::uint8_t* src = bitmap.ScanLine(y);
      auto* dst = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < w; ++x, src += 3) dst[x] = qRgb(src[2], src[1], src[0]);
    }
  } else {
    for (int y = 0; y < h; ++y) {
      auto* dst = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < w; ++x) {
        ColorRef c = bitmap.GetPixel(x, y);
        dst[x] = qRgb(RValue(c), GValue(c), BValue(c));
      }
    }
  }
  return image;
}

Bitmap FromQImage(const QImage& image) {
  if (image.isNull()) return {};
  QImage rgb(image.size(), QImage::Format_RGB32);
  // White must go in before the image is drawn: a new QImage starts with undefined pixels, and
  // transparent parts let this background show.
  rgb.fill(Qt::white);
  {
    // The inner block ends the painter before the rows of rgb are read.
    QPainter painter(&rgb);
    painter.drawImage(0, 0, image);
  }
  Bitmap bitmap(rgb.width(), rgb.height());
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* src = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    std::uint8_t* dst = bitmap.ScanLine(y);
    for (int x = 0; x < rgb.width(); ++x, dst += 3) {
      dst[0] = static_cast<std::uint8_t>(qBlue(src[x]));
      dst[1] = static_cast<std::uint8_t>(qGreen(src[x]));
      dst[2] = static_cast<std::uint8_t>(qRed(src[x]));
    }
  }
  return bitmap;
}

}  // namespace gdi
