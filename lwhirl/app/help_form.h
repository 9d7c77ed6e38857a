#pragma once
// The help window: contents and index on the left, the topic on the right; the assistant's
// narrow window "Proc1" that stays beside the main window; and the popups of the tips and
// the short help.
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPoint>
#include <QTabWidget>
#include <QTextBrowser>
#include <QWidget>

#include "app/help_topics.h"

namespace lwhirl {

// The program's help file, read once from the window's resources.
const HelpFile& ProgramHelp();

class THelpForm : public QWidget {
  Q_OBJECT
 public:
  // `compact`: only the topic, as the assistant's window shows it.
  explicit THelpForm(bool compact, QWidget* parent = nullptr);

  // Shows the topic (a missing one says so), raising the window.
  void ShowTopic(int context);
  // The contents, with the first topic shown.
  void ShowContents();
  int CurrentContext() const { return current_; }

  QTextBrowser* TopicBrowser() const { return browser_; }
  QListWidget* ContentsList() const { return contents_; }
  QListWidget* IndexList() const { return index_; }
  QLineEdit* IndexEdit() const { return indexEdit_; }

 private:
  void Display(int context);
  void FillIndex(const QString& filter);
  QTabWidget* tabs_ = nullptr;
  QListWidget* contents_ = nullptr;
  QListWidget* index_ = nullptr;
  QLineEdit* indexEdit_ = nullptr;
  QTextBrowser* browser_;
  int current_ = 0;
  bool placed_ = false;
};

// A popup topic in a small frame at a screen point; a click or a key anywhere closes it.
class TShortHelpPopup : public QFrame {
  Q_OBJECT
 public:
  explicit TShortHelpPopup(QWidget* parent = nullptr);
  // False (nothing shown) for a context of 0 or less or one the help file lacks.
  bool ShowTopic(int context, QPoint screenPoint);
  int Context() const { return context_; }
  QString Text() const { return label_->text(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  QLabel* label_;
  int context_ = 0;
};

// The topic as HTML: its title as a heading, then its body.
QString TopicHtml(const HelpTopic& topic);

}  // namespace lwhirl
