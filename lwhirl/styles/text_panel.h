#pragma once
// The Text page: the memo with the effect's text, the font list in the fonts' own faces, the
// size box with its fixed-size request, bold, italic, underline and the alignment, and in
// expert mode the side panel TextPanel with the spacing and the letters' jump and tilt with
// their seed buttons; the opacity of the whole text opens from its button. What a change does
// to the engine is styles/text_page.
#include <QComboBox>
#include <QPlainTextEdit>
#include <QStyledItemDelegate>
#include <QToolButton>

#include "styles/effect_panel.h"
#include "styles/text_page.h"

namespace lwhirl {

class TTextPanel : public TEffectPanel {
  Q_OBJECT
 public:
  explicit TTextPanel(PanelHost& host, QWidget* parent = nullptr);

  void RefreshFromEngine(bool afterNew) override;
  void ExpertModeChanged(bool on) override;
  void RecalcStarting() override;

  // Shows the engine's text settings (the font list is filled the first time).
  void UpdateFontPanel();
  // The common change of the font, size, style, alignment, spacing and jitter controls.
  void FontComboBoxChange(QObject* sender);
  // A change of the memo's text by the user.
  void FontTextMemoChange();
  // The fonts were added or removed: the list is filled again and the panel refreshed.
  void WMFontChange();
  void TextTransparenzSpeedButtonClick();
  // The size box was marked by a fixed-size request that the next layout leaves alone.
  bool SizeMarked() const { return sizeTag_; }

  QPlainTextEdit* FontTextMemo;
  QComboBox* FontComboBox;
  QComboBox* FontSizeComboBox;
  QToolButton *FontBoldSpeedButton, *FontItalicSpeedButton, *FontUnderlineSpeedButton;
  QToolButton *FontLeftSpeedButton, *FontCenterSpeedButton, *FontRightSpeedButton;
  QToolButton* TextTransparenzSpeedButton;
  QWidget* TextPanel;
  QComboBox *FontHorizontalSpaceComboBox, *FontVerticalSpaceComboBox, *FontHochTiefComboBox, *FontKippComboBox;
  QToolButton *HochTiefSpeedButton, *KippSpeedButton;

 protected:
  // Linux sends no message when fonts are installed: the list is checked when the window
  // becomes active.
  void changeEvent(QEvent* event) override;

 private:
  void FillFontList();
  styles::TextPageBoxes Boxes() const;
  styles::TextControl ControlOf(QObject* sender) const;
  void ShowMemoFont();
  void SetMemoText(const QString& text);

  bool fontsFilled_ = false;
  bool refreshing_ = false;
  bool sizeTag_ = false;
  QString acceptedMemo_;
};

// Draws each entry of the font list in its own face.
class TFontListDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace lwhirl
