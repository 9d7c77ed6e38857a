#pragma once
// Runs a dialog's command so that no error leaves it into Qt: an lwhirl::Error is shown in a
// message box, a cancelled operation ends silently.
#include <QWidget>
#include <functional>
#include <string>

namespace lwhirl {

// The program's message text for Qt (its line breaks are carriage returns).
QString MessageText(const std::string& text);
void ShowErrorBox(QWidget* parent, const std::string& text, const QString& caption = QString());
// True when the command ran without an error.
bool RunGuarded(QWidget* parent, const std::function<void()>& command);

}  // namespace lwhirl
