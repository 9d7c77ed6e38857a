#pragma once
// The flash screen's run: start-up, the flash and animation ticks and the launch step. It
// talks to the window, the desktop and the shell only through the interfaces below, so a
// test can play clock, screen and user.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "deck_config.h"
#include "medium.h"

namespace glimdeck {

enum class MessageIcon { None, Information, Exclamation, Stop };
enum class MessageButtons { Ok, YesNo };
enum class MessageAnswer { Ok, Yes, No };

// The shell's answers that matter; the numbers are the ones the configuration's authors
// know from the shell they wrote it for.
enum class ShellResult { Ok = 0, FileNotFound = 2, NoAssociation = 31 };

struct ShellRequest {
  QString Target;         // a local path, a program name, or an address when IsAddress
  bool IsAddress = false;
  QStringList Arguments;
  QString WorkingFolder;  // local; empty when the target has no folder
  int ShowMode = 1;       // 1 normal, 2 minimised, 3 maximised
};

class Shell {
 public:
  virtual ~Shell() = default;
  virtual ShellResult Open(const ShellRequest& request) = 0;
};

// The flash window and the desktop around it.
class FlashView {
 public:
  virtual ~FlashView() = default;
  virtual QRect Screen() const = 0;
  // Shows the picture at the window's top-left corner and gives its size, or nothing when
  // the file cannot be read (the previous picture stays).
  virtual std::optional<QSize> ShowPicture(const QString& localPath) = 0;
  virtual void Place(const QRect& geometry) = 0;
  virtual void ShowTopmost() = 0;  // on top, without taking the focus
  virtual void Hide() = 0;
  virtual void SetFlashInterval(int milliseconds) = 0;
  virtual void SetFrameInterval(int milliseconds) = 0;  // 0 stops the animation
  virtual void ProcessPendingEvents() = 0;
  // Empty path: the desktop's default sound.
  virtual void PlaySound(const QString& localPath) = 0;
  // Modal; `text` uses "\r" or "\r\n" for line breaks.
  virtual MessageAnswer Message(const QString& text, const QString& title, MessageIcon icon,
                                MessageButtons buttons) = 0;
  // Closes the window and ends the program once control returns to the event loop.
  virtual void EndProgram() = 0;
};

// Where the window's top-left corner goes for a position code.
QPoint FlashPosition(int code, const QRect& screen, QSize picture);

class FlashRun {
 public:
  FlashRun(Medium medium, FlashView& view, Shell& shell);

  // Everything up to the shown window; false when the program has ended already.
  bool Start();
  void FlashTick();  // every 100 ms
  void FrameTick();  // every frame delay

  bool Ended() const { return ended_; }
  const DeckConfig& Config() const { return config_; }
  const Medium& Media() const { return medium_; }
  int Ticks() const { return ticks_; }

 private:
  void LaunchStep();
  void End();
  QString FramePath(int number) const;
  ShellRequest Request(const QString& target, const QString& parameters, int showMode) const;

  Medium medium_;
  FlashView& view_;
  Shell& shell_;
  DeckConfig config_;
  bool framesExist_ = false;
  int ticks_ = 0;  // wider than the delay, so the longest delay still ends
  int frameNumber_ = 0;
  bool launched_ = false;
  bool inFlashTick_ = false;
  bool inFrameTick_ = false;
  bool ended_ = false;
};

}  // namespace glimdeck
