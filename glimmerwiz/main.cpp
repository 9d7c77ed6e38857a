// glimmerwiz: prepares the flash screen of a medium in the folder the wizard lies in.
#include <QApplication>

#include "wizard_form.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  glimmerwiz::TForm1 form(QCoreApplication::applicationDirPath());
  form.show();
  return app.exec();
}
