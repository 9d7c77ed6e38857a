#pragma once
// The program folder is a subfolder of a temporary medium (or its root).
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "medium.h"
#include "test_files.h"

namespace glimdeck_test {

using test_files::WriteBmp;
using test_files::WriteFile;

// The fourteen lines the wizard writes, joined by CR LF; `lines` replaces from line 3 on.
inline QByteArray ConfigText(const QList<QByteArray>& lines) {
  QByteArray text = "Glimmerdeck Setup Wizard Menu Definition File. Version: 5.0.0\r\nDo not edit\r\n";
  for (const QByteArray& line : lines) text += line + "\r\n";
  return text;
}

class MediumTest : public test_files::TempMedium {
 protected:
  glimdeck::Medium MediumAt(const QString& programRelative) const {
    const QString folder = programRelative.isEmpty() ? Root() : At(programRelative);
    QDir().mkpath(folder);
    return glimdeck::Medium(Root(), folder);
  }
};

}  // namespace glimdeck_test
