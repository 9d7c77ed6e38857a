// What the wizard writes is what the flash screen reads, and what the wizard shows again.
#include <gtest/gtest.h>

#include "deck_config.h"
#include "flash_run.h"
#include "medium.h"
#include "wiz_fixture.h"
#include "wizard_config.h"

using glimmerwiz::WizardChoices;
using glimmerwiz_test::ReadFile;
using glimmerwiz_test::WizardFolder;
using glimmerwiz_test::WriteBmp;

namespace {

// Sets all ten choices, so that each row of the table below fits one call and nothing is left to a
// default.
WizardChoices Make(int position, const char* delay, int moment, const char* frameDelay, bool loop, QString command,
                   QString argument, QString viewer, QString prompt, int show) {
  WizardChoices c;
  c.Position = position;
  c.Delay = delay;
  c.Moment = moment;
  c.FrameDelay = frameDelay;
  c.Loop = loop;
  c.Command = std::move(command);
  c.Argument = std::move(argument);
  c.Viewer = std::move(viewer);
  c.Prompt = std::move(prompt);
  c.ShowIndex = show;
  return c;
}

}  // namespace

// Each row is saved once and the same bytes are then read by both programs, so a change of the
// format on one side only shows up here.
TEST_F(WizardFolder, RoundTripThroughBothPrograms) {
  // Between them the rows use every position from 0 to 4, the delays 0 and 32767, empty texts, a
  // prompt with an empty line in it, and letters outside ASCII.
  const std::vector<WizardChoices> table = {
      glimmerwiz::DefaultChoices("\\Cd"),
      Make(1, "5", 0, "0", false, "\\Docs\\manual.pdf", "", "", "", 1),
      Make(2, "100", 2, "250", true, "C:\\Program\\run.exe", "%CD%:\\Data -q", "\\Viewer\\setup.exe",
           "Line one\r\nLine two\r\n\r\nLast", 2),
      Make(3, "0", 1, "33", true, "https://example.org/start", "", "\\V\\x", "One line", 0),
      Make(4, "32767", 0, "1", false, QString::fromUtf8("\\Café\\Menü € ‰.pdf"), "--name=\"a b\"",
           QString::fromUtf8("\\Lecteur\\Installé.exe"), QString::fromUtf8("Prêt?\r\n¿Sí?"), 0),
  };
  WriteBmp(InFolder("logo.bmp"), 4, 4);
  for (const WizardChoices& c : table) {
    const std::string name = c.Command.toStdString();
    // After a failed save the file of the previous row would be compared, so the test stops
    // instead.
    ASSERT_EQ(glimmerwiz::SaveConfiguration(c, InFolder("logo.bmp"), Folder()), glimmerwiz::SaveResult::Saved) << name;
    const QByteArray bytes = ReadFile(InFolder("glimdeck.ini"));

    const glimdeck::DeckConfig d = glimdeck::ParseDeckConfig(bytes);
    EXPECT_EQ(d.Position, c.Position) << name;  // 0 is the middle in both
    EXPECT_EQ(d.FlashDelay, c.Delay.toInt()) << name;
    EXPECT_EQ(d.LaunchMoment, c.Moment) << name;
    EXPECT_EQ(d.FrameDelay, c.FrameDelay.toInt()) << name;
    EXPECT_EQ(d.LoopFrames, c.Loop ? 1 : 0) << name;
    EXPECT_EQ(d.Command, c.Command) << name;
    EXPECT_EQ(d.Argument, c.Argument) << name;
    EXPECT_EQ(d.ViewerPath, c.Viewer) << name;
    // "One\r\nTwo" is expected as "One\rTwo"; the copy is needed because remove changes the string
    // it is called on.
    EXPECT_EQ(d.ViewerPrompt, QString(c.Prompt).remove('\n')) << name;  // line breaks become CRs
    // The wizard counts the window modes from 0 and the flash screen from 1, so index 2 is mode 3.
    EXPECT_EQ(d.ShowMode, c.ShowIndex + 1) << name;

    WizardChoices again = glimmerwiz::DefaultChoices("\\Cd");
    glimmerwiz::LoadConfiguration(bytes, "\\Cd", again);
    EXPECT_EQ(again, c) << name;
  }
}

TEST(RoundTrip, PreviewPlaceIsWhereTheFlashScreenAppears) {
  // The screens include odd sizes, where centring must round alike (1025 - 100 leaves 925 to
  // halve), one that does not start at 0,0, and one smaller than the largest image, which makes
  // the centred place negative.
  const QRect screens[] = {{0, 0, 1024, 768}, {0, 0, 1025, 771}, {1920, 40, 1280, 1024}, {0, 0, 100, 50}};
  const QSize sizes[] = {{100, 50}, {33, 17}, {200, 120}};
  for (const QRect& screen : screens)
    for (const QSize size : sizes)
      for (int position = 0; position <= 4; ++position)
        EXPECT_EQ(glimmerwiz::FlashPlace(position, screen, size), glimdeck::FlashPosition(position, screen, size))
            << position << " " << screen.width() << "x" << screen.height();
}

TEST_F(WizardFolder, BothProgramsAgreeOnTheMediumRoot) {
  QDir().mkpath(Folder() + "/x");
  // The autorun file one level above Cd marks the root, and both searches have to climb up to it
  // from the inner folder.
  EXPECT_EQ(glimmerwiz::MediumRootOf(Folder() + "/x"), Root());
  EXPECT_EQ(glimdeck::FindMediumRoot(Folder() + "/x"), Root());
  // Without an autorun file both fall back to the same mount root.
  QFile::remove(Root() + "/autorun.sh");
  const QString mount = glimdeck::FindMediumRoot(Folder() + "/x");
  EXPECT_EQ(glimmerwiz::MediumRootOf(Folder() + "/x"), mount);
  // The root "/" needs its own case, because adding a slash would give "//", with which the
  // folder's path does not start.
  EXPECT_TRUE(mount == "/" || (Folder() + "/x").startsWith(mount + "/")) << mount.toStdString();
}
