#include "engine/image_view_panel.h"

#include "tools/bitmap_view_panel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cmath>

namespace lwhirl {

namespace {

constexpr int kCursorSize = 32;

// The arrow pointer with its tip at (0, 0), 17 pixels long.
QPainterPath ArrowPath() {
  QPainterPath p;
  p.moveTo(0.5, 0.5);
  p.lineTo(0.5, 16.5);
  p.lineTo(4.5, 12.5);
  p.lineTo(7.5, 19.5);
  p.lineTo(10, 18.5);
  p.lineTo(7, 11.5);
  p.lineTo(12.5, 11.5);
  p.closeSubpath();
  return p;
}

// Four arrows out of the centre (cx, cy), reaching r.
QPainterPath FourWayPath(double cx, double cy, double r) {
  QPainterPath p;
  const double w = 1.5, head = 4.5;
  for (int k = 0; k < 4; ++k) {
    QTransform t;
    t.translate(cx, cy);
    t.rotate(90 * k);
    QPolygonF arm({{-w, 0}, {-w, -r + head}, {-head, -r + head}, {0, -r}, {head, -r + head}, {w, -r + head}, {w, 0}});
    p.addPolygon(t.map(arm));
    p.closeSubpath();
  }
  return p.simplified();
}

void Outline(QPainter& painter, const QPainterPath& path) {
  painter.setPen(QPen(Qt::black, 1.2));
  painter.setBrush(Qt::white);
  painter.drawPath(path);
}

QCursor Drawn(int number) {
  QPixmap pixmap(kCursorSize, kCursorSize);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  QPoint hot(0, 0);
  // A small sign box at the arrow's lower right: 0 plain, 1 minus, 2 plus.
  auto signBox = [&](int sign) {
    QRectF box(14.5, 17.5, 11, 11);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    painter.drawRect(box);
    painter.setPen(QPen(Qt::black, 1.6));
    if (sign >= 1) painter.drawLine(QPointF(16.5, 23), QPointF(23.5, 23));
    if (sign == 2) painter.drawLine(QPointF(20, 19.5), QPointF(20, 26.5));
  };
  switch (number) {
    case 3: {  // a pen drawing from its tip at the lower left
      QPainterPath pen;
      pen.moveTo(1, 30);
      pen.lineTo(4, 21);
      pen.lineTo(22, 3);
      pen.lineTo(28, 9);
      pen.lineTo(10, 27);
      pen.closeSubpath();
      Outline(painter, pen);
      painter.setPen(QPen(Qt::black, 1));
      painter.drawLine(QPointF(4, 21), QPointF(10, 27));
      painter.setBrush(Qt::black);
      painter.drawPolygon(QPolygonF({{1, 30}, {2.5, 25.5}, {5.5, 28.5}}));
      hot = {1, 30};
      break;
    }
    case 4:
      Outline(painter, ArrowPath());
      signBox(0);
      break;
    case 5:  // moving a point: four ways round a filled square
      Outline(painter, FourWayPath(15.5, 15.5, 14));
      painter.setPen(QPen(Qt::black, 1));
      painter.setBrush(Qt::black);
      painter.drawRect(QRectF(13.5, 13.5, 4, 4));
      hot = {15, 15};
      break;
    case 6:
      Outline(painter, ArrowPath());
      signBox(1);
      break;
    case 7:
      Outline(painter, ArrowPath());
      signBox(2);
      break;
    case 9: {  // turning: an open circle with an arrow head
      QPainterPath arc;
      arc.arcMoveTo(QRectF(5.5, 5.5, 20, 20), 60);
      arc.arcTo(QRectF(5.5, 5.5, 20, 20), 60, 280);
      painter.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::FlatCap));
      painter.drawPath(arc);
      painter.setPen(QPen(Qt::black, 2.2, Qt::SolidLine, Qt::FlatCap));
      painter.drawPath(arc);
      const QPointF end = arc.currentPosition();
      QPolygonF head({{end.x() - 5, end.y() - 6}, {end.x() + 5, end.y() - 1}, {end.x() - 3, end.y() + 5}});
      painter.setPen(QPen(Qt::white, 1));
      painter.setBrush(Qt::black);
      painter.drawPolygon(head);
      hot = {15, 15};
      break;
    }
    case 10: {  // the centre: cross hairs through a small square
      painter.setPen(QPen(Qt::white, 3));
      painter.drawLine(QPointF(15.5, 2), QPointF(15.5, 29));
      painter.drawLine(QPointF(2, 15.5), QPointF(29, 15.5));
      painter.setPen(QPen(Qt::black, 1));
      painter.drawLine(QPointF(15.5, 2), QPointF(15.5, 29));
      painter.drawLine(QPointF(2, 15.5), QPointF(29, 15.5));
      painter.setBrush(Qt::white);
      painter.drawRect(QRectF(12.5, 12.5, 6, 6));
      hot = {15, 15};
      break;
    }
    case 13:
      Outline(painter, FourWayPath(15.5, 15.5, 14));
      hot = {15, 15};
      break;
    default:
      return QCursor(Qt::ArrowCursor);
  }
  painter.end();
  return QCursor(pixmap, hot.x(), hot.y());
}

}  // namespace

QCursor RegisteredCursor(int number) {
  switch (number) {
    case 1:
      return QCursor(Qt::SizeAllCursor);
    case 11:
      return QCursor(Qt::SizeFDiagCursor);
    case 12:
      return QCursor(Qt::SizeBDiagCursor);
    default:
      break;
  }
  return Drawn(number);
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
  setMouseTracking(true);
  setFocusPolicy(Qt::ClickFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  PictureChanged({0, 0, picture.Width(), picture.Height()});
}

void ImageViewPanel::PictureChanged(gdi::Rect area) {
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
  for (const QRect& r : event->region()) painter.drawImage(r.topLeft(), shown_, r);
}

MouseInput ImageViewPanel::InputOf(const QMouseEvent* event) const {
  const QPointF at = event->position();
  MouseInput input;
  input.position = {static_cast<std::int32_t>(std::floor(at.x())), static_cast<std::int32_t>(std::floor(at.y()))};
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

void ImageViewPanel::mouseDoubleClickEvent(QMouseEvent* event) {
  if (interaction_) interaction_->DoubleClick(InputOf(event));
}

void ImageViewPanel::keyPressEvent(QKeyEvent* event) {
  if (!interaction_) return QWidget::keyPressEvent(event);
  const CanvasKey key = CanvasKeyOf(event->key());
  if (key == CanvasKey::Left || key == CanvasKey::Up || key == CanvasKey::Right || key == CanvasKey::Down) {
    if (!interaction_->ArrowKey(key)) QWidget::keyPressEvent(event);
    return;
  }
  if (!event->isAutoRepeat()) interaction_->KeyDown(key);
}

void ImageViewPanel::keyReleaseEvent(QKeyEvent* event) {
  if (interaction_ && !event->isAutoRepeat())
    interaction_->KeyUp(CanvasKeyOf(event->key()));
  else
    QWidget::keyReleaseEvent(event);
}

}  // namespace lwhirl
