#include "medium.h"

#include <QFile>
#include <gtest/gtest.h>
#include <unistd.h>

#include "deck_fixture.h"

using glimdeck::Medium;
using glimdeck_test::MediumTest;
using glimdeck_test::WriteFile;

TEST_F(MediumTest, ConfigurationPathsMapOntoTheMedium) {
  WriteFile(At("Docs/Manual.PDF"), "%PDF");
  const Medium m = MediumAt("Cd");
  struct Case {
    const char* path;
    QString expected;
  };
  const Case cases[] = {
      {"\\Docs\\manual.pdf", At("Docs/Manual.PDF")},      // names of any case
      {"D:\\DOCS\\manual.pdf", At("Docs/Manual.PDF")},
      {"e:/Docs/manual.pdf", At("Docs/Manual.PDF")},      // another letter is the medium too
      {"C:\\usr\\bin\\env", "/usr/bin/env"},                // C: is the local system
      {"c:\\", "/"},
      {"run.sh", At("Cd/run.sh")},                        // relative to the program folder
      {"..\\Docs\\x", At("Docs/x")},
      {"\\..\\..\\..\\etc\\passwd", At("etc/passwd")},    // never above the root
      {"\\Docs\\.\\\\new.txt", At("Docs/new.txt")},
      {"\\", Root()},
  };
  for (const Case& c : cases) EXPECT_EQ(m.Local(QString::fromLatin1(c.path)), c.expected) << c.path;
  EXPECT_EQ(m.DriveProgramFolder(), "D:\\Cd");
  EXPECT_EQ(MediumAt("").DriveProgramFolder(), "D:");
}

TEST_F(MediumTest, FilesInTheProgramFolderMatchAnyCase) {
  const Medium m = MediumAt("Cd/x");  // a one-character folder name is used as it is
  WriteFile(At("Cd/x/GLIMDECK.INI"), "x");
  WriteFile(At("Cd/x/Logo.Bmp"), "x");
  QDir().mkpath(At("Cd/x/start.wav"));  // a folder is no file
  EXPECT_EQ(m.FindInProgramFolder("glimdeck.ini"), At("Cd/x/GLIMDECK.INI"));
  EXPECT_EQ(m.FindInProgramFolder("logo.bmp"), At("Cd/x/Logo.Bmp"));
  EXPECT_TRUE(m.FindInProgramFolder("start.wav").isEmpty());
  EXPECT_TRUE(m.FindInProgramFolder("logo1.bmp").isEmpty());
  EXPECT_TRUE(m.FileExists("D:\\cd\\X\\logo.bmp"));
  EXPECT_FALSE(m.FileExists(QString("D:\\Cd\\x\\logo") + QChar(0) + ".bmp"));
  EXPECT_FALSE(m.FileExists(""));
}

TEST_F(MediumTest, PathSearchTriesTheFirstCandidatesInOrder) {
  const Medium m = MediumAt("Cd");
  WriteFile(At("Cd/setup.exe"), "x");
  WriteFile(At("Setup/setup.exe"), "x");
  // The program folder comes first, whatever folder the path names.
  EXPECT_EQ(m.PathSearch("D:\\Nowhere\\setup.exe"), "D:\\Cd\\setup.exe");
  // A path on another drive is tried on the medium.
  QFile::remove(At("Cd/setup.exe"));
  EXPECT_EQ(m.PathSearch("C:\\Setup\\setup.exe"), "D:\\Setup\\setup.exe");
  // A leading folder of the path.
  WriteFile(At("Tools/readme.txt"), "x");
  EXPECT_EQ(m.PathSearch("D:\\Tools\\Sub\\readme.txt"), "D:\\Tools\\readme.txt");
}

TEST_F(MediumTest, PathSearchScansTheMediumBreadthFirst) {
  const Medium m = MediumAt("Cd");
  WriteFile(At("Tools/setup.exe"), "x");
  WriteFile(At("A/B/C/setup.exe"), "x");
  EXPECT_EQ(m.PathSearch("D:\\Setup\\setup.exe"), "D:\\Tools\\setup.exe");  // shallower wins
  EXPECT_EQ(m.PathSearch("D:\\Setup\\SETUP.EXE"), "D:\\Tools\\SETUP.EXE");

  WriteFile(At("A/B/C/deep.txt"), "x");
  EXPECT_EQ(m.PathSearch("\\deep.txt"), "D:\\A\\B\\C\\deep.txt");

  // Hidden folders and linked folders are not entered; a link loop cannot hang the scan.
  WriteFile(At(".hidden/only.txt"), "x");
  QTemporaryDir outside;
  WriteFile(outside.path() + "/linked.txt", "x");
  ASSERT_EQ(::symlink(QFile::encodeName(outside.path()).constData(), QFile::encodeName(At("Link")).constData()), 0);
  ASSERT_EQ(::symlink(QFile::encodeName(Root()).constData(), QFile::encodeName(At("A/loop")).constData()), 0);
  EXPECT_EQ(m.PathSearch("\\only.txt"), "\\only.txt");
  EXPECT_EQ(m.PathSearch("\\x\\linked.txt"), "\\x\\linked.txt");
  EXPECT_EQ(m.PathSearch("\\missing.txt"), "\\missing.txt");
  EXPECT_EQ(m.PathSearch("D:\\Tools\\"), "D:\\Tools\\");  // no file name: nothing to find
}

TEST_F(MediumTest, MediumRootIsMarkedByTheAutorunFile) {
  QDir().mkpath(At("Cd/x"));
  EXPECT_EQ(glimdeck::FindMediumRoot(At("Cd/x")), Root());
  EXPECT_EQ(Medium::ForProgramFolder(At("Cd/x")).Root(), Root());
  EXPECT_EQ(Medium::ForProgramFolder(At("Cd/x")).DriveProgramFolder(), "D:\\Cd\\x");
  WriteFile(At("Cd/AUTORUN"), "x");
  EXPECT_EQ(glimdeck::FindMediumRoot(At("Cd/x")), At("Cd"));
}
