#pragma once
// TEffectGenForm: the settings of the effect generator before a run: which of the twelve
// groups of text properties vary, saving every effect into a folder, thumbnails and their
// size, full screen and the least delay between two effects. It reads its settings when
// created and writes them when Start is pressed; the run itself is the caller's.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <array>
#include <functional>

#include "tools/effect_gen.h"
#include "tools/settings_store.h"

namespace lwhirl {

class TEffectGenForm : public QDialog {
  Q_OBJECT
 public:
  // `programFolder` is where the folder chooser starts with Shift or Ctrl held and where the
  // effects are saved when there is no documents folder; `showHelp` shows a help topic.
  TEffectGenForm(SettingsStore& store, const std::string& programFolder, std::function<void(int context)> showHelp,
                 QWidget* parent = nullptr);

  static constexpr int HelpContext = 120;

  // The settings the controls hold; the delay is the one written at Start (the one read when
  // the delay's text is no number).
  GeneratorSettings Settings() const;
  bool DetailsShown() const { return details_; }

  // The folder chooser (the system's by default): owner, start folder; empty when cancelled.
  std::function<QString(QWidget*, const QString&)> chooseFolder;

  QLabel *Image11, *InfoLabel;
  QGroupBox *FXVariiereGroupBox, *FXOptionsGroupBox;
  std::array<QCheckBox*, GeneratorGroupCount> VaryCheckBoxes;  // FXTextColorCheckBox ... FXFrameCheckBox
  QCheckBox *AutoSaveCheckBox, *FXPreviewCheckBox, *FXVollbildCheckBox, *FXDelayCheckBox;
  QLineEdit *PfadEdit, *DelayEdit;
  QToolButton* DirSpeedButton;
  QComboBox* FXPreviewComboBox;
  QPushButton *StartButton, *CancelButton, *DetailsButton, *HelpButton;

  void StartButtonClick();
  void DetailsButtonClick();
  void DirSpeedButtonClick();
  void AutoSaveCheckBoxClick();
  void FXPreviewCheckBoxClick();
  void FXDelayCheckBoxClick();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ShowDetails(bool shown);
  void PfadEditChange();

  SettingsStore& store_;
  std::string programFolder_;
  std::function<void(int)> showHelp_;
  bool details_ = false;
  int storedPause_ = 1500;
};

}  // namespace lwhirl
