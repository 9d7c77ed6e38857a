// The JPEG quality dialog offscreen: what Save keeps, what Cancel and Escape leave behind,
// the labels as the slider moves, and where a large picture opens.
#include <QScrollBar>
#include <QtTest>
#include <filesystem>
#include <memory>

#include "../codecs/codec_fixtures.h"
#include "codecs/jpeg_codec.h"
#include "files/jpeg_preview_dialog.h"

using namespace lwhirl;

class JpegPreviewDialogTest : public QObject {
  Q_OBJECT
 private slots:
  void SaveAtOnceKeepsQualityEighty();
  void CancelAndEscapeLeaveNoFiles();
  void LargePicturesOpenAtTheirMiddle();
};

void JpegPreviewDialogTest::SaveAtOnceKeepsQualityEighty() {
  codec_test::TempDir dir;
  const std::string target = dir / "a.jpg";
  const gdi::Bitmap picture = codec_test::MakeGradient(120, 80);
  // The path is kept outside the block because the dialog that knows it is gone by the time the
  // file's removal is checked.
  std::string reference;
  {
    TSmartSaverJPGForm dialog(picture, target);
    reference = dialog.Preview().Reference();
    // Called directly because this dialog is never shown on screen. It makes the first preview, at
    // 80, and fills the label.
    dialog.FormShow();
    QCOMPARE(dialog.ValueLabel->text().section('\n', 0, 0), QStringLiteral("80 %"));
    dialog.SaveButton->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
  }
  // The preview has already written the target, so Save has only to leave it there: the bytes must
  // equal a fresh encoding at 80.
  QVERIFY(codec_test::ReadBytes(target) == codecs::EncodeJpeg(picture, 80));
  QVERIFY(!std::filesystem::exists(reference));
}

void JpegPreviewDialogTest::CancelAndEscapeLeaveNoFiles() {
  codec_test::TempDir dir;
  const gdi::Bitmap picture = codec_test::MakeGradient(120, 80);
  for (bool escape : {false, true}) {
    const std::string target = dir / (escape ? "e.jpg" : "c.jpg");
    std::string reference;
    {
      TSmartSaverJPGForm dialog(picture, target);
      reference = dialog.Preview().Reference();
      dialog.FormShow();
      dialog.TrackBar1->setValue(0);
      QCOMPARE(dialog.ValueLabel->text().section('\n', 0, 0), QStringLiteral("0 %"));
      // The label says 0 %, but the encoder's lowest quality is 1, so the file matches an encoding
      // at 1.
      QVERIFY(codec_test::ReadBytes(target) == codecs::EncodeJpeg(picture, 1));
      // The label's third line gives the size of the uncompressed bitmap, which the slider must
      // not change.
      const QString bitmapLine = dialog.ValueLabel->text().section('\n', 2, 2);
      dialog.TrackBar1->setValue(55);
      QCOMPARE(dialog.ValueLabel->text().section('\n', 2, 2), bitmapLine);
      if (escape)
        QTest::keyClick(&dialog, Qt::Key_Escape);
      else
        dialog.CancelButton->click();
      QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
    // The preview wrote this file while the dialog was open, so leaving without saving has to
    // delete it along with the reference bitmap.
    QVERIFY(!std::filesystem::exists(target));
    QVERIFY(!std::filesystem::exists(reference));
  }
}

void JpegPreviewDialogTest::LargePicturesOpenAtTheirMiddle() {
  codec_test::TempDir dir;
  const gdi::Bitmap large = codec_test::MakeGradient(1001, 649), small = codec_test::MakeGradient(400, 200);
  TSmartSaverJPGForm big(large, dir / "big.jpg");
  // Shown before FormShow, since the scroll bars have their final ranges only once the window is
  // laid out; a position set earlier would be cut to the range of that moment.
  big.show();
  big.FormShow();
  // The box shows 401 x 249 pixels of the picture, so half of the hidden rest is (1001 - 401) / 2
  // = 300 across and (649 - 249) / 2 = 200 down.
  QCOMPARE(big.ScrollBox1->horizontalScrollBar()->value(), (1001 - 401) / 2);
  QCOMPARE(big.ScrollBox1->verticalScrollBar()->value(), (649 - 249) / 2);
  TSmartSaverJPGForm little(small, dir / "small.jpg");
  little.show();
  little.FormShow();
  // The usual picture fits the box.
  QVERIFY(!little.ScrollBox1->horizontalScrollBar()->isVisible());
  QVERIFY(!little.ScrollBox1->verticalScrollBar()->isVisible());
  QCOMPARE(little.PreviewImage->pos(), QPoint(0, 0));
}

QTEST_MAIN(JpegPreviewDialogTest)
#include "jpeg_preview_dialog_uitest.moc"
