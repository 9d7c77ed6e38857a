#pragma once
// Pictures of the graphics layer on screen: conversion to and from Qt images, and a plain
// widget that shows a bitmap at its size and reports the mouse in its pixels.
#include <QColor>
#include <QImage>
#include <QWidget>
#include <functional>

#include "gdi/bitmap.h"

namespace lwhirl {

// The part `area` of a picture into a 32-bit image of its size (made anew, whole, when the
// size differs).
void CopyToImage(const gdi::Bitmap& picture, gdi::Rect area, QImage& image);
QImage ToImage(const gdi::Bitmap& picture);
gdi::Bitmap FromImage(const QImage& image);
// Colour values (0x00BBGGRR) and Qt's colours.
inline QColor ToQColor(gdi::ColorRef c) { return QColor(gdi::RValue(c), gdi::GValue(c), gdi::BValue(c)); }
inline gdi::ColorRef FromQColor(const QColor& c) { return gdi::Rgb(c.red(), c.green(), c.blue()); }

class BitmapViewPanel : public QWidget {
  Q_OBJECT
 public:
  explicit BitmapViewPanel(QWidget* parent = nullptr);

  // Shows a copy of the picture, stretched to the widget when `stretch` is set.
  void Show(const gdi::Bitmap& picture);
  void SetStretch(bool stretch) { stretch_ = stretch; }
  const QImage& Shown() const { return image_; }

  // The mouse in picture pixels (left button presses, moves, releases of either button).
  std::function<void(QPoint, Qt::MouseButton)> pressed;
  std::function<void(QPoint)> moved;
  std::function<void(QPoint)> released;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QPoint PixelOf(const QMouseEvent* event) const;
  QImage image_;
  bool stretch_ = false;
};

}  // namespace lwhirl
