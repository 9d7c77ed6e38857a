// The Text page in the window, offscreen: what it shows of the engine, the boxes and buttons
// and what they set (typed values kept inside their ranges, text that is no number refused),
// the seeds, the size box's fixed-size request, the memo with its delayed render, the metafile
// question and the font that is not installed.
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>

#include "app/texts.h"
#include "engine/parameters.h"
#include "app/program_resources.h"
#include "pages_fixture.h"
#include "styles/presets.h"
#include "styles/text_panel.h"

using namespace lwhirl;
using namespace lwhirl::testing;

// The page is driven from both ends. Some tests set engine fields, call RefreshPanels and read the
// widgets; others click, choose or type in the widgets and read the engine through E(). Qt Test
// calls init and cleanup around each test function and each data row, so no test sees the values
// another one left. The fixture opens the windows, collects the messages they raise and holds the
// answers given to questions.
class TextPanelTest : public QObject {
  Q_OBJECT

 private:
  // Declared before form_, so the fixture outlives the window it opened even when the members are
  // destroyed without cleanup.
  std::unique_ptr<PagesFixture> fx_;
  std::unique_ptr<TForm1> form_;
  // Not owned here. It comes from form_, so it is valid only until form_ is reset, and init has to
  // fetch it again.
  TTextPanel* page_ = nullptr;

  // The engine of the window in form_. A test that opens a second window must ask that window for
  // its own engine.
  TVuzuDO& E() { return form_->Engine(); }

  // Typing into the memo as the user does, with the focus in it.
  void TypeInMemo(const QString& text) {
    page_->FontTextMemo->setFocus();
    // The tests count on appending: "ix" typed after "Whirl" has to give "Whirlix", wherever the
    // cursor stood before.
    page_->FontTextMemo->moveCursor(QTextCursor::End);
    QTest::keyClicks(page_->FontTextMemo, text);
  }

 private slots:
  void init() {
    // The library's pictures in the lists, as the program opens it; the documents folder of
    // the test's own.
    OpenProgramResources();
    fx_ = std::make_unique<PagesFixture>();
    // The variable holds for the whole process, so it is set to the new fixture's folder before
    // each window is made.
    qputenv("HOME", fx_->Folder().path().toUtf8());
    form_ = fx_->FormOn(texts::TextPage);
    // The cast gives null for a panel of another type. The check below then fails init, and Qt
    // Test skips the test function instead of running it on a null page.
    page_ = qobject_cast<TTextPanel*>(form_->PagePanel(texts::TextPage));
    QVERIFY(page_);
  }
  void cleanup() {
    // The window goes first, while the fixture that opened it still exists.
    form_.reset();
    fx_.reset();
  }

  void showsTheEngine() {
    E().LogFont.lfWeight = 400;
    E().LogFont.lfItalic = 1;
    // The low bits carry the alignment: the left button sets 0x810, the right one 0x812.
    E().TextFormat = 0x812;
    E().HorizontalSpace = -5;
    E().VerticalSpace = 7;
    E().HochTief = 15;
    E().Kipp = 30;
    E().Text = "Two\r\nlines";
    // Fields written straight into the engine reach the widgets only through this refresh.
    form_->RefreshPanels(false);
    QVERIFY(!page_->FontBoldSpeedButton->isChecked());
    QVERIFY(page_->FontItalicSpeedButton->isChecked());
    QVERIFY(page_->FontRightSpeedButton->isChecked());
    QVERIFY(!page_->FontCenterSpeedButton->isChecked());
    // An equal item is selected; a value between the items shows as the box's text.
    QCOMPARE(page_->FontHorizontalSpaceComboBox->currentIndex(), 3);
    QCOMPARE(page_->FontHorizontalSpaceComboBox->currentText(), QString(" -5"));
    // 7 is not among the items, so no row is selected and the value stands as text, padded to
    // three characters like the items.
    QCOMPARE(page_->FontVerticalSpaceComboBox->currentIndex(), -1);
    QCOMPARE(page_->FontVerticalSpaceComboBox->currentText(), QString("  7"));
    QCOMPARE(page_->FontHochTiefComboBox->currentText(), QString(" 15"));
    QCOMPARE(page_->FontKippComboBox->currentText(), QString(" 30 \u00b0"));
    // The engine separates lines with CR LF, the memo with LF alone.
    QCOMPARE(page_->FontTextMemo->toPlainText(), QString("Two\nlines"));
    QVERIFY(page_->FontVerticalSpaceComboBox->isEnabled());
    QVERIFY(page_->FontTextMemo->font().italic());
    QCOMPARE(page_->FontComboBox->currentText(), QString("Arial"));
  }

  // Each row names a box by its object name, the text typed, the engine field and the value
  // expected there. The rows show the ranges: spacing -100 to 100, jump 0 to 100, tilt 0 to 90. So
  // 500 ends as 100, -7 as 0 and 200 as 90.
  void theBoxesSetTheEngineInsideTheirRanges_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("value");
    QTest::newRow("spacing item") << "FontHorizontalSpaceComboBox"
                                  << "-15"
                                  << "HorizontalSpace" << -15;
    QTest::newRow("spacing past the top") << "FontHorizontalSpaceComboBox"
                                          << "500"
                                          << "HorizontalSpace" << 100;
    QTest::newRow("line spacing below") << "FontVerticalSpaceComboBox"
                                        << "-999"
                                        << "VerticalSpace" << -100;
    QTest::newRow("jump negative") << "FontHochTiefComboBox"
                                   << "-7"
                                   << "HochTief" << 0;
    QTest::newRow("jump past the top") << "FontHochTiefComboBox"
                                       << "250"
                                       << "HochTief" << 100;
    // The degree sign after the number is accepted, as the box's own items carry it.
    QTest::newRow("tilt with its unit") << "FontKippComboBox"
                                        << "45 \u00b0"
                                        << "Kipp" << 45;
    QTest::newRow("tilt past the top") << "FontKippComboBox"
                                       << "200"
                                       << "Kipp" << 90;
  }
  void theBoxesSetTheEngineInsideTheirRanges() {
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, field);
    QFETCH(int, value);
    // Two lines are needed because the line spacing box is disabled while the text has only one.
    E().Text = "One\r\ntwo";
    form_->RefreshPanels(false);
    auto* combo = page_->findChild<QComboBox*>(box);
    QVERIFY(combo);
    TypeInto(combo, typed);
    // Reading the field by its name lets one test body serve all the rows.
    QCOMPARE(QString::fromStdString(GetParameter(E(), field.toStdString())), QString::number(value));
    // A number out of range is corrected silently; only text without a number raises a message.
    QVERIFY(fx_->messages.empty());
  }

  void textWithoutDigitsIsRefused() {
    const std::int32_t kipp = E().Kipp;
    // This only leaves a pending 12 in the tilt box. If the refused jump value did not stop the
    // page from applying the remaining boxes, the 12 would reach the engine.
    page_->FontKippComboBox->setEditText("12");
    TypeInto(page_->FontHochTiefComboBox, "abc");
    QVERIFY(fx_->AskedAbout("'abc' is not a valid integer value"));
    // The boxes after it are not applied.
    QCOMPARE(E().Kipp, kipp);
  }

  void theSeedButtonsDrawNewSeedsAndKeepTheValues() {
    Choose(page_->FontHochTiefComboBox, "20");
    Choose(page_->FontKippComboBox, "10 \u00b0");
    // Taken after both values are set, so that only the button clicks can account for a different
    // seed.
    const std::int32_t hochTiefSeed = E().HochTiefSeed, kippSeed = E().KippSeed;
    page_->HochTiefSpeedButton->click();
    QCOMPARE(E().HochTief, 20);
    QVERIFY(E().HochTiefSeed != hochTiefSeed);
    QCOMPARE(E().KippSeed, kippSeed);
    page_->KippSpeedButton->click();
    QCOMPARE(E().Kipp, 10);
    QVERIFY(E().KippSeed != kippSeed);
    // A style button keeps both seeds.
    const std::int32_t seeds[] = {E().HochTiefSeed, E().KippSeed};
    page_->FontBoldSpeedButton->click();
    QCOMPARE(E().HochTiefSeed, seeds[0]);
    QCOMPARE(E().KippSeed, seeds[1]);
  }

  void theStyleAndAlignmentButtons() {
    // The window starts with a bold face, so the first click switches bold off and leaves the
    // regular weight, 400.
    page_->FontBoldSpeedButton->click();
    QCOMPARE(E().LogFont.lfWeight, 400);
    page_->FontUnderlineSpeedButton->click();
    QCOMPARE(int(E().LogFont.lfUnderline), 1);
    page_->FontLeftSpeedButton->click();
    QCOMPARE(int(E().TextFormat), 0x810);
    QVERIFY(!page_->FontCenterSpeedButton->isChecked());
    page_->FontRightSpeedButton->click();
    QCOMPARE(int(E().TextFormat), 0x812);
    QVERIFY(page_->FontTextMemo->font().underline());
    QVERIFY(!page_->FontTextMemo->font().bold());
  }

  void aFontOfTheList() {
    const int entry = page_->FontComboBox->findText("Courier New");
    QVERIFY(entry >= 0);
    Choose(page_->FontComboBox, "Courier New");
    QCOMPARE(E().LogFont.FaceName(), std::string("Courier New"));
    // The item's data holds the pitch and family above its low eight bits, hence the shift.
    QCOMPARE(int(E().LogFont.lfPitchAndFamily), page_->FontComboBox->itemData(entry).toInt() >> 8);
    QCOMPARE(page_->FontComboBox->toolTip(), QString("Courier New"));
  }

  void aFontThatIsNotInstalled() {
    E().LogFont.SetFaceName("Nonesuch Grotesk");
    form_->RefreshPanels(false);
    // No row is selected for a face the list lacks, so applying the page must not take the face
    // from the box; the italic click below proves that.
    QCOMPARE(page_->FontComboBox->currentIndex(), -1);
    const QString message = QString("Font \u00bbNonesuch Grotesk\u00ab not found.");
    QCOMPARE(form_->StatusBar->SimpleText(), message);
    QCOMPARE(form_->windowTitle(), message);
    // A change elsewhere on the page keeps the face.
    page_->FontItalicSpeedButton->click();
    QCOMPARE(E().LogFont.FaceName(), std::string("Nonesuch Grotesk"));
  }

  void theSizeBoxRequestsAFixedSize() {
    // Bent text: a size records the guide lines for undo first.
    styles::ApplyGuidePreset(form_->Session(), 5, false);
    form_->RecalcAndRender();
    QVERIFY(!E().IsUndeformed());
    Choose(page_->FontSizeComboBox, " 48");
    QCOMPARE(int(E().UndoKind), 13);
    // The layout took the request; the box keeps its size for that layout only.
    QCOMPARE(page_->FontSizeComboBox->currentText(), QString(" 48"));
    QVERIFY(!page_->SizeMarked());
    // y grows downwards, so bottom minus top is positive. For the 48 requested, any height from 41
    // to 55 passes.
    const int height = E().GuidePoints[GuideBottom][0].y - E().GuidePoints[GuideTop][0].y;
    QVERIFY2(height > 40 && height < 56, qPrintable(QString::number(height)));
    form_->RecalcAndRender();
    QCOMPARE(page_->FontSizeComboBox->currentText(), QString("Auto"));

    // "Auto" with plain guide lines puts them back to preset 0.
    E().SetGuidesAutomatic();
    form_->RecalcAndRender();
    // A style number set by hand while the lines are plain, so that the return to 0 can only come
    // from choosing "Auto".
    E().GuideStyle = 7;
    Choose(page_->FontSizeComboBox, "Auto");
    QCOMPARE(E().GuideStyle, 0);
  }

  void typingRendersOnceAfterAPause() {
    const std::string before = E().Text;
    TypeInMemo("ix");
    QCOMPARE(E().Text, before + "ix");
    QVERIFY(form_->Session().Boxes.MemoModified);
    QCOMPARE(form_->Session().Boxes.Memo, before + "ix");
    // Nothing is rendered while typing; the timer renders once the typing paused.
    const gdi::Bitmap shown = form_->EffectPicture();
    // The wait runs the event loop, so the render timer could fire here; its delay has to be
    // longer than these 100 ms.
    QTest::qWait(100);
    QVERIFY(std::equal(shown.Bits(), shown.Bits() + shown.ByteSize(), form_->EffectPicture().Bits()));
    QTRY_VERIFY_WITH_TIMEOUT(!std::equal(shown.Bits(), shown.Bits() + shown.ByteSize(), form_->EffectPicture().Bits()),
                             2000);
  }

  void blankMemoKeepsTheTextAndOneLineDisablesLineSpacing() {
    page_->FontTextMemo->setFocus();
    page_->FontTextMemo->selectAll();
    // The first space replaces the selected text, so the memo is blank while the engine keeps its
    // last text.
    QTest::keyClicks(page_->FontTextMemo, "   ");
    QCOMPARE(E().Text, std::string("Whirl"));
    // The memo now holds three spaces and "Hi"; the engine gets it without the blanks around it.
    QTest::keyClicks(page_->FontTextMemo, "Hi");
    QCOMPARE(E().Text, std::string("Hi"));
    QVERIFY(!page_->FontVerticalSpaceComboBox->isEnabled());
    QTest::keyClick(page_->FontTextMemo, Qt::Key_Return);
    QVERIFY(!page_->FontVerticalSpaceComboBox->isEnabled());  // a break at the end opens no line
    QTest::keyClicks(page_->FontTextMemo, "there ");
    QVERIFY(page_->FontVerticalSpaceComboBox->isEnabled());
    QCOMPARE(E().Text, std::string("Hi\r\nthere"));
  }

  void textTheEnginesCodePageLacksIsRefused() {
    // Pasted, as keys of other scripts are not typed by the test's keyboard.
    page_->FontTextMemo->setFocus();
    page_->FontTextMemo->moveCursor(QTextCursor::End);
    page_->FontTextMemo->insertPlainText(QString::fromUtf8("\u4e2d"));
    // U+4E2D has no place in Windows-1252. The refusal also takes the character out of the memo
    // again, so memo and engine stay equal.
    QVERIFY(fx_->AskedAbout("Windows-1252"));
    QCOMPARE(page_->FontTextMemo->toPlainText(), QString("Whirl"));
    QCOMPARE(E().Text, std::string("Whirl"));
    // The code page's own letters pass, as the engine keeps them.
    page_->FontTextMemo->insertPlainText(QString::fromUtf8("\u00e9"));
    // The letter is a single byte in the engine's string, 0xE9, not its two-byte UTF-8 form.
    QCOMPARE(E().Text, std::string("Whirl\xe9"));
  }

  void typingOverAMetafileAsksOnce() {
    E().WmfMode = 2;
    E().Text.clear();
    form_->RefreshPanels(false);
    // With No the typed letter is dropped and the metafile stays; with Yes, further down, the mode
    // goes to 0 and the letter becomes the text.
    fx_->answers = {MessageResult::No};
    TypeInMemo("A");
    QVERIFY(fx_->AskedAbout("Do you want to edit a text instead of the WMF graphic now?"));
    QCOMPARE(fx_->messages.size(), std::size_t{1});
    QCOMPARE(page_->FontTextMemo->toPlainText(), QString());
    QCOMPARE(int(E().WmfMode), 2);
    fx_->answers = {MessageResult::Yes};
    TypeInMemo("B");
    QCOMPARE(int(E().WmfMode), 0);
    QCOMPARE(E().Text, std::string("B"));
  }

  void theOpacityButtonOpensTheDialogForTheWholeText() {
    // The click below does not return while the modal dialog is open, so the dialog's handling is
    // queued beforehand and runs in the dialog's own event loop.
    QTimer::singleShot(0, [] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      QVERIFY(dialog);
      auto* box = dialog->findChild<QComboBox*>("TransComboBox");
      Choose(box, "  60 %");
      dialog->accept();
    });
    page_->TextTransparenzSpeedButton->click();
    QVERIFY(E().BevelOn());
    // The dialog takes opacity, the segments store transparency: 60 % opaque is 100 - 60 = 40.
    for (const TBevelSegment& s : E().Bevel.BevelSegments) QCOMPARE(int(s.SegmentTransparency), 40);
  }

  // Values typed past the boxes' items are saved and read back as they were set.
  void extremeValuesSurviveADocument() {
    // With a single line the line spacing box would be disabled and could not take its value.
    E().Text = "Two\r\nlines";
    form_->RefreshPanels(false);
    TypeInto(page_->FontHorizontalSpaceComboBox, "-300");
    TypeInto(page_->FontVerticalSpaceComboBox, "300");
    TypeInto(page_->FontHochTiefComboBox, "1000");
    TypeInto(page_->FontKippComboBox, "95");
    page_->FontUnderlineSpeedButton->click();
    const std::string path = fx_->Doc("extreme.lwh");
    // The path has to be with the fixture before the save menu runs.
    fx_->SaveAs(path);
    form_->SaveMenuClick(true);
    QVERIFY(!form_->Modified());
    const gdi::Bitmap saved = form_->EffectPicture();

    // A second window on the same fixture, so messages from saving and from opening both land in
    // the list checked below.
    auto again = fx_->FormOn(texts::TextPage);
    again->OpenDocumentFile(path);
    QVERIFY2(fx_->messages.empty(), fx_->messages.empty() ? "" : fx_->messages.front().c_str());
    auto* page = qobject_cast<TTextPanel*>(again->PagePanel(texts::TextPage));
    QCOMPARE(again->Engine().HorizontalSpace, -100);
    QCOMPARE(again->Engine().VerticalSpace, 100);
    QCOMPARE(again->Engine().HochTief, 100);
    QCOMPARE(again->Engine().Kipp, 90);
    // Four characters already fill the field, so no padding is added, unlike " -5".
    QCOMPARE(page->FontHorizontalSpaceComboBox->currentText(), QString("-100"));
    QCOMPARE(page->FontKippComboBox->currentText(), QString(" 90 \u00b0"));
    QVERIFY(page->FontUnderlineSpeedButton->isChecked());
    QCOMPARE(page->FontTextMemo->toPlainText(), QString("Two\nlines"));
    const gdi::Bitmap& reopened = again->EffectPicture();
    // The width is compared first, so a picture of another width fails here before its bytes are
    // compared.
    QCOMPARE(reopened.Width(), saved.Width());
    QVERIFY(std::equal(saved.Bits(), saved.Bits() + saved.ByteSize(), reopened.Bits()));
  }
};

// Supplies main with the application object and runs the private slots as tests. The generated
// source is included after it because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TextPanelTest)
#include "text_panel_uitest.moc"
