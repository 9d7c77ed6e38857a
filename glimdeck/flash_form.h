#pragma once
// The flash window: a borderless, topmost picture with the flash and animation timers.
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "flash_run.h"

class QSoundEffect;

namespace glimdeck {

class TForm1 : public QWidget, public FlashView {
  Q_OBJECT
 public:
  TForm1(const Medium& medium, Shell& shell);
  ~TForm1() override;

  // The Load step; false when the program has nothing to show.
  bool FormCreate() { return run_.Start(); }
  const FlashRun& Run() const { return run_; }

  QRect Screen() const override;
  std::optional<QSize> ShowPicture(const QString& localPath) override;
  void Place(const QRect& geometry) override;
  void ShowTopmost() override;
  void Hide() override { hide(); }
  void SetFlashInterval(int milliseconds) override { SetInterval(Timer1, milliseconds); }
  void SetFrameInterval(int milliseconds) override { SetInterval(Timer2, milliseconds); }
  void ProcessPendingEvents() override;
  void PlaySound(const QString& localPath) override;
  MessageAnswer Message(const QString& text, const QString& title, MessageIcon icon, MessageButtons buttons) override;
  void EndProgram() override;

 private slots:
  void Timer1Timer() { run_.FlashTick(); }
  void Timer2Timer() { run_.FrameTick(); }

 private:
  // An interval of 0 means stopped, not "as often as possible".
  static void SetInterval(QTimer& timer, int milliseconds);

  QLabel* Image1;
  QTimer Timer1;
  QTimer Timer2;
  std::unique_ptr<QSoundEffect> sound_;
  FlashRun run_;
};

}  // namespace glimdeck
