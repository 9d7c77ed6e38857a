// glimdeck itself under a virtual X server.
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "deck_fixture.h"

using glimdeck_test::ConfigText;
using glimdeck_test::WriteFile;

namespace {

// The logo is smaller than the screen in both directions, so there is screen left to sample beside
// it: the lower right place starts at 800 - 160 = 640 and 600 - 90 = 510.
constexpr int kScreenW = 800, kScreenH = 600, kLogoW = 160, kLogoH = 90;
const QColor kFill(255, 128, 0), kBorder(0, 0, 255);

// The outermost ring of pixels has one colour and the rest another, so a window that is off by a
// single pixel, scaled or cropped shows the wrong colour at the corners sampled later.
void WriteLogo(const QString& path) {
  QImage logo(kLogoW, kLogoH, QImage::Format_RGB888);
  logo.fill(kBorder);
  for (int y = 1; y < kLogoH - 1; ++y)
    for (int x = 1; x < kLogoW - 1; ++x) logo.setPixelColor(x, y, kFill);
  ASSERT_TRUE(logo.save(path, "BMP"));
}

// The position, delay and moment are kept as text because they go into the configuration lines
// unchanged.
struct Scenario {
  const char* name;
  const char* position;
  const char* delay;
  const char* moment;
  QPoint corner;          // where the logo's top-left must be
  bool launchAfterShot;   // the half-way launch comes well after the window appears
};

}  // namespace

class GlimdeckUnderX : public ::testing::TestWithParam<Scenario> {};

TEST_P(GlimdeckUnderX, ShowsTheLogoAtItsPlaceAndRunsTheCommand) {
  // A missing tool skips the test instead of failing it; GTEST_SKIP returns at once, before
  // anything is created.
  for (const char* tool : {"xvfb-run", "import", "xwininfo", "xprop"})
    if (QStandardPaths::findExecutable(tool).isEmpty()) GTEST_SKIP() << tool << " is not installed";
  const Scenario& s = GetParam();

  // The medium, the results and the runtime folder are kept apart, and all three are deleted when
  // the test ends, which is why the screenshot is copied out below.
  QTemporaryDir medium, out, runtime;
  const QString root = medium.path(), results = out.path();
  WriteFile(root + "/autorun.sh", "#!/bin/sh\n");
  const QString program = root + "/Cd/glimdeck";
  QDir().mkpath(root + "/Cd");
  ASSERT_TRUE(QFile::copy(GLIMDECK_EXE, program));
  WriteLogo(root + "/Cd/logo.bmp");
  // The command and its argument are written in the medium's own form. With the medium at /tmp/m,
  // "\\Tools\\mark.sh" must run /tmp/m/Tools/mark.sh, and "%CD%:\\Docs" must reach it as
  // /tmp/m/Docs.
  WriteFile(root + "/Cd/glimdeck.ini",
            ConfigText({s.position, s.delay, s.moment, "0", "0", "\\Tools\\mark.sh", "%CD%:\\Docs", "", "", "", "", "1"}));
  const QString mark = root + "/Tools/mark.sh";
  // The script writes to a temporary name and then renames it, so whoever waits for "marker" never
  // sees it half written. Its two lines are the first argument and the working directory.
  WriteFile(mark, "#!/bin/sh\n{ echo \"$1\"; pwd; } > '" + results.toUtf8() + "/marker.tmp'\nmv '" + results.toUtf8() +
                      "/marker.tmp' '" + results.toUtf8() + "/marker'\n");
  QFile::setPermissions(mark, QFile::permissions(mark) | QFile::ExeOwner);

  QProcess x;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "xcb");
  env.insert("XDG_RUNTIME_DIR", runtime.path());  // the instance lock of this run only
  x.setProcessEnvironment(env);
  // Start the search for a free display away from the usual numbers, so parallel runs do not meet.
  const QString display = QString::number(200 + QCoreApplication::applicationPid() % 3000);
  // With -a, xvfb-run moves on from the given number, here between 200 and 3199, until it finds a
  // free display. The 24-bit depth keeps the logo's colours exact, and -br gives the black
  // background that the checks around the logo rely on.
  x.start("xvfb-run", {"-a", "-n", display, "-s", QStringLiteral("-screen 0 %1x%2x24 -br").arg(kScreenW).arg(kScreenH), "sh",
                       XVFB_SESSION, program, results});
  ASSERT_TRUE(x.waitForFinished(100000)) << "the session did not end";
  ASSERT_EQ(x.exitCode(), 0) << x.readAllStandardError().toStdString();

  EXPECT_EQ(test_files::ReadFile(results + "/first-exit"), "0\n");
  EXPECT_EQ(test_files::ReadFile(results + "/second-exit"), "0\n");
  EXPECT_TRUE(QFile::exists(results + "/first-still-running"));
  // The first line proves that the argument was expanded, the second that the command was started
  // in its own folder and not in that of the program.
  EXPECT_EQ(test_files::ReadFile(results + "/marker"), (root + "/Docs\n" + root + "/Tools\n").toUtf8());
  if (s.launchAfterShot) {
    EXPECT_FALSE(QFile::exists(results + "/marker-before-shot"));
  }

  // The window as the X server knows it: the logo's size at its place, undecorated, on top.
  const QByteArray windows = test_files::ReadFile(results + "/windows.txt");
  // For the lower right place this gives "160x90+640+510".
  const QByteArray geometry =
      QStringLiteral("%1x%2+%3+%4").arg(kLogoW).arg(kLogoH).arg(s.corner.x()).arg(s.corner.y()).toLatin1();
  bool placed = false;
  // The spaces around the geometry keep it from matching inside a longer number, such as +510
  // within +5100.
  for (const QByteArray& line : windows.split('\n'))
    if (line.contains("\"Glimmerdeck\"") && line.contains(" " + geometry + " ")) placed = true;
  EXPECT_TRUE(placed) << windows.toStdString();
  const QByteArray properties = test_files::ReadFile(results + "/properties.txt");
  EXPECT_TRUE(properties.contains("_NET_WM_STATE_ABOVE")) << properties.toStdString();
  // Motif hints: flags (decorations given), functions, decorations (none).
  const QRegularExpression undecorated("_MOTIF_WM_HINTS\\S* = 0x2, 0x[0-9a-f]+, 0x0,");
  EXPECT_TRUE(undecorated.match(QString::fromLatin1(properties)).hasMatch()) << properties.toStdString();

  const QImage shot(results + "/shot.png");
  // A shot of another size would make the pixel positions below meaningless, so the test stops
  // here.
  ASSERT_EQ(shot.size(), QSize(kScreenW, kScreenH));
  // QFile::copy does not overwrite, so the picture of an earlier run has to go first.
  QFile::remove(QStringLiteral(SHOT_DIR "/shot-%1.png").arg(s.name));
  QFile::copy(results + "/shot.png", QStringLiteral(SHOT_DIR "/shot-%1.png").arg(s.name));
  const QPoint c = s.corner;
  // Offsets count from the logo's top-left corner; -1 is the pixel just outside it.
  auto at = [&](int dx, int dy) { return shot.pixelColor(c.x() + dx, c.y() + dy); };
  EXPECT_EQ(at(0, 0), kBorder);
  EXPECT_EQ(at(kLogoW - 1, kLogoH - 1), kBorder);
  EXPECT_EQ(at(1, 1), kFill);
  EXPECT_EQ(at(kLogoW / 2, kLogoH / 2), kFill);
  EXPECT_EQ(at(kLogoW - 2, kLogoH - 2), kFill);
  // No frame around it: right outside the logo is the black screen.
  if (c.x() > 0) {
    EXPECT_EQ(at(-1, 1), QColor(Qt::black));
  }
  if (c.y() > 0) {
    EXPECT_EQ(at(1, -1), QColor(Qt::black));
  }
  // A side that touches the screen's edge has no pixel beyond it to read. In the lower right
  // corner 640 + 160 is not below 800, so this check is left out there.
  if (c.x() + kLogoW < kScreenW) {
    EXPECT_EQ(at(kLogoW, 1), QColor(Qt::black));
  }
  if (c.y() + kLogoH < kScreenH) {
    EXPECT_EQ(at(1, kLogoH), QColor(Qt::black));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Places, GlimdeckUnderX,
    ::testing::Values(Scenario{"lower_right", "4", "50", "1", {kScreenW - kLogoW, kScreenH - kLogoH}, true},
                      Scenario{"middle", "0", "25", "2", {(kScreenW - kLogoW) / 2, (kScreenH - kLogoH) / 2}, true}),
    [](const auto& info) { return std::string(info.param.name); });
