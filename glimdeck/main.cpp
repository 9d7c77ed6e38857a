// glimdeck: shows a medium's flash screen and opens its configured command.
#include <QApplication>
#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

#include "desktop_shell.h"
#include "flash_form.h"
#include "medium.h"

int main(int argc, char** argv) {
  // The window is placed at a corner of the screen, which Wayland does not allow a client to
  // do; the X11 bridge does, so it is preferred when present.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
      !qEnvironmentVariableIsEmpty("DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "xcb");
  QApplication app(argc, argv);

  QString lockFolder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (lockFolder.isEmpty()) lockFolder = QDir::tempPath();
  QLockFile lock(lockFolder + QStringLiteral("/glimdeck.lock"));
  if (!lock.tryLock(0)) return 0;  // another instance runs

  const glimdeck::Medium medium = glimdeck::Medium::ForProgramFolder(QCoreApplication::applicationDirPath());
  glimdeck::DesktopShell shell;
  glimdeck::TForm1 form(medium, shell);
  if (!form.FormCreate()) return 0;
  return app.exec();
}
