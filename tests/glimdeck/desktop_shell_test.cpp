/*
 * Runs the real DesktopShell against a small fake desktop made of shell scripts in a temporary
 * folder. The fixture puts those scripts first in PATH, so opening a target starts a stub that
 * writes a log file, and the tests compare both the returned ShellResult and the log. Programs run
 * detached from the test, so a log has to be waited for before it is read. PATH belongs to the
 * whole process and is put back after each fixture test.
 */
#include "desktop_shell.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

#include "deck_fixture.h"

using glimdeck::DesktopShell;
using glimdeck::ShellRequest;
using glimdeck::ShellResult;
using glimdeck_test::WriteFile;

namespace {

void WriteScript(const QString& path, const QByteArray& body) {
  WriteFile(path, "#!/bin/sh\n" + body);
  QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner | QFile::ExeUser);
}

// Programs run detached; their traces appear a little later.
QByteArray WaitForFile(const QString& path) {
  // Polls for up to 200 x 25 ms, about five seconds. A shell redirection creates the file before
  // anything is written to it, so the extra 50 ms gives the program time to finish its output. A
  // file that does not appear gives an empty array, which fails the caller's comparison.
  for (int i = 0; i < 200 && !QFile::exists(path); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class DesktopShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    oldPath_ = qgetenv("PATH");
    // The desktop: an opener that notes what it got, and a default program for PDF only.
    WriteScript(Bin("xdg-open"), "printf '%s\\n' \"$1\" >> '" + Log("opened").toUtf8() + "'\n");
    // The type is the third argument, as in "xdg-mime query default TYPE". Other types print
    // nothing but still exit with 0, so a missing association shows in the empty output and not in
    // the exit code.
    WriteScript(Bin("xdg-mime"), "[ \"$3\" = application/pdf ] && echo viewer.desktop\nexit 0\n");
    WriteScript(Bin("glimtool"), "echo \"$@\" > '" + Log("tool").toUtf8() + "'\n");
    // The stub folder has to come first, or an xdg-open installed on the machine would be started
    // instead of the logging one.
    qputenv("PATH", Bin("").toUtf8() + ":/usr/bin:/bin");
  }
  void TearDown() override { qputenv("PATH", oldPath_); }
  QString Bin(const QString& name) const { return dir_.path() + "/bin/" + name; }
  QString Log(const QString& name) const { return dir_.path() + "/" + name + ".log"; }
  QString Medium(const QString& name) const { return dir_.path() + "/medium/" + name; }
  ShellResult Open(const QString& target, bool address = false, QStringList args = {}, QString folder = {}) {
    ShellRequest r;
    r.Target = target;
    r.IsAddress = address;
    r.Arguments = args;
    r.WorkingFolder = folder;
    return shell_.Open(r);
  }

 private:
  QTemporaryDir dir_;
  QByteArray oldPath_;
  DesktopShell shell_;
};

}  // namespace

TEST_F(DesktopShellTest, ProgramsRunWithArgumentsInTheirFolder) {
  // The script logs its current folder and then its first two arguments with a bar between them.
  // The line "a b|c" shows that an argument with a space arrives whole.
  WriteScript(Medium("Setup/run.sh"), "pwd > '" + Log("run").toUtf8() + "'\necho \"$1|$2\" >> '" + Log("run").toUtf8() + "'\n");
  EXPECT_EQ(Open(Medium("Setup/run.sh"), false, {"a b", "c"}, Medium("Setup")), ShellResult::Ok);
  EXPECT_EQ(WaitForFile(Log("run")), (Medium("Setup") + "\na b|c\n").toUtf8());

  EXPECT_EQ(Open("glimtool", false, {"x"}), ShellResult::Ok);  // a bare name from PATH
  EXPECT_EQ(WaitForFile(Log("tool")), "x\n");
  EXPECT_EQ(Open("no-such-program-anywhere"), ShellResult::FileNotFound);
  EXPECT_EQ(Open(Medium("missing.pdf")), ShellResult::FileNotFound);
}

TEST_F(DesktopShellTest, DocumentsFoldersAndAddressesGoToTheOpener) {
  WriteFile(Medium("Docs/manual.pdf"), "%PDF-1.4\n");
  WriteFile(Medium("Docs/notes.txt"), "plain words\n");
  WriteFile(Medium("Docs/marked.pdf"), "%PDF-1.4\n");
  // Media often mark every file executable; a document stays a document.
  QFile::setPermissions(Medium("Docs/marked.pdf"), QFile::permissions(Medium("Docs/marked.pdf")) | QFile::ExeOwner);
  struct Case {
    QString target;
    bool address;
    ShellResult expected;
    bool opened;
  };
  const Case cases[] = {
      {Medium("Docs/manual.pdf"), false, ShellResult::Ok, true},
      {Medium("Docs/marked.pdf"), false, ShellResult::Ok, true},
      {Medium("Docs/notes.txt"), false, ShellResult::NoAssociation, false},  // no program for text here
      {Medium("Docs"), false, ShellResult::Ok, true},
      {"https://example.org/x?y=1", true, ShellResult::Ok, true},
  };
  // The opener appends to its log, so the expected text grows with each opened target. The text
  // document adds nothing, and an opener call for it would leave an extra line that breaks the
  // comparison.
  QByteArray expectedLog;
  for (const Case& c : cases) {
    EXPECT_EQ(Open(c.target, c.address), c.expected) << c.target.toStdString();
    if (c.opened) {
      expectedLog += c.target.toUtf8() + "\n";
      // Detached openers may finish in any order; wait for each before the next.
      for (int i = 0; i < 200 && WaitForFile(Log("opened")) != expectedLog; ++i) {
      }
    }
  }
  EXPECT_EQ(WaitForFile(Log("opened")), expectedLog);

  // Without an opener on the desktop nothing can open a folder or an address.
  qputenv("PATH", "/nonexistent");
  EXPECT_EQ(Open(Medium("Docs")), ShellResult::NoAssociation);
  EXPECT_EQ(Open("https://example.org/", true), ShellResult::NoAssociation);
}

TEST(DesktopShell, NativeProgramsAreToldByTheirContent) {
  QTemporaryDir dir;
  const QString elf = QStandardPaths::findExecutable("sh");
  ASSERT_FALSE(elf.isEmpty());
  // sh is often a symbolic link, so the path is resolved to the real file before its content is
  // judged.
  EXPECT_TRUE(glimdeck::IsNativeProgram(QFileInfo(elf).canonicalFilePath()));
  WriteScript(dir.path() + "/s", "true\n");
  EXPECT_TRUE(glimdeck::IsNativeProgram(dir.path() + "/s"));
  WriteFile(dir.path() + "/plain", "#!/bin/sh\n");  // not executable
  EXPECT_FALSE(glimdeck::IsNativeProgram(dir.path() + "/plain"));
  // A folder carries execute permission too, yet it must not count as a program.
  EXPECT_FALSE(glimdeck::IsNativeProgram(dir.path()));
}
