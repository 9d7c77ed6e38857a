// The print dialog offscreen: printing into a PDF file puts the picture at the margins and
// size asked (the page rendered again by poppler), the layout is kept in the engine, and the
// preview drags and steps.
#include <QMouseEvent>
#include <QProcess>
#include <QtTest>

#include "../codecs/codec_fixtures.h"
#include "files/print_dialog.h"

using namespace lwhirl;

namespace {

// The box of the pixels that are not white in a rendered page.
QRect InkBox(const QImage& page) {
  int left = page.width(), top = page.height(), right = -1, bottom = -1;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x)
      if (qGray(page.pixel(x, y)) < 200) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  return QRect(QPoint(left, top), QPoint(right, bottom));
}

// The first page at 254 dots per inch: ten pixels to the millimetre.
QImage RenderPage(const std::string& pdf, const std::string& prefix) {
  if (QProcess::execute("pdftoppm", {"-r", "254", "-png", "-singlefile", QString::fromStdString(pdf),
                                     QString::fromStdString(prefix)}) != 0)
    return {};
  return QImage(QString::fromStdString(prefix + ".png"));
}

void Send(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
  QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                held, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

}  // namespace

class PrintDialogTest : public QObject {
  Q_OBJECT
 private slots:
  void PrintsToPdfAtTheLayout_data();
  void PrintsToPdfAtTheLayout();
  void PreviewDragAndSteps();
};

void PrintDialogTest::PrintsToPdfAtTheLayout_data() {
  QTest::addColumn<int>("options");
  QTest::addColumn<bool>("landscape");
  QTest::addColumn<QRect>("millimetres");  // left, top, width, height on the page
  QTest::newRow("fresh layout, portrait") << 3 << false << QRect(10, 10, 106, 53);
  QTest::newRow("full page keeping the proportions, centred, landscape") << 14 << true << QRect(0, 31, 297, 148);
}

void PrintDialogTest::PrintsToPdfAtTheLayout() {
  QFETCH(int, options);
  QFETCH(bool, landscape);
  QFETCH(QRect, millimetres);
  codec_test::TempDir dir;
  TVuzuDO engine({0, 0, 400, 200});
  engine.Print.PrintOptions = options;
  gdi::Bitmap picture(400, 200);
  picture.Fill(gdi::Rgb(0, 0, 160));
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(dir / "page.pdf"));
  printer.setPageSize(QPageSize(QPageSize::A4));
  int removed = 0;
  TPrintForm dialog(engine, picture, [&] { ++removed; }, nullptr, &printer);
  if (landscape) dialog.LandscapeRadioButton->click();
  QCOMPARE(dialog.Editor().PageWidth(), landscape ? 297 : 210);
  dialog.PrintButton->click();
  QCOMPARE(dialog.result(), int(QDialog::Accepted));
  QCOMPARE(removed, 1);
  QCOMPARE(engine.Print.PrintLeft, millimetres.left());
  QCOMPARE(engine.Print.PrintWidth, millimetres.width());
  QCOMPARE(engine.Print.PrintOptions, options);

  const QImage page = RenderPage(dir / "page.pdf", dir / "page");
  QVERIFY2(!page.isNull(), "pdftoppm did not render the page");
  const QSize a4 = landscape ? QSize(2970, 2100) : QSize(2100, 2970);
  QVERIFY(std::abs(page.width() - a4.width()) <= 1 && std::abs(page.height() - a4.height()) <= 1);
  const QRect ink = InkBox(page);
  const QRect expected(millimetres.left() * 10, millimetres.top() * 10, millimetres.width() * 10,
                       millimetres.height() * 10);
  QVERIFY2(std::abs(ink.left() - expected.left()) <= 3 && std::abs(ink.top() - expected.top()) <= 3 &&
               std::abs(ink.right() - expected.right()) <= 3 && std::abs(ink.bottom() - expected.bottom()) <= 3,
           qPrintable(QStringLiteral("ink %1,%2 %3x%4").arg(ink.left()).arg(ink.top()).arg(ink.width()).arg(ink.height())));

  // Reopened for the same effect, the dialog shows the layout of the last print.
  TPrintForm again(engine, picture, {}, nullptr, &printer);
  QCOMPARE(again.LeftEdit->text(), QString::number(millimetres.left()));
  QCOMPARE(again.WidthEdit->text(), QString::number(millimetres.width()));
}

void PrintDialogTest::PreviewDragAndSteps() {
  codec_test::TempDir dir;
  TVuzuDO engine({0, 0, 400, 200});
  engine.Print.PrintOptions = 1 | 8;  // portrait, centred
  gdi::Bitmap picture(400, 200);
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setPageSize(QPageSize(QPageSize::A4));
  TPrintForm dialog(engine, picture, {}, nullptr, &printer);
  dialog.show();
  QVERIFY(!dialog.LeftEdit->isEnabled());  // centred
  QCOMPARE(dialog.LeftEdit->text(), QStringLiteral("52"));

  // A drag beyond the page holds the pointer to the page's edge.
  QWidget* preview = dialog.PreviewImage;
  const QPoint from(preview->width() / 2, preview->height() / 2);
  Send(preview, QEvent::MouseButtonPress, from, Qt::LeftButton);
  QVERIFY(!dialog.CenterCheckBox->isChecked());
  Send(preview, QEvent::MouseMove, from + QPoint(-1000, 0), Qt::LeftButton);
  Send(preview, QEvent::MouseButtonRelease, from + QPoint(-1000, 0), Qt::NoButton);
  const int x0 = dialog.Editor().PreviewToMmX(from.x(), preview->width());
  QCOMPARE(dialog.LeftEdit->text(), QString::number(52 - x0));
  QVERIFY(dialog.LeftEdit->isEnabled());

  // Three steps up make 106 mm wide 182 mm (127, 152, 182); a typed width keeps the proportions.
  for (int i = 0; i < 3; ++i) dialog.PlusSpeedButton->click();
  QCOMPARE(dialog.WidthEdit->text(), QStringLiteral("182"));
  dialog.AspectCheckBox->click();
  QVERIFY(dialog.AspectCheckBox->isChecked());
  dialog.WidthEdit->clear();
  QTest::keyClicks(dialog.WidthEdit, "100");
  QCOMPARE(dialog.HeightEdit->text(), QStringLiteral("50"));
}

QTEST_MAIN(PrintDialogTest)
#include "print_dialog_uitest.moc"
