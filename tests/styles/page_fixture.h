#pragma once
// The main window offscreen for the page tests: its settings in a folder of the test's own,
// no tip of the day, message boxes answered from a script and recorded, the resource library
// opened as the program opens it.
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "app/main_form.h"
#include "app/program_resources.h"
#include "files/open_save_dialog.h"
#include "tools/settings_store.h"

namespace lwhirl::testing {

class PageFixture {
 public:
  struct Asked {
    std::string text;
    MessageButtons buttons;
  };

  PageFixture() {
    config_ = std::make_unique<QTemporaryDir>();
    docs_ = std::make_unique<QTemporaryDir>();
    qputenv("XDG_CONFIG_HOME", config_->path().toUtf8());
    qputenv("HOME", docs_->path().toUtf8());
    SettingsStore store(SettingsPath());
    store.WriteBool("Options", "TipOfDay", false);
    OpenProgramResources();
  }

  std::string SettingsPath() const { return (config_->path() + "/Brasswick/LetterWhirl.ini").toStdString(); }
  std::string Doc(const std::string& name) const { return (docs_->path() + "/").toStdString() + name; }

  // The window, shown, in expert mode when asked, on `page`.
  std::unique_ptr<TForm1> Form(int page, bool expert = true) {
    TForm1::Options o;
    o.programFolder = docs_->path();
    o.ask = [this](const std::string& text, const std::string&, MessageIcon, MessageButtons buttons) {
      asked.push_back({text, buttons});
      if (answers.empty()) return buttons == MessageButtons::Ok ? MessageResult::Ok : MessageResult::Cancel;
      const MessageResult answer = answers.front();
      answers.pop_front();
      return answer;
    };
    o.runSaveDialog = [this](TSaveLWhirlDialog& dialog) {
      if (saveAs.empty()) return false;
      dialog.SetFilterIndex(1);
      dialog.TypeChanged(1);
      dialog.selectFile(QString::fromStdString(saveAs));
      return true;
    };
    o.openUrl = [this](const QString& address) {
      opened.push_back(address);
      return true;
    };
    auto form = std::make_unique<TForm1>(o);
    form->show();
    if (form->ExpertMode() != expert) form->ToolButton("ProfiSpeedButton")->click();
    form->PageControl1->setCurrentIndex(page);
    QCoreApplication::processEvents();
    form->Engine().Modified = 0;
    asked.clear();
    return form;
  }

  bool AskedAbout(const std::string& part) const {
    for (const Asked& a : asked)
      if (a.text.find(part) != std::string::npos) return true;
    return false;
  }

  std::vector<Asked> asked;
  std::deque<MessageResult> answers;
  std::vector<QString> opened;
  // The file the next save dialog chooses as an effect document; empty cancels it.
  std::string saveAs;

 private:
  std::unique_ptr<QTemporaryDir> config_, docs_;
};

// Chooses the item of an editable or listed box as the user does.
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
