#pragma once
// The stub's one message function: a message box in a normal run, a line of error.log in a
// quiet one. UPAK_ANSWERS (comma-separated: ok, yes, no, abort, retry, ignore, continue,
// cancel) answers boxes and dialogs in turn without showing the boxes (a box without an
// answer left is dismissed), and UPAK_MESSAGE_LOG
// records what would have been shown; both exist for unattended tests.
#include <deque>
#include <optional>
#include <string>
#include <string_view>

class QString;
class QWidget;

namespace upak {

enum class Icon { Stop, Information, Exclamation, Warning };
enum class Buttons { Ok, YesNo, AbortRetryIgnore };
enum class Answer { Ok, Yes, No, Abort, Retry, Ignore };

// A container text (Windows-1252, "\r" for a line break) as the UI shows it.
QString UiText(std::string_view text);

class Messenger {
 public:
  explicit Messenger(bool quiet);

  Answer Show(QWidget* owner, std::string_view text, std::string_view caption, Icon icon, Buttons buttons,
              bool log, Answer quietAnswer, int code);

  bool Scripted() const { return scripted_; }
  // The next scripted answer if it is one of the dialog's commands ("continue", "cancel").
  std::optional<std::string> TakeDialogAction();
  void Record(const QString& line);

 private:
  bool quiet_;
  bool scripted_ = false;
  std::deque<std::string> answers_;
  std::string recordPath_;
};

}  // namespace upak
