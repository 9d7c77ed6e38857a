#pragma once
// The Shadow page (ShadowTabSheet): the 12 preset shadows in ShadowListBox and, in expert
// mode, ShadowPanel with the shadow's colour and the six boxes of blur, opacity, offsets,
// slant and length. A box applies its value when an item is chosen or Enter is pressed.
#include <QComboBox>
#include <array>

#include "styles/color_box_panel.h"
#include "styles/effect_panel.h"
#include "styles/preset_list_panel.h"

namespace lwhirl {

class TShadowPanel : public TEffectPanel {
  Q_OBJECT
 public:
  explicit TShadowPanel(PanelHost& host, QWidget* parent = nullptr);

  void RefreshFromEngine(bool afterNew) override;
  void ExpertModeChanged(bool on) override;
  void ArrangeColumns(int pageWidth) override;

  void ShadowListBoxClick(int row);
  void UpdateShadowPanel(QObject* sender);
  void ColorComboBoxClick();
  // A choice in one of the boxes (or Enter in it); the colour box comes here too.
  void ShadowComboBoxClick(QObject* sender);

  TPresetListBox* ShadowListBox;
  QWidget* ShadowPanel;
  TColorComboBox* ColorComboBox;
  QComboBox* ShadowBlurComboBox;
  QComboBox* ShadowIntensityComboBox;
  QComboBox* ShadowXComboBox;
  QComboBox* ShadowYComboBox;
  QComboBox* ShadowAngleComboBox;
  QComboBox* ShadowSizeComboBox;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::array<QComboBox*, 6> NumberBoxes() const {
    return {ShadowXComboBox, ShadowYComboBox, ShadowBlurComboBox, ShadowIntensityComboBox, ShadowAngleComboBox,
            ShadowSizeComboBox};
  }
  bool filled_ = false;
};

}  // namespace lwhirl
