/*
 * Builds and places the controls of a value row and limits how often a dragged track bar renders.
 * The row creates its children once and sets their places in resizeEvent, by fixed sizes with the
 * track bar taking the remaining width. TDragRender stands apart from the row: a value handler
 * asks Changed whether the drag takes over the render, and the release connected by Watch always
 * renders. Its single pending flag is shared by the track bars it watches.
 */
#include "styles/track_row_panel.h"

#include <QSignalBlocker>
#include <QTimer>

#include "app/app_icons_form.h"

namespace lwhirl {

namespace {

constexpr int kCaptionWidth = 56;
constexpr int kButtonSize = 18;
constexpr int kEditWidth = 44;
constexpr int kEditHeight = 15;
constexpr int kRowHeight = 38;

QToolButton* StepButton(QWidget* parent, const char* name, const char* glyph) {
  // PageButton sets a larger icon, so the sizes have to be set after it returns.
  QToolButton* button = PageButton(parent, name, glyph, {}, false);
  button->setIconSize(QSize(12, 12));
  button->setFixedSize(kButtonSize, kButtonSize);
  return button;
}

}  // namespace

QToolButton* PageButton(QWidget* parent, const char* name, const char* glyph, const QString& caption, bool checkable) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setIcon(AppIcon(glyph));
  button->setIconSize(QSize(24, 24));
  button->setAutoRaise(true);
  button->setCheckable(checkable);
  // Focus comes by the Tab key only, so a click leaves the keyboard focus where it was.
  button->setFocusPolicy(Qt::TabFocus);
  if (!caption.isEmpty()) {
    button->setText(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  }
  return button;
}

TTrackRow::TTrackRow(const Names& names, int minimum, int maximum, int pageStep, const QString& caption, QWidget* parent)
    : QWidget(parent) {
  Caption = new QLabel(caption, this);
  Track = new QSlider(Qt::Horizontal, this);
  Track->setObjectName(names.track);
  Track->setRange(minimum, maximum);
  Track->setPageStep(pageStep);
  Track->setTickPosition(QSlider::TicksBelow);
  Track->setTickInterval(pageStep);
  Edit = new QLineEdit(this);
  Edit->setObjectName(names.edit);
  Edit->setFrame(false);
  Edit->setAlignment(Qt::AlignCenter);
  // A null name leaves the pointer null, which resizeEvent checks before it moves the button.
  if (names.minus) Minus = StepButton(this, names.minus, "STEPDOWN");
  if (names.plus) Plus = StepButton(this, names.plus, "STEPUP");
  // The value stays readable above the track bar's handle.
  Track->lower();
}

void TTrackRow::ShowText(const QString& text) {
  if (Edit->text() == text) return;
  Edit->setText(text);
  Edit->repaint();
}

void TTrackRow::ShowPosition(int position) {
  // The blocker silences the track bar until the end of this method; signals work again on return.
  const QSignalBlocker quiet(Track);
  Track->setValue(position);
}

QSize TTrackRow::sizeHint() const { return {220, kRowHeight}; }

void TTrackRow::resizeEvent(QResizeEvent*) {
  // In a row of 220 x 38 the track bar starts at 75 and is 126 wide, with the step buttons at 56
  // and 202. The edit, 44 wide, then starts at 75 + (126 - 44) / 2 = 116.
  const int h = height();
  const int trackTop = kEditHeight;
  const int trackHeight = h - trackTop;
  int left = kCaptionWidth;
  int right = width();
  Caption->setGeometry(0, trackTop, kCaptionWidth, trackHeight - 6);
  const int buttonTop = trackTop + (trackHeight - kButtonSize) / 2 - 3;
  // Rows without step buttons keep their places, so that the track bars line up.
  if (Minus) Minus->move(left, buttonTop);
  left += kButtonSize + 1;
  right -= kButtonSize;
  if (Plus) Plus->move(right, buttonTop);
  --right;
  Track->setGeometry(left, trackTop, std::max(10, right - left), trackHeight);
  Edit->setGeometry(left + (right - left - kEditWidth) / 2, 0, kEditWidth, kEditHeight);
}

TDragRender::TDragRender(QObject* parent, std::function<void(bool)> render) : QObject(parent), render_(std::move(render)) {}

void TDragRender::Watch(QSlider* track) {
  connect(track, &QSlider::sliderReleased, this, [this] {
    // Clearing the flag makes a timer still queued from the drag return without rendering, so no
    // quick render follows the final one.
    pending_ = false;
    render_(true);
  });
}

bool TDragRender::Changed(QSlider* track) {
  // Changes by keyboard, wheel or code come without the handle held down; false leaves their
  // render to the caller.
  if (!track->isSliderDown()) return false;
  if (!pending_) {
    pending_ = true;
    // The zero timer fires once the event loop runs again. Five changes before that start one
    // timer and cause one render. The flag is cleared before rendering, so a change during the
    // render can queue the next one.
    QTimer::singleShot(0, this, [this] {
      if (!pending_) return;
      pending_ = false;
      render_(false);
    });
  }
  return true;
}

}  // namespace lwhirl
