#pragma once
// The main window offscreen for the tests of its effect pages: settings of its own (expert
// mode on, no tip of the day), message boxes recorded and answered from a script (OK when it
// is empty), web pages recorded, and the window's colour dialog answered by the test.
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "app/help_form.h"
#include "app/main_form.h"
#include "app/texts.h"
#include "files/open_save_dialog.h"
#include "tools/bitmap_view_panel.h"
#include "tools/settings_store.h"

namespace lwhirl::testing {

class PagesFixture {
 public:
  PagesFixture() {
    qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
    SettingsStore store(SettingsPath());
    store.WriteBool("Options", "TipOfDay", false);
    store.WriteBool("Options", "Profi", true);
  }

  std::unique_ptr<TForm1> Form() {
    TForm1::Options o;
    o.programFolder = config_.path();
    o.ask = [this](const std::string& text, const std::string&, MessageIcon, MessageButtons) {
      messages.push_back(text);
      if (answers.empty()) return MessageResult::Ok;
      const MessageResult answer = answers.front();
      answers.pop_front();
      return answer;
    };
    o.runSaveDialog = [this](TSaveLWhirlDialog& dialog) { return runSaveDialog && runSaveDialog(dialog); };
    o.openUrl = [this](const QString& address) {
      opened.push_back(address);
      return true;
    };
    auto form = std::make_unique<TForm1>(o);
    form->show();
    QCoreApplication::processEvents();
    return form;
  }

  // A window on `page`, with the advanced options, nothing asked yet.
  std::unique_ptr<TForm1> FormOn(int page) {
    auto form = Form();
    form->PageControl1->setCurrentIndex(page);
    QCoreApplication::processEvents();
    form->Engine().Modified = 0;
    messages.clear();
    return form;
  }

  template <class Panel>
  static Panel* Page(TForm1& form, int page) {
    form.PageControl1->setCurrentIndex(page);
    QCoreApplication::processEvents();
    return qobject_cast<Panel*>(form.PagePanel(page));
  }

  // The next colour dialog of the window answers `color`, or is cancelled.
  static void AnswerColorDialog(TForm1& form, std::optional<QColor> color) {
    QTimer::singleShot(0, &form, [&form, color] {
      if (color) {
        form.ColorDialog->setCurrentColor(*color);
        form.ColorDialog->accept();
      } else {
        form.ColorDialog->reject();
      }
    });
  }

  // The next save dialogs choose `path` as an effect document.
  void SaveAs(const std::string& path) {
    runSaveDialog = [path](TSaveLWhirlDialog& dialog) {
      dialog.SetFilterIndex(1);
      dialog.TypeChanged(1);
      dialog.selectFile(QString::fromStdString(path));
      return true;
    };
  }

  bool AskedAbout(const std::string& part) const {
    for (const std::string& m : messages)
      if (m.find(part) != std::string::npos) return true;
    return false;
  }

  std::vector<std::string> messages;
  std::deque<MessageResult> answers;
  std::vector<QString> opened;
  std::function<bool(TSaveLWhirlDialog&)> runSaveDialog;
  const QTemporaryDir& Folder() const { return config_; }
  std::string SettingsPath() const { return (config_.path() + "/Brasswick/LetterWhirl.ini").toStdString(); }
  std::string Doc(const std::string& name) const { return (config_.path() + "/").toStdString() + name; }

 private:
  QTemporaryDir config_;
};

// Chooses the item of a box as the user does.
inline void Choose(QComboBox* box, const QString& item) {
  const int index = box->findText(item);
  QVERIFY2(index >= 0, qPrintable(item));
  box->setCurrentIndex(index);
  emit box->activated(index);
}

// Types a text into an editable box and confirms it with Enter.
inline void TypeInto(QComboBox* box, const QString& text) {
  box->setFocus();
  box->lineEdit()->selectAll();
  QTest::keyClicks(box->lineEdit(), text);
  QTest::keyClick(box->lineEdit(), Qt::Key_Return);
}

}  // namespace lwhirl::testing
