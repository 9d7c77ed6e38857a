#pragma once
// A medium in a temporary folder: the root carries an autorun file, the program folder is a
// subfolder of it (or the root itself).
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "medium.h"

namespace glimdeck_test {

inline void WriteFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
  f.write(bytes);
}

inline void WriteBmp(const QString& path, int width, int height, QColor colour = Qt::red) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QImage image(width, height, QImage::Format_RGB888);
  image.fill(colour);
  ASSERT_TRUE(image.save(path, "BMP")) << path.toStdString();
}

// The fourteen lines the wizard writes, joined by CR LF; `lines` replaces from line 3 on.
inline QByteArray ConfigText(const QList<QByteArray>& lines) {
  QByteArray text = "Glimmerdeck Setup Wizard Menu Definition File. Version: 5.0.0\r\nDo not edit\r\n";
  for (const QByteArray& line : lines) text += line + "\r\n";
  return text;
}

class MediumTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    root_ = QFileInfo(dir_.path()).canonicalFilePath();
    WriteFile(root_ + "/autorun.sh", "#!/bin/sh\n");
  }
  QString Root() const { return root_; }
  QString At(const QString& relative) const { return root_ + "/" + relative; }
  glimdeck::Medium MediumAt(const QString& programRelative) const {
    const QString folder = programRelative.isEmpty() ? root_ : At(programRelative);
    QDir().mkpath(folder);
    return glimdeck::Medium(root_, folder);
  }

 private:
  QTemporaryDir dir_;
  QString root_;
};

}  // namespace glimdeck_test
