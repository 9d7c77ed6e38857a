#pragma once
// The Deform page (PathTabSheet): the 33 guide-line presets in GuideStyleListBox and, in
// expert mode, the four buttons of DeformPanel that choose how the mouse edits the guide
// lines on the picture.
#include <QToolButton>
#include <array>

#include "styles/effect_panel.h"
#include "styles/preset_list_panel.h"

namespace lwhirl {

class TOutlinePanel;

class TDeformPanel : public TEffectPanel {
  Q_OBJECT
 public:
  explicit TDeformPanel(PanelHost& host, QWidget* parent = nullptr);

  // The Outline page, which shows the edge effect some presets and the redraw mode set.
  void SetOutlinePage(TOutlinePanel* outline) { outline_ = outline; }

  void RefreshFromEngine(bool afterNew) override;  // UpdateGuidePanel
  void ExpertModeChanged(bool on) override;
  void ArrangeColumns(int pageWidth) override;
  // The window chose a mode (the picture's popup menu, a double click, leaving the page): the
  // buttons show it, redrawing a line gets its edge effect; the window then enters the mode,
  // renders and shows the mode's short help.
  void DrawModeChanged(int mode) override;

  // A preset; `alternative` is Shift or Ctrl held.
  void GuideStyleListBoxClick(int row, bool alternative);
  // The mode buttons; any other sender (the toolbar's NeuSpeedButton) returns to moving the
  // lines without short help.
  void DrawNormalSpeedButtonClick(QObject* sender);

  TPresetListBox* GuideStyleListBox;
  QWidget* DeformPanel;
  QToolButton* DrawNormalSpeedButton;
  QToolButton* DrawEditPointSpeedButton;
  QToolButton* DrawGuidelinesSpeedButton;
  QToolButton* DrawSelGuideSpeedButton;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The buttons and the page's side of a mode; true when it set an edge effect (the letters
  // then need a recalculation).
  bool ChooseMode(int mode, bool shortHelp);
  std::array<QToolButton*, 4> modeButtons_{};
  TOutlinePanel* outline_ = nullptr;
  bool filled_ = false;
  int lastMode_ = 0;
};

}  // namespace lwhirl
