/*
 * Runs a modal form in which a slider sets the JPEG quality and each preview made rewrites the
 * target file, so the file on disk is the state being edited. PreviewButtonClick hands the
 * slider's value to the JpegPreview member, then shows the decoded picture and the sizes. FormShow
 * has to run before exec, because the constructor makes no preview. Saving therefore just closes
 * the form, while Cancel and Escape share one path that deletes the target.
 */
#include "files/jpeg_preview_dialog.h"

#include <QApplication>
#include <QScrollBar>

#include "app/texts.h"
#include "tools/error_box_dialog.h"

namespace lwhirl {

namespace {

QLabel* Label(QWidget* parent, const char* text, int left, int top, bool bold) {
  auto* label = new QLabel(MessageText(text), parent);
  label->move(left, top);
  if (bold) {
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
  }
  // Sized last, since bold text needs more room than the default font.
  label->adjustSize();
  return label;
}

QPushButton* Button(QWidget* parent, const char* caption, int left, int top) {
  auto* b = new QPushButton(QString::fromLatin1(caption), parent);
  b->setGeometry(left, top, 75, 25);
  return b;
}

}  // namespace

// The result of exec is not needed: by then the target has been kept or deleted. FormShow is
// called outside RunGuarded, so its error leaves this function before exec.
void SaveJpegWithPreview(const gdi::Bitmap& picture, const std::string& target) {
  TSmartSaverJPGForm dialog(picture, target);
  dialog.FormShow();
  dialog.exec();
}

TSmartSaverJPGForm::TSmartSaverJPGForm(const gdi::Bitmap& picture, const std::string& target, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      preview_(picture, target),
      pictureSize_(picture.Width(), picture.Height()) {
  setWindowTitle(QString::fromLatin1(texts::kJpegCaption));
  QFont small = font();
  small.setPointSize(8);
  setFont(small);
  setFixedSize(419, 373);

  ScrollBox1 = new QScrollArea(this);
  // The box shows 401 x 249 pixels of the picture, its frame around them: a picture of the
  // usual 400 x 200 needs no scroll bar.
  const int frame = ScrollBox1->frameWidth();
  ScrollBox1->setGeometry(QRect(8, 8, 401, 249).marginsAdded(QMargins(frame, frame, frame, frame)));
  PreviewImage = new BitmapViewPanel;
  ScrollBox1->setWidget(PreviewImage);
  ScrollBox1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  Bevel1 = new QFrame(this);
  Bevel1->setGeometry(8, 264, 305, 100);
  Bevel1->setFrameShape(QFrame::Box);
  Bevel1->setFrameShadow(QFrame::Sunken);
  TrackBar1 = new QSlider(Qt::Vertical, this);
  TrackBar1->setGeometry(48, 265, 33, 97);
  TrackBar1->setRange(0, 100);
  // 0 at the top: the best compression is above, the best quality below.
  TrackBar1->setInvertedAppearance(true);
  TrackBar1->setInvertedControls(true);
  TrackBar1->setPageStep(10);
  TrackBar1->setTickInterval(10);
  TrackBar1->setTickPosition(QSlider::TicksRight);
  // Set before the signal is connected, so it starts no preview; FormShow makes the first one at
  // 80.
  TrackBar1->setValue(80);
  CompressLabel = Label(this, texts::kBestCompression, 88, 272, true);
  InfoLabel = Label(this, texts::kJpegInfo, 88, 296, false);
  ValueLabel = Label(this, texts::kJpegValuesBefore, 201, 296, false);
  ValueLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
  // The preview's three value lines replace this text later, so the label gets a fixed width and
  // InfoLabel's height instead of the size of its first text.
  ValueLabel->setGeometry(201, 296, 100, InfoLabel->height());
  QualityLabel = Label(this, texts::kBestQuality, 88, 344, true);

  PreviewButton = Button(this, texts::kPreview, 328, 275);
  PreviewButton->hide();
  PreviewButton->setFocusPolicy(Qt::NoFocus);
  SaveButton = Button(this, texts::kSave, 328, 307);
  SaveButton->setDefault(true);
  CancelButton = Button(this, texts::kCancel, 328, 339);
  TrackBar1->setFocus();

  connect(TrackBar1, &QSlider::valueChanged, this, [this] { RunGuarded(this, [this] { PreviewButtonClick(); }); });
  connect(PreviewButton, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { PreviewButtonClick(); }); });
  connect(SaveButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelButton, &QPushButton::clicked, this, &TSmartSaverJPGForm::CancelButtonClick);
}

void TSmartSaverJPGForm::FormShow() {
  PreviewImage->setFixedSize(pictureSize_);
  ScrollBox1->widget()->resize(pictureSize_);
  // The middle of a large picture in view; a small one at the top left.
  const QSize box = ScrollBox1->maximumViewportSize();
  // An 800 pixel wide picture in a 401 pixel box asks for offset (800 - 401) / 2 = 199; a narrower
  // picture gives a negative number, raised to 0.
  ScrollBox1->horizontalScrollBar()->setValue(std::max((pictureSize_.width() - box.width()) / 2, 0));
  ScrollBox1->verticalScrollBar()->setValue(std::max((pictureSize_.height() - box.height()) / 2, 0));
  repaint();
  QApplication::processEvents();
  PreviewButtonClick();
}

void TSmartSaverJPGForm::PreviewButtonClick() {
  // A dropped request leaves the last picture and sizes on show.
  if (!preview_.Preview(TrackBar1->value())) return;
  PreviewImage->Show(preview_.Decoded());
  PreviewImage->repaint();
  ValueLabel->setText(MessageText(preview_.ValueText()));
  ValueLabel->repaint();
}

void TSmartSaverJPGForm::CancelButtonClick() {
  preview_.Cancel();
  // Named with its class: the reject override below calls this method, so a plain reject() would
  // recurse without end.
  QDialog::reject();
}

void TSmartSaverJPGForm::reject() { CancelButtonClick(); }

}  // namespace lwhirl
