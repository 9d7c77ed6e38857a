#pragma once
// The image view: shows the engine's picture pixel for pixel and hands its mouse and key
// events to the canvas interaction in picture coordinates; gives the interaction's cursor
// modes their cursors.
#include <QCursor>
#include <QImage>
#include <QWidget>

#include "engine/canvas_interaction.h"
#include "gdi/bitmap.h"

namespace lwhirl {

// The program's registered cursors 1..13 (1 four-way, 11 and 12 the diagonal sizing
// cursors, the others the program's own pictures); any other number is the standard arrow.
QCursor RegisteredCursor(int number);

CanvasKey CanvasKeyOf(int qtKey);

class ImageViewPanel : public QWidget {
  Q_OBJECT
 public:
  // Shows `picture`, which must outlive the panel.
  explicit ImageViewPanel(gdi::Bitmap& picture, QWidget* parent = nullptr);

  void SetInteraction(CanvasInteraction* interaction) { interaction_ = interaction; }
  // The picture changed inside `area`; a changed size takes the whole picture again.
  void PictureChanged(gdi::Rect area);
  void SetCursorMode(int mode) { setCursor(RegisteredCursor(mode)); }
  // What the panel shows.
  const QImage& Shown() const { return shown_; }
  QSize sizeHint() const override { return shown_.size(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  MouseInput InputOf(const QMouseEvent* event) const;

  gdi::Bitmap& picture_;
  CanvasInteraction* interaction_ = nullptr;
  QImage shown_;
};

}  // namespace lwhirl
