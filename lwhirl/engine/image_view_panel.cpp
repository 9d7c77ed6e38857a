/*
 * Paints from shown_, a QImage copy of the engine's bitmap, and not from the bitmap itself.
 * PictureChanged refreshes that copy, so it has to follow a change of the bitmap or the screen
 * keeps the old pixels. Mouse events go through InputOf and keys through CanvasKeyOf to the
 * interaction; while none is set, mouse events are dropped and keys go to QWidget.
 */
#include "engine/image_view_panel.h"

#include "app/app_icons_form.h"
#include "app/app_pictures.h"
#include "tools/bitmap_view_panel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>
#include <string>

namespace lwhirl {

// The program's own cursors are drawn at build time with its other pictures; a cursor is made
// when asked for (the interaction asks only when its mode changes), so none outlives the
// application.
QCursor RegisteredCursor(int number) {
  switch (number) {
    case 1: return QCursor(Qt::SizeAllCursor);
    case 11: return QCursor(Qt::SizeFDiagCursor);
    case 12: return QCursor(Qt::SizeBDiagCursor);
    default: break;
  }
  // Number 5 looks for "CURSOR_5"; a failed lookup falls through to the arrow.
  if (const AppPicture* picture = FindAppPicture("CURSOR_" + std::to_string(number)))
    return QCursor(AppPixmap(picture->name), picture->hotX, picture->hotY);
  return QCursor(Qt::ArrowCursor);
}

CanvasKey CanvasKeyOf(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Control: return CanvasKey::Control;
    case Qt::Key_Shift: return CanvasKey::Shift;
    case Qt::Key_Left: return CanvasKey::Left;
    case Qt::Key_Up: return CanvasKey::Up;
    case Qt::Key_Right: return CanvasKey::Right;
    case Qt::Key_Down: return CanvasKey::Down;
    default: return CanvasKey::Other;
  }
}

ImageViewPanel::ImageViewPanel(gdi::Bitmap& picture, QWidget* parent) : QWidget(parent), picture_(picture) {
  // Without tracking, Qt reports moves only while a button is down, and hovering would never reach
  // the interaction.
  setMouseTracking(true);
  setFocusPolicy(Qt::ClickFocus);
  // Qt then skips erasing the background, so paintEvent must cover the whole exposed region; the
  // fixed size equal to the image ensures that.
  setAttribute(Qt::WA_OpaquePaintEvent);
  PictureChanged({0, 0, picture.Width(), picture.Height()});
}

void ImageViewPanel::PictureChanged(gdi::Rect area) {
  // Read before the copy, which can give shown_ a new size.
  const QSize before = shown_.size();
  CopyToImage(picture_, area, shown_);
  if (shown_.size() != before) {
    setFixedSize(shown_.size());
    update();
  } else {
    update(QRect(area.left, area.top, area.Width(), area.Height()));
  }
}

void ImageViewPanel::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  // Widget and image coordinates coincide, so r serves as both target and source.
  for (const QRect& r : event->region()) painter.drawImage(r.topLeft(), shown_, r);
}

MouseInput ImageViewPanel::InputOf(const QMouseEvent* event) const {
  const QPointF at = event->position();
  MouseInput input;
  // Floor, not a plain cast: -0.5 becomes -1, outside the picture, where a cast would give 0,
  // inside it.
  input.position = {static_cast<std::int32_t>(std::floor(at.x())), static_cast<std::int32_t>(std::floor(at.y()))};
  // A move event carries no button of its own and therefore arrives as Left.
  input.button = event->button() == Qt::RightButton    ? MouseButton::Right
                 : event->button() == Qt::MiddleButton ? MouseButton::Middle
                                                        : MouseButton::Left;
  input.shift = event->modifiers().testFlag(Qt::ShiftModifier);
  input.control = event->modifiers().testFlag(Qt::ControlModifier);
  return input;
}

void ImageViewPanel::mousePressEvent(QMouseEvent* event) {
  if (interaction_) interaction_->MouseDown(InputOf(event));
}

void ImageViewPanel::mouseMoveEvent(QMouseEvent* event) {
  if (!interaction_) return;
  const MouseInput input = InputOf(event);
  // Outside the picture only a drag follows the mouse (the view holds it while a button is down).
  if (!interaction_->Dragging() && !picture_.Contains(input.position.x, input.position.y)) return;
  interaction_->MouseMove(input);
}

void ImageViewPanel::mouseReleaseEvent(QMouseEvent* event) {
  if (interaction_) interaction_->MouseUp(InputOf(event));
}

// Qt sends this in place of the second press, so the interaction gets DoubleClick and then MouseUp
// without a MouseDown between.
void ImageViewPanel::mouseDoubleClickEvent(QMouseEvent* event) {
  if (interaction_) interaction_->DoubleClick(InputOf(event));
}

void ImageViewPanel::keyPressEvent(QKeyEvent* event) {
  if (!interaction_) return QWidget::keyPressEvent(event);
  const CanvasKey key = CanvasKeyOf(event->key());
  if (key == CanvasKey::Left || key == CanvasKey::Up || key == CanvasKey::Right || key == CanvasKey::Down) {
    // An arrow key the interaction declines goes on to QWidget; held arrows repeat, unlike the
    // keys below.
    if (!interaction_->ArrowKey(key)) QWidget::keyPressEvent(event);
    return;
  }
  if (!event->isAutoRepeat()) interaction_->KeyDown(key);
}

void ImageViewPanel::keyReleaseEvent(QKeyEvent* event) {
  // Auto-repeat also produces releases; passing them on would make a held Control look let go.
  if (interaction_ && !event->isAutoRepeat())
    interaction_->KeyUp(CanvasKeyOf(event->key()));
  else
    QWidget::keyReleaseEvent(event);
}

}  // namespace lwhirl
