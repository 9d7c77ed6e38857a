/*
 * Builds the form by hand and links its boxes to an ImageSizeEditor, which holds the size in
 * pixels. Typing updates the editor, and the editor's size is then written back to the other box.
 * The two mode buttons choose cropping to the text or fitting the text, and lock the inputs that
 * no longer apply. Ok checks the size and the memory, stores the settings, resizes the picture and
 * then calls the window's callbacks.
 */
#include "files/image_size_dialog.h"

#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QSignalBlocker>

#include "app/texts.h"
#include "base/error.h"
#include "tools/error_box_dialog.h"
#include "tools/utils.h"

namespace lwhirl {

namespace {

// Fixes the conversion for the whole form: 1 inch entered is 96 pixels, whatever the real screen.
constexpr int kScreenDpi = 96;

// The pictures of the two mode buttons: a frame drawn in to the letter, or pushed out from it.
QIcon ModeIcon(bool shrink) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setPen(QPen(QColor(0, 0, 128), 1, Qt::DotLine));
  p.drawRect(0, 0, 15, 15);
  p.setPen(QColor(128, 0, 0));
  p.setBrush(QColor(255, 255, 0));
  const QRect letter = shrink ? QRect(5, 5, 6, 6) : QRect(2, 2, 12, 12);
  p.drawRect(letter);
  p.setPen(QPen(Qt::black, 1));
  p.drawLine(letter.left() + 1, letter.top() + 1, letter.right() - 1, letter.top() + 1);
  p.drawLine(letter.center().x(), letter.top() + 1, letter.center().x(), letter.bottom() - 1);
  if (shrink) {
    // Draws a stroke from each corner three pixels inwards on both axes; the one at (14, 1) ends
    // at (11, 4).
    for (QPoint c : {QPoint(1, 1), QPoint(14, 1), QPoint(14, 14), QPoint(1, 14)}) {
      const QPoint in(c.x() < 8 ? 3 : -3, c.y() < 8 ? 3 : -3);
      p.drawLine(c, c + in);
    }
  }
  p.end();
  return QIcon(pixmap);
}

// The parent widget owns the button. Nothing here makes the two buttons exclusive; their click
// handlers see to that.
QToolButton* ModeButton(QWidget* parent, const char* caption, bool shrink, int top) {
  auto* b = new QToolButton(parent);
  b->setText(QString::fromLatin1(caption));
  b->setIcon(ModeIcon(shrink));
  b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  b->setCheckable(true);
  b->setAutoRaise(true);
  b->setGeometry(16, top, 177, 33);
  b->setStyleSheet(QStringLiteral("QToolButton { text-align: left; padding-left: 10px; }"));
  return b;
}

}  // namespace

// The engine, the picture and the settings store are kept by reference or pointer, so they must
// outlive the form. The editor takes the picture's size at this moment as the one whose
// proportions it keeps.
TImageSizeForm::TImageSizeForm(TVuzuDO& engine, gdi::Bitmap& picture, SettingsStore* settings, ImageSizeWindow window,
                               QWidget* parent)
    : QDialog(parent),
      engine_(engine),
      picture_(picture),
      settings_(settings),
      window_(std::move(window)),
      editor_(picture.Width(), picture.Height(), kScreenDpi) {
  // OkButtonClick calls these two without testing them, so they must be filled here when the
  // caller left them empty. The other callbacks may stay empty.
  if (!window_.freeMemory) window_.freeMemory = AvailableMemoryBytes;
  if (!window_.confirmMemory)
    window_.confirmMemory = [this](const std::string& text) {
      // Everything but Yes counts as a refusal, so No and Cancel do the same.
      return QMessageBox::information(this, windowTitle(), MessageText(text),
                                      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel) == QMessageBox::Yes;
    };
  setWindowTitle(QString::fromLatin1(texts::kImageSizeCaption));
  QFont small = font();
  small.setPointSize(8);
  setFont(small);
  setFixedSize(242, 309);

  OkButton = new QPushButton(QString::fromLatin1(texts::kOk), this);
  OkButton->setGeometry(48, 274, 75, 25);
  OkButton->setDefault(true);
  CancelButton = new QPushButton(QString::fromLatin1(texts::kCancel), this);
  CancelButton->setGeometry(128, 274, 75, 25);

  ImageSizeGroupBox = new QGroupBox(QString::fromLatin1(texts::kImageSizeGroup), this);
  ImageSizeGroupBox->setGeometry(16, 8, 209, 126);
  (new QLabel(QString::fromLatin1(texts::kWidthLabel), ImageSizeGroupBox))->move(16, 28);
  (new QLabel(QString::fromLatin1(texts::kHeightLabel), ImageSizeGroupBox))->move(16, 52);
  WEdit = new QLineEdit(QStringLiteral("450"), ImageSizeGroupBox);
  WEdit->setGeometry(56, 24, 49, 21);
  HEdit = new QLineEdit(QStringLiteral("200"), ImageSizeGroupBox);
  HEdit->setGeometry(56, 48, 49, 21);
  InPixelRadioButton = new QRadioButton(QString::fromLatin1(texts::kUnitPixel), ImageSizeGroupBox);
  InPixelRadioButton->setGeometry(129, 22, 70, 17);
  InCmRadioButton = new QRadioButton(QString::fromLatin1(texts::kUnitCm), ImageSizeGroupBox);
  InCmRadioButton->setGeometry(129, 38, 70, 17);
  InZollRadioButton = new QRadioButton(QString::fromLatin1(texts::kUnitInch), ImageSizeGroupBox);
  InZollRadioButton->setGeometry(129, 54, 70, 17);
  // The button ids are the SizeUnit values, which lets the clicked or checked id serve directly as
  // the unit.
  units_.addButton(InPixelRadioButton, UnitPixel);
  units_.addButton(InCmRadioButton, UnitCm);
  units_.addButton(InZollRadioButton, UnitInch);
  InPixelRadioButton->setChecked(true);
  AspectRatioCheckBox = new QCheckBox(QString::fromLatin1(texts::kMaintainAspect), ImageSizeGroupBox);
  AspectRatioCheckBox->setGeometry(16, 84, 180, 17);
  AspectRatioCheckBox->setChecked(true);
  ScaleTextCheckBox = new QCheckBox(QString::fromLatin1(texts::kScaleText), ImageSizeGroupBox);
  ScaleTextCheckBox->setGeometry(16, 100, 180, 17);
  ScaleTextCheckBox->setChecked(true);

  GroupBox2 = new QGroupBox(QString::fromLatin1(texts::kTextGroup), this);
  GroupBox2->setGeometry(16, 152, 209, 105);
  ImageMinimierenSpeedButton = ModeButton(GroupBox2, texts::kMinimizeImage, true, 24);
  TextMaximierenSpeedButton = ModeButton(GroupBox2, texts::kMaximizeText, false, 64);
  setTabOrder(OkButton, CancelButton);
  setTabOrder(CancelButton, WEdit);
  setTabOrder(WEdit, HEdit);

  // textEdited reports the user's typing but not setText, so ShowInternSize can fill the boxes
  // without calling these handlers again.
  connect(WEdit, &QLineEdit::textEdited, this, [this] { Typed(WEdit); });
  connect(HEdit, &QLineEdit::textEdited, this, [this] { Typed(HEdit); });
  // The size in pixels stays as it is; only its display changes.
  connect(&units_, &QButtonGroup::idClicked, this, [this](int unit) {
    editor_.unit = unit;
    ShowInternSize();
  });
  // toggled also fires when code changes the box, so restoring the settings below can run this and
  // read the size boxes.
  connect(AspectRatioCheckBox, &QCheckBox::toggled, this, [this] { WEditKeyUp(); });
  connect(ImageMinimierenSpeedButton, &QToolButton::clicked, this, &TImageSizeForm::ImageMinimierenSpeedButtonClick);
  connect(TextMaximierenSpeedButton, &QToolButton::clicked, this, &TImageSizeForm::TextMaximierenSpeedButtonClick);
  connect(OkButton, &QPushButton::clicked, this, &TImageSizeForm::OkButtonClick);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

  // Must come before the settings are restored: otherwise the toggled handler could read the
  // placeholders 450 and 200 into the editor as the size.
  ShowInternSize();
  const ImageSizeSettings s = settings_ ? ImageSizeSettings::Read(*settings_) : ImageSizeSettings{};
  // A click and not setChecked, because idClicked is what passes the unit to the editor.
  if (s.unit != UnitPixel) units_.button(s.unit)->click();
  AspectRatioCheckBox->setChecked(s.keepAspect);
  ScaleTextCheckBox->setChecked(s.scaleText);
}

// The box being typed in is left out, so that an unfinished entry such as "12." is not reformatted
// under the cursor.
void TImageSizeForm::ShowInternSize(QLineEdit* keep) {
  if (keep != WEdit) WEdit->setText(QString::fromStdString(editor_.WidthText()));
  if (keep != HEdit) HEdit->setText(QString::fromStdString(editor_.HeightText()));
}

void TImageSizeForm::Typed(QLineEdit* edit) {
  // Either decimal mark may be typed.
  if (edit->text().contains(',')) {
    // setText moves the cursor to the end, so its place is put back; the text keeps its length,
    // and the position stays valid.
    const int at = edit->cursorPosition();
    edit->setText(edit->text().replace(',', '.'));
    edit->setCursorPosition(at);
  }
  edit == WEdit ? WEditKeyUp() : HEditKeyUp();
}

// A text that does not parse leaves the editor's last size in place, and that is the size Ok
// applies.
void TImageSizeForm::WEditKeyUp() {
  if (WEdit->text().isEmpty()) return;
  if (editor_.WidthEntered(WEdit->text().toStdString(), HEdit->text().toStdString(), AspectRatioCheckBox->isChecked()))
    ShowInternSize(WEdit);
}

void TImageSizeForm::HEditKeyUp() {
  if (HEdit->text().isEmpty()) return;
  if (editor_.HeightEntered(WEdit->text().toStdString(), HEdit->text().toStdString(), AspectRatioCheckBox->isChecked()))
    ShowInternSize(HEdit);
}

// When cropping, the text decides the size, so all the inputs are locked. When fitting the text,
// the size can still be entered, but text scaling is not open to choice.
void TImageSizeForm::UpdateEnabled() {
  const bool minimize = ImageMinimierenSpeedButton->isChecked();
  const bool maximize = TextMaximierenSpeedButton->isChecked();
  WEdit->setEnabled(!minimize);
  HEdit->setEnabled(!minimize);
  AspectRatioCheckBox->setEnabled(!minimize);
  ScaleTextCheckBox->setEnabled(!minimize && !maximize);
}

void TImageSizeForm::ImageMinimierenSpeedButtonClick() {
  // At most one of the two is down; both may be up.
  if (ImageMinimierenSpeedButton->isChecked()) TextMaximierenSpeedButton->setChecked(false);
  // Both modes need this box checked, since ResizeEffectPicture looks at the mode flags only when
  // the text is scaled.
  ScaleTextCheckBox->setChecked(true);
  UpdateEnabled();
  // Done on release of the button too, so the boxes go on showing the text's size and not an
  // earlier entry.
  editor_.ShowTextBox(engine_.TextBounds, engine_.ShadowBounds);
  ShowInternSize();
}

// Clearing the other button in code emits no clicked signal, so its handler does not run and the
// size entered is kept.
void TImageSizeForm::TextMaximierenSpeedButtonClick() {
  if (TextMaximierenSpeedButton->isChecked()) ImageMinimierenSpeedButton->setChecked(false);
  ScaleTextCheckBox->setChecked(true);
  UpdateEnabled();
}

// Each refusal returns with the form still open and nothing changed.
void TImageSizeForm::OkButtonClick() {
  const int w = editor_.Width(), h = editor_.Height();
  const bool minimize = ImageMinimierenSpeedButton->isChecked();
  if (!minimize && (w < 1 || h < 1)) {
    ShowErrorBox(this, texts::Format(texts::kPictureTooSmall, w, h), windowTitle());
    return;
  }
  if (const auto warning = MemoryWarningFor(w, h, window_.freeMemory()); warning && !window_.confirmMemory(*warning))
    return;
  const bool scale = ScaleTextCheckBox->isChecked();
  const bool done = RunGuarded(this, [&] {
    // Written ahead of the resize, so the choices are passed to the store even if resizing throws.
    if (settings_) ImageSizeSettings{units_.checkedId(), AspectRatioCheckBox->isChecked(), scale}.Write(*settings_);
    ResizeEffectPicture(engine_, picture_, w, h, scale, TextMaximierenSpeedButton->isChecked(), minimize);
    // The layout follows the resize because the bitmap and the image rectangle have their new size
    // only then. Scaled text needs recalculating; otherwise rendering is enough.
    if (window_.layoutImage) window_.layoutImage();
    if (scale && window_.recalcAndRender)
      window_.recalcAndRender();
    else if (!scale && window_.renderIfActive)
      window_.renderIfActive();
  });
  // The form closes only when the guarded steps report success.
  if (done) accept();
}

}  // namespace lwhirl
