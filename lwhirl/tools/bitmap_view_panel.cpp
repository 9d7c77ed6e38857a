/*
 * Copies pictures between gdi::Bitmap and QImage and shows one in a widget that reports the mouse
 * in picture pixels. Show copies the whole picture into image_, and both painting and the mouse
 * mapping work from that copy. paintEvent and PixelOf both depend on stretch_ and must scale
 * alike, or a click would name another pixel than the one drawn under it.
 */
#include "tools/bitmap_view_panel.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace lwhirl {

void CopyToImage(const gdi::Bitmap& picture, gdi::Rect area, QImage& image) {
  const QSize size(picture.Width(), picture.Height());
  if (image.size() != size || image.format() != QImage::Format_RGB32) {
    // A new QImage starts with undefined pixels, so the area is widened to the whole picture.
    image = QImage(size, QImage::Format_RGB32);
    area = {0, 0, size.width(), size.height()};
  }
  // Clipping keeps the loops inside both pixel buffers; an area wholly outside leaves them no
  // pixel to copy.
  area.left = std::max(area.left, 0);
  area.top = std::max(area.top, 0);
  area.right = std::min(area.right, size.width());
  area.bottom = std::min(area.bottom, size.height());
  for (int y = area.top; y < area.bottom; ++y) {
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
    if (picture.Format() == gdi::PixelFormat::Bgr24) {
      // Three bytes a pixel, blue first: a left edge of 10 starts at byte 30.
      const std::uint8_t* in = picture.ScanLine(y) + 3 * area.left;
      for (int x = area.left; x < area.right; ++x, in += 3) out[x] = qRgb(in[2], in[1], in[0]);
    } else {
      for (int x = area.left; x < area.right; ++x) {
        const gdi::ColorRef c = picture.GetPixel(x, y);
        out[x] = qRgb(gdi::RValue(c), gdi::GValue(c), gdi::BValue(c));
      }
    }
  }
}

QImage ToImage(const gdi::Bitmap& picture) {
  QImage image;
  CopyToImage(picture, {0, 0, picture.Width(), picture.Height()}, image);
  return image;
}

// A transparent part of the image (a picture from the clipboard, say) comes out white.
gdi::Bitmap FromImage(const QImage& source) {
  QImage image(source.size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    // The block ends the painter before the pixels are read below.
    QPainter painter(&image);
    painter.drawImage(0, 0, source);
  }
  gdi::Bitmap picture(image.width(), image.height());
  for (int y = 0; y < image.height(); ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    std::uint8_t* out = picture.ScanLine(y);
    for (int x = 0; x < image.width(); ++x, out += 3) {
      out[0] = static_cast<std::uint8_t>(qBlue(in[x]));
      out[1] = static_cast<std::uint8_t>(qGreen(in[x]));
      out[2] = static_cast<std::uint8_t>(qRed(in[x]));
    }
  }
  return picture;
}

// With tracking on, moves arrive even while no button is held.
BitmapViewPanel::BitmapViewPanel(QWidget* parent) : QWidget(parent) { setMouseTracking(true); }

void BitmapViewPanel::Show(const gdi::Bitmap& picture) {
  CopyToImage(picture, {0, 0, picture.Width(), picture.Height()}, image_);
  update();
}

void BitmapViewPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (stretch_)
    painter.drawImage(rect(), image_);
  else
    painter.drawImage(0, 0, image_);
}

QPoint BitmapViewPanel::PixelOf(const QMouseEvent* event) const {
  QPointF at = event->position();
  if (stretch_ && width() > 0 && height() > 0)
    at = {at.x() * image_.width() / width(), at.y() * image_.height() / height()};
  // Rounding down keeps positions left of or above the picture negative: -0.5 becomes -1, where a
  // plain cast would give pixel 0. Nothing is clamped, so callbacks can receive points outside the
  // picture.
  return {static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y()))};
}

void BitmapViewPanel::mousePressEvent(QMouseEvent* event) {
  if (pressed) pressed(PixelOf(event), event->button());
}

void BitmapViewPanel::mouseMoveEvent(QMouseEvent* event) {
  if (moved) moved(PixelOf(event));
}

void BitmapViewPanel::mouseReleaseEvent(QMouseEvent* event) {
  if (released && (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)) released(PixelOf(event));
}

}  // namespace lwhirl
