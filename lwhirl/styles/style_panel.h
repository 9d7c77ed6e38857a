#pragma once
// The Style page: the built-in styles in MainStyleListBox, and in expert mode the button
// strip StylePanel that switches the page between the built-in styles, a folder of
// documents (StyleDirListBox) and the random effects' history (StyleRandomListBox).
#include <QStackedWidget>
#include <QToolButton>

#include "styles/effect_panel.h"
#include "styles/preset_list_panel.h"

namespace lwhirl {

class TStylePanel : public TEffectPanel {
  Q_OBJECT
 public:
  explicit TStylePanel(PanelHost& host, QWidget* parent = nullptr);

  void RefreshFromEngine(bool afterNew) override;
  void ExpertModeChanged(bool on) override;
  void ArrangeColumns(int pageWidth) override;

  // A click on a style (or on the note area). Errors of the style's texture files reach the
  // caller.
  void MainStyleListBoxClick(int row);
  // Back to the built-in styles.
  void StyleStandardSpeedButtonClick();

  TPresetListBox* MainStyleListBox;
  TPresetListBox* StyleDirListBox;
  TPresetListBox* StyleRandomListBox;
  QWidget* StylePanel;
  QToolButton* StyleStandardSpeedButton;
  QToolButton* StyleDirSpeedButton;
  QToolButton* StyleRandomSpeedButton;
  QToolButton* StyleDirFestSpeedButton;

 private:
  QStackedWidget* lists_;
  bool filled_ = false;
};

}  // namespace lwhirl
