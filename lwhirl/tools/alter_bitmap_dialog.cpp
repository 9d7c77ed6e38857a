/*
 * Lays out the picture editing dialog at fixed positions and connects its controls to an
 * AlterBitmapEditor. Slider moves and operation buttons change the editor's state, after which
 * ShowPreview displays its new preview; the target itself changes only through Apply, OK or Reset.
 * The mode picks the target object, either a texture or the whole effect picture, and also decides
 * the caption and what gets saved. Applying and saving run inside RunGuarded.
 */
#include "tools/alter_bitmap_dialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QSignalBlocker>

#include "app/texts.h"
#include "codecs/bmp_codec.h"
#include "codecs/jpeg_codec.h"
#include "files/open_save_dialog.h"
#include "tools/error_box_dialog.h"

namespace lwhirl {

namespace {

QPushButton* Button(QWidget* parent, const char* caption, int left, int top) {
  auto* b = new QPushButton(QString::fromLatin1(caption), parent);
  b->setGeometry(left, top, 75, 25);
  // Push buttons in a dialog are auto-default unless told otherwise; without this a focused button
  // would take the Enter key from OK.
  b->setAutoDefault(false);
  return b;
}

}  // namespace

TAlterBmpForm::TAlterBmpForm(int mode, TVuzuDO& engine, gdi::Bitmap& picture, std::function<void()> redraw,
                             std::function<void()> imageChanged, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), mode_(mode) {
  setFixedSize(329, 289);
  ScrollBox1 = new QScrollArea(this);
  ScrollBox1->setGeometry(8, 8, 153, 89);
  AlterTextureImage = new BitmapViewPanel;
  ScrollBox1->setWidget(AlterTextureImage);

  static constexpr const char* kNames[6] = {texts::kHue, texts::kBrightness, texts::kSaturate,
                                               texts::kRed, texts::kGreen, texts::kBlue};
  for (int i = 0; i < 6; ++i) {
    // Each slider has a band of 40 pixels: the third one starts at 88 and its value box at 108.
    const int top = 8 + 40 * i;
    auto* label = new QLabel(QString::fromLatin1(kNames[i]), this);
    label->setGeometry(168, top + 2, 70, 18);
    QSlider* bar = TrackBars[i] = new QSlider(Qt::Horizontal, this);
    bar->setGeometry(240, top, 82, 22);
    bar->setRange(-200, 200);
    bar->setPageStep(10);
    bar->setToolTip(QString::fromLatin1(kNames[i]));
    QLineEdit* box = Edits[i] = new QLineEdit(QStringLiteral("0"), this);
    box->setGeometry(261, top + 20, 40, 18);
    // The box only displays the slider's position, so it accepts neither typing nor focus.
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignCenter);
    box->setFocusPolicy(Qt::NoFocus);
    // Tags count from 1, and TrackBarChange subtracts 1 again to index the arrays.
    connect(bar, &QSlider::valueChanged, this, [this, i] { TrackBarChange(i + 1); });
  }
  WeicherButton = Button(this, texts::kSoften, 8, 106);
  SchaerferButton = Button(this, texts::kSharpen, 86, 106);
  DrehenButton = Button(this, texts::kRotate, 8, 136);
  SpiegelnButton = Button(this, texts::kMirror, 86, 136);
  ResetAlterButton = Button(this, texts::kReset, 8, 166);
  SaveAlterTextureButton = Button(this, texts::kSaveAs, 86, 166);
  OkButton = Button(this, texts::kOk, 88, 256);
  CancelButton = Button(this, texts::kCancel, 168, 256);
  ApplyButton = Button(this, texts::kApply, 248, 256);
  OkButton->setDefault(true);

  // The button handlers use editor_ when clicked, not when connected, so it may be created further
  // down.
  connect(WeicherButton, &QPushButton::clicked, this, [this] {
    editor_->Soften();
    ShowPreview();
  });
  connect(SchaerferButton, &QPushButton::clicked, this, [this] {
    editor_->Sharpen();
    ShowPreview();
  });
  connect(DrehenButton, &QPushButton::clicked, this, [this] {
    editor_->Rotate();
    ShowPreview();
  });
  connect(SpiegelnButton, &QPushButton::clicked, this, [this] {
    editor_->Mirror();
    ShowPreview();
  });
  connect(ResetAlterButton, &QPushButton::clicked, this, &TAlterBmpForm::ResetAlterButtonClick);
  connect(SaveAlterTextureButton, &QPushButton::clicked, this, &TAlterBmpForm::SaveAlterTextureButtonClick);
  connect(ApplyButton, &QPushButton::clicked, this, &TAlterBmpForm::ApplyButtonClick);
  // In whole-image mode the apply does nothing when no change followed the last one, so Apply and
  // then OK does the work once.
  connect(OkButton, &QPushButton::clicked, this, [this] {
    ApplyButtonClick();
    accept();
  });
  // Cancel only closes the dialog; what was applied before stays in the target.
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

  // The target must exist before the editor, whose constructor already resets itself and asks the
  // target for its start picture. The editor keeps a reference, so target_ has to outlive it;
  // being declared first, it is destroyed last.
  if (mode == AlterWholeImage)
    target_ = std::make_unique<ImageAlterTarget>(engine, picture, std::move(redraw), std::move(imageChanged));
  else
    target_ = std::make_unique<TextureAlterTarget>(engine, mode, std::move(redraw));
  // The preview measures 148 x 84, a little less than the scroll area.
  editor_ = std::make_unique<AlterBitmapEditor>(*target_, 153 - 5, 89 - 5);
  setWindowTitle(ModeCaption());
  ShowPreview();
}

QString TAlterBmpForm::ModeCaption() const {
  return QString::fromLatin1(mode_ == AlterWholeImage ? texts::kEditImage : texts::kModifyTexture);
}

void TAlterBmpForm::ShowPreview() {
  const gdi::Bitmap& preview = editor_->Preview();
  AlterTextureImage->Show(preview);
  // The scroll area does not resize its widget by default, so the size has to follow the preview
  // here. A quarter turn, for example, makes 148 x 84 into 84 x 148.
  AlterTextureImage->setFixedSize(preview.Width(), preview.Height());
}

void TAlterBmpForm::TrackBarChange(int tag) {
  Edits[tag - 1]->setText(QString::number(TrackBars[tag - 1]->value()));
  // The editor takes the six positions as one set, so all are read again whichever slider moved.
  AlterSliders s;
  s.hue = TrackBars[0]->value();
  s.lightness = TrackBars[1]->value();
  s.saturation = TrackBars[2]->value();
  s.red = TrackBars[3]->value();
  s.green = TrackBars[4]->value();
  s.blue = TrackBars[5]->value();
  editor_->SetSliders(s);
  ShowPreview();
}

void TAlterBmpForm::ResetAlterButtonClick() {
  for (int i = 0; i < 6; ++i) {
    // Without the blocker each slider moved back to 0 would run TrackBarChange and compute a
    // preview that the reset discards. The boxes are therefore set by hand.
    const QSignalBlocker quiet(TrackBars[i]);
    TrackBars[i]->setValue(0);
    Edits[i]->setText(QStringLiteral("0"));
  }
  editor_->Reset(true);
  ShowPreview();
}

void TAlterBmpForm::ApplyButtonClick() {
  setWindowTitle(QString::fromLatin1(texts::kPleaseWait));
  RunGuarded(this, [this] { editor_->Apply(); });
  // Brings back the mode's caption after the wait text shown during the apply.
  setWindowTitle(ModeCaption());
}

void TAlterBmpForm::SaveAlterTextureButtonClick() {
  QStringList filters;
  for (const texts::Filter& filter : texts::AlterFilters()) filters << NameFilter(filter);
  QString chosen;
  const QString file = QFileDialog::getSaveFileName(this, QString(), QString(), filters.join(";;"), &chosen);
  // An empty name means the user cancelled. Filters count from 1; a filter not found in the list
  // gives -1 + 1 = 0, which SaveAs writes as BMP.
  if (!file.isEmpty()) RunGuarded(this, [&] { SaveAs(file, filters.indexOf(chosen) + 1); });
}

void TAlterBmpForm::SaveAs(const QString& fileName, int filterIndex) {
  const bool jpeg = filterIndex == 2;
  const QFileInfo info(fileName);
  // Only the last suffix is replaced: "a.b.png" saved with the JPEG filter becomes "a.b.jpg".
  const QString path = info.path() + '/' + info.completeBaseName() + (jpeg ? ".jpg" : ".bmp");
  // In whole-image mode the file gets the effect picture itself, which holds only applied edits.
  // For a texture it gets the preview, applied or not.
  const gdi::Bitmap& shown = mode_ == AlterWholeImage ? target_->Image() : editor_->Preview();
  // The codecs take a byte string, so the path is converted to the encoding Qt uses for file
  // names.
  const std::string target = QFile::encodeName(path).toStdString();
  if (jpeg)
    codecs::WriteJpeg(target, shown, 90);
  else
    codecs::WriteBmp(target, shown, 24);
}

}  // namespace lwhirl
