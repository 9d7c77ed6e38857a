#pragma once
// Small files for the tests of both programs: bytes, and bitmaps of one colour.
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace test_files {

inline void WriteFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
  f.write(bytes);
}

inline QByteArray ReadFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void WriteBmp(const QString& path, int width, int height, QColor colour = Qt::red) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QImage image(width, height, QImage::Format_RGB888);
  image.fill(colour);
  ASSERT_TRUE(image.save(path, "BMP")) << path.toStdString();
}

// A medium in a temporary folder: its root carries the autorun file that marks it.
class TempMedium : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    root_ = QFileInfo(dir_.path()).canonicalFilePath();
    WriteFile(root_ + "/autorun.sh", "#!/bin/sh\n");
  }
  QString Root() const { return root_; }
  QString At(const QString& relative) const { return root_ + "/" + relative; }

 private:
  QTemporaryDir dir_;
  QString root_;
};

}  // namespace test_files
