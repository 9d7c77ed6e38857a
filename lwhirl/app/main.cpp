// lwhirl: the text-effect generator's window.
#include <QApplication>
#include <QMessageBox>
#include <exception>

#include "app/main_form.h"
#include "app/program_resources.h"
#include "app/window_settings.h"
#include "base/error.h"
#include "tools/settings_store.h"

namespace {

// No error may leave a handler through Qt's frames: the one that gets here is shown.
class TApplication : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override {
    try {
      return QApplication::notify(receiver, event);
    } catch (const lwhirl::Abort&) {
    } catch (const std::exception& e) {
      QMessageBox::critical(activeWindow(), "LetterWhirl", QString::fromLocal8Bit(e.what()).replace('\r', '\n'));
    }
    return false;
  }
};

}  // namespace

int main(int argc, char** argv) {
  lwhirl::OpenProgramResources();
  TApplication app(argc, argv);
  TApplication::setApplicationName("LetterWhirl");
  TApplication::setOrganizationName("Brasswick");
  TApplication::setDesktopFileName("lwhirl");
  {
    // The settings of an INI file beside the program come in once, at the first start.
    lwhirl::SettingsStore store;
    lwhirl::WindowSettings(store).ImportFirstRun((TApplication::applicationDirPath() + "/lwhirl.ini").toStdString());
  }
  lwhirl::TForm1::Options options;
  options.arguments = TApplication::arguments().mid(1);
  lwhirl::TForm1 form(std::move(options));
  // A screen saver shows nothing until its show takes the screen.
  if (!form.SaverMode()) form.show();
  return TApplication::exec();
}
