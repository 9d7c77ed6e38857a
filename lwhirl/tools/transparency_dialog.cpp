/*
 * Lets the user choose an opacity and puts each choice straight into the engine. The constructor
 * keeps the old transparency and shows it; a choice goes through Apply, which sets the value and
 * calls one of the two redraw callbacks. Cancelling runs Apply once more with the old value, and
 * both ways of closing end in done, which stores the place.
 */
#include "tools/transparency_dialog.h"

#include <QGuiApplication>

#include "app/texts.h"
#include "styles/opacity.h"
#include "tools/utils_dialog.h"

namespace lwhirl {

namespace {

constexpr const char* kSection = "Transp";
// Stands for a missing coordinate; a stored place is used only when neither coordinate has this
// value.
constexpr int kNoPlace = -32768;

}  // namespace

// Any negative segment selects the whole text and reads segment 1; larger ones are capped, so 14
// becomes 10.
TTransparenzForm::TTransparenzForm(TVuzuDO& engine, int segment, SettingsStore* settings,
                                   std::function<void()> redrawEffect, std::function<void()> redrawProfile,
                                   QWidget* parent)
    : QDialog(parent),
      engine_(engine),
      textMode_(segment < 0),
      segment_(segment < 0 ? 1 : std::min(segment, 10)),
      settings_(settings),
      redrawEffect_(std::move(redrawEffect)),
      redrawProfile_(std::move(redrawProfile)) {
  setObjectName("TransparenzForm");
  setWindowTitle(QString::fromLatin1(texts::kOpacityCaption));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  if (parent) setWindowIcon(parent->windowIcon());
  setFixedSize(186, 102);

  Label1 = new QLabel(this);
  Label1->setObjectName("Label1");
  Label1->setGeometry(8, 8, 170, 16);
  TransComboBox = new QComboBox(this);
  TransComboBox->setObjectName("TransComboBox");
  TransComboBox->setGeometry(8, 28, 170, 24);
  TransComboBox->setMaxVisibleItems(12);
  // A value between the steps shows as the box's text, not greyed as a mere hint.
  QPalette shown = TransComboBox->palette();
  shown.setColor(QPalette::PlaceholderText, shown.color(QPalette::Text));
  TransComboBox->setPalette(shown);
  for (const std::string& item : styles::OpacityItems()) TransComboBox->addItem(QString::fromStdString(item));
  Label1->setBuddy(TransComboBox);
  OkButton = new QPushButton(QString::fromLatin1(texts::kOk), this);
  OkButton->setObjectName("OkButton");
  OkButton->setGeometry(8, 68, 80, 26);
  OkButton->setDefault(true);
  CancelButton = new QPushButton(QString::fromLatin1(texts::kCancel), this);
  CancelButton->setObjectName("CancelButton");
  CancelButton->setGeometry(98, 68, 80, 26);

  if (settings_) {
    const int top = settings_->ReadInteger(kSection, "Top", kNoPlace);
    const int left = settings_->ReadInteger(kSection, "Left", kNoPlace);
    if (top != kNoPlace && left != kNoPlace) move(left, top);
  }
  // The whole text shows its opacity through the bevel's records, so it needs a bevel.
  if (textMode_) engine_.EnsureBevel();
  Label1->setText(QString::fromLatin1(textMode_ ? texts::kTextOpacity : texts::kSegmentOpacity));
  // Read after EnsureBevel, which may change the bevel. This is a transparency, while Apply takes
  // an opacity.
  old_ = engine_.Bevel.BevelSegments[segment_].SegmentTransparency;
  SelectComboText(TransComboBox, QString::fromStdString(styles::OpacityText(old_)));

  // activated comes only from the user's choices, not from a selection made by code.
  connect(TransComboBox, &QComboBox::activated, this, [this] { TransComboBoxChange(); });
  connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButtonClick(); });
}

void TTransparenzForm::Apply(int opacity) {
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  // The destructor also runs when a redraw throws, so the wait cursor does not stay behind.
  struct Restore {
    ~Restore() { QGuiApplication::restoreOverrideCursor(); }
  } restore;
  styles::SetOpacity(engine_, textMode_ ? -1 : segment_, opacity);
  const std::function<void()>& redraw = textMode_ ? redrawEffect_ : redrawProfile_;
  if (redraw) redraw();
}

void TTransparenzForm::TransComboBoxChange() {
  if (TransComboBox->currentIndex() < 0) return;
  Apply(ComboNumber(TransComboBox->currentText()));
}

void TTransparenzForm::CancelButtonClick() {
  // Turns the kept transparency into an opacity: 30 goes back as 70.
  Apply(100 - old_);
  // The base version is named because the override would call this method again without end.
  QDialog::reject();
}

void TTransparenzForm::reject() { CancelButtonClick(); }

void TTransparenzForm::done(int result) {
  if (settings_ && !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))) {
    // pos and move both count the window frame, so the place does not drift between openings.
    settings_->WriteInteger(kSection, "Left", pos().x());
    settings_->WriteInteger(kSection, "Top", pos().y());
  }
  QDialog::done(result);
}

}  // namespace lwhirl
