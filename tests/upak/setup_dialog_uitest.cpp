// Dialog 101 offscreen: its layout in both modes, what it paints, and its commands.
#include <QApplication>
#include <QImage>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include "container.h"
#include "logo.h"
#include "messages.h"
#include "setup_dialog.h"

namespace upak {
// Constants at namespace scope are local to their file unless declared extern, so these
// declarations are needed to reach the embedded bytes.
extern const unsigned char kLogoResource[];
extern const std::size_t kLogoResourceSize;
}  // namespace upak

namespace {

using namespace upak;

// Returns a null image if the resource cannot be read, so a test that needs the picture must check
// it first.
QImage EmbeddedLogo() {
  std::optional<Logo> logo = LoadLogo({kLogoResource, kLogoResourceSize});
  if (!logo) return {};
  QImage image;
  image.loadFromData(logo->File.data(), static_cast<int>(logo->File.size()), "BMP");
  return image;
}

// Each test gets a new fixture, and with it fresh texts and a fresh shared state. Widgets need the
// QApplication, which main creates before the tests run.
class SetupDialogTest : public testing::Test {
 protected:
  void SetUp() override {
    texts_ = DefaultTexts();
    // These differ from the captions expected in progress mode, so the layout tests can tell which
    // mode uses them.
    texts_.WelcomeContinueText = "&Next";
    texts_.WelcomeCancelText = "Quit";
    logo_ = EmbeddedLogo();
  }
  // Answers for the questions the dialog asks.
  std::unique_ptr<Messenger> Answering(const char* answers) {
    // The environment belongs to the whole process, so each call replaces the answers of the one
    // before. They are in place before the Messenger is built.
    qputenv("UPAK_ANSWERS", answers);
    qunsetenv("UPAK_MESSAGE_LOG");
    return std::make_unique<Messenger>(false);
  }
  template <typename T>
  static T* Child(QWidget& dialog, const char* name) {
    T* child = dialog.findChild<T*>(QString::fromLatin1(name));
    // A missing child is reported but does not end the test, and null is returned. The layout
    // tests therefore check their pointers before using them.
    EXPECT_TRUE(child) << name;
    return child;
  }

  ContainerTexts texts_;
  QImage logo_;
  DialogShared shared_;
};

TEST_F(SetupDialogTest, EmbeddedLogoIsTheFourBitPicture) {
  std::optional<Logo> logo = LoadLogo({kLogoResource, kLogoResourceSize});
  ASSERT_TRUE(logo);
  // Byte 28 counts from the start of a whole BMP file: 14 bytes of file header, then 14 into the
  // info header.
  EXPECT_EQ(logo->File[28], 4);  // bits per pixel
  ASSERT_FALSE(logo_.isNull());
  EXPECT_EQ(logo_.size(), QSize(161, 313));
}

TEST_F(SetupDialogTest, ProgressModeLayout) {
  auto messenger = Answering("");
  SetupDialog dialog(kProgressMode, texts_, logo_, *messenger, shared_);
  EXPECT_EQ(dialog.windowTitle(), "Setup");
  EXPECT_EQ(dialog.size(), QSize(492, 358));
  // A child of a window that is not shown reports itself as invisible, so this must come before
  // the isVisible checks.
  dialog.show();
  auto* bar = Child<QProgressBar>(dialog, "ProgressBar");
  auto* cancel = Child<QPushButton>(dialog, "CancelButton");
  auto* next = Child<QPushButton>(dialog, "ContinueButton");
  ASSERT_TRUE(bar && cancel && next);
  EXPECT_EQ(bar->geometry(), QRect(180, 219, 296, 23));
  EXPECT_TRUE(bar->isVisible());
  EXPECT_EQ(bar->minimum(), 0);
  EXPECT_EQ(bar->maximum(), 100);
  // The bar starts at 5 before any progress has been set.
  EXPECT_EQ(bar->value(), 5);
  EXPECT_EQ(cancel->geometry(), QRect(407, 323, 75, 23));
  EXPECT_EQ(cancel->text(), "&Cancel");
  EXPECT_FALSE(next->isVisible());
  EXPECT_EQ(shared_.State, kDialogUp);
  dialog.SetProgress(42);
  EXPECT_EQ(bar->value(), 42);
}

TEST_F(SetupDialogTest, WelcomeModeLayout) {
  auto messenger = Answering("");
  SetupDialog dialog(kWelcomeMode, texts_, logo_, *messenger, shared_);
  dialog.show();
  auto* bar = Child<QProgressBar>(dialog, "ProgressBar");
  auto* cancel = Child<QPushButton>(dialog, "CancelButton");
  auto* next = Child<QPushButton>(dialog, "ContinueButton");
  ASSERT_TRUE(bar && cancel && next);
  // The bar exists in this mode too and is merely hidden, so it can still be found by name.
  EXPECT_FALSE(bar->isVisible());
  EXPECT_EQ(next->geometry(), QRect(318, 323, 75, 23));
  EXPECT_EQ(next->text(), "&Next");
  EXPECT_EQ(cancel->text(), "Quit");
}

TEST_F(SetupDialogTest, Painting) {
  auto messenger = Answering("");
  SetupDialog dialog(kProgressMode, texts_, logo_, *messenger, shared_);
  dialog.show();
  // Both pictures are brought to the same pixel format, so that raw pixel values can be compared
  // further down.
  QImage shot = dialog.grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shot.size(), QSize(492, 358));
  EXPECT_EQ(QColor(shot.pixel(300, 200)), QColor(Qt::white));
  // The black line is one pixel high, in row 312, level with the last row of the 313-row logo.
  EXPECT_EQ(QColor(shot.pixel(250, 312)), QColor(Qt::black));
  EXPECT_EQ(QColor(shot.pixel(250, 313)), QColor(Qt::white));
  // The logo at its own size in the top left corner.
  EXPECT_EQ(shot.pixel(3, 3), logo_.convertToFormat(QImage::Format_RGB32).pixel(3, 3));
  // Column 160 is the last of the logo's 161 columns; column 165 lies beside it and must be
  // background.
  EXPECT_EQ(shot.pixel(160, 300), logo_.convertToFormat(QImage::Format_RGB32).pixel(160, 300));
  EXPECT_EQ(QColor(shot.pixel(165, 300)), QColor(Qt::white));
  // Heading and body text put ink into their rectangles, and only there.
  auto inked = [&](QRect r) {
    int dark = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) dark += qGray(shot.pixel(x, y)) < 128;
    return dark;
  };
  EXPECT_GT(inked(QRect(180, 22, 290, 63)), 50);
  EXPECT_GT(inked(QRect(180, 90, 290, 90)), 50);
  EXPECT_EQ(inked(QRect(180, 0, 300, 20)), 0);
  // The strip from row 182 to 216 lies between the body text and the progress bar at row 219, so
  // text running over would show up here.
  EXPECT_EQ(inked(QRect(180, 182, 300, 35)), 0);
}

TEST_F(SetupDialogTest, CancelAsksAndStaysOpen) {
  struct Case {
    const char* answer;
    int state;
  } cases[] = {{"yes", kCancelConfirmed}, {"no", kDialogUp}};
  // A confirmed cancel just changes the shared state and leaves the window open. Each case has its
  // own state, so the first answer cannot carry over into the second.
  for (const Case& c : cases) {
    auto messenger = Answering(c.answer);
    DialogShared shared;
    SetupDialog dialog(kProgressMode, texts_, logo_, *messenger, shared);
    dialog.show();
    Child<QPushButton>(dialog, "CancelButton")->click();
    EXPECT_EQ(shared.State, c.state) << c.answer;
    EXPECT_TRUE(dialog.isVisible()) << c.answer;
  }
  // Escape and the close box ask the same question.
  auto messenger = Answering("yes,yes");
  DialogShared shared;
  SetupDialog dialog(kProgressMode, texts_, logo_, *messenger, shared);
  dialog.show();
  dialog.reject();
  EXPECT_EQ(shared.State, kCancelConfirmed);
  EXPECT_TRUE(dialog.isVisible());
  // The state is put back so that the close box has to set it again; the second "yes" is for this
  // question.
  shared.State = kDialogUp;
  dialog.close();
  EXPECT_EQ(shared.State, kCancelConfirmed);
  EXPECT_TRUE(dialog.isVisible());
  // Finish is what takes the window down, and it ends with Accepted although a cancel was
  // confirmed.
  dialog.Finish();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(SetupDialogTest, WelcomeCommands) {
  for (const char* button : {"ContinueButton", "CancelButton"}) {
    // No answers are supplied: in welcome mode both buttons close the dialog at once, and its
    // result tells them apart.
    auto messenger = Answering("");
    SetupDialog dialog(kWelcomeMode, texts_, logo_, *messenger, shared_);
    dialog.show();
    Child<QPushButton>(dialog, button)->click();
    EXPECT_FALSE(dialog.isVisible()) << button;
    EXPECT_EQ(dialog.result(), std::string(button) == "ContinueButton" ? QDialog::Accepted : QDialog::Rejected);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Test discovery runs this too, without the tests' environment.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // Takes the test framework's own options out of the arguments before the tests run.
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
