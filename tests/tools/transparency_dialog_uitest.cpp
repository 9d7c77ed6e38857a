// The opacity dialog offscreen: what it opens with, a choice applied at once to the whole
// text or to one segment, Cancel putting the old value back, and its place kept.
#include <QtTest>

#include "tools/transparency_dialog.h"

using namespace lwhirl;

namespace {

void Choose(TTransparenzForm& dialog, const QString& item) {
  const int index = dialog.TransComboBox->findText(item);
  QVERIFY(index >= 0);
  dialog.TransComboBox->setCurrentIndex(index);
  emit dialog.TransComboBox->activated(index);
}

// What the box shows: its item, or the text that no item equals.
QString Shown(const TTransparenzForm& dialog) {
  const QComboBox* box = dialog.TransComboBox;
  return box->currentIndex() >= 0 ? box->currentText() : box->placeholderText();
}

std::array<int, 11> Transparencies(const TVuzuDO& e) {
  std::array<int, 11> t{};
  for (int i = 0; i < 11; ++i) t[i] = e.Bevel.BevelSegments[i].SegmentTransparency;
  return t;
}

}  // namespace

class TransparencyDialogTest : public QObject {
  Q_OBJECT
 private slots:
  void TheWholeText();
  void OneSegment();
  void WhatItOpensWith_data();
  void WhatItOpensWith();
  void ThePlaceIsKept();
};

void TransparencyDialogTest::TheWholeText() {
  TVuzuDO e({0, 0, 200, 100});
  QVERIFY(!e.BevelOn());
  for (int i = 0; i < 11; ++i) e.Bevel.BevelSegments[i].SegmentTransparency = static_cast<std::uint8_t>(i * 5);
  int effect = 0, profile = 0;
  TTransparenzForm dialog(
      e, -1, nullptr, [&] { ++effect; }, [&] { ++profile; });
  // A flat bevel carries the text's opacity; the old value is segment 1's.
  QVERIFY(e.BevelOn());
  QVERIFY(dialog.TextMode());
  QCOMPARE(dialog.Label1->text(), QStringLiteral("Text &opacity"));
  QCOMPARE(Shown(dialog), QStringLiteral(" 95 %"));
  QCOMPARE(dialog.TransComboBox->currentIndex(), -1);

  Choose(dialog, QStringLiteral("100 %"));
  QCOMPARE(Transparencies(e), (std::array<int, 11>{}));
  Choose(dialog, QStringLiteral("  40 %"));
  for (int t : Transparencies(e)) QCOMPARE(t, 60);
  QCOMPARE(effect, 2);
  QCOMPARE(profile, 0);

  // Cancel sets all eleven to the old value of segment 1, though they differed before.
  dialog.CancelButton->click();
  for (int t : Transparencies(e)) QCOMPARE(t, 5);
  QCOMPARE(dialog.result(), int(QDialog::Rejected));
  QCOMPARE(effect, 3);
}

void TransparencyDialogTest::OneSegment() {
  TVuzuDO e({0, 0, 200, 100});
  e.Bevel.BevelSegments[3].SegmentTransparency = 20;
  int effect = 0, profile = 0;
  TTransparenzForm dialog(
      e, 3, nullptr, [&] { ++effect; }, [&] { ++profile; });
  QVERIFY(!dialog.TextMode());
  QVERIFY(!e.BevelOn());  // one segment needs no bevel switched on
  QCOMPARE(dialog.Label1->text(), QStringLiteral("Segment &opacity"));
  QCOMPARE(Shown(dialog), QStringLiteral(" 80 %"));
  Choose(dialog, QStringLiteral("   0 %"));
  std::array<int, 11> expected{};
  expected[3] = 100;
  QCOMPARE(Transparencies(e), expected);
  QCOMPARE(profile, 1);
  // Escape cancels as the button does.
  QTest::keyClick(&dialog, Qt::Key_Escape);
  QCOMPARE(int(e.Bevel.BevelSegments[3].SegmentTransparency), 20);
  QCOMPARE(profile, 2);
  QCOMPARE(effect, 0);
}

void TransparencyDialogTest::WhatItOpensWith_data() {
  QTest::addColumn<int>("transparency");
  QTest::addColumn<QString>("shown");
  QTest::addColumn<bool>("anItem");
  // The text is formatted three wide; the items below 100 % are four wide, so only a fully
  // opaque text finds its item and the others show their text alone.
  QTest::newRow("opaque") << 0 << "100 %" << true;
  QTest::newRow("30") << 30 << " 70 %" << false;
  QTest::newRow("transparent") << 100 << "  0 %" << false;
  QTest::newRow("between steps") << 25 << " 75 %" << false;
}

void TransparencyDialogTest::WhatItOpensWith() {
  QFETCH(int, transparency);
  QFETCH(QString, shown);
  QFETCH(bool, anItem);
  TVuzuDO e({0, 0, 200, 100});
  e.EnsureBevel();
  e.Bevel.BevelSegments[1].SegmentTransparency = static_cast<std::uint8_t>(transparency);
  TTransparenzForm dialog(e, -1, nullptr, {}, {});
  QCOMPARE(Shown(dialog), shown);
  QCOMPARE(dialog.TransComboBox->currentIndex() >= 0, anItem);
  QCOMPARE(dialog.TransComboBox->count(), 11);
}

void TransparencyDialogTest::ThePlaceIsKept() {
  QTemporaryDir dir;
  SettingsStore store(dir.filePath(QStringLiteral("settings.ini")).toStdString());
  TVuzuDO e({0, 0, 200, 100});
  {
    TTransparenzForm dialog(e, -1, &store, {}, {});
    dialog.move(123, 87);
    dialog.OkButton->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
  }
  QCOMPARE(store.ReadInteger("Transp", "Left", 0), 123);
  QCOMPARE(store.ReadInteger("Transp", "Top", 0), 87);
  TTransparenzForm again(e, -1, &store, {}, {});
  QCOMPARE(again.pos(), QPoint(123, 87));
}

QTEST_MAIN(TransparencyDialogTest)
#include "transparency_dialog_uitest.moc"
