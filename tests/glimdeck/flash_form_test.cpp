// The flash window itself, on the offscreen platform.
#include "flash_form.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>

#include "deck_fixture.h"

using glimdeck_test::ConfigText;
using glimdeck_test::MediumTest;
using glimdeck_test::WriteBmp;
using glimdeck_test::WriteFile;

namespace {

class NoShell : public glimdeck::Shell {
 public:
  glimdeck::ShellResult Open(const glimdeck::ShellRequest&) override { return glimdeck::ShellResult::Ok; }
};

}  // namespace

TEST_F(MediumTest, FlashWindowIsABorderlessTopmostPictureWithItsTimers) {
  WriteFile(At("Cd/glimdeck.ini"), ConfigText({"1", "20", "3", "0", "0", "", "", "", "", "", "", "1"}));
  WriteBmp(At("Cd/logo.bmp"), 64, 48);
  WriteBmp(At("Cd/logo1.bmp"), 80, 60, Qt::blue);
  NoShell shell;
  glimdeck::TForm1 form(MediumAt("Cd"), shell);
  ASSERT_TRUE(form.FormCreate());
  const Qt::WindowFlags flags = form.windowFlags();
  EXPECT_TRUE(flags & Qt::FramelessWindowHint);
  EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(flags & Qt::WindowDoesNotAcceptFocus);
  // Window types share bits in Qt: Tool contains the bits of Dialog and Popup. The masked value is
  // therefore compared as a whole, since a plain bit test would accept other types.
  EXPECT_EQ((flags & Qt::WindowType_Mask), Qt::Tool);  // not in the task bar
  EXPECT_TRUE(form.testAttribute(Qt::WA_ShowWithoutActivating));
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.geometry(), QRect(form.Screen().topLeft(), QSize(64, 48)));

  // The children are looked up by object name, so the form has to keep these names set on them.
  auto* flash = form.findChild<QTimer*>("Timer1");
  auto* frames = form.findChild<QTimer*>("Timer2");
  ASSERT_TRUE(flash && frames);
  EXPECT_TRUE(flash->isActive());
  EXPECT_EQ(flash->interval(), 100);
  EXPECT_FALSE(frames->isActive());  // frames exist, but a frame delay of 0 means no animation
  form.SetFrameInterval(50);
  EXPECT_TRUE(frames->isActive());
  EXPECT_EQ(frames->interval(), 50);
  form.SetFrameInterval(0);
  EXPECT_FALSE(frames->isActive());

  QLabel* image = form.findChild<QLabel*>("Image1");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->size(), QSize(64, 48));
  // A larger frame is cut off by the window, not scaled.
  ASSERT_TRUE(form.ShowPicture(At("Cd/logo1.bmp")));
  // The label grows to the frame's 80 x 60 while the window stays at the logo's 64 x 48, which is
  // what cuts the picture off.
  EXPECT_EQ(image->size(), QSize(80, 60));
  EXPECT_EQ(form.size(), QSize(64, 48));
  EXPECT_FALSE(form.ShowPicture(At("Cd/glimdeck.ini")));
  EXPECT_EQ(image->size(), QSize(80, 60));
}

int main(int argc, char** argv) {
  // QApplication picks its platform while it is constructed, so the default must be set before
  // that. A platform chosen in the environment is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
