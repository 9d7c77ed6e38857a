// The bevel profile editor in the window offscreen, driven by the mouse and its popup menu,
// each change undone from the Edit menu; and an effect set by hand on the pages, saved and
// opened again.
#include <QLineEdit>
#include <QTest>

#include "files/open_save_dialog.h"
#include "pages_fixture.h"
#include "styles/bevel_panel.h"
#include "styles/deform_panel.h"
#include "styles/frame_panel.h"
#include "styles/outline_panel.h"
#include "styles/shadow_panel.h"
#include "tools/utils.h"

using namespace lwhirl;
using testing::PagesFixture;

namespace {

// Where point i of the profile lies in the editor's picture.
QPoint PointAt(TBevelPanel* page, int i) {
  // This reads the engine's profile at the moment of the call, so the position must be asked for
  // again after an edit. The cast needs the page to sit in a TForm1 window.
  const TBevelGroup& bevel = static_cast<TForm1*>(page->window())->Engine().Bevel;
  // Profile values are thousandths of the picture, Y counted downwards: at 300 x 200 a point with
  // X 500 and Y 250 lies at (150, 50).
  const gdi::Point p = styles::BevelPointPosition(bevel, i, page->BevelSegmentsImage->width(), page->BevelSegmentsImage->height());
  return {p.x, p.y};
}

}  // namespace

// The tests call handlers directly where a native menu or dialog would come up, and send real
// mouse events to the picture. They then compare the engine's records with what the page shows.
class BevelEditorTest : public QObject {
  Q_OBJECT

 private:
  // QtTest runs init() and cleanup() around each test function, so dialog answers, messages and
  // files of one test do not reach the next.
  std::unique_ptr<PagesFixture> fixture_;

  // Brings the form to a known start: the bevel page open, a profile of one segment and the editor
  // in view. The segment counts in the tests build on that one segment.
  TBevelPanel* Editor(TForm1& form) {
    auto* page = PagesFixture::Page<TBevelPanel>(form, texts::BevelPage);
    page->BevelListBoxClick(4);  // one convex segment from mid height to the top
    // The button is a toggle, and a second click would bring the list back, so this expects it to
    // be up.
    page->BevelprofileSpeedButton->click();
    // Pending layout and paint events run here, because the tests compute their mouse positions
    // from the picture's width and height.
    QCoreApplication::processEvents();
    return page;
  }

 private slots:
  void init() { fixture_ = std::make_unique<PagesFixture>(); }
  void cleanup() { fixture_.reset(); }

  void theEditorShowsInPlaceOfTheList() {
    auto form = fixture_->Form();
    TBevelPanel* page = Editor(*form);
    QVERIFY(page->BevelSegmentsImage->isVisible());
    QVERIFY(!page->BevelListBox->isVisible());
    QCOMPARE(form->ShortHelpPopup()->Context(), 74);
    QCOMPARE(page->LeftBevelImage->width(), 41);
    // The profile's handle is drawn where the point lies.
    const QPoint last = PointAt(page, 1);
    // The profile ends at the right edge and at the top, so the sample is taken 3 pixels further
    // in and 1 down, where the handle's green is inside the picture.
    QCOMPARE(page->BevelSegmentsImage->Shown().pixelColor(last.x() - 3, last.y() + 1), QColor(0, 255, 0));
    page->BevelprofileSpeedButton->click();
    QVERIFY(page->BevelListBox->isVisible());
    // The list returns with no row selected, not with row 4, whose profile Editor() applied.
    QCOMPARE(page->BevelListBox->currentRow(), -1);
    // Leaving expert mode brings the list back.
    page->BevelprofileSpeedButton->click();
    // The editor was opened again just before, so this click has to close it: the button must come
    // up by itself and the list return.
    form->ToolButton("ProfiSpeedButton")->click();
    QVERIFY(!page->BevelprofileSpeedButton->isChecked());
    QVERIFY(page->BevelListBox->isVisible());
  }

  void ctrlClickAddsAPointAndUndoRemovesIt() {
    auto form = fixture_->Form();
    TBevelPanel* page = Editor(*form);
    // A reference to the engine's own group, so it shows each edit and undo without being fetched
    // again.
    TBevelGroup& b = form->Engine().Bevel;
    QCOMPARE(int(b.BevelSegmentCount), 1);
    // Half the width is about X 500, strictly inside the only segment, which runs from 0 to 1000.
    // A click on a segment's end would add nothing.
    const QPoint middle(page->BevelSegmentsImage->width() / 2, page->BevelSegmentsImage->height() / 4);
    QTest::mouseClick(page->BevelSegmentsImage, Qt::LeftButton, Qt::ControlModifier, middle);
    QCOMPARE(int(b.BevelSegmentCount), 2);
    QCOMPARE(int(b.BevelSegments[1].SegmentShape), 3);  // the split segment's shape
    // The new point takes index 1, and the old end moves up to index 2 with its X unchanged.
    QCOMPARE(b.BevelSegments[2].X, 1000);
    form->UndoMenuClick();
    QCOMPARE(int(b.BevelSegmentCount), 1);
    // The count alone would not show that the records moved back: index 1 must hold the far edge
    // again, not the added point near 500.
    QCOMPARE(b.BevelSegments[1].X, 1000);
    // The editor shows the profile as undone: one handle.
    form->UndoMenuClick();
    // The second undo takes back the first, so the added point returns and the count goes from 1
    // to 2.
    QCOMPARE(int(b.BevelSegmentCount), 2);
  }

  void aDraggedPointMovesBetweenItsNeighboursAndUndoes() {
    auto form = fixture_->Form();
    TBevelPanel* page = Editor(*form);
    TBevelGroup& b = form->Engine().Bevel;
    // Two segments to drag between: the popup's "Add new segment", then a click.
    const int W = page->BevelSegmentsImage->width(), H = page->BevelSegmentsImage->height();
    // After this menu entry a plain left click adds a point, which otherwise takes Ctrl.
    page->BevelAddSegmentMenuClick();
    QTest::mouseClick(page->BevelSegmentsImage, Qt::LeftButton, Qt::NoModifier, QPoint(W / 2, H / 2));
    QCOMPARE(int(b.BevelSegmentCount), 2);
    // A copy, because the drag changes this record in place and the undo is checked against the
    // old values.
    const TBevelSegment before = b.BevelSegments[1];
    const QPoint from = PointAt(page, 1);
    QTest::mousePress(page->BevelSegmentsImage, Qt::LeftButton, Qt::NoModifier, from);
    // The number is that of the held point, and 0 means that none is held. Point 0 is the fixed
    // start of the profile, so the two meanings do not clash.
    QCOMPARE(page->DraggedPoint(), 1);
    // The mouse is 40 pixels below the picture, but the point is held at the lower edge, hence
    // 100% in the status bar. A quarter of the width gives the 25%.
    QTest::mouseMove(page->BevelSegmentsImage, QPoint(W / 4, H + 40));
    QCOMPARE(form->StatusBar->Panel(1), QString("Point 1, 25%, 100%"));
    // Past the next point's X it stops there.
    QTest::mouseMove(page->BevelSegmentsImage, QPoint(W + 50, 10));
    QTest::mouseRelease(page->BevelSegmentsImage, Qt::LeftButton, Qt::NoModifier, QPoint(W + 50, 10));
    QCOMPARE(page->DraggedPoint(), 0);
    // The next point is the profile's end at X 1000. Both may share the same X, so the limit is
    // the neighbour's own position and not one step before it.
    QCOMPARE(b.BevelSegments[1].X, 1000);
    // The height is inside the picture and is taken as it is: 10 pixels of 200, for example, give
    // Y 50.
    QCOMPARE(b.BevelSegments[1].Y, ScaleRound(1000, 10, H));
    QCOMPARE(form->Engine().UndoKind, std::uint8_t{9});
    // One undo covers the whole drag: it goes back to the position before the press, not to the
    // stop at 25% on the way.
    form->UndoMenuClick();
    QCOMPARE(b.BevelSegments[1].X, before.X);
    QCOMPARE(b.BevelSegments[1].Y, before.Y);
  }

  void deletingAPointThroughThePopupAndUndoingIt() {
    auto form = fixture_->Form();
    TBevelPanel* page = Editor(*form);
    TBevelGroup& b = form->Engine().Bevel;
    const int W = page->BevelSegmentsImage->width(), H = page->BevelSegmentsImage->height();
    // The two clicks split the profile at a third and at two thirds of the width, giving points
    // near X 333 and 667 before the end at 1000.
    QTest::mouseClick(page->BevelSegmentsImage, Qt::LeftButton, Qt::ControlModifier, QPoint(W / 3, H / 3));
    QTest::mouseClick(page->BevelSegmentsImage, Qt::LeftButton, Qt::ControlModifier, QPoint(2 * W / 3, H / 3));
    QCOMPARE(int(b.BevelSegmentCount), 3);
    // Copied now, since the deletion moves this record to index 1.
    const TBevelSegment second = b.BevelSegments[2];
    // The right button on the first point, then "Delete segment".
    const QPoint point = PointAt(page, 1);
    QTest::mousePress(page->BevelSegmentsImage, Qt::RightButton, Qt::NoModifier, point);
    QTest::mouseRelease(page->BevelSegmentsImage, Qt::RightButton, Qt::NoModifier, point);
    // The menu is prepared by a direct call at a place 2 pixels beside the point, which still
    // counts as a hit: the limit is under 5 pixels.
    page->BevelSegmentsPopupMenuPopup(TBevelPanel::ProfilePicture, point + QPoint(2, 0));
    QVERIFY(page->MenuItems[1]->isVisible());
    page->BevelPopupMenuClick(1);
    QCOMPARE(int(b.BevelSegmentCount), 2);
    // The point near 667 has moved down to index 1. Had the wrong point been deleted, the one near
    // 333 would still be here.
    QCOMPARE(b.BevelSegments[1].X, second.X);
    form->UndoMenuClick();
    QCOMPARE(int(b.BevelSegmentCount), 3);
    QCOMPARE(b.BevelSegments[2].X, second.X);
  }

  void thePopupGivesASegmentItsShapeFillAndColour() {
    auto form = fixture_->Form();
    TBevelPanel* page = Editor(*form);
    TBevelGroup& b = form->Engine().Bevel;
    const int W = page->BevelSegmentsImage->width();
    // Only x decides which segment is meant, so any height will do as long as x is strictly
    // between the segment's ends.
    const QPoint inside(W / 2, 10);
    page->BevelSegmentsPopupMenuPopup(TBevelPanel::ProfilePicture, inside);
    QVERIFY(page->MenuItems[5]->isChecked());  // convex
    QVERIFY(page->MenuItems[7]->isChecked());  // the letter's surface
    // The menu shows opacity, while the record holds transparency: 0 there reads as 100 % here.
    QCOMPARE(page->MenuItems[11]->text(), QString("&Opacity...\t(100 %)"));
    page->BevelPopupMenuClick(4);
    QCOMPARE(int(b.BevelSegments[1].SegmentShape), 2);
    // The answer must be in place before the menu click, which asks for the colour and uses the
    // reply at once.
    PagesFixture::AnswerColorDialog(*form, QColor(200, 100, 50));
    page->BevelPopupMenuClick(9);
    QCOMPARE(int(b.BevelSegments[1].SegmentFill), 2);
    QCOMPARE(b.BevelSegments[1].SegmentColor, gdi::Rgb(200, 100, 50));
    // Four pixels above the lower edge is below the profile's line, where the segment's own fill
    // is drawn.
    const QPoint zone(W / 2, page->BevelSegmentsImage->height() - 4);
    QCOMPARE(page->BevelSegmentsImage->Shown().pixelColor(zone), QColor(200, 100, 50));
    // A cancelled colour makes the segment white.
    PagesFixture::AnswerColorDialog(*form, std::nullopt);
    page->BevelPopupMenuClick(9);
    QCOMPARE(b.BevelSegments[1].SegmentColor, gdi::Rgb(255, 255, 255));
    // Over the letter's sample only the opacity entry shows.
    page->BevelSegmentsPopupMenuPopup(TBevelPanel::RightPicture, QPoint(10, 10));
    QVERIFY(!page->MenuItems[0]->isVisible());
    QVERIFY(!page->MenuItems[4]->isVisible());
    QVERIFY(page->MenuItems[11]->isVisible());
    // The opacity entry opens the dialog for the segment under the mouse, and only that one.
    page->BevelSegmentsPopupMenuPopup(TBevelPanel::ProfilePicture, inside);
    // The menu click below does not return until the modal dialog is closed. The timer is
    // therefore started first and fires inside the dialog's own event loop.
    QTimer::singleShot(0, [] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      QVERIFY(dialog);
      auto* box = dialog->findChild<QComboBox*>("TransComboBox");
      // findText() matches the whole text by default, so the leading blanks belong to the entry.
      box->setCurrentIndex(box->findText("  30 %"));
      // Qt sends activated() for a user's choice only, not for setCurrentIndex(), so the signal is
      // sent by hand.
      emit box->activated(box->currentIndex());
      dialog->accept();
    });
    page->BevelPopupMenuClick(11);
    // An opacity of 30 % is stored as a transparency of 70. Record 0, which the menu over the
    // letter's sample stands for, must stay untouched.
    QCOMPARE(int(b.BevelSegments[1].SegmentTransparency), 70);
    QCOMPARE(int(b.BevelSegments[0].SegmentTransparency), 0);
  }

  void aRandomProfileShowsInTheEditorAndUndoes() {
    auto form = fixture_->Form();
    auto* page = PagesFixture::Page<TBevelPanel>(*form, texts::BevelPage);
    page->BevelListBoxClick(2);
    // A copy of the known profile, to compare with after the undo.
    const TBevelGroup before = form->Engine().Bevel;
    page->BevelRandomButton->click();
    QVERIFY(page->BevelprofileSpeedButton->isChecked());
    QVERIFY(page->BevelSegmentsImage->isVisible());
    const TBevelGroup& b = form->Engine().Bevel;
    // The profile differs from run to run, so only its rules are checked: one to five segments,
    // the last of them ending at the far edge, X 1000.
    QVERIFY(b.BevelSegmentCount >= 1 && b.BevelSegmentCount <= 5);
    QVERIFY(form->Engine().BevelOn());
    QCOMPARE(b.BevelSegments[b.BevelSegmentCount].X, 1000);
    form->UndoMenuClick();
    QCOMPARE(int(b.BevelSegmentCount), int(before.BevelSegmentCount));
    QCOMPARE(b.BevelSegments[1].X, before.BevelSegments[1].X);
  }

  // An effect set by hand on every page, saved, and opened in a new window: the same picture
  // and the same values on the pages.
  void anEffectSetByHandSavesAndOpensAgain() {
    const QString path = fixture_->Folder().filePath("by-hand.lwh");
    // This hook stands in for the user in the save dialog. The type is set before the file name,
    // and true means that the dialog was accepted.
    fixture_->runSaveDialog = [&](TSaveLWhirlDialog& dialog) {
      dialog.SetFilterIndex(1);
      dialog.TypeChanged(1);
      dialog.selectFile(path);
      return true;
    };
    auto form = fixture_->Form();
    auto* deform = PagesFixture::Page<TDeformPanel>(*form, texts::DeformPage);
    deform->GuideStyleListBoxClick(10, false);
    auto* outline = PagesFixture::Page<TOutlinePanel>(*form, texts::OutlinePage);
    outline->KindButtons[1]->click();
    outline->PointsRow->Track->setValue(9);
    outline->XRow->Plus->click();
    outline->YRow->Edit->setText("4");
    // QLineEdit::setText() clears the modified flag, so it is set again afterwards. No key was
    // pressed either, so the key handler is called by hand.
    outline->YRow->Edit->setModified(true);
    outline->OutlineEditKeyUp(outline->YRow->Edit);
    // Editor() replaces the whole profile, so the added point, the angle and the height have to be
    // set after it.
    TBevelPanel* bevel = Editor(*form);
    const int W = bevel->BevelSegmentsImage->width(), H = bevel->BevelSegmentsImage->height();
    QTest::mouseClick(bevel->BevelSegmentsImage, Qt::LeftButton, Qt::ControlModifier, QPoint(W / 3, H / 4));
    bevel->AngleRow->Track->setValue(60);
    bevel->HeightRow->Plus->click();
    auto* shadow = PagesFixture::Page<TShadowPanel>(*form, texts::ShadowPage);
    shadow->ShadowListBoxClick(1);
    shadow->ShadowSizeComboBox->lineEdit()->setText("150 %");
    shadow->ShadowComboBoxClick(shadow->ShadowSizeComboBox);
    auto* frame = PagesFixture::Page<TFramePanel>(*form, texts::FramePage);
    frame->FrameListBoxClick(2);
    frame->FrameBGSizeComboBox->lineEdit()->setText("25");
    frame->FrameBGComboBoxChange(true);
    // An empty list shows that the typed values were accepted without a message.
    QVERIFY(fixture_->messages.empty());

    form->SaveMenuClick(true);
    QVERIFY(QFile::exists(path));
    // Both windows are put on the same page and calculated anew before their pictures are
    // compared.
    form->PageControl1->setCurrentIndex(texts::StylePage);
    form->RecalcAndRender();
    const gdi::Bitmap picture = form->EffectPicture();
    const TVuzuDO& e = form->Engine();

    auto again = fixture_->Form();
    again->OpenDocumentFile(path.toStdString());
    again->PageControl1->setCurrentIndex(texts::StylePage);
    again->RecalcAndRender();
    QVERIFY(fixture_->messages.empty());
    const TVuzuDO& r = again->Engine();
    QVERIFY(again->EffectPicture() == picture);
    // The groups are compared byte by byte, so records beyond the segment count must come back
    // from the file as well. The guide points are lists and are compared by their contents
    // instead.
    QCOMPARE(std::memcmp(&r.Outline, &e.Outline, sizeof e.Outline), 0);
    QCOMPARE(std::memcmp(&r.Bevel, &e.Bevel, sizeof e.Bevel), 0);
    QCOMPARE(std::memcmp(&r.Shadow, &e.Shadow, sizeof e.Shadow), 0);
    QCOMPARE(std::memcmp(&r.Frame, &e.Frame, sizeof e.Frame), 0);
    QCOMPARE(r.GuidePoints, e.GuidePoints);

    auto* outline2 = qobject_cast<TOutlinePanel*>(again->PagePanel(texts::OutlinePage));
    for (int i = 0; i < 4; ++i) {
      TTrackRow* rows[] = {outline->PointsRow, outline->XRow, outline->YRow, outline->InnerRow};
      // InnerRow was not touched by hand, so this also checks that an unchanged value stays the
      // same.
      TTrackRow* rows2[] = {outline2->PointsRow, outline2->XRow, outline2->YRow, outline2->InnerRow};
      QCOMPARE(rows2[i]->Edit->text(), rows[i]->Edit->text());
      QCOMPARE(rows2[i]->Track->value(), rows[i]->Track->value());
    }
    QVERIFY(outline2->KindButtons[1]->isChecked());
    auto* bevel2 = qobject_cast<TBevelPanel*>(again->PagePanel(texts::BevelPage));
    QCOMPARE(bevel2->HeightRow->Edit->text(), bevel->HeightRow->Edit->text());
    QCOMPARE(bevel2->AngleRow->Track->value(), 60);
    auto* shadow2 = qobject_cast<TShadowPanel*>(again->PagePanel(texts::ShadowPage));
    // The first window's boxes are refreshed before their texts serve as the expected ones, since
    // one of them was typed.
    shadow->UpdateShadowPanel(nullptr);
    for (auto [box, box2] : {std::pair{shadow->ShadowSizeComboBox, shadow2->ShadowSizeComboBox},
                             {shadow->ShadowXComboBox, shadow2->ShadowXComboBox},
                             {shadow->ShadowIntensityComboBox, shadow2->ShadowIntensityComboBox}})
      QCOMPARE(box2->currentText(), box->currentText());
    auto* frame2 = qobject_cast<TFramePanel*>(again->PagePanel(texts::FramePage));
    QCOMPARE(frame2->FrameListBox->currentRow(), 2);
    QCOMPARE(frame2->FrameBGSizeComboBox->currentText(), QString("25"));
    QCOMPARE(frame2->FrameBGPointsComboBox->currentText(), frame->FrameBGPointsComboBox->currentText());
    auto* deform2 = qobject_cast<TDeformPanel*>(again->PagePanel(texts::DeformPage));
    QCOMPARE(deform2->GuideStyleListBox->currentRow(), 10);
  }
};

// The class with Q_OBJECT is declared in a source file, so its generated .moc has to be included
// below for the test slots to be found.
QTEST_MAIN(BevelEditorTest)
#include "bevel_editor_uitest.moc"
