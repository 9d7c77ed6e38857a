/*
 * Turns an exception from a dialog command into a false result, with a message box unless it is an
 * Abort, so callers need only test the result.
 */
#include "tools/error_box_dialog.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <exception>

#include "base/cp1252.h"
#include "base/error.h"

namespace lwhirl {

// The CR LF pair must go first: replacing single carriage returns before it would turn one break
// into two.
QString MessageText(const std::string& text) {
  return QString::fromStdString(Cp1252ToUtf8(text)).replace(QLatin1String("\r\n"), QLatin1String("\n")).replace('\r', '\n');
}

void ShowErrorBox(QWidget* parent, const std::string& text, const QString& caption) {
  QMessageBox::critical(parent, caption.isEmpty() ? QCoreApplication::applicationName() : caption, MessageText(text));
}

bool RunGuarded(QWidget* parent, const std::function<void()>& command) {
  try {
    command();
    return true;
  } catch (const Abort&) {
  } catch (const std::exception& e) {
    ShowErrorBox(parent, e.what());
  }
  return false;
}

}  // namespace lwhirl
