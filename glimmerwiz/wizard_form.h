#pragma once
// The wizard window: ten stages with Back, Next and Cancel, pre-filled from the folder's
// configuration and saved by Finish.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "file_lists.h"
#include "wizard_config.h"

namespace glimmerwiz {

// The file chooser: gives the chosen file (or folder, with `folders`), or nothing.
using Chooser = std::function<std::optional<QString>(const QString& caption, const QString& prompt,
                                                     const QString& startFolder, bool folders)>;

class TGetFile : public QDialog {
  Q_OBJECT
 public:
  TGetFile(const QString& caption, const QString& prompt, const QString& startFolder, bool folders, QWidget* parent);
  QString Chosen() const;

 private:
  TFileLists* lists_;
  bool folders_;
};
Chooser DialogChooser(QWidget* parent);

// The preview of the flash screen: the picture, borderless, where it will appear.
class TfrmPreview : public QWidget {
  Q_OBJECT
 public:
  TfrmPreview();
  // False when the picture cannot be read.
  bool ShowPicture(const QString& path);
  void DisplayPos(int position);

 protected:
  void mousePressEvent(QMouseEvent*) override { hide(); }

 private:
  QLabel* Picture1;
};

class TForm1 : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kLastStage = 9;

  // `prompter`, `chooser` and `openAddress` default to the real dialogs and the desktop.
  explicit TForm1(const QString& programFolder, Prompter prompter = {}, Chooser chooser = {},
                  std::function<void(const QString&)> openAddress = {});

  int Stage() const { return stage_; }
  bool Unsaved() const { return unsaved_; }
  WizardChoices Choices() const;
  const QString& MediumRoot() const { return mediumRoot_; }

 public slots:
  void Command1Click(int index);  // 0 back, 1 next
  void Command2Click();           // cancel or exit
  void Command7Click();           // finish

 protected:
  void closeEvent(QCloseEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void ShowStage(int stage);
  bool LeaveStage();
  void ApplyChoices(const WizardChoices& c);
  void Option1Click(int element);
  void Command3Click();  // preview
  void Option5Click(int element);
  void Option6Click(int element);
  void CheckCommandForCdToken();
  bool Say(const QString& text, MessageIcon icon = MessageIcon::Information, bool yesNo = false,
           const QString& title = QString::fromLatin1(kWizardTitle));
  QGroupBox* AddStage(const QString& name);

  QString programFolder_;
  QString mediumRoot_;
  QString folderWithoutDrive_;
  Prompter prompter_;
  Chooser chooser_;
  std::function<void(const QString&)> openAddress_;
  int stage_ = 0;
  bool unsaved_ = false;
  bool exitConfirmed_ = false;

  QLabel* Image1;
  QStackedWidget* StageArea;
  std::vector<QGroupBox*> StageF;
  std::array<QPushButton*, 2> Command1{};
  QPushButton* Command2;
  QPushButton* Command4;
  QPushButton* Command7;
  TFileLists* ImageLists;
  std::array<QRadioButton*, 5> Option1{};
  QLabel* PosiLabel;
  QPushButton* Command3;
  TfrmPreview frmPreview;
  QLineEdit* Text2;
  std::array<QRadioButton*, 3> Option2{};
  QLineEdit* Text3;
  QCheckBox* Check3;
  std::array<QRadioButton*, 3> Option5{};  // elements 0, 1 and 5
  QLineEdit* Text4;
  std::array<QRadioButton*, 2> Option6{};
  QComboBox* Combo1;
  QLineEdit* Text6;
  QLineEdit* Text5;
  QPlainTextEdit* Text10;
};

}  // namespace glimmerwiz
