#pragma once
// TTransparenzForm: picks the opacity of the whole text or of one bevel segment in steps of
// 10 percent. Every choice is applied and shown at once; Cancel puts the old value back.
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <functional>

#include "engine/vuzu_do.h"
#include "tools/settings_store.h"

namespace lwhirl {

class TTransparenzForm : public QDialog {
  Q_OBJECT
 public:
  // `segment` -1 opens it for the whole text, which then needs a bevel (a flat one is switched
  // on when there is none) and reads its old value from segment 1; 0 to 10 opens it for that
  // profile record. `redrawEffect` renders the effect after a change of the text,
  // `redrawProfile` redraws the bevel profile picture after a change of one segment.
  // `settings` keeps the dialog's place (section Transp) and may be null.
  TTransparenzForm(TVuzuDO& engine, int segment, SettingsStore* settings, std::function<void()> redrawEffect,
                   std::function<void()> redrawProfile, QWidget* parent = nullptr);

  bool TextMode() const { return textMode_; }
  int Segment() const { return segment_; }

  QLabel* Label1;
  QComboBox* TransComboBox;
  QPushButton *OkButton, *CancelButton;

  // The choice of an item, applied at once.
  void TransComboBoxChange();
  // The old value back, then the dialog closes.
  void CancelButtonClick();

 protected:
  // Escape and the close box cancel as the Cancel button does.
  void reject() override;
  // FormClose: the dialog's place is kept unless it is minimised or maximised.
  void done(int result) override;

 private:
  void Apply(int opacity);

  TVuzuDO& engine_;
  bool textMode_;
  int segment_;
  std::uint8_t old_;
  SettingsStore* settings_;
  std::function<void()> redrawEffect_, redrawProfile_;
};

}  // namespace lwhirl
