#pragma once
// A medium in a temporary folder with the wizard's folder "Cd" inside it.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace glimmerwiz_test {

inline void Write(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
  f.write(bytes);
}

inline QByteArray Read(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void WriteBitmap(const QString& path, int w, int h, QColor colour = Qt::green) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QImage image(w, h, QImage::Format_RGB888);
  image.fill(colour);
  ASSERT_TRUE(image.save(path, "BMP"));
}

class WizardFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    root_ = QFileInfo(dir_.path()).canonicalFilePath();
    Write(root_ + "/autorun.sh", "#!/bin/sh\n");
    QDir().mkpath(Folder());
  }
  QString Root() const { return root_; }
  QString Folder() const { return root_ + "/Cd"; }
  QString InFolder(const QString& name) const { return Folder() + "/" + name; }
  // Names in the folder other than `keep`: what a failed save must not leave behind.
  QStringList Leftovers(const QStringList& keep) const {
    QStringList names = QDir(Folder()).entryList(QDir::Files | QDir::Hidden);
    for (const QString& k : keep) names.removeAll(k);
    return names;
  }

 private:
  QTemporaryDir dir_;
  QString root_;
};

}  // namespace glimmerwiz_test
