#pragma once
// A medium in a temporary folder with the wizard's folder "Cd" inside it.
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "test_files.h"

namespace glimmerwiz_test {

using test_files::ReadFile;
using test_files::WriteBmp;
using test_files::WriteFile;

class WizardFolder : public test_files::TempMedium {
 protected:
  void SetUp() override {
    TempMedium::SetUp();
    QDir().mkpath(Folder());
  }
  QString Folder() const { return At("Cd"); }
  QString InFolder(const QString& name) const { return Folder() + "/" + name; }
  // Names in the folder other than `keep`: what a failed save must not leave behind.
  QStringList Leftovers(const QStringList& keep) const {
    QStringList names = QDir(Folder()).entryList(QDir::Files | QDir::Hidden);
    for (const QString& k : keep) names.removeAll(k);
    return names;
  }
};

}  // namespace glimmerwiz_test
