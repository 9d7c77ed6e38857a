/*
 * Checks how the wizard's choices become configuration text and come back from it, how single
 * entries are checked and edited, and how a save puts the text and the logo into the folder. The
 * functions that work on text alone are tested with literal values and tables. Those that touch
 * the disk run in WizardFolder, which builds a new medium with the folder "Cd" for each test. The
 * saving tests compare whole files, and Leftovers shows whether a save left a stray file behind.
 */
#include "wizard_config.h"

#include <QFileDevice>
#include <gtest/gtest.h>
#include <unistd.h>

#include "wiz_fixture.h"

using namespace glimmerwiz;
using glimmerwiz_test::ReadFile;
using glimmerwiz_test::WizardFolder;
using glimmerwiz_test::WriteFile;
using glimmerwiz_test::WriteBmp;

TEST(WizardConfig, DefaultsWriteTheFourteenLinesAndTheTrailingEmptyOnes) {
  const WizardChoices c = DefaultChoices("\\Cd");
  EXPECT_EQ(c.Command, "\\Cd\\GlimDeck.hlp");
  // An empty folder stands for the root of the medium, so the command still starts with a single
  // backslash.
  EXPECT_EQ(DefaultChoices("").Command, "\\GlimDeck.hlp");
  const std::optional<QByteArray> text = BuildConfiguration(c);
  ASSERT_TRUE(text);
  const QList<QByteArray> lines = text->split('\n');
  ASSERT_EQ(lines.size(), 18);  // 16 lines, one more line end, and the empty rest after it
  // The text has 17 line ends, and splitting at each gives 18 pieces. The first 17 keep their CR,
  // and the last is the empty rest.
  for (int i = 0; i < 17; ++i) EXPECT_TRUE(lines[i].endsWith('\r')) << i;
  EXPECT_EQ(lines[0], "Glimmerdeck Setup Wizard Menu Definition File. Version: 5.0.0\r");
  // The first two lines are headings; the fourteen values are at index 2 to 15, and the end
  // iterator points one past them.
  const QList<QByteArray> values(lines.begin() + 2, lines.begin() + 16);
  // The prompt has to fit one line of the file, so the byte 0xb6 takes the place of a line break
  // in it.
  const QByteArray prompt = QByteArray(kDefaultPrompt) + "\xb6\r";
  EXPECT_EQ(values, QList<QByteArray>({"0\r", "20\r", "1\r", "10\r", "1\r", "\\Cd\\GlimDeck.hlp\r", "\r",
                                       "\\Windows\\Notepad.exe\r", prompt, "\r", "\r", "1\r", "\r", "\r"}));
  EXPECT_TRUE(text->endsWith("1\r\n\r\n\r\n\r\n"));
}

TEST(WizardConfig, LoadingKeepsDefaultsForWhatIsMissingOrWrong) {
  const QString folder = "\\Cd";
  WizardChoices c = DefaultChoices(folder);
  LoadConfiguration("h\r\nc\r\nx\r\n2s\r\n9\r\nfast\r\n5\r\n%Docs\\manual.pdf\r\n", folder, c);
  WizardChoices expected = DefaultChoices(folder);
  expected.Command = "\\Cd\\Docs\\manual.pdf";  // the "%" form shown without the drive
  EXPECT_EQ(c, expected);

  c = DefaultChoices(folder);
  LoadConfiguration("h\nc\n3\n35.9\n2\n0\n0\nC:\\x.exe\n-a\n\nOne\xb6Two \x80\n\n\n3\n", folder, c);
  EXPECT_EQ(c.Position, 3);
  EXPECT_EQ(c.Delay, "35");  // as the flash screen will read it
  EXPECT_EQ(c.Moment, 2);
  EXPECT_EQ(c.FrameDelay, "0");
  EXPECT_FALSE(c.Loop);
  EXPECT_EQ(c.Command, "C:\\x.exe");
  EXPECT_EQ(c.Argument, "-a");
  EXPECT_EQ(c.Viewer, "");
  EXPECT_EQ(c.Prompt, QString::fromUtf8("One\r\nTwo €"));
  EXPECT_EQ(c.ShowIndex, 2);

  // An empty line 14 leaves the window mode alone.
  c.ShowIndex = 1;
  LoadConfiguration("h\nc\n3\n35\n2\n0\n0\nx\n\n\n\n\n\n\n", folder, c);
  EXPECT_EQ(c.ShowIndex, 1);
}

// The same texts go through both checks: CheckDelay tells what is wrong, while AcceptFrameDelay
// turns whatever is refused into "0". Accepted text stays as typed, with its spaces, and the range
// runs from 0 to 32767.
TEST(WizardConfig, StageChecks) {
  struct Case {
    const char* text;
    DelayCheck delay;
    const char* frameDelay;
  };
  const Case cases[] = {
      {"20", DelayCheck::Ok, "20"},          {" 7.5 ", DelayCheck::Ok, " 7.5 "},
      {"2s", DelayCheck::NotANumber, "0"},   {"fast", DelayCheck::NotANumber, "0"},
      {"", DelayCheck::NotANumber, "0"},     {"1e3", DelayCheck::NotANumber, "0"},
      {"-1", DelayCheck::OutOfRange, "0"},   {"32768", DelayCheck::OutOfRange, "0"},
      {"32767", DelayCheck::Ok, "32767"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckDelay(c.text), c.delay) << c.text;
    EXPECT_EQ(AcceptFrameDelay(c.text), c.frameDelay) << c.text;
  }
}

TEST(WizardConfig, CommandEdits) {
  struct Case {
    const char* command;
    int element;
    std::optional<QString> expected;
  };
  // Element 1 puts "C:" in front and element 0 takes it away, in either case of the letter. A
  // command that does not fit the change gives nullopt, such as another drive, or "C:" where it is
  // already present; an empty command, a bare program name and a web address come back unchanged.
  const Case cases[] = {
      {"\\Setup\\setup.exe", 1, "C:\\Setup\\setup.exe"}, {"C:\\Setup\\setup.exe", 0, "\\Setup\\setup.exe"},
      {"c:\\x", 0, "\\x"},                                {"D:\\x", 0, std::nullopt},
      {"Docs\\x", 1, std::nullopt},                       {"C:\\x", 1, std::nullopt},
      {"", 1, ""},                                        {"AutoRun.exe", 0, "AutoRun.exe"},
      {"HTTP://example.org/", 1, "HTTP://example.org/"},
  };
  for (const Case& c : cases) EXPECT_EQ(ApplyDriveOption(c.command, c.element), c.expected) << c.command;

  QString command = "%CD%\\Setup\\%CD%run.exe";
  // One call removes every token and reports that it found some, so the second call has nothing to
  // do and returns false.
  EXPECT_TRUE(RemoveCdToken(command));
  EXPECT_EQ(command, "\\Setup\\run.exe");
  EXPECT_FALSE(RemoveCdToken(command));

  EXPECT_EQ(CommandForPath("/media/cd/Docs/a b.pdf", "/media/cd"), "\\Docs\\a b.pdf");
  EXPECT_EQ(CommandForPath("/media/cd", "/media/cd"), "\\");
  // "/media/cdrom" begins with the same letters as "/media/cd" but is not inside it, so the
  // comparison must respect whole folder names.
  EXPECT_EQ(CommandForPath("/media/cdrom/x", "/media/cd"), "C:\\media\\cdrom\\x");
  // The root "/" already ends in the separator, so no letter of "usr" may be lost when it is cut
  // off.
  EXPECT_EQ(CommandForPath("/usr/bin/x", "/"), "\\usr\\bin\\x");
}

TEST_F(WizardFolder, FolderAndRoot) {
  QDir().mkpath(Folder() + "/x");
  EXPECT_EQ(MediumRootOf(Folder() + "/x"), Root());
  EXPECT_EQ(FolderWithoutDrive(Folder() + "/x", Root()), "\\Cd\\x");
  EXPECT_EQ(FolderWithoutDrive(Root(), Root()), "");
  WriteFile(InFolder("GLIMDECK.INI"), "x");
  // An existing file is found in whatever case it has; without one, the path carries the name
  // asked for.
  EXPECT_EQ(FileInFolder(Folder(), "glimdeck.ini"), InFolder("GLIMDECK.INI"));
  EXPECT_EQ(FileInFolder(Folder(), "logo.bmp"), InFolder("logo.bmp"));
}

TEST_F(WizardFolder, SavingCopiesTheImageAndWritesTheConfiguration) {
  const WizardChoices c = DefaultChoices("\\Cd");
  WriteBmp(Root() + "/art/flash.bmp", 30, 20);
  ASSERT_EQ(SaveConfiguration(c, Root() + "/art/flash.bmp", Folder()), SaveResult::Saved);
  // The image is copied byte for byte, not decoded and written again.
  EXPECT_EQ(ReadFile(InFolder("logo.bmp")), ReadFile(Root() + "/art/flash.bmp"));
  EXPECT_EQ(ReadFile(InFolder("glimdeck.ini")), *BuildConfiguration(c));
  EXPECT_TRUE(Leftovers({"logo.bmp", "glimdeck.ini"}).isEmpty());

  // The logo of the folder itself, in whatever case it has, is not copied onto itself.
  ASSERT_TRUE(QFile::rename(InFolder("logo.bmp"), InFolder("Logo.BMP")));
  const QFileInfo before(InFolder("Logo.BMP"));
  ASSERT_EQ(SaveConfiguration(c, InFolder("Logo.BMP"), Folder()), SaveResult::Saved);
  EXPECT_EQ(QFileInfo(InFolder("Logo.BMP")).lastModified(), before.lastModified());
  // Where case matters in file names, a copy would appear as a second logo beside "Logo.BMP".
  EXPECT_FALSE(QFile::exists(InFolder("logo.bmp")));
}

TEST_F(WizardFolder, FailedSavesLeaveTheOldFiles) {
  const WizardChoices c = DefaultChoices("\\Cd");
  WriteFile(InFolder("glimdeck.ini"), "old");
  WriteBmp(InFolder("logo.bmp"), 5, 5);
  const QByteArray oldLogo = ReadFile(InFolder("logo.bmp"));
  WriteFile(Root() + "/bad.bmp", "BM not really");
  WriteBmp(Root() + "/good.bmp", 8, 8, Qt::blue);
  WizardChoices euro = c;
  // This letter has no place in the file's 8-bit text, unlike the euro sign, which is the byte
  // 0x80.
  euro.Command = QString::fromUtf8("\\Docs\\Ω.pdf");
  WizardChoices broken = c;
  // Values are found by their line number, so a line break inside the argument would push all
  // later ones down by one.
  broken.Argument = "a\nb";

  struct Case {
    const char* name;
    WizardChoices choices;
    QString image;
    SaveResult expected;
  };
  const std::vector<Case> cases = {
      {"missing image", c, Root() + "/none.bmp", SaveResult::ImageNotFound},
      {"corrupt image", c, Root() + "/bad.bmp", SaveResult::ImageUnreadable},
      {"no 8-bit form", euro, Root() + "/good.bmp", SaveResult::TextRefused},
      {"line break", broken, Root() + "/good.bmp", SaveResult::TextRefused},
  };
  // The cases share one folder, so each must leave both files as they were for the next one to
  // start from the same state.
  for (const Case& k : cases) {
    EXPECT_EQ(SaveConfiguration(k.choices, k.image, Folder()), k.expected) << k.name;
    EXPECT_EQ(ReadFile(InFolder("glimdeck.ini")), "old") << k.name;
    EXPECT_EQ(ReadFile(InFolder("logo.bmp")), oldLogo) << k.name;
  }

  // A read-only configuration is respected, and so is a folder that cannot be written.
  QFile::setPermissions(InFolder("glimdeck.ini"), QFileDevice::ReadOwner);
  // The new logo is valid here, but it must not replace the old one when the configuration cannot
  // be written; the two files change together or not at all.
  EXPECT_EQ(SaveConfiguration(c, Root() + "/good.bmp", Folder()), SaveResult::WriteFailed);
  EXPECT_EQ(ReadFile(InFolder("logo.bmp")), oldLogo);
  QFile::setPermissions(InFolder("glimdeck.ini"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  // Permission bits do not stop root from writing, so this part would not fail as expected for
  // that user.
  if (::geteuid() != 0) {
    QFile::setPermissions(Folder(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(SaveConfiguration(c, Root() + "/good.bmp", Folder()), SaveResult::WriteFailed);
    // Write permission must return, or the temporary folder could not be emptied at the end.
    QFile::setPermissions(Folder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(ReadFile(InFolder("glimdeck.ini")), "old");
  }
  EXPECT_TRUE(Leftovers({"logo.bmp", "glimdeck.ini"}).isEmpty());
}
