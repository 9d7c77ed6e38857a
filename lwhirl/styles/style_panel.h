#pragma once
// The Style page: the built-in styles in MainStyleListBox, and in expert mode the button
// strip StylePanel that switches the page between the built-in styles, a folder of
// documents (StyleDirListBox) and the random effects' history (StyleRandomListBox).
#include <QStackedWidget>
#include <QToolButton>
#include <functional>
#include <string>
#include <vector>

#include "styles/effect_panel.h"
#include "styles/preset_list_panel.h"

namespace lwhirl {

// The item strings of MainStyleListBox: the preview names of the 102 styles, then the four
// empty items of the note area.
std::vector<std::string> MainStyleItems();
inline constexpr int kBuiltInStyleCount = 102;

class TStylePanel : public TEffectPanel {
  Q_OBJECT
 public:
  // Writes built-in style `position` into the engine (everything of a style click between
  // the status text and the panel refresh).
  using StyleApplier = std::function<void(TVuzuDO& engine, int position)>;

  explicit TStylePanel(PanelHost& host, QWidget* parent = nullptr);

  void SetStyleApplier(StyleApplier applier) { applier_ = std::move(applier); }

  void RefreshFromEngine(bool afterNew) override;
  void ExpertModeChanged(bool on) override;
  void ArrangeColumns(int pageWidth) override;

  // A click on a style (or on the note area).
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
  StyleApplier applier_;
  bool filled_ = false;
};

}  // namespace lwhirl
