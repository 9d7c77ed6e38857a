#pragma once
// The main window offscreen for the tests of its effect pages: settings of its own (expert
// mode on, no tip of the day), message boxes recorded, and the window's colour dialog
// answered by the test.
#include <QApplication>
#include <QColorDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "app/help_form.h"
#include "app/main_form.h"
#include "app/texts.h"
#include "tools/bitmap_view_panel.h"
#include "tools/settings_store.h"

namespace lwhirl::testing {

class PagesFixture {
 public:
  PagesFixture() {
    qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
    SettingsStore store((config_.path() + "/Brasswick/LetterWhirl.ini").toStdString());
    store.WriteBool("Options", "TipOfDay", false);
    store.WriteBool("Options", "Profi", true);
  }

  std::unique_ptr<TForm1> Form() {
    TForm1::Options o;
    o.programFolder = config_.path();
    o.ask = [this](const std::string& text, const std::string&, MessageIcon, MessageButtons) {
      messages.push_back(text);
      return MessageResult::Ok;
    };
    o.runSaveDialog = runSaveDialog;
    auto form = std::make_unique<TForm1>(o);
    form->show();
    QCoreApplication::processEvents();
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

  std::vector<std::string> messages;
  std::function<bool(TSaveLWhirlDialog&)> runSaveDialog;
  const QTemporaryDir& Folder() const { return config_; }

 private:
  QTemporaryDir config_;
};

}  // namespace lwhirl::testing
