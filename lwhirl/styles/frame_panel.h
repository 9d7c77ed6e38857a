#pragma once
// The Frame page (FrameTabSheet): the 20 frame kinds in FrameListBox and, in expert mode,
// FramePanel with the frame's width, its second value (the height of a relief or the points
// of a pattern) and its colour, each box shown for the kinds that use it.
#include <QComboBox>
#include <QLabel>

#include "styles/color_box_panel.h"
#include "styles/effect_panel.h"
#include "styles/preset_list_panel.h"

namespace lwhirl {

class TFramePanel : public TEffectPanel {
  Q_OBJECT
 public:
  explicit TFramePanel(PanelHost& host, QWidget* parent = nullptr);

  void RefreshFromEngine(bool afterNew) override;  // UpdateFramePanel
  void ExpertModeChanged(bool on) override;
  void ArrangeColumns(int pageWidth) override;

  void FrameListBoxClick(int row);
  // The list and the boxes show the engine's kind (fromEngine) or the engine takes the
  // list's kind; the boxes the kind uses are shown.
  void SyncFrameKind(bool fromEngine);
  // A change of the width or the second box (typing included): `typing` reports a text that
  // is no number in the status bar instead of a message.
  void FrameBGComboBoxChange(bool typing = false);
  void FrameBGColorComboBoxChange();

  TPresetListBox* FrameListBox;
  QWidget* FramePanel;
  QComboBox* FrameBGSizeComboBox;
  QComboBox* FrameBGPointsComboBox;
  TColorComboBox* FrameBGColorComboBox;
  QLabel* FrameWidthImage;
  QLabel* FramePointsImage;
  QLabel* FrameHeightImage;
  QLabel* FrameColorImage;

 private:
  QLabel* secondCaption_;
  QLabel* colorCaption_;
  bool filled_ = false;
};

}  // namespace lwhirl
