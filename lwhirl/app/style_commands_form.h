#pragma once
// The window's part of the Style page's commands: the effect generator's run with its slide
// show (in the window or full screen, with everything else hidden), the screen-saver mode of
// "lwhirl Saver", and the style browser's opening of documents and choice of copy targets.
#include <QDBusPendingCallWatcher>
#include <QEvent>
#include <QObject>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "styles/generator_run.h"

namespace lwhirl {

class TForm1;

// Keeps the desktop's screen saver and screen lock away while the show runs full screen,
// through the freedesktop ScreenSaver interface on the session bus; nothing happens where no
// session bus or no such service is there. The calls never wait for their answers.
class TScreenSaverInhibitor : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  ~TScreenSaverInhibitor() override;
  void Inhibit(const QString& reason);
  void UnInhibit();
  // Between Inhibit and UnInhibit.
  bool Inhibiting() const { return wanted_; }

 private:
  void SendUnInhibit(unsigned cookie);
  bool wanted_ = false;
  std::optional<unsigned> cookie_;
};

// Lines of text over the picture that are not part of it: the generator's notes at the bottom
// and the title lines of the full-screen show. The next render takes them away.
class TPictureCaption : public QWidget {
  Q_OBJECT
 public:
  struct Line {
    QString text;
    QColor color;
    bool ground = false;  // on an opaque white band
    int pixelSize = 13;
    bool bold = true;
  };
  explicit TPictureCaption(QWidget* picture);
  // Lines centred in the picture, or one line at its bottom (raised and moved left by `shift`).
  void ShowCentred(std::vector<Line> lines);
  void ShowBottom(Line line, int shift);
  std::vector<QString> Texts() const;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  std::vector<Line> lines_;
  bool bottom_ = false;
  int shift_ = 0;
};

class TStyleCommands : public QObject, public styles::GeneratorRunHooks {
  Q_OBJECT
 public:
  explicit TStyleCommands(TForm1& form);
  ~TStyleCommands() override;

  // StyleRandomSpeedButtonClick: the generator's dialog (none in screen-saver mode), then the
  // run, image after image, until a key or a mouse button. The sender VollbilddemoMenu runs
  // it full screen.
  void StyleRandomSpeedButtonClick(QObject* sender);
  // The toolbar button: a run when it has just been pressed down.
  void RandomToolbarButtonClick();
  bool Running() const { return run_ != nullptr; }
  bool FullScreen() const { return full_.active; }
  // Ends a run as a key would.
  void Stop();
  // The picture was drawn again: the caption lines go.
  void PictureRepainted();
  TPictureCaption* Caption() const { return caption_; }
  TScreenSaverInhibitor* Inhibitor() const { return inhibitor_; }

  // The style browser's window services.
  bool OpenStyleDocument(const std::string& path, bool keepTextAndSize);
  std::optional<std::string> ChooseTarget(const std::string& fileName, const std::string& folder);

 signals:
  // An image of the run is shown (its number).
  void ImageShown(int image);
  void RunEnded();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // GeneratorRunHooks: the status bar and the Save command.
  void SetStatus(int panel, const std::string& text) override;
  void SaveAs(const std::string& path) override;

 private:
  void NextImage();
  void Finish();
  void EnterFullScreen();
  void LeaveFullScreen();
  void QuitOnTermination();

  TForm1& form_;
  std::unique_ptr<styles::GeneratorRun> run_;
  QTimer* timer_;
  TPictureCaption* caption_;
  TScreenSaverInhibitor* inhibitor_;
  bool stop_ = false;
  bool inImage_ = false;
  // What full screen changed, to give it back.
  struct FullScreenState {
    bool active = false;
    QRect window, image, scrollBox;
    Qt::WindowStates states;
    int pictureWidth = 0, pictureHeight = 0;
  } full_;
};

}  // namespace lwhirl
