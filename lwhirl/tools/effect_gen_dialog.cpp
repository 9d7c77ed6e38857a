/*
 * Builds the generator's options dialog in code, fills it from the settings store and writes it
 * back when Start is pressed. The constructor creates the controls, connects their signals and
 * only then loads the settings, so that the loading runs the same handlers as a click. From then
 * on the controls hold the state, apart from details_ and storedPause_, and Settings() gathers it
 * all for StartButtonClick and for the caller. Cancelling writes nothing to the store.
 */
#include "tools/effect_gen_dialog.h"

#include <QDir>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <filesystem>

#include "app/app_icons_form.h"
#include "app/texts.h"
#include "app/ui_text_form.h"
#include "tools/host.h"
#include "tools/utils_dialog.h"

namespace lwhirl {

namespace {

// Object names by group index, in the same order as GeneratorGroupSettings and the vary flags; the
// three must change together.
constexpr const char* kVaryNames[GeneratorGroupCount] = {
    "FXTextColorCheckBox", "FXTextTexCheckBox", "FXBGColorCheckBox", "FXBGTexCheckBox",
    "FXTextDanceCheckBox", "FXTextlinesCheckBox", "FXFontCheckBox",   "FXDeformCheckBox",
    "FXOutlineCheckBox",   "FXBevelCheckBox",     "FXShadowCheckBox", "FXFrameCheckBox"};

// Hands the widget back with its own type, so that creating, naming and assigning fit in one
// expression.
template <class T>
T* Named(T* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

}  // namespace

TEffectGenForm::TEffectGenForm(SettingsStore& store, const std::string& programFolder,
                               std::function<void(int)> showHelp, QWidget* parent)
    : QDialog(parent), chooseFolder(ChooseFolder), store_(store), programFolder_(programFolder),
      showHelp_(std::move(showHelp)) {
  setObjectName("EffectGenForm");
  setWindowTitle(texts::kGeneratorCaption);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  auto* layout = new QVBoxLayout(this);
  // The dialog follows its layout's size hint, so it grows and shrinks by itself when ShowDetails
  // shows or hides the two groups.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->setContentsMargins(10, 10, 10, 10);
  layout->setSpacing(10);

  auto* info = new QHBoxLayout;
  info->setSpacing(12);
  Image11 = Named(new QLabel(this), "Image11");
  Image11->setPixmap(AppPixmap("GLYPH_RANDOM_48"));
  Image11->setAlignment(Qt::AlignTop);
  InfoLabel = Named(new QLabel(texts::kGeneratorInfo, this), "InfoLabel");
  info->addWidget(Image11);
  info->addWidget(InfoLabel, 1);
  layout->addLayout(info);

  FXVariiereGroupBox = Named(new QGroupBox(texts::kVaryGroup, this), "FXVariiereGroupBox");
  auto* vary = new QGridLayout(FXVariiereGroupBox);
  vary->setHorizontalSpacing(16);
  vary->setVerticalSpacing(4);
  for (int i = 0; i < GeneratorGroupCount; ++i) {
    VaryCheckBoxes[i] = Named(new QCheckBox(texts::kVaryCaptions[i], FXVariiereGroupBox), kVaryNames[i]);
    // Two columns of six, filled downwards: index 7 lands in row 1 of column 1.
    vary->addWidget(VaryCheckBoxes[i], i % 6, i / 6);
  }
  layout->addWidget(FXVariiereGroupBox);

  FXOptionsGroupBox = Named(new QGroupBox(texts::kGeneratorOptionsGroup, this), "FXOptionsGroupBox");
  auto* options = new QGridLayout(FXOptionsGroupBox);
  options->setVerticalSpacing(6);
  AutoSaveCheckBox = Named(new QCheckBox(texts::kAutoSave, FXOptionsGroupBox), "AutoSaveCheckBox");
  options->addWidget(AutoSaveCheckBox, 0, 0, 1, 3);
  PfadEdit = Named(new QLineEdit(FXOptionsGroupBox), "PfadEdit");
  DirSpeedButton = Named(new QToolButton(FXOptionsGroupBox), "DirSpeedButton");
  DirSpeedButton->setIcon(AppIcon("OPEN"));
  DirSpeedButton->setAutoRaise(true);
  auto* folder = new QHBoxLayout;
  folder->setContentsMargins(20, 0, 0, 0);
  folder->setSpacing(2);
  folder->addWidget(PfadEdit, 1);
  folder->addWidget(DirSpeedButton);
  options->addLayout(folder, 1, 0, 1, 3);
  FXPreviewCheckBox = Named(new QCheckBox(texts::kCreatePreviews, FXOptionsGroupBox), "FXPreviewCheckBox");
  FXPreviewComboBox = Named(new QComboBox(FXOptionsGroupBox), "FXPreviewComboBox");
  for (const char* size : texts::kPreviewSizes) FXPreviewComboBox->addItem(size);
  options->addWidget(FXPreviewCheckBox, 2, 0);
  options->addWidget(FXPreviewComboBox, 2, 1, 1, 2);
  FXVollbildCheckBox = Named(new QCheckBox(texts::kFullScreenMode, FXOptionsGroupBox), "FXVollbildCheckBox");
  options->addWidget(FXVollbildCheckBox, 3, 0, 1, 3);
  FXDelayCheckBox = Named(new QCheckBox(texts::kDelayBetween, FXOptionsGroupBox), "FXDelayCheckBox");
  DelayEdit = Named(new QLineEdit(FXOptionsGroupBox), "DelayEdit");
  // This limits the width of the field, not the length of the text; ParseDelay decides which
  // values count.
  DelayEdit->setMaximumWidth(DelayEdit->fontMetrics().horizontalAdvance("00000.0") + 12);
  DelayEdit->setAlignment(Qt::AlignRight);
  options->addWidget(FXDelayCheckBox, 4, 0);
  options->addWidget(DelayEdit, 4, 1);
  options->addWidget(new QLabel(texts::kSeconds, FXOptionsGroupBox), 4, 2);
  options->setColumnStretch(0, 1);
  layout->addWidget(FXOptionsGroupBox);

  auto* buttons = new QHBoxLayout;
  StartButton = Named(new QPushButton(texts::kStart, this), "StartButton");
  CancelButton = Named(new QPushButton(texts::kCancel, this), "CancelButton");
  DetailsButton = Named(new QPushButton(texts::kDetailsShow, this), "DetailsButton");
  HelpButton = Named(new QPushButton(texts::kHelpButton, this), "HelpButton");
  StartButton->setDefault(true);
  for (QPushButton* b : {StartButton, CancelButton, DetailsButton, HelpButton}) buttons->addWidget(b);
  layout->addLayout(buttons);

  connect(StartButton, &QPushButton::clicked, this, &TEffectGenForm::StartButtonClick);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(DetailsButton, &QPushButton::clicked, this, &TEffectGenForm::DetailsButtonClick);
  connect(HelpButton, &QPushButton::clicked, this, [this] {
    if (showHelp_) showHelp_(HelpContext);
  });
  connect(DirSpeedButton, &QToolButton::clicked, this, &TEffectGenForm::DirSpeedButtonClick);
  connect(AutoSaveCheckBox, &QCheckBox::toggled, this, &TEffectGenForm::AutoSaveCheckBoxClick);
  connect(FXPreviewCheckBox, &QCheckBox::toggled, this, &TEffectGenForm::FXPreviewCheckBoxClick);
  connect(FXDelayCheckBox, &QCheckBox::toggled, this, &TEffectGenForm::FXDelayCheckBoxClick);
  connect(PfadEdit, &QLineEdit::textChanged, this, &TEffectGenForm::PfadEditChange);
  // A decimal comma is taken as the point the delay is read with.
  connect(DelayEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (!text.contains(',')) return;
    // setText moves the cursor to the end, so its place is kept and restored; a comma and a point
    // are equally long, so the position still fits. The handler does not call itself, since
    // textEdited is emitted for the user's edits and not for setText.
    const int at = DelayEdit->cursorPosition();
    DelayEdit->setText(QString(text).replace(',', '.'));
    DelayEdit->setCursorPosition(at);
  });

  // The settings, with the same effects as clicks on the controls.
  const GeneratorSettings s = ReadGeneratorSettings(store_, programFolder_);
  ShowDetails(s.details);
  for (int i = 0; i < GeneratorGroupCount; ++i) VaryCheckBoxes[i]->setChecked(s.vary[i]);
  // This has to come before the thumbnail box is set: switching it on runs AutoSaveCheckBoxClick,
  // which clears that box. With both options stored as on, the reverse order would lose the stored
  // thumbnail choice.
  AutoSaveCheckBox->setChecked(s.autoSave);
  PfadEdit->setText(Q(s.autoSaveDir));
  FXPreviewCheckBox->setChecked(s.preview);
  // The list counts from 0 and the setting from 1; ReadGeneratorSettings has already limited it to
  // 1..3. Settings() adds the 1 back.
  FXPreviewComboBox->setCurrentIndex(s.genPreview - 1);
  FXVollbildCheckBox->setChecked(s.fullMode);
  FXDelayCheckBox->setChecked(s.isPause);
  // Kept in milliseconds as the fallback for Settings() when the field's text cannot be parsed.
  storedPause_ = s.demoPause;
  DelayEdit->setText(Q(FormatDelay(s.demoPause)));
  // Setting a box to its own state runs no click: the dependent controls follow once more.
  PfadEdit->setEnabled(s.autoSave);
  DirSpeedButton->setEnabled(s.autoSave);
  FXPreviewComboBox->setEnabled(s.preview);
  DelayEdit->setEnabled(s.isPause);
  QFont bold = StartButton->font();
  bold.setBold(true);
  StartButton->setFont(bold);
}

GeneratorSettings TEffectGenForm::Settings() const {
  GeneratorSettings s;
  for (int i = 0; i < GeneratorGroupCount; ++i) s.vary[i] = VaryCheckBoxes[i]->isChecked();
  s.details = details_;
  s.autoSave = AutoSaveCheckBox->isChecked();
  s.autoSaveDir = S(PfadEdit->text());
  s.preview = FXPreviewCheckBox->isChecked();
  s.genPreview = FXPreviewComboBox->currentIndex() + 1;
  s.fullMode = FXVollbildCheckBox->isChecked();
  s.isPause = FXDelayCheckBox->isChecked();
  // The field wins over the stored value whenever it parses, even if untouched: a stored 1540 is
  // shown as "1.5" and comes back as 1500.
  s.demoPause = ParseDelay(S(DelayEdit->text())).value_or(storedPause_);
  return s;
}

// Without a varied group there would be nothing to generate, so the dialog stays open and nothing
// is written. Otherwise the settings are saved and the dialog closes as accepted.
void TEffectGenForm::StartButtonClick() {
  const GeneratorSettings s = Settings();
  if (!s.AnyVaried()) {
    CurrentHost().ShowMessage(texts::kSelectOneGroup, texts::kGeneratorCaption, MessageIcon::Information,
                              MessageButtons::Ok);
    return;
  }
  try {
    // The result is not needed here: with an unreadable delay the store keeps its old DemoPause,
    // and Settings() falls back to storedPause_, the value read when the dialog was created.
    WriteGeneratorSettings(store_, s, S(DelayEdit->text()));
  } catch (const std::exception&) {
    // The settings written so far stay; the run starts all the same.
  }
  accept();
}

void TEffectGenForm::ShowDetails(bool shown) {
  // The state has its own flag because isVisible() is false for the groups as long as the dialog
  // itself is not on screen, as during the constructor. Settings() saves this flag.
  details_ = shown;
  FXVariiereGroupBox->setVisible(shown);
  FXOptionsGroupBox->setVisible(shown);
  DetailsButton->setText(shown ? texts::kDetailsHide : texts::kDetailsShow);
}

void TEffectGenForm::DetailsButtonClick() { ShowDetails(!details_); }

// Runs on every change of the box, by the user or by setChecked. It only presets the thumbnail
// box, which the user can still change afterwards; if that box does change, FXPreviewCheckBoxClick
// updates the size list in turn.
void TEffectGenForm::AutoSaveCheckBoxClick() {
  const bool on = AutoSaveCheckBox->isChecked();
  PfadEdit->setEnabled(on);
  DirSpeedButton->setEnabled(on);
  // Saved effects need no thumbnails; without saving they come back.
  FXPreviewCheckBox->setChecked(!on);
}

void TEffectGenForm::FXPreviewCheckBoxClick() { FXPreviewComboBox->setEnabled(FXPreviewCheckBox->isChecked()); }

void TEffectGenForm::FXDelayCheckBoxClick() { DelayEdit->setEnabled(FXDelayCheckBox->isChecked()); }

void TEffectGenForm::PfadEditChange() {
  PfadEdit->setCursorPosition(PfadEdit->text().size());
  // The tooltip shows the whole path when it is longer than the field.
  PfadEdit->setToolTip(PfadEdit->text());
}

void TEffectGenForm::DirSpeedButtonClick() {
  // Asks for the keys held at this moment, not those of the last event handled. Shift or Ctrl
  // starts the chooser in the program folder instead of the folder in the field.
  const Qt::KeyboardModifiers keys = QGuiApplication::queryKeyboardModifiers();
  std::string start = keys & (Qt::ShiftModifier | Qt::ControlModifier) ? programFolder_ : S(PfadEdit->text());
  // With an error code exists() does not throw; a path that cannot be checked counts as not there.
  // Paths of up to three characters, such as "C:/", are left alone, having no parent worth going
  // to.
  std::error_code ec;
  // A folder not made yet: its parent.
  if (start.size() > 3 && !std::filesystem::exists(start, ec)) {
    // The trailing slash has to go first, since parent_path() of "/docs/new/" is only "/docs/new".
    // Without it the result is "/docs", and the slash is added again. This climbs one level only
    // and does not check that the parent exists.
    if (start.back() == '/') start.pop_back();
    start = std::filesystem::path(start).parent_path().string() + "/";
  }
  const QString chosen = chooseFolder(this, Q(start));
  // A cancelled choice leaves the path as it was; a new one also runs PfadEditChange through
  // textChanged.
  if (!chosen.isEmpty()) PfadEdit->setText(chosen);
}

// F1 opens the same topic as the Help button and goes no further. Other keys must reach QDialog,
// which handles Escape and Enter.
void TEffectGenForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    if (showHelp_) showHelp_(HelpContext);
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace lwhirl
