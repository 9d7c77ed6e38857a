// The image size dialog offscreen: typing with the aspect kept, the units, the two mode
// buttons, the memory question and what "&Ok" applies.
#include <QtTest>

#include "files/image_size_dialog.h"
#include "gdi/canvas.h"

using namespace lwhirl;

namespace {

// Engine and picture share one size, 450 x 200, and the constructor renders once, so the text
// bounds are already filled when a dialog is built on the pair. The body runs after both members
// exist, whatever their order.
struct Effect {
  Effect() : engine({0, 0, 450, 200}), picture(450, 200) {
    gdi::Canvas canvas(picture);
    engine.RecalcAndRender(canvas, false);
  }
  TVuzuDO engine;
  gdi::Bitmap picture;
};

// Selecting everything first makes the keys replace the old entry instead of adding to it. Real
// key clicks also raise textEdited, which setText would not, and the dialog sees the unfinished
// entries on the way: "9", "90", then "900".
void Type(QLineEdit* edit, const char* text) {
  edit->selectAll();
  QTest::keyClicks(edit, text);
}

}  // namespace

// QtTest runs the private slots in the order they are declared, one test per slot. They share no
// state, since the effect and the dialogs are locals of the slot.
class ImageSizeDialogTest : public QObject {
  Q_OBJECT
 private slots:
  void TypingAndUnits();
  void MinimizeCropsToTheTextBox();
  void TheMemoryQuestionAndTheSettings();
};

void ImageSizeDialogTest::TypingAndUnits() {
  Effect fx;
  TImageSizeForm dialog(fx.engine, fx.picture, nullptr, {});
  QCOMPARE(dialog.WEdit->text(), QStringLiteral("450"));
  Type(dialog.WEdit, "900");
  // The height comes from the picture's own 450:200, so 900 * 200 / 450 = 400.
  QCOMPARE(dialog.HEdit->text(), QStringLiteral("400"));
  dialog.AspectRatioCheckBox->setChecked(false);
  Type(dialog.HEdit, "120");
  // With the box unchecked the two entries are independent, so the 120 typed as height must leave
  // the width alone.
  QCOMPARE(dialog.WEdit->text(), QStringLiteral("900"));
  dialog.AspectRatioCheckBox->setChecked(true);  // the height follows the width again
  QCOMPARE(dialog.HEdit->text(), QStringLiteral("400"));

  Type(dialog.WEdit, "450");
  dialog.InCmRadioButton->click();
  QCOMPARE(dialog.WEdit->text(), QStringLiteral("11.87"));
  QCOMPARE(dialog.HEdit->text(), QStringLiteral("5.28"));
  dialog.InPixelRadioButton->click();
  QCOMPARE(dialog.WEdit->text(), QStringLiteral("450"));
  dialog.InCmRadioButton->click();
  // The parser accepts no comma, so the dialog has to turn it into a full stop while the text is
  // being typed. The entry is then worth about 449.87 pixels, which the editor holds as 450.
  Type(dialog.WEdit, "11,87");
  QCOMPARE(dialog.WEdit->text(), QStringLiteral("11.87"));
  QCOMPARE(dialog.Editor().Width(), 450);
}

void ImageSizeDialogTest::MinimizeCropsToTheTextBox() {
  Effect fx;
  // Taken by value before the dialog works on the engine, so the expectations below refer to the
  // text box as it was before the resize.
  const TextBox box = fx.engine.TextBounds;
  int recalcs = 0, layouts = 0;
  ImageSizeWindow window;
  window.layoutImage = [&] { ++layouts; };
  window.recalcAndRender = [&] { ++recalcs; };
  TImageSizeForm dialog(fx.engine, fx.picture, nullptr, window);
  // Unchecked on purpose: the next click must check it again by itself and lock it, because the
  // minimized size leaves nothing to choose.
  dialog.ScaleTextCheckBox->setChecked(false);
  dialog.ImageMinimierenSpeedButton->click();
  QVERIFY(!dialog.WEdit->isEnabled() && !dialog.AspectRatioCheckBox->isEnabled());
  QVERIFY(dialog.ScaleTextCheckBox->isChecked() && !dialog.ScaleTextCheckBox->isEnabled());
  QCOMPARE(dialog.WEdit->text(), QString::number(box.MaxX - box.MinX));
  dialog.TextMaximierenSpeedButton->click();  // only one is down at a time
  QVERIFY(!dialog.ImageMinimierenSpeedButton->isChecked());
  QVERIFY(dialog.WEdit->isEnabled());
  // Clicking the other button released this one, so it has to be pressed again before OK for the
  // crop to be applied.
  dialog.ImageMinimierenSpeedButton->click();
  dialog.OkButton->click();
  QCOMPARE(dialog.result(), int(QDialog::Accepted));
  // The field showed the bare width of the text box; the picture gets a margin of one pixel on
  // both sides, hence the 2.
  QCOMPARE(fx.picture.Width(), box.MaxX - box.MinX + 2);
  QCOMPARE(fx.picture.Height(), box.MaxY - box.MinY + 2);
  QCOMPARE(layouts, 1);
  QCOMPARE(recalcs, 1);
}

void ImageSizeDialogTest::TheMemoryQuestionAndTheSettings() {
  Effect fx;
  QTemporaryDir dir;
  SettingsStore store(dir.filePath(QStringLiteral("settings.ini")).toStdString());
  std::string asked;
  bool answer = false;
  ImageSizeWindow window;
  // 100 MB in the unit the warning counts in, 1024000 bytes. The 4000 x 4000 image below needs
  // 128,000,000 bytes, more than these 102,400,000, so the question must come up.
  window.freeMemory = [] { return std::int64_t{100} * 1024000; };
  window.confirmMemory = [&](const std::string& text) {
    asked = text;
    return answer;
  };
  TImageSizeForm dialog(fx.engine, fx.picture, &store, window);
  dialog.InZollRadioButton->click();
  dialog.AspectRatioCheckBox->setChecked(false);
  // Back to pixels only to type the large size as whole numbers. The unit is inches again before
  // OK, and that is the unit the settings have to keep.
  dialog.InPixelRadioButton->click();
  Type(dialog.WEdit, "4000");
  Type(dialog.HEdit, "4000");
  dialog.InZollRadioButton->click();
  dialog.OkButton->click();
  QVERIFY(asked.find("120 MB") != std::string::npos);
  QCOMPARE(dialog.result(), 0);  // still open, nothing changed
  QCOMPARE(fx.picture.Width(), 450);
  // A refused question must not store the settings either, so the key is still missing.
  QVERIFY(!store.ValueExists("Options", "SizeFormat"));

  // A size that fits: applied, and the unit, aspect and scale kept for the next time.
  Type(dialog.WEdit, "5");
  // The dialog is still in inches after the refusal: 5 * 96 = 480 and 3 * 96 = 288 pixels.
  Type(dialog.HEdit, "3");
  dialog.OkButton->click();
  QCOMPARE(dialog.result(), int(QDialog::Accepted));
  QCOMPARE(fx.picture.Width(), 480);
  QCOMPARE(fx.picture.Height(), 288);
  // A second dialog on the same store must start with the unit and aspect choice saved by the
  // first. It reads its size from the resized picture, whose 480 pixels show as 5 inches.
  TImageSizeForm again(fx.engine, fx.picture, &store, window);
  QVERIFY(again.InZollRadioButton->isChecked());
  QVERIFY(!again.AspectRatioCheckBox->isChecked());
  QCOMPARE(again.WEdit->text(), QStringLiteral("5"));
}

QTEST_MAIN(ImageSizeDialogTest)
#include "image_size_dialog_uitest.moc"
