#pragma once
// The Outline page (OutlineTabSheet): the 22 edge-effect presets in OutlineListBox and, in
// expert mode, OutlinePanel with the five kinds of edge effect and the rows of fineness,
// width, height and inner value, each a track bar with its value and step buttons.
#include <QToolButton>
#include <array>

#include "styles/effect_panel.h"
#include "styles/preset_list_panel.h"
#include "styles/track_row_panel.h"

namespace lwhirl {

class TOutlinePanel : public TEffectPanel {
  Q_OBJECT
 public:
  explicit TOutlinePanel(PanelHost& host, QWidget* parent = nullptr);

  void RefreshFromEngine(bool afterNew) override;
  void ExpertModeChanged(bool on) override;
  void ArrangeColumns(int pageWidth) override;

  void OutlineListBoxClick(int row);
  // The list shows preset `row` chosen and the controls the engine's values (another page
  // applied the preset).
  void ShowPreset(int row);
  // Refreshes the controls from the engine, each but the kind of control that changed.
  void UpdateOutlinePanel(QObject* sender);
  void OutlineSternSpeedButtonClick(QToolButton* button);
  void OutlineTrackBarChange(QSlider* track);
  void OutlineSpeedButtonClick(int tag);
  void OutlineEditKeyUp(QLineEdit* edit);

  TPresetListBox* OutlineListBox;
  QWidget* OutlinePanel;
  // OutlineSternSpeedButton, OutlineRandomSternSpeedButton, OutlineBezierSpeedButton,
  // OutlineRandomBezierSpeedButton, OutlineNoiseSpeedButton: OutlineStyle 0 to 4.
  std::array<QToolButton*, 5> KindButtons{};
  TTrackRow* PointsRow;
  TTrackRow* XRow;
  TTrackRow* YRow;
  TTrackRow* InnerRow;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::array<TTrackRow*, 4> Rows() const { return {PointsRow, XRow, YRow, InnerRow}; }
  TDragRender* drag_;
  bool filled_ = false;
};

}  // namespace lwhirl
