/*
 * Paints the small widgets around the picture and passes their input on to the form. The handles
 * and the client area hold only a reference to TForm1 and call it from their Qt event handlers, so
 * the form must outlive them. The page control replaces Qt's tab bar with one that measures and
 * paints its own tabs. The status bar shows either two panels or one label, and setting a text
 * also selects the mode that shows it.
 */
#include "app/window_parts_form.h"

#include <QHBoxLayout>
#include <QPainter>

#include "app/main_form.h"

namespace lwhirl {

TImageResizer::TImageResizer(TForm1& form, int number, QWidget* parent) : QWidget(parent), form_(form), number_(number) {
  setObjectName(QString("ImageResizer%1").arg(number));
  resize(5, 5);
  // Edges size in one direction, corners in two.
  static const Qt::CursorShape shapes[] = {Qt::SizeVerCursor,   Qt::SizeFDiagCursor, Qt::SizeHorCursor,
                                           Qt::SizeBDiagCursor, Qt::SizeVerCursor,   Qt::SizeFDiagCursor,
                                           Qt::SizeHorCursor,   Qt::SizeBDiagCursor};
  // `number` must be 1 to 8, as it indexes the table without a check. 1 gives the vertical cursor
  // and 2 a diagonal one; 5 to 8 repeat the shapes of 1 to 4.
  setCursor(shapes[number - 1]);
}

void TImageResizer::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::WindowText));
  painter.fillRect(rect().adjusted(1, 1, -1, -1), palette().color(QPalette::Base));
}

void TImageResizer::mousePressEvent(QMouseEvent* e) {
  // The position goes out in the parent's coordinates, because the handle's own would shift
  // whenever the handle itself moves.
  if (e->button() == Qt::LeftButton || e->button() == Qt::RightButton)
    form_.ImageResizerMouseDown(number_, mapTo(parentWidget(), e->position().toPoint()));
}
void TImageResizer::mouseMoveEvent(QMouseEvent* e) { form_.ImageResizerMouseMove(mapTo(parentWidget(), e->position().toPoint())); }
void TImageResizer::mouseReleaseEvent(QMouseEvent*) { form_.ImageResizerMouseUp(); }

void TPageTabBar::SetColors(QColor active, QColor inactive, QColor strip) {
  active_ = active;
  inactive_ = inactive;
  strip_ = strip;
  update();
}

// The captions are set one point smaller than the window's text, so that all eight pages
// fit the window's default width.
QFont TPageTabBar::CaptionFont() const {
  QFont caption = font();
  // A 9 point font becomes 8, while one of 8 or less stays. A font set in pixels reports -1 here
  // and stays too.
  if (caption.pointSizeF() > 8) caption.setPointSizeF(caption.pointSizeF() - 1);
  return caption;
}

QSize TPageTabBar::tabSizeHint(int index) const {
  const int text = QFontMetrics(CaptionFont()).horizontalAdvance(tabText(index).trimmed());
  // Icon, gap, caption and right margin: a 40 pixel caption beside a 16 pixel icon gives 16 + 9 +
  // 40 + 10 = 75. paintEvent starts the text at the same icon width plus 9, so change both
  // together.
  return QSize(iconSize().width() + 9 + text + 10, tabHeight_);
}

void TPageTabBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), strip_);
  painter.setFont(CaptionFont());
  const int active = currentIndex();
  for (int i = 0; i < count(); ++i) {
    QRect r = tabRect(i).adjusted(0, 0, 0, 2);
    const bool on = i == active;
    // The active tab's icon and caption sit 4 pixels right and 1 up, the others 1 lower.
    const int dy = on ? -1 : 1, dx = on ? 4 : 0;
    if (on) r.adjust(0, -2, 0, 0);
    painter.fillRect(r, on ? active_ : inactive_);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.drawLine(r.topLeft(), r.topRight());
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(r.topRight(), r.bottomRight());
    const QSize icon = iconSize();
    // For an inactive tab 24 pixels high, r is 26 high, so a 16 pixel icon starts (26 - 16 + 2) /
    // 2 + 1 = 7 pixels below its top.
    const QPoint iconAt(r.left() + 5 + dx, r.top() + (r.height() - icon.height() + 2) / 2 + dy);
    tabIcon(i).paint(&painter, QRect(iconAt, icon));
    const QRect text = r.adjusted(icon.width() + 9 + dx, dy, 0, dy);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, tabText(i).trimmed());
  }
}

TPageControl::TPageControl(QWidget* parent) : QTabWidget(parent) {
  setObjectName("PageControl1");
  tabs_ = new TPageTabBar(this);
  tabs_->setObjectName("PageTabBar");
  tabs_->setIconSize(QSize(16, 16));
  tabs_->setDrawBase(false);
  tabs_->setExpanding(false);
  // Qt requires a custom tab bar to be set before the first page is added, so this belongs in the
  // constructor.
  setTabBar(tabs_);
}

TStatusBar::TStatusBar(QWidget* parent) : QWidget(parent) {
  setObjectName("StatusBar");
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);
  for (int i = 0; i < 2; ++i) {
    panels_[i] = new QLabel(this);
    panels_[i]->setObjectName(QString("StatusPanel%1").arg(i));
    panels_[i]->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    panels_[i]->setContentsMargins(4, 0, 4, 0);
    layout->addWidget(panels_[i], i == 0 ? 0 : 1);
  }
  panels_[0]->setFixedWidth(130);
  simpleLabel_ = new QLabel(this);
  simpleLabel_->setObjectName("StatusSimpleText");
  simpleLabel_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  simpleLabel_->setContentsMargins(4, 0, 4, 0);
  simpleLabel_->hide();
  layout->addWidget(simpleLabel_, 1);
  setFixedHeight(fontMetrics().height() + 10);
  setAutoFillBackground(true);
}

void TStatusBar::SetSimple(bool simple) {
  simple_ = simple;
  // The layout gives hidden widgets no room, so the label fills the row in simple mode and the
  // panels share it otherwise. Hidden texts are kept and can still be read.
  simpleLabel_->setVisible(simple);
  panels_[0]->setVisible(!simple);
  panels_[1]->setVisible(!simple);
}

void TStatusBar::SetPanel(int panel, const QString& text) {
  // Leaves simple mode even when `panel` is neither 0 nor 1; only the text is then dropped.
  SetSimple(false);
  if (panel == 0 || panel == 1) panels_[panel]->setText(text);
}

QString TStatusBar::Panel(int panel) const { return panel == 0 || panel == 1 ? panels_[panel]->text() : QString(); }

void TStatusBar::SetSimpleText(const QString& text) {
  simpleLabel_->setText(text);
  SetSimple(true);
}

QString TStatusBar::SimpleText() const { return simpleLabel_->text(); }

TClientArea::TClientArea(TForm1& form, QWidget* parent) : QWidget(parent), form_(form) {
  setObjectName("ClientArea");
  // Without tracking, Qt reports mouse moves only while a button is held, and FormMouseMove would
  // miss plain hovering.
  setMouseTracking(true);
}

void TClientArea::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  form_.PaintBackground(painter, rect());
}

void TClientArea::resizeEvent(QResizeEvent*) { form_.FormResize(); }
void TClientArea::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) form_.FormClick();
}
void TClientArea::mouseMoveEvent(QMouseEvent*) { form_.FormMouseMove(); }

}  // namespace lwhirl
