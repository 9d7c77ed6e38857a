/*
 * Carries the flash screen from its configuration file to the end of the program. Start loads the
 * settings and shows the window; after that the timer ticks drive everything. FlashTick counts
 * time, calls LaunchStep at most once and finally ends the run, while FrameTick swaps the pictures
 * independently. LaunchStep turns the configured command into a ShellRequest through the medium
 * and reacts to the shell's answer. Once End has set ended_, both ticks return without doing
 * anything.
 */
#include "flash_run.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <cmath>
#include <utility>

namespace glimdeck {

namespace {

const QString kTitle = QString::fromLatin1(kProgramTitle);

// Only the first lines matter; a huge file is not read whole.
constexpr qint64 kConfigReadLimit = 1 << 20;

// Marks a tick as busy for its scope. The destructor clears the mark on every return path, so an
// early return cannot block later ticks; the caller tests the flag first, as the constructor sets
// it regardless.
class Flag {
 public:
  explicit Flag(bool& flag) : flag_(flag) { flag_ = true; }
  ~Flag() { flag_ = false; }
  Flag(const Flag&) = delete;
  Flag& operator=(const Flag&) = delete;

 private:
  bool& flag_;
};

bool IsAddress(const QString& target) {
  // At least two characters must precede the colon, so "D:\Docs" is a path while "mailto:x" is an
  // address.
  static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
  return scheme.match(target).hasMatch();
}

}  // namespace

QPoint FlashPosition(int code, const QRect& screen, QSize picture) {
  const int dx = screen.width() - picture.width();
  const int dy = screen.height() - picture.height();
  QPoint p;
  switch (code) {
    case 1: p = {0, 0}; break;
    case 2: p = {dx, 0}; break;
    case 3: p = {0, dy}; break;
    case 4: p = {dx, dy}; break;
    default:  // halves go to the even neighbour
      // nearbyint rounds halves to even in the default rounding mode: a spare width of 5 gives 2,
      // one of 7 gives 4.
      p = {static_cast<int>(std::nearbyint(dx / 2.0)), static_cast<int>(std::nearbyint(dy / 2.0))};
  }
  // The primary screen need not begin at 0,0 on a desktop with several screens.
  return p + screen.topLeft();
}

FlashRun::FlashRun(Medium medium, FlashView& view, Shell& shell)
    : medium_(std::move(medium)), view_(view), shell_(shell) {}

// Number 0 is logo.bmp and 1 is logo1.bmp; an empty result means that the frame does not exist.
QString FlashRun::FramePath(int number) const {
  if (number <= 0) return medium_.FindInProgramFolder(QString::fromLatin1(kLogoName));
  return medium_.FindInProgramFolder(QStringLiteral("logo%1.bmp").arg(number));
}

void FlashRun::End() {
  if (ended_) return;
  ended_ = true;
  view_.EndProgram();
}

bool FlashRun::Start() {
  const QString ini = medium_.FindInProgramFolder(QString::fromLatin1(kConfigName));
  if (ini.isEmpty()) {
    view_.Message(QStringLiteral("Initialisation File \"glimdeck.ini\" is missing, Exiting..."), kTitle,
                  MessageIcon::None, MessageButtons::Ok);
    End();
    return false;
  }
  QFile file(ini);
  // An unreadable file leaves every value at its default, like a failed line would.
  if (file.open(QIODevice::ReadOnly)) config_ = ParseDeckConfig(file.read(kConfigReadLimit));
  file.close();
  config_.Argument = ReplaceCdToken(config_.Argument, medium_.Root());

  framesExist_ = !FramePath(1).isEmpty();

  const QString logo = FramePath(0);
  if (logo.isEmpty()) {
    End();
    return false;
  }
  const std::optional<QSize> size = view_.ShowPicture(logo);
  if (!size || size->isEmpty()) {
    view_.Message(QStringLiteral("The flash image \"%1\" cannot be read:\r\n%2").arg(QString::fromLatin1(kLogoName), logo),
                  kTitle, MessageIcon::Stop, MessageButtons::Ok);
    End();
    return false;
  }
  view_.PlaySound(medium_.FindInProgramFolder(QString::fromLatin1(kSoundName)));
  // A tick every 100 ms makes ticks_ count in tenths of a second, the unit of FlashDelay.
  view_.SetFlashInterval(100);
  view_.Place(QRect(FlashPosition(config_.Position, view_.Screen(), *size), *size));
  view_.ShowTopmost();
  // A 16-bit value can come out negative; it is raised to 0, which leaves the animation stopped.
  if (framesExist_) view_.SetFrameInterval(std::max<int>(0, config_.FrameDelay));
  return true;
}

void FlashRun::FlashTick() {
  // A message box of the launch step runs its own event loop; ticks arriving meanwhile
  // neither count nor launch again, so the screen cannot close under the user's answer.
  if (ended_ || inFlashTick_) return;
  Flag busy(inFlashTick_);
  ++ticks_;
  const int moment = config_.LaunchMoment;
  if (moment == 0 && !launched_) {
    launched_ = true;
    LaunchStep();
    if (ended_) return;
  }
  // With a FlashDelay of 30 the half-way launch falls on tick 16 and the end on tick 31. With 0
  // both happen in the first tick.
  if (ticks_ > config_.FlashDelay / 2.0 && moment == 1 && !launched_) {
    launched_ = true;
    LaunchStep();
    if (ended_) return;
  }
  if (ticks_ > config_.FlashDelay) {
    if (moment == 2 && !launched_) {
      launched_ = true;
      LaunchStep();
      if (ended_) return;
    }
    for (int i = 0; i < 3; ++i) view_.ProcessPendingEvents();
    End();
  }
}

void FlashRun::FrameTick() {
  if (ended_ || inFrameTick_) return;
  Flag busy(inFrameTick_);
  ++frameNumber_;
  // With logo1 and logo2 present, the third tick finds no logo3: looping goes back to logo.bmp in
  // the same tick, otherwise the timer stops and the last picture stays.
  for (;;) {
    const QString path = FramePath(frameNumber_);
    if (!path.isEmpty()) {
      view_.ShowPicture(path);
      break;
    }
    // Ends the search when frame 0 or 1 is missing; without it, looping with no logo.bmp would
    // reset to 0 forever.
    if (frameNumber_ < 2) break;
    if (config_.LoopFrames == 1) {
      frameNumber_ = 0;
      continue;
    }
    view_.SetFrameInterval(0);
    return;
  }
  if (frameNumber_ == 0) view_.ProcessPendingEvents();
}

ShellRequest FlashRun::Request(const QString& target, const QString& parameters, int showMode) const {
  ShellRequest r;
  r.ShowMode = showMode;
  // Quotes keep blanks together: "My File.txt" in quotes followed by /p gives two arguments.
  r.Arguments = QProcess::splitCommand(parameters);
  if (IsAddress(target)) {
    r.IsAddress = true;
    // LaunchStep has turned the slashes of every target into backslashes; an address needs them
    // back.
    r.Target = QString(target).replace(QChar('\\'), QChar('/'));
    return r;
  }
  const qsizetype cut = target.lastIndexOf(QChar('\\'));
  if (cut < 0 && !medium_.FileExists(target)) {
    r.Target = target;  // a bare program name, for the shell to look up
    return r;
  }
  // Also reached by a name without a folder that exists in the program folder; its working folder
  // stays empty.
  r.Target = medium_.Local(target);
  if (cut >= 0) r.WorkingFolder = medium_.Local(target.left(cut + 1));
  return r;
}

// The first pass opens the command; a Yes to the viewer question starts another pass with the
// viewer's path, no arguments and show mode 1. An Ok result leaves the window as it is, and
// FlashTick goes on counting.
void FlashRun::LaunchStep() {
  // With no command there is nothing to open; the screen only shows.
  if (config_.Command.trimmed().isEmpty()) return;
  QString target = config_.Command;
  QString parameters = config_.Argument;
  int showMode = config_.ShowMode;
  bool viewerAttempt = false;
  for (;;) {
    // A leading % stands for the program folder. mid(2) takes off its drive, which is put back two
    // lines below: with the program in \Tools, "%run.exe" becomes "\Tools\run.exe" and then gets
    // the drive.
    if (target.startsWith(QChar('%'))) target = medium_.DriveProgramFolder().mid(2) + QChar('\\') + target.mid(1);
    target.replace(QChar('/'), QChar('\\'));
    if (target.startsWith(QChar('\\'))) target.prepend(Medium::Drive());
    // PathSearch gives its argument back when it finds nothing, so the shell still gets a target
    // to report as missing.
    if (!medium_.FileExists(target)) target = medium_.PathSearch(target);

    const ShellRequest request = Request(target, parameters, showMode);
    const ShellResult result = shell_.Open(request);
    if (result == ShellResult::FileNotFound) {
      view_.Hide();
      if (viewerAttempt)
        view_.Message(QStringLiteral("The Viewer Installation file was not found:\r\r") + medium_.Local(config_.ViewerPath),
                      QStringLiteral("Viewer Not Found"), MessageIcon::Information, MessageButtons::YesNo);
      else
        view_.Message(QStringLiteral("Glimmerdeck cannot find the specified file:\r\n") + request.Target, kTitle,
                      MessageIcon::Stop, MessageButtons::Ok);
      End();
      return;
    }
    if (result != ShellResult::NoAssociation) return;

    view_.Hide();
    if (config_.ViewerPath.isEmpty()) {
      view_.Message(QStringLiteral("You do not appear to have a program able to open the file:\r\n") + request.Target,
                    kTitle, MessageIcon::Exclamation, MessageButtons::Ok);
      End();
      return;
    }
    // Declining does not end the run here: the window stays hidden and FlashTick ends the program
    // when the delay is over.
    if (view_.Message(config_.ViewerPrompt, QStringLiteral("Viewer Not Installed"), MessageIcon::Information,
                      MessageButtons::YesNo) != MessageAnswer::Yes)
      return;
    config_.ViewerPath.replace(QChar('/'), QChar('\\'));
    if (!medium_.FileExists(config_.ViewerPath)) config_.ViewerPath = medium_.PathSearch(config_.ViewerPath);
    target = config_.ViewerPath;
    parameters.clear();
    showMode = 1;
    viewerAttempt = true;
  }
}

}  // namespace glimdeck
