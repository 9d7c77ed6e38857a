/*
 * Moves the text settings between the engine and a page of controls, in both directions.
 * UpdateFontPanel copies the engine's values into the controls, with signal blockers and
 * refreshing_ keeping that from looking like user input. The other way, the font, size, style,
 * alignment, spacing and jitter controls share FontComboBoxChange, which gathers all of them with
 * Boxes() and lets styles::ApplyTextPage change the session. The memo has its own path, because
 * its text must first fit the engine's code page; acceptedMemo_ holds the last text that did.
 * sizeTag_ links a size request to the next RecalcStarting, which uses it up.
 */
#include "styles/text_panel.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/app_icons_form.h"
#include "app/texts.h"
#include "app/ui_text_form.h"
#include "base/cp1252.h"
#include "base/error.h"
#include "tools/host.h"
#include "tools/transparency_dialog.h"
#include "tools/utils_dialog.h"

namespace lwhirl {

namespace {

// The family Qt draws an entry in; the entries are the session's fonts in their order.
constexpr int kFamilyRole = Qt::UserRole + 1;

QToolButton* GlyphButton(QWidget* parent, const char* name, std::string_view glyph, bool checkable) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setIcon(AppIcon(glyph));
  button->setIconSize(QSize(16, 16));
  button->setFixedSize(26, 26);
  button->setCheckable(checkable);
  button->setAutoRaise(true);
  return button;
}

QComboBox* EditableBox(QWidget* parent, const char* name, std::span<const std::string_view> items, int width) {
  QComboBox* box = EditableComboBox(parent, name, items);
  box->setFixedSize(width, 26);
  return box;
}

// The width in the format pads the number: with "%3d" the value 5 becomes two spaces and a 5.
QString Number(const char* format, int value) { return Q(texts::Format(format, value)); }

// More than one line, as the memo counts them: a break at the very end opens none.
bool SeveralLines(const QString& text) {
  // split gives at least one part, so back() is valid even for an empty text. "a\n" splits into
  // "a" and an empty part, which is dropped, leaving one line; "a\nb" leaves two.
  QStringList lines = text.split('\n');
  if (lines.back().isEmpty()) lines.removeLast();
  return lines.size() > 1;
}

// The engine's CR LF lines as the memo's lines, and back.
QString MemoText(const std::string& text) {
  // toPlainText separates lines with a bare "\n", so without this replacement the comparison in
  // SetMemoText would find a difference in every text of several lines.
  QString shown = Q(Cp1252ToUtf8(text));
  shown.replace("\r\n", "\n");
  return shown;
}

}  // namespace

// Builds the controls first and connects them last, so nothing set up here reaches a handler.
TTextPanel::TTextPanel(PanelHost& host, QWidget* parent) : TEffectPanel(host, texts::TextPage, parent) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(8);

  auto* left = new QVBoxLayout();
  left->setSpacing(4);
  auto* bar = new QHBoxLayout();
  bar->setSpacing(2);
  FontComboBox = new QComboBox(this);
  FontComboBox->setObjectName("FontComboBox");
  // The delegate is a child of the combo box and is deleted with it.
  FontComboBox->setItemDelegate(new TFontListDelegate(FontComboBox));
  FontComboBox->setMaxVisibleItems(16);
  // The width hint comes from the 12 characters below and not from the longest entry, so one long
  // family name cannot widen the page.
  FontComboBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  FontComboBox->setMinimumContentsLength(12);
  FontComboBox->setMaximumWidth(300);
  FontComboBox->setFixedHeight(26);
  FontSizeComboBox = EditableBox(this, "FontSizeComboBox", texts::kFontSizeItems, 64);
  bar->addWidget(FontComboBox, 1);
  bar->addWidget(FontSizeComboBox);
  bar->addSpacing(6);
  FontBoldSpeedButton = GlyphButton(this, "FontBoldSpeedButton", "BOLD", true);
  FontItalicSpeedButton = GlyphButton(this, "FontItalicSpeedButton", "ITALIC", true);
  FontUnderlineSpeedButton = GlyphButton(this, "FontUnderlineSpeedButton", "UNDERLINE", true);
  for (QToolButton* b : {FontBoldSpeedButton, FontItalicSpeedButton, FontUnderlineSpeedButton}) bar->addWidget(b);
  bar->addSpacing(6);
  FontLeftSpeedButton = GlyphButton(this, "FontLeftSpeedButton", "ALIGNLEFT", true);
  FontCenterSpeedButton = GlyphButton(this, "FontCenterSpeedButton", "ALIGNCENTER", true);
  FontRightSpeedButton = GlyphButton(this, "FontRightSpeedButton", "ALIGNRIGHT", true);
  for (QToolButton* b : {FontLeftSpeedButton, FontCenterSpeedButton, FontRightSpeedButton}) {
    // Auto-exclusive buttons form one group per parent. These three share the panel as parent, so
    // checking one unchecks the other two; bold, italic and underline have the same parent but
    // stay independent because they are not auto-exclusive.
    b->setAutoExclusive(true);
    bar->addWidget(b);
  }
  bar->addSpacing(6);
  TextTransparenzSpeedButton = GlyphButton(this, "TextTransparenzSpeedButton", "OPACITY", false);
  bar->addWidget(TextTransparenzSpeedButton);
  bar->addStretch(1);
  left->addLayout(bar);

  FontTextMemo = new QPlainTextEdit(this);
  FontTextMemo->setObjectName("FontTextMemo");
  FontTextMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
  FontTextMemo->setTabChangesFocus(true);
  // Large enough to read the face and style the buttons give it.
  QFont memoFont = FontTextMemo->font();
  memoFont.setPointSizeF(memoFont.pointSizeF() * 1.4);
  FontTextMemo->setFont(memoFont);
  left->addWidget(FontTextMemo, 1);
  layout->addLayout(left, 1);

  TextPanel = new QWidget(this);
  TextPanel->setObjectName("TextPanel");
  auto* grid = new QGridLayout(TextPanel);
  grid->setContentsMargins(0, 0, 4, 0);
  grid->setHorizontalSpacing(4);
  grid->setVerticalSpacing(4);
  FontHorizontalSpaceComboBox = EditableBox(TextPanel, "FontHorizontalSpaceComboBox", texts::kSpaceItems, 64);
  FontVerticalSpaceComboBox = EditableBox(TextPanel, "FontVerticalSpaceComboBox", texts::kSpaceItems, 64);
  FontHochTiefComboBox = EditableBox(TextPanel, "FontHochTiefComboBox", texts::kHochTiefItems, 64);
  FontKippComboBox = EditableBox(TextPanel, "FontKippComboBox", texts::kKippItems, 64);
  HochTiefSpeedButton = GlyphButton(TextPanel, "HochTiefSpeedButton", "RANDOM", false);
  KippSpeedButton = GlyphButton(TextPanel, "KippSpeedButton", "RANDOM", false);
  const std::pair<std::string_view, QComboBox*> rows[] = {
      {texts::kHorizontalSpaceLabel, FontHorizontalSpaceComboBox},
      {texts::kVerticalSpaceLabel, FontVerticalSpaceComboBox},
      {texts::kHochTiefLabel, FontHochTiefComboBox},
      {texts::kKippLabel, FontKippComboBox},
  };
  for (int row = 0; row < 4; ++row) {
    auto* label = new QLabel(Q(rows[row].first), TextPanel);
    label->setBuddy(rows[row].second);
    grid->addWidget(label, row, 0);
    grid->addWidget(rows[row].second, row, 1);
  }
  // The rows 2 and 3 are the places of HochTief and Kipp in the table above; a change of its order
  // must be followed here, or the seed buttons stand beside the wrong boxes.
  grid->addWidget(HochTiefSpeedButton, 2, 2);
  grid->addWidget(KippSpeedButton, 3, 2);
  // The empty row 4 takes the spare height and keeps the four rows together at the top.
  grid->setRowStretch(4, 1);
  layout->addWidget(TextPanel);

  auto change = [this](QObject* sender) { host_.Guarded([this, sender] { FontComboBoxChange(sender); }); };
  // activated comes only from a choice by the user, not from setCurrentIndex. Moving through the
  // open list only shows the name in the status line and leaves the engine alone.
  connect(FontComboBox, &QComboBox::activated, this, [change, this] { change(FontComboBox); });
  connect(FontComboBox, &QComboBox::highlighted, this,
          [this](int index) { host_.SetStatusText(FontComboBox->itemText(index)); });
  for (QComboBox* box : {FontSizeComboBox, FontHorizontalSpaceComboBox, FontVerticalSpaceComboBox, FontHochTiefComboBox,
                         FontKippComboBox})
    OnComboValue(box, [change, box] { change(box); });
  // clicked, unlike toggled, is not emitted by setChecked. That is why UpdateFontPanel can set the
  // buttons without blocking their signals.
  for (QToolButton* b : {FontBoldSpeedButton, FontItalicSpeedButton, FontUnderlineSpeedButton, FontLeftSpeedButton,
                         FontCenterSpeedButton, FontRightSpeedButton, HochTiefSpeedButton, KippSpeedButton})
    connect(b, &QToolButton::clicked, this, [change, b] { change(b); });
  // textChanged also follows setPlainText, so refreshing_ has to tell the panel's own writes from
  // typing.
  connect(FontTextMemo, &QPlainTextEdit::textChanged, this, [this] {
    if (!refreshing_) host_.Guarded([this] { FontTextMemoChange(); });
  });
  connect(TextTransparenzSpeedButton, &QToolButton::clicked, this,
          [this] { host_.Guarded([this] { TextTransparenzSpeedButtonClick(); }); });
}

void TTextPanel::RefreshFromEngine(bool) { UpdateFontPanel(); }

// Hiding the side panel leaves its values in place, and Boxes() goes on reading them.
void TTextPanel::ExpertModeChanged(bool on) { TextPanel->setVisible(on); }

// A change of the text's shape ends the fixed-size display, except for the layout that the
// size box itself asked for.
void TTextPanel::RecalcStarting() {
  // The mark serves once: after a size request the first call clears it and keeps the box as it
  // is, and a second call without a new request puts the box back to its first item.
  if (sizeTag_) {
    sizeTag_ = false;
    return;
  }
  // Without the blocker the reset could come back through the box's own handler as a size chosen
  // by the user.
  QSignalBlocker block(FontSizeComboBox);
  SelectComboText(FontSizeComboBox, Q(texts::kFontSizeItems[0]));
}

// Entry i of the box must stand for Fonts[i], since Boxes() uses the current index directly on
// that vector. The entries must therefore not be sorted or filtered here.
void TTextPanel::FillFontList() {
  QSignalBlocker block(FontComboBox);
  FontComboBox->clear();
  const std::vector<gdi::FontFamily>& fonts = host_.Session().Content.Fonts;
  for (std::size_t i = 0; i < fonts.size(); ++i) {
    const gdi::FontFamily& f = fonts[i];
    const QString name = Q(Cp1252ToUtf8(f.name));
    FontComboBox->addItem(name, f.Object());
    // A family that is an alias is listed under its own name but drawn in the family it stands
    // for.
    FontComboBox->setItemData(static_cast<int>(i), f.aliasOf.empty() ? name : Q(Cp1252ToUtf8(f.aliasOf)), kFamilyRole);
  }
  fontsFilled_ = true;
}

// The session's fonts are replaced before the list is filled from them, and the panel is updated
// last because clearing the list lost the selected entry. When Refresh reports no change, the list
// and its selection stay untouched.
void TTextPanel::WMFontChange() {
  if (!gdi::FontSystem::Instance().Refresh()) return;
  host_.Session().Content.Fonts = gdi::FontSystem::Instance().Families();
  FillFontList();
  UpdateFontPanel();
}

void TTextPanel::changeEvent(QEvent* event) {
  TEffectPanel::changeEvent(event);
  // The event comes when the window gains and when it loses activation; isActiveWindow keeps only
  // the gain. Before the first fill there is no list to bring up to date.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && fontsFilled_)
    host_.Guarded([this] { WMFontChange(); });
}

void TTextPanel::UpdateFontPanel() {
  refreshing_ = true;
  // The destructor clears the flag on every way out, including an exception; a flag left set would
  // make the panel ignore typing from then on.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{refreshing_};
  // The size box is missing here because this method does not write to it.
  const QSignalBlocker blocks[] = {QSignalBlocker(FontComboBox), QSignalBlocker(FontHorizontalSpaceComboBox),
                                   QSignalBlocker(FontVerticalSpaceComboBox), QSignalBlocker(FontHochTiefComboBox),
                                   QSignalBlocker(FontKippComboBox)};
  // The list must be filled before an entry is selected in it.
  if (!fontsFilled_) FillFontList();
  const TVuzuDO& e = host_.Engine();
  const std::string face = e.LogFont.FaceName();
  const int entry = styles::FindFontEntry(host_.Session().Content.Fonts, face);
  FontComboBox->setCurrentIndex(entry);
  // An index of -1 leaves the box without a selection. The missing face is then named in the
  // status line and the window title, ShowMemoFont takes the name from the engine, and Boxes()
  // passes no font.
  if (entry < 0) {
    QApplication::beep();
    const QString missing = Q(texts::Format(texts::kFontNotFound, {Cp1252ToUtf8(face)}));
    host_.SetStatusText(missing);
    window()->setWindowTitle(missing);
  }
  FontBoldSpeedButton->setChecked(styles::ShowsBold(e.LogFont));
  FontItalicSpeedButton->setChecked(e.LogFont.lfItalic != 0);
  FontUnderlineSpeedButton->setChecked(e.LogFont.lfUnderline != 0);
  const styles::TextAlignment alignment = styles::AlignmentOf(e.TextFormat);
  // The checked button of an exclusive group ignores setChecked(false) and gives way only when
  // another one is checked. Going from Right to Left, the call for Right does nothing and the call
  // for Left then unchecks it, so the order of the three calls does not matter.
  FontCenterSpeedButton->setChecked(alignment == styles::TextAlignment::Centre);
  FontRightSpeedButton->setChecked(alignment == styles::TextAlignment::Right);
  FontLeftSpeedButton->setChecked(alignment == styles::TextAlignment::Left);
  // Reads the font box and the style buttons, so it has to follow their update.
  ShowMemoFont();
  SelectComboText(FontVerticalSpaceComboBox, Number("%3d", e.VerticalSpace));
  SelectComboText(FontHorizontalSpaceComboBox, Number("%3d", e.HorizontalSpace));
  SelectComboText(FontHochTiefComboBox, Number("%3d", e.HochTief));
  SelectComboText(FontKippComboBox, Q(texts::Format(texts::kKippFormat, e.Kipp)));
  SetMemoText(MemoText(e.Text));
}

// The one place that sets acceptedMemo_, so its callers pass only text that came from the engine,
// was converted without an error, or is empty.
void TTextPanel::SetMemoText(const QString& text) {
  // setPlainText moves the cursor to the start and drops the undo history. When the user types,
  // the text is already there, so it is not written again.
  if (FontTextMemo->toPlainText() != text) {
    // UpdateFontPanel calls this with the flag already set, so the old value is restored instead
    // of false.
    const bool was = refreshing_;
    refreshing_ = true;
    FontTextMemo->setPlainText(text);
    refreshing_ = was;
  }
  acceptedMemo_ = text;
  // Spacing between lines needs at least two of them; the box is off for "a\n" and on for "a\nb".
  FontVerticalSpaceComboBox->setEnabled(SeveralLines(text));
}

void TTextPanel::ShowMemoFont() {
  // Starts from the memo's present font, so the enlarged size from the constructor is kept and
  // only family and style change.
  QFont font = FontTextMemo->font();
  const int entry = FontComboBox->currentIndex();
  font.setFamily(entry >= 0 ? FontComboBox->itemData(entry, kFamilyRole).toString()
                            : Q(Cp1252ToUtf8(host_.Engine().LogFont.FaceName())));
  font.setBold(FontBoldSpeedButton->isChecked());
  font.setItalic(FontItalicSpeedButton->isChecked());
  font.setUnderline(FontUnderlineSpeedButton->isChecked());
  FontTextMemo->setFont(font);
}

styles::TextControl TTextPanel::ControlOf(QObject* sender) const {
  using styles::TextControl;
  if (sender == FontComboBox) return TextControl::Font;
  if (sender == FontSizeComboBox) return TextControl::Size;
  if (sender == FontHochTiefComboBox) return TextControl::HochTief;
  if (sender == HochTiefSpeedButton) return TextControl::HochTiefSeed;
  if (sender == FontKippComboBox) return TextControl::Kipp;
  if (sender == KippSpeedButton) return TextControl::KippSeed;
  if (sender == FontHorizontalSpaceComboBox || sender == FontVerticalSpaceComboBox) return TextControl::Spacing;
  // What remains are the bold, italic, underline and alignment buttons. A new control that needs
  // its own treatment must be tested for above, or it counts as Style.
  return TextControl::Style;
}

// Takes the numbers as the text the user sees, without parsing or checking them. The font is a
// pointer into the session's Fonts, so the result must be used before WMFontChange replaces that
// vector.
styles::TextPageBoxes TTextPanel::Boxes() const {
  styles::TextPageBoxes b;
  const int entry = FontComboBox->currentIndex();
  const std::vector<gdi::FontFamily>& fonts = host_.Session().Content.Fonts;
  if (entry >= 0 && entry < static_cast<int>(fonts.size())) b.font = &fonts[entry];
  b.size = S(FontSizeComboBox->currentText());
  b.bold = FontBoldSpeedButton->isChecked();
  b.italic = FontItalicSpeedButton->isChecked();
  b.underline = FontUnderlineSpeedButton->isChecked();
  b.alignment = FontCenterSpeedButton->isChecked()  ? styles::TextAlignment::Centre
                : FontRightSpeedButton->isChecked() ? styles::TextAlignment::Right
                                                    : styles::TextAlignment::Left;
  b.horizontalSpace = S(FontHorizontalSpaceComboBox->currentText());
  b.verticalSpace = S(FontVerticalSpaceComboBox->currentText());
  b.hochTief = S(FontHochTiefComboBox->currentText());
  b.kipp = S(FontKippComboBox->currentText());
  // The memo holds only what the engine's code page can, as FontTextMemoChange keeps it.
  b.memo = Utf8ToCp1252(S(acceptedMemo_));
  return b;
}

// The sender only tells ApplyTextPage which control changed; the values of all the controls are
// read each time.
void TTextPanel::FontComboBoxChange(QObject* sender) {
  const int entry = FontComboBox->currentIndex();
  if (entry >= 0) {
    const QString face = FontComboBox->itemText(entry);
    FontComboBox->setToolTip(face);
    FontComboBox->setStatusTip(face);
  }
  ShowMemoFont();
  // The mark is set before the recalculation below, so that a RecalcStarting during it already
  // finds the size request and keeps the box.
  if (styles::ApplyTextPage(host_.Session(), Boxes(), ControlOf(sender))) sizeTag_ = true;
  // On an inactive page the session still takes the change, but nothing is recalculated.
  if (IsActive()) host_.RecalcAndRender();
}

// Accepts or refuses the whole text, asks before it replaces a WMF, and then hands the text to the
// session.
void TTextPanel::FontTextMemoChange() {
  const QString typed = FontTextMemo->toPlainText();
  std::string memo;
  try {
    memo = Utf8ToCp1252(S(typed));
  } catch (const Error&) {
    // What the engine's code page cannot hold is refused, and the memo keeps its last text.
    SetMemoText(acceptedMemo_);
    // The refused edit is undone as a whole, so one character outside the code page rejects an
    // entire paste. Writing the old text put the cursor at the start, hence the move; the error
    // then goes on to the caller.
    FontTextMemo->moveCursor(QTextCursor::End);
    throw;
  }
  SetMemoText(typed);
  TVuzuDO& e = host_.Engine();
  styles::StyleSession& session = host_.Session();
  // Text of blanks alone does not raise the question and leaves WmfMode as it is.
  if (styles::HasVisibleCharacter(memo) && e.WmfMode != 0) {
    const MessageResult answer =
        CurrentHost().ShowMessage(std::string(texts::kEditTextInsteadOfWmf), std::string(texts::kProgramTitle),
                                  MessageIcon::Question, MessageButtons::YesNo);
    if (answer != MessageResult::Yes) {
      // On a refusal the memo and the session's copy are both emptied while WmfMode stays set. The
      // return comes before MemoModified and the delayed calculation, so neither takes place.
      SetMemoText(QString());
      session.Boxes.Memo.clear();
      return;
    }
    e.WmfMode = 0;
  }
  styles::ApplyMemoText(session, memo);
  session.Boxes.MemoModified = true;
  // The focus test limits this to edits made in the memo itself. The size rule is applied again
  // because the new text changes what the size request has to fit, and the calculation is delayed
  // instead of being run at once for each key.
  if (IsActive() && FontTextMemo->hasFocus()) {
    if (styles::ApplyFontSizeRule(session, S(FontSizeComboBox->currentText()))) sizeTag_ = true;
    host_.StartDelayedCalc(500);
  }
}

void TTextPanel::TextTransparenzSpeedButtonClick() {
  // exec returns only when the dialog is closed, so the dialog can live on the stack and its
  // callback can hold this panel.
  TTransparenzForm dialog(
      host_.Engine(), -1, &host_.Settings(), [this] { host_.RenderIfActive(nullptr); }, {}, window());
  dialog.exec();
}

void TFontListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem shown = option;
  initStyleOption(&shown, index);
  QFont face = shown.font;
  face.setFamily(index.data(kFamilyRole).toString());
  // The base paint fills in the option again, but replaces the font only when the model supplies
  // one. FillFontList stores none, so the face set here survives.
  shown.font = face;
  QStyledItemDelegate::paint(painter, shown, index);
}

QSize TFontListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  // The height comes from the list's own font and not from the entry's face: with metrics of 15 a
  // row is at least 21 high.
  size.setHeight(std::max(size.height(), option.fontMetrics.height() + 6));
  return size;
}

}  // namespace lwhirl
