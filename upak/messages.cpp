/*
 * Shows the stub's messages in one of three ways that Show picks from the Messenger's state: a
 * quiet run returns the caller's preset answer, a scripted run records the message and takes an
 * answer from a queue, and a normal run opens a modal Qt box. Quiet is tested first, so it wins
 * when both are set. The queue is filled once by the constructor from the environment and shared
 * by Show and TakeDialogAction, each removing the front entry only when it fits.
 */
#include "messages.h"

#include <QFile>
#include <QMessageBox>
#include <QString>
#include <QStringDecoder>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "setup_steps.h"

namespace upak {

namespace {

QMessageBox::Icon BoxIcon(Icon icon) {
  switch (icon) {
    case Icon::Stop: return QMessageBox::Critical;
    case Icon::Information: return QMessageBox::Information;
    // Qt has one icon for both, so this case and the next share it; only IconName keeps them
    // apart.
    case Icon::Exclamation: return QMessageBox::Warning;
    case Icon::Warning: return QMessageBox::Warning;
  }
  return QMessageBox::NoIcon;
}

const char* IconName(Icon icon) {
  switch (icon) {
    case Icon::Stop: return "stop";
    case Icon::Information: return "information";
    case Icon::Exclamation: return "exclamation";
    case Icon::Warning: return "warning";
  }
  return "";
}

const char* ButtonsName(Buttons buttons) {
  switch (buttons) {
    case Buttons::Ok: return "ok";
    case Buttons::YesNo: return "yesno";
    case Buttons::AbortRetryIgnore: return "abortretryignore";
  }
  return "";
}

// What a box gives when it is dismissed without a choice.
Answer DismissAnswer(Buttons buttons) {
  switch (buttons) {
    case Buttons::Ok: return Answer::Ok;
    case Buttons::YesNo: return Answer::No;
    case Buttons::AbortRetryIgnore: return Answer::Abort;
  }
  return Answer::Ok;
}

// The word must also belong to the box's buttons: "yes" gives nothing for a box with only Ok.
std::optional<Answer> ParseAnswer(const std::string& word, Buttons buttons) {
  static const struct {
    const char* word;
    Answer answer;
    Buttons buttons;
  } kAnswers[] = {{"ok", Answer::Ok, Buttons::Ok},
                  {"yes", Answer::Yes, Buttons::YesNo},
                  {"no", Answer::No, Buttons::YesNo},
                  {"abort", Answer::Abort, Buttons::AbortRetryIgnore},
                  {"retry", Answer::Retry, Buttons::AbortRetryIgnore},
                  {"ignore", Answer::Ignore, Buttons::AbortRetryIgnore}};
  for (const auto& a : kAnswers)
    if (word == a.word && buttons == a.buttons) return a.answer;
  return std::nullopt;
}

void AppendToErrorLog(std::string_view caption, std::string_view text, int code) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  AppendToLog("error.log", ErrorLogLine(local, caption, text, code));
}

}  // namespace

QString UiText(std::string_view text) {
  QStringDecoder decode("windows-1252");
  QByteArrayView bytes(text.data(), static_cast<qsizetype>(text.size()));
  // Without the code page (a Qt built without ICU) Latin-1 is the closest there is.
  QString s = decode.isValid() ? decode(bytes) : QString::fromLatin1(bytes);
  // Pairs go first; otherwise "\r\n" would end up as two line breaks.
  s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return s;
}

Messenger::Messenger(bool quiet) : quiet_(quiet) {
  const char* answers = std::getenv("UPAK_ANSWERS");
  // Set, even empty, means unattended: no box is ever shown.
  if (answers) {
    scripted_ = true;
    std::string all = answers;
    std::size_t start = 0;
    // Empty pieces are dropped, so "ok,,yes" gives two answers. The last piece has no comma and
    // ends at the end of the string, which moves start past it and stops the loop.
    while (start <= all.size()) {
      std::size_t comma = all.find(',', start);
      if (comma == std::string::npos) comma = all.size();
      if (comma > start) answers_.push_back(all.substr(start, comma - start));
      start = comma + 1;
    }
  }
  if (const char* record = std::getenv("UPAK_MESSAGE_LOG")) recordPath_ = record;
}

void Messenger::Record(const QString& line) {
  if (recordPath_.empty()) return;
  QFile file(QString::fromLocal8Bit(recordPath_.c_str()));
  if (!file.open(QIODevice::Append)) return;
  QString flat = line;
  // Keeps one message to one line of the file.
  flat.replace(QLatin1Char('\n'), QLatin1String("\\n"));
  file.write(flat.toUtf8() + '\n');
}

std::optional<std::string> Messenger::TakeDialogAction() {
  // An answer meant for a box stays at the front for the next Show.
  if (answers_.empty() || (answers_.front() != "continue" && answers_.front() != "cancel")) return std::nullopt;
  std::string action = answers_.front();
  answers_.pop_front();
  return action;
}

Answer Messenger::Show(QWidget* owner, std::string_view text, std::string_view caption, Icon icon, Buttons buttons,
                       bool log, Answer quietAnswer, int code) {
  if (quiet_) {
    // log and code matter only here; the other ways ignore them.
    if (log) AppendToErrorLog(caption, text, code);
    return quietAnswer;
  }
  const QString uiText = UiText(text);
  const QString uiCaption = UiText(caption);
  if (scripted_) {
    Record(uiCaption + '\t' + uiText + '\t' + IconName(icon) + '/' + ButtonsName(buttons));
    std::optional<Answer> answer;
    if (!answers_.empty()) {
      answer = ParseAnswer(answers_.front(), buttons);
      // An answer that does not fit stays queued: with "no" in front, an Ok box is dismissed and a
      // later Yes/No box takes it.
      if (answer) answers_.pop_front();
    }
    return answer.value_or(DismissAnswer(buttons));
  }
  QMessageBox::StandardButtons standard;
  switch (buttons) {
    case Buttons::Ok: standard = QMessageBox::Ok; break;
    case Buttons::YesNo: standard = QMessageBox::Yes | QMessageBox::No; break;
    case Buttons::AbortRetryIgnore: standard = QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore; break;
  }
  QMessageBox box(BoxIcon(icon), uiCaption, uiText, standard, owner);
  // Blocks until the user answers; a result that is none of the listed buttons counts as a
  // dismissal.
  switch (box.exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Abort: return Answer::Abort;
    case QMessageBox::Retry: return Answer::Retry;
    case QMessageBox::Ignore: return Answer::Ignore;
    case QMessageBox::Ok: return Answer::Ok;
    default: return DismissAnswer(buttons);
  }
}

}  // namespace upak
