#pragma once
// Dialog 101: the welcome step and the unpacking progress, with the logo on the left.
#include <QDialog>
#include <QImage>

#include <atomic>

#include "container.h"

class QProgressBar;
class QPushButton;

namespace upak {

class Messenger;

enum DialogMode { kProgressMode = 1, kWelcomeMode = 2 };
enum DialogState { kDialogUp = 0, kCancelConfirmed = 2, kNoDialog = 3 };

// Shared between the dialog (main thread) and the unpacking (worker), one word each.
struct DialogShared {
  std::atomic<int> Mode{0};
  std::atomic<int> State{0};
};

class SetupDialog : public QDialog {
 public:
  SetupDialog(DialogMode mode, const ContainerTexts& texts, const QImage& logo, Messenger& messenger,
              DialogShared& shared);

  void SetProgress(int position);
  // Ends the dialog on behalf of the main sequence (unpacking over, installer started).
  void Finish();
  // Escape: in progress mode the cancel question, never a plain close.
  void reject() override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void CancelCommand();

  DialogMode mode_;
  const ContainerTexts& texts_;
  QImage logo_;
  Messenger& messenger_;
  DialogShared& shared_;
  QProgressBar* ProgressBar = nullptr;
  QPushButton* CancelButton = nullptr;
  QPushButton* ContinueButton = nullptr;
  bool asking_ = false;
  bool finishing_ = false;
  bool scriptedCancelPending_ = false;
};

}  // namespace upak
