/*
 * Drives the wizard's window as a user would: it finds widgets by their object names, types,
 * clicks, and checks the stage, the messages and the files that result. The fixture gives the form
 * callbacks in place of message boxes, the file chooser and the browser. They record each call in
 * said, chooserCalls and opened, and answer from answerYes and chosen, so a test sets those two
 * before the click that asks. The main function at the end creates the QApplication that the
 * widgets need.
 */
#include "wizard_form.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QPushButton>
#include <gtest/gtest.h>

#include "wiz_fixture.h"

using namespace glimmerwiz;
using glimmerwiz_test::ReadFile;
using glimmerwiz_test::WizardFolder;
using glimmerwiz_test::WriteFile;
using glimmerwiz_test::WriteBmp;

namespace {

struct Said {
  QString text, title;
  bool yesNo;
};

class WizardForm : public WizardFolder {
 protected:
  // The callbacks hold a pointer to the fixture and read its answers at the moment of the call, so
  // a test can change them while the form is open. The records are not cleared by a second Open.
  std::unique_ptr<TForm1> Open() {
    auto form = std::make_unique<TForm1>(
        Folder(),
        [this](const QString& text, const QString& title, MessageIcon, bool yesNo) {
          said.push_back({text, title, yesNo});
          return answerYes;
        },
        [this](const QString& caption, const QString&, const QString&, bool folders) {
          chooserCalls.push_back(caption + (folders ? " folders" : " files"));
          return chosen;
        },
        [this](const QString& address) { opened.push_back(address); });
    form->show();
    return form;
  }
  template <class T>
  static T* Find(TForm1& form, const char* name) {
    // findChild matches the type as well as the name, and a base class will do, so Click can ask
    // for QAbstractButton whatever kind of button it is.
    T* w = form.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  static void Click(TForm1& form, const char* name) { Find<QAbstractButton>(form, name)->click(); }
  // Goes forward only and passes through the checks of every stage on the way. The loop ends only
  // when the stage is reached, so the entries before it must be acceptable.
  static void GoTo(TForm1& form, int stage) {
    while (form.Stage() < stage) Click(form, "Command1_1");
  }

  std::vector<Said> said;
  bool answerYes = true;
  // An empty value plays the user who cancels the chooser.
  std::optional<QString> chosen;
  std::vector<QString> chooserCalls;
  std::vector<QString> opened;
};

}  // namespace

TEST_F(WizardForm, StartsWithDefaultsOrTheFoldersConfiguration) {
  {
    // The inner block closes this form before the configuration is written, so the second one
    // starts from the file and this one from the defaults.
    auto form = Open();
    EXPECT_EQ(form->Choices(), DefaultChoices("\\Cd"));
    EXPECT_EQ(form->windowTitle(), "Setup Wizard - Step 0 of 9");
    EXPECT_FALSE(Find<QPushButton>(*form, "Command1_0")->isEnabled());
    EXPECT_GE(form->width(), 613);
  }
  // The literal is split after \xb6 because B is a hexadecimal digit and would otherwise be read
  // as part of the escape.
  const QByteArray config =
      "h\r\nc\r\n4\r\n35\r\n2\r\n80\r\n0\r\n%Docs\\manual.pdf\r\n-v\r\n\\V\\s.exe\r\nA\xb6" "B\r\n\r\n\r\n2\r\n";
  // The name is written in another case on purpose; the form has to find it all the same.
  WriteFile(InFolder("GlimDeck.INI"), config);
  auto form = Open();
  WizardChoices expected = DefaultChoices("\\Cd");
  // The expected choices come from the loading function itself, so this checks that the form uses
  // it; the literal command below guards against both being wrong together.
  LoadConfiguration(config, "\\Cd", expected);
  EXPECT_EQ(expected.Command, "\\Cd\\Docs\\manual.pdf");
  EXPECT_EQ(form->Choices(), expected);
  EXPECT_EQ(Find<QLabel>(*form, "PosiLabel")->text(), "Lower Right Corner");
}

TEST_F(WizardForm, NextChecksTheDelays) {
  auto form = Open();
  GoTo(*form, 3);
  EXPECT_EQ(form->windowTitle(), "Setup Wizard - Step 3 of 9");
  EXPECT_TRUE(form->Unsaved());
  Find<QLineEdit>(*form, "Text2")->setText("2s");
  Click(*form, "Command1_1");
  EXPECT_EQ(form->Stage(), 3);
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0].text, "The Delay Interval is not recognised as a number, please re-enter before continuing.");
  EXPECT_EQ(said[0].title, "Glimmerdeck Setup Wizard");
  // This is a number but lies above 32767, so it is refused with the second of the two messages
  // counted below.
  Find<QLineEdit>(*form, "Text2")->setText("99999");
  Click(*form, "Command1_1");
  EXPECT_EQ(form->Stage(), 3);
  Find<QLineEdit>(*form, "Text2")->setText("15");
  Click(*form, "Command1_1");
  EXPECT_EQ(form->Stage(), 4);
  // The frame delay is treated more mildly than the delay: bad text becomes "0" and the wizard
  // moves on.
  Find<QLineEdit>(*form, "Text3")->setText("fast");
  Click(*form, "Command1_1");
  EXPECT_EQ(form->Stage(), 5);
  EXPECT_EQ(form->Choices().FrameDelay, "0");
  EXPECT_EQ(said.size(), 2u);  // no message for the frame delay
  Click(*form, "Command1_0");
  EXPECT_EQ(form->Stage(), 4);
}

TEST_F(WizardForm, CommandStage) {
  WriteFile(Root() + "/Setup/setup.exe", "x");
  auto form = Open();
  GoTo(*form, 5);
  QLineEdit* command = Find<QLineEdit>(*form, "Text4");

  // The chooser answers during the click, so its result has to be set beforehand.
  chosen = Root() + "/Setup/setup.exe";
  Click(*form, "Option5_0");
  EXPECT_EQ(chooserCalls.back(), "Open Document or Program... files");
  EXPECT_EQ(command->text(), "\\Setup\\setup.exe");
  EXPECT_EQ(said.back().text, "Glimmerdeck Setup Wizard has created your\rcommand.");

  Click(*form, "Option6_1");
  EXPECT_EQ(command->text(), "C:\\Setup\\setup.exe");
  Click(*form, "Option6_0");
  EXPECT_EQ(command->text(), "\\Setup\\setup.exe");
  // Without a leading backslash there is no place for a drive, so the form reports it and leaves
  // the text alone.
  command->setText("Setup\\setup.exe");
  Click(*form, "Option6_1");
  EXPECT_EQ(said.back().text, "Could not change Command:");
  EXPECT_EQ(said.back().title, "Unrecognised Command");
  EXPECT_EQ(command->text(), "Setup\\setup.exe");

  chosen = Root() + "/Setup";
  Click(*form, "Option5_1");
  EXPECT_EQ(chooserCalls.back(), "Open Directory... folders");
  EXPECT_EQ(command->text(), "\\Setup");
  chosen.reset();  // cancelled: the command stays
  Click(*form, "Option5_0");
  EXPECT_EQ(command->text(), "\\Setup");

  command->setText("%CD%:\\Setup\\setup.exe");
  // Next takes out only the token itself. The colon after it stays, which gives
  // ":\\Setup\\setup.exe".
  Click(*form, "Command1_1");
  EXPECT_EQ(command->text(), ":\\Setup\\setup.exe");
  EXPECT_TRUE(said.back().text.startsWith("The %CD% variable is ONLY used in Commandline Arguments"));
}

TEST_F(WizardForm, FinishSavesOrSendsBackToTheImage) {
  auto form = Open();
  GoTo(*form, 9);
  EXPECT_FALSE(Find<QPushButton>(*form, "Command1_1")->isEnabled());
  // The folder holds no logo yet, so the save is refused, the wizard returns to stage 1, where the
  // image is chosen, and no configuration is written.
  Click(*form, "Command7");
  EXPECT_EQ(said.back().text, "Background Image Not Found.");
  EXPECT_EQ(form->Stage(), 1);
  EXPECT_FALSE(QFile::exists(InFolder("glimdeck.ini")));

  WriteBmp(Root() + "/art/splash.bmp", 12, 9);
  auto* lists = Find<TFileLists>(*form, "ImageLists");
  lists->SetFolder(Root() + "/art");
  ASSERT_EQ(lists->File1->count(), 1);
  // Selecting the row fills in the file name; the folder comes from the list, and together they
  // name the image to save.
  lists->File1->setCurrentRow(0);
  EXPECT_EQ(lists->Text1->text(), "splash.bmp");
  GoTo(*form, 9);
  Click(*form, "Command7");
  EXPECT_EQ(said.back().text, "Configuration saved!");
  EXPECT_FALSE(form->Unsaved());
  EXPECT_EQ(Find<QPushButton>(*form, "Command2")->text(), "E&xit");
  // The image ends up as logo.bmp whatever it was called before.
  EXPECT_EQ(ReadFile(InFolder("logo.bmp")), ReadFile(Root() + "/art/splash.bmp"));
  EXPECT_EQ(ReadFile(InFolder("glimdeck.ini")), *BuildConfiguration(form->Choices()));

  // A read-only configuration: the message, and the work stays unsaved.
  Click(*form, "Command1_0");
  Click(*form, "Command1_1");
  // The earlier save created this file, so it can now be locked to make the next one fail.
  QFile::setPermissions(InFolder("glimdeck.ini"), QFileDevice::ReadOwner);
  Click(*form, "Command7");
  EXPECT_EQ(said.back().text, "Unable to write, please check \"glimdeck.ini\" is not read-only and try again");
  EXPECT_TRUE(form->Unsaved());
}

TEST_F(WizardForm, CancelAsksOnlyWithUnsavedWork) {
  {
    auto form = Open();
    // Nothing has been changed at stage 0, so the window closes without a question.
    Click(*form, "Command2");
    EXPECT_TRUE(said.empty());
    EXPECT_FALSE(form->isVisible());
  }
  auto form = Open();
  // One step forward is enough to count as unsaved work.
  Click(*form, "Command1_1");
  // Answering no must keep the window open, and answering yes to the same question then closes it.
  answerYes = false;
  Click(*form, "Command2");
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0].text, "Are you sure you wish to exit the\rWizard without saving your work?");
  EXPECT_TRUE(said[0].yesNo);
  EXPECT_TRUE(form->isVisible());
  answerYes = true;
  Click(*form, "Command2");
  EXPECT_FALSE(form->isVisible());
}

TEST_F(WizardForm, FeedbackAsksFirst) {
  auto form = Open();
  answerYes = false;
  Click(*form, "Command4");
  // The question was asked, but a refusal must not reach the callback that opens the address.
  EXPECT_TRUE(opened.empty());
  answerYes = true;
  Click(*form, "Command4");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], kFeedbackAddress);
  EXPECT_EQ(said[0].text, "This requires an Internet connection to go to\rour online feedback form. Do you wish to continue?");
}

TEST_F(WizardForm, PreviewShowsTheImageAtTheChosenPlace) {
  auto form = Open();
  GoTo(*form, 2);
  Click(*form, "Command3");
  EXPECT_EQ(said.back().text, "Background Image Not Found.");

  WriteBmp(InFolder("logo.bmp"), 40, 30);
  // The new form is built with the logo already in the folder, and the assignment then destroys
  // the first one.
  form = Open();
  GoTo(*form, 2);
  Click(*form, "Option1_4");
  EXPECT_EQ(Find<QLabel>(*form, "PosiLabel")->text(), "Lower Right Corner");
  Click(*form, "Command3");
  QWidget* preview = nullptr;
  // The preview is a window of its own, so it is looked for among the application's top-level
  // windows; the test for visibility passes over hidden ones of the same name.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "frmPreview" && w->isVisible()) preview = w;
  ASSERT_NE(preview, nullptr);
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  // QRect's bottomRight is the last pixel inside the screen. On one 800 wide it is 799, and 799 -
  // 39 = 760, so an image 40 wide ends exactly at the edge.
  EXPECT_EQ(preview->geometry(), QRect(screen.bottomRight() - QPoint(39, 29), QSize(40, 30)));
  Click(*form, "Option1_1");  // follows the choice while shown
  EXPECT_EQ(preview->pos(), screen.topLeft());
  // Leaving the stage also closes the preview.
  Click(*form, "Command1_1");
  EXPECT_FALSE(preview->isVisible());
}

TEST_F(WizardForm, ImageListsFollowFoldersAndDrives) {
  WriteBmp(Root() + "/art/A.BMP", 4, 4);
  WriteBmp(Root() + "/art/b.bmp", 4, 4);
  WriteFile(Root() + "/art/notes.txt", "x");
  QDir().mkpath(Root() + "/art/sub");
  auto form = Open();
  auto* lists = Find<TFileLists>(*form, "ImageLists");
  EXPECT_EQ(lists->Folder(), Folder());
  lists->SetFolder(Root() + "/art");
  QStringList files;
  for (int i = 0; i < lists->File1->count(); ++i) files << lists->File1->item(i)->text();
  EXPECT_EQ(files, QStringList({"A.BMP", "b.bmp"}));  // any case, nothing else
  // Subfolders come last in the list, and the text is trimmed because entries may be indented.
  EXPECT_EQ(lists->Dir1->item(lists->Dir1->count() - 1)->text().trimmed(), "sub");
  // Emitting the signal stands in for the user's double click or Enter, which depends on the
  // platform's style.
  emit lists->Dir1->itemActivated(lists->Dir1->item(lists->Dir1->count() - 1));
  EXPECT_EQ(lists->Folder(), Root() + "/art/sub");

  // A drive that does not answer: the message, and back to the system's root.
  lists->Drive1->addItem(Root() + "/not-mounted");
  // The added entry names a folder that does not exist, which is how a drive without a medium
  // looks to the form. Both the folder and the drive box must fall back to "/".
  emit lists->Drive1->activated(lists->Drive1->count() - 1);
  EXPECT_EQ(said.back().text, "Device didn't respond!");
  EXPECT_EQ(said.back().title, "Device unavailable.");
  EXPECT_EQ(lists->Folder(), "/");
  EXPECT_EQ(lists->Drive1->currentText(), "/");
}

TEST_F(WizardForm, FileChooserGivesTheChosenFileOrFolder) {
  WriteFile(Root() + "/Docs/manual.pdf", "x");
  TGetFile files("Open Document or Program...", "prompt", Root() + "/Docs", false, nullptr);
  EXPECT_EQ(files.windowTitle(), "Open Document or Program...");
  // When files are asked for, nothing is chosen until a row is selected.
  EXPECT_TRUE(files.Chosen().isEmpty());
  auto* list = files.findChild<QListWidget*>("File1");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), 1);
  list->setCurrentRow(0);
  EXPECT_EQ(files.Chosen(), Root() + "/Docs/manual.pdf");
  TGetFile folders("Open Directory...", "prompt", Root() + "/Docs", true, nullptr);
  // When a folder is asked for, the one being shown is the answer at once, without any selection.
  EXPECT_EQ(folders.Chosen(), Root() + "/Docs");
}

TEST_F(WizardForm, EveryStageFitsTheWindow) {
  auto form = Open();
  for (int stage = 0; stage <= TForm1::kLastStage; ++stage) {
    // The stages are visited in rising order, since GoTo cannot go back.
    GoTo(*form, stage);
    // Layout requests wait in the event queue; without this the picture and the sizes below could
    // come from before the stage was laid out.
    QApplication::processEvents();
    form->grab().save(QStringLiteral(SHOT_DIR "/stage-%1.png").arg(stage));
    // The converted name is a temporary that lives until the end of this statement, long enough
    // for the search.
    QWidget* frame = Find<QWidget>(*form, QStringLiteral("StageF%1").arg(stage).toLatin1().constData());
    // Nothing of the stage is cut off: its layout gets at least the room it asks for.
    EXPECT_GE(frame->height(), frame->minimumSizeHint().height()) << stage;
    EXPECT_GE(frame->width(), frame->minimumSizeHint().width()) << stage;
  }
}

int main(int argc, char** argv) {
  // The platform is chosen when QApplication is constructed, so this has to come first. A value
  // set by the caller wins, and otherwise the tests need no display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // It must exist before the first widget and outlive them all, so it stays here until the tests
  // have returned.
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
