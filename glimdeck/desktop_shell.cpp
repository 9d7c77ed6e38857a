/*
 * Routes an open request to a detached process start and reports the outcome as a ShellResult.
 * Open tests the target in a fixed order that matters: a bare name has to be handled before the
 * existence check, and a native program before its type is asked for. The three virtual helpers do
 * the outside work, so a subclass can replace them and keep the routing.
 */
#include "desktop_shell.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>

namespace glimdeck {

namespace {

// Must not be empty: Open takes an empty answer as "no program" and would not reach the opener.
const QString kUnknown = QStringLiteral("?");

}  // namespace

bool IsNativeProgram(const QString& path) {
  QFileInfo info(path);
  if (!info.isFile() || !info.isExecutable()) return false;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray head = file.read(4);
  // The literal is split because \x would otherwise take the E as a further hex digit.
  return head == QByteArray("\x7f" "ELF", 4) || head.startsWith("#!");
}

QString DesktopShell::DefaultProgramFor(const QString& mimeType) {
  const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
  if (tool.isEmpty()) return kUnknown;
  QProcess query;
  query.start(tool, {QStringLiteral("query"), QStringLiteral("default"), mimeType});
  // False on a timeout and also when the tool fails to start; both end as unknown.
  if (!query.waitForFinished(5000)) {
    query.kill();
    query.waitForFinished(1000);
    return kUnknown;
  }
  return QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
}

bool DesktopShell::OpenWithDesktop(const QString& pathOrAddress) {
  const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  return !opener.isEmpty() && QProcess::startDetached(opener, {pathOrAddress});
}

bool DesktopShell::StartProgram(const QString& program, const QStringList& arguments, const QString& workingFolder) {
  return QProcess::startDetached(program, arguments, workingFolder);
}

ShellResult DesktopShell::Open(const ShellRequest& request) {
  if (request.IsAddress)
    return OpenWithDesktop(request.Target) ? ShellResult::Ok : ShellResult::NoAssociation;
  if (!request.Target.contains(QChar('/'))) {
    const QString program = QStandardPaths::findExecutable(request.Target);
    if (program.isEmpty()) return ShellResult::FileNotFound;
    return StartProgram(program, request.Arguments, request.WorkingFolder) ? ShellResult::Ok
                                                                           : ShellResult::FileNotFound;
  }
  const QFileInfo info(request.Target);
  if (!info.exists()) return ShellResult::FileNotFound;
  if (info.isDir()) return OpenWithDesktop(request.Target) ? ShellResult::Ok : ShellResult::NoAssociation;
  // The file exists by now, so a failed start counts as NoAssociation, which leads FlashRun to its
  // viewer handling and not to the not-found message.
  if (IsNativeProgram(request.Target))
    return StartProgram(request.Target, request.Arguments, request.WorkingFolder) ? ShellResult::Ok
                                                                                  : ShellResult::NoAssociation;
  const QString mimeType = QMimeDatabase().mimeTypeForFile(request.Target).name();
  if (DefaultProgramFor(mimeType).isEmpty()) return ShellResult::NoAssociation;
  return OpenWithDesktop(request.Target) ? ShellResult::Ok : ShellResult::NoAssociation;
}

}  // namespace glimdeck
