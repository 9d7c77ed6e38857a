// The Deform, Outline, 3D Bevel, Shadow and Frame pages in the window offscreen: their presets,
// the modes of the Deform page, the value rows with their track bars, edits and step buttons,
// the boxes, and values typed beyond what the engine keeps.
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include "engine/parameters.h"
#include "pages_fixture.h"
#include "styles/bevel_panel.h"
#include "styles/deform_panel.h"
#include "styles/frame_panel.h"
#include "styles/outline_panel.h"
#include "styles/panel_values.h"
#include "styles/shadow_panel.h"

using namespace lwhirl;
using testing::PagesFixture;
using Line = std::vector<GPoint>;

namespace {

void ClickItem(TPresetListBox* list, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  list->scrollToItem(list->item(row));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, list->visualItemRect(list->item(row)).center());
}

// The user types `text` into an edit of a value row (the handlers run at the key's release).
void Type(QLineEdit* edit, const QString& text) {
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, text);
}

void Choose(QComboBox* box, int item) {
  box->setCurrentIndex(item);
  emit box->activated(item);
}

// Text typed into a box, applied with Enter.
void Enter(QComboBox* box, const QString& text) {
  box->lineEdit()->setText(text);
  QTest::keyClick(box->lineEdit(), Qt::Key_Return);
}

}  // namespace

class EffectPagesTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<PagesFixture> fixture_;

 private slots:
  void init() { fixture_ = std::make_unique<PagesFixture>(); }
  void cleanup() { fixture_.reset(); }

  void deformPresetsWithTheirVariantAndEdgeEffect() {
    auto form = fixture_->Form();
    auto* deform = PagesFixture::Page<TDeformPanel>(*form, texts::DeformPage);
    QCOMPARE(deform->GuideStyleListBox->count(), 33);
    QCOMPARE(deform->GuideStyleListBox->item(32)->text(), QString("Deform_33"));
    ClickItem(deform->GuideStyleListBox, 1);
    TVuzuDO& e = form->Engine();
    QCOMPARE(e.GuideStyle, 1);
    QCOMPARE(e.GuidePoints[GuideTop], (Line{{12, 82}, {388, 12}}));
    QCOMPARE(e.GuidePoints[GuideBottom], (Line{{12, 188}, {388, 118}}));
    // With Shift the zigzag starts high.
    deform->GuideStyleListBoxClick(6, true);
    QCOMPARE(e.GuidePoints[GuideTop].front(), (GPoint{12, 12}));
    // A ring needs an edge effect, which the Outline page then shows chosen.
    QCOMPARE(e.Outline.OutlinePoints, 100);
    ClickItem(deform->GuideStyleListBox, 18);
    QCOMPARE(e.Outline.OutlinePoints, 8);
    auto* outline = qobject_cast<TOutlinePanel*>(form->PagePanel(texts::OutlinePage));
    QCOMPARE(outline->OutlineListBox->currentRow(), 3);
    QCOMPARE(outline->PointsRow->Edit->text(), QString("13"));  // the track position of fineness 8
    // A refresh shows the preset of the engine.
    form->RefreshPanels(false);
    QCOMPARE(deform->GuideStyleListBox->currentRow(), 18);
  }

  void deformModeButtonsDriveThePictureWithTheirShortHelp() {
    auto form = fixture_->Form();
    auto* deform = PagesFixture::Page<TDeformPanel>(*form, texts::DeformPage);
    QVERIFY(deform->DrawNormalSpeedButton->isChecked());
    QTest::mouseClick(deform->DrawEditPointSpeedButton, Qt::LeftButton);
    QCOMPARE(form->CanvasEditing().DrawMode(), 1);
    QCOMPARE(form->CanvasEditing().CursorMode(), 4);
    QVERIFY(form->ShortHelpPopup()->isVisible());
    QCOMPARE(form->ShortHelpPopup()->Context(), 71);
    // The same mode again shows no help.
    form->ShortHelpPopup()->hide();
    QTest::mouseClick(deform->DrawEditPointSpeedButton, Qt::LeftButton);
    QVERIFY(!form->ShortHelpPopup()->isVisible());
    const gdi::Bitmap editing = form->EffectPicture();
    // Drawing both lines starts on a white picture.
    QTest::mouseClick(deform->DrawGuidelinesSpeedButton, Qt::LeftButton);
    QCOMPARE(form->CanvasEditing().DrawMode(), 2);
    QCOMPARE(form->ShortHelpPopup()->Context(), 72);
    QCOMPARE(form->StatusBar->SimpleText(), QString("Draw the top guideline!"));
    QVERIFY(!(form->EffectPicture() == editing));
    // Back to editing points, the mode before: the effect comes back.
    QTest::mouseClick(deform->DrawEditPointSpeedButton, Qt::LeftButton);
    QCOMPARE(form->CanvasEditing().DrawMode(), 1);
    QVERIFY(form->EffectPicture() == editing);
    // The picture's popup menu chooses redrawing a line: the button shows it, and the line
    // gets the fine edge effect it needs.
    form->ShortHelpPopup()->hide();
    form->SelectDrawMode(3);
    QVERIFY(deform->DrawSelGuideSpeedButton->isChecked());
    QCOMPARE(form->CanvasEditing().DrawMode(), 3);
    QCOMPARE(form->Engine().Outline.OutlinePoints, 8);
    QCOMPARE(form->ShortHelpPopup()->Context(), 73);
    // Leaving the page returns to moving the lines.
    form->PageControl1->setCurrentIndex(texts::StylePage);
    QVERIFY(deform->DrawNormalSpeedButton->isChecked());
    QCOMPARE(form->CanvasEditing().DrawMode(), 0);
  }

  void deformArrowKeysOnTheListMoveTheLines() {
    auto form = fixture_->Form();
    auto* deform = PagesFixture::Page<TDeformPanel>(*form, texts::DeformPage);
    deform->GuideStyleListBoxClick(9, false);
    const auto before = form->Engine().GuidePoints;
    deform->GuideStyleListBox->setFocus();
    QTest::keyClick(deform->GuideStyleListBox, Qt::Key_Right);
    for (int g = 0; g < GuideCount; ++g)
      for (std::size_t i = 0; i < before[g].size(); ++i)
        QCOMPARE(form->Engine().GuidePoints[g][i], (GPoint{before[g][i].x + 1, before[g][i].y}));
    QCOMPARE(deform->GuideStyleListBox->currentRow(), 9);
  }

  void outlinePresetAndItsRowsAgree() {
    auto form = fixture_->Form();
    auto* page = PagesFixture::Page<TOutlinePanel>(*form, texts::OutlinePage);
    TVuzuDO& e = form->Engine();
    // Preset 6 on one line of text and a picture 200 pixels high.
    ClickItem(page->OutlineListBox, 5);
    QCOMPARE(int(e.Outline.OutlineStyle), 2);
    QCOMPARE(e.Outline.OutlineX, 30);
    QCOMPARE(e.Outline.OutlineY, 3);
    QCOMPARE(e.Outline.OutlinePoints, 12);
    QVERIFY(page->KindButtons[2]->isChecked());
    QCOMPARE(page->PointsRow->Track->value(), 10);
    QCOMPARE(page->PointsRow->Edit->text(), QString("10"));
    QCOMPARE(page->XRow->Track->value(), 30);
    // The plus button goes past the track bar, which stays at its end.
    page->XRow->Plus->click();
    QCOMPARE(e.Outline.OutlineX, 31);
    QCOMPARE(page->XRow->Track->value(), 30);
    QCOMPARE(page->XRow->Edit->text(), QString("31"));
    // The minus button stops at 0.
    for (int i = 0; i < 5; ++i) page->YRow->Minus->click();
    QCOMPARE(e.Outline.OutlineY, 0);
    QCOMPARE(page->YRow->Edit->text(), QString("0"));
    // Fineness minus at the coarsest end gives the finest.
    page->PointsRow->Track->setValue(0);
    QCOMPARE(e.Outline.OutlinePoints, 100);
    page->PointsRow->Minus->click();
    QCOMPARE(e.Outline.OutlinePoints, 1);
    QCOMPARE(page->PointsRow->Track->value(), 20);
    // A drag renders as it goes.
    const gdi::Bitmap before = form->EffectPicture();
    page->InnerRow->Track->setSliderDown(true);
    page->InnerRow->Track->setValue(5);
    QCoreApplication::processEvents();
    QCOMPARE(int(e.OutlineInner), -7);
    QCOMPARE(page->InnerRow->Edit->text(), QString("5"));
    QVERIFY(!(form->EffectPicture() == before));
    page->InnerRow->Track->setSliderDown(false);
    // A kind button draws a new seed.
    page->KindButtons[4]->click();
    QCOMPARE(int(e.Outline.OutlineStyle), 4);
  }

  void outlineTypedValuesAreReadClampedOrRefused() {
    auto form = fixture_->Form();
    auto* page = PagesFixture::Page<TOutlinePanel>(*form, texts::OutlinePage);
    TVuzuDO& e = form->Engine();
    Type(page->XRow->Edit, "17");
    QCOMPARE(e.Outline.OutlineX, 17);
    QCOMPARE(page->XRow->Track->value(), 17);
    Type(page->XRow->Edit, "99999999");
    QCOMPARE(e.Outline.OutlineX, kMaxLength);
    QCOMPARE(page->XRow->Track->value(), 30);
    Type(page->InnerRow->Edit, "-3");
    QCOMPARE(int(e.OutlineInner), 4);
    QVERIFY(fixture_->messages.empty());
    Type(page->YRow->Edit, "4x");
    QCOMPARE(fixture_->messages.size(), std::size_t{1});
    QCOMPARE(fixture_->messages.back(), std::string("'4x' is not a valid integer value"));
  }

  void bevelPresetsAndTheirRows() {
    auto form = fixture_->Form();
    auto* page = PagesFixture::Page<TBevelPanel>(*form, texts::BevelPage);
    TVuzuDO& e = form->Engine();
    QCOMPARE(page->BevelListBox->count(), 20);
    QCOMPARE(page->BevelListBox->currentRow(), 0);  // no bevel yet
    ClickItem(page->BevelListBox, 1);
    const TBevelGroup& b = e.Bevel;
    QVERIFY(e.BevelOn());
    QCOMPARE(int(b.BevelSegmentCount), 2);
    QCOMPARE(b.BevelSegments[1].X, 500);
    QCOMPARE(b.BevelSegments[1].Y, 250);
    QCOMPARE(int(b.BevelSegments[1].SegmentShape), 3);
    QCOMPARE(b.BevelSize, 80);
    QCOMPARE(b.BevelHeight, 120);
    QCOMPARE(b.BevelAddPixel, 3);
    QCOMPARE(b.BevelAngle, -45);
    QCOMPARE(page->SizeRow->Edit->text(), QString("80%"));
    QCOMPARE(page->AngleRow->Edit->text(), QString("-45") + QChar(0xB0));
    QCOMPARE(page->AddPixelRow->Track->value(), 3);
    // A refresh of an effect with a bevel selects no preset.
    form->RefreshPanels(false);
    QCOMPARE(page->BevelListBox->currentRow(), -1);
    ClickItem(page->BevelListBox, 0);
    QVERIFY(!e.BevelOn());
    QCOMPARE(e.Bevel.BevelAddPixel, 0);
  }

  void bevelStepsTypedValuesAndTheInverseLabel() {
    auto form = fixture_->Form();
    auto* page = PagesFixture::Page<TBevelPanel>(*form, texts::BevelPage);
    TVuzuDO& e = form->Engine();
    page->BevelListBoxClick(4);
    Type(page->HeightRow->Edit, "500");
    QCOMPARE(e.Bevel.BevelHeight, 500);
    page->HeightRow->Plus->click();
    QCOMPARE(e.Bevel.BevelHeight, 501);
    QCOMPARE(page->HeightRow->Track->value(), 500);
    QCOMPARE(page->HeightRow->Edit->text(), QString("501"));
    Type(page->SizeRow->Edit, "1%");
    page->SizeRow->Minus->click();
    page->SizeRow->Minus->click();
    QCOMPARE(e.Bevel.BevelSize, 0);
    QCOMPARE(page->SizeRow->Edit->text(), QString("0%"));
    // Past the table's range a typed value is clamped.
    Type(page->AngleRow->Edit, QString("270") + QChar(0xB0));
    QCOMPARE(e.Bevel.BevelAngle, 180);
    QCOMPARE(page->AngleRow->Track->value(), 180);
    // The outer width's track bar drags the letters' mask along.
    e.DistanceMap.assign(4, 1);
    page->AddPixelRow->Track->setValue(9);
    QCOMPARE(e.Bevel.BevelAddPixel, 9);
    QVERIFY(e.DistanceMap.empty() || e.DistanceMap.size() > 4);
    QCOMPARE(page->AddPixelRow->Edit->text(), QString("9"));
    // The light's label and picture invert the relief.
    QCOMPARE(e.Bevel.BevelInverse, std::int16_t{1});
    page->BevelAngleImage->click();
    QCOMPARE(e.Bevel.BevelInverse, std::int16_t{-1});
    QCOMPARE(page->BevelAngleLabel->text(), QString("Inverse"));
    QTest::mouseClick(page->BevelAngleLabel, Qt::LeftButton);
    QCOMPARE(e.Bevel.BevelInverse, std::int16_t{1});
    QCOMPARE(page->BevelAngleLabel->text(), QString());
  }

  void shadowPresetsAndBoxes() {
    auto form = fixture_->Form();
    auto* page = PagesFixture::Page<TShadowPanel>(*form, texts::ShadowPage);
    TVuzuDO& e = form->Engine();
    QCOMPARE(page->ShadowBlurComboBox->count(), 11);
    QCOMPARE(page->ShadowXComboBox->itemText(4), QString("   5"));
    QCOMPARE(page->ShadowAngleComboBox->itemText(0), QString("-120 ") + QChar(0xB0));
    ClickItem(page->ShadowListBox, 3);
    QCOMPARE(e.Shadow.ShadowBlur, 10);
    QCOMPARE(e.Shadow.ShadowX, 8);
    QCOMPARE(e.Shadow.ShadowY, -7);
    QCOMPARE(page->ShadowIntensityComboBox->currentText(), QString(" 80 %"));
    QCOMPARE(page->ShadowYComboBox->currentText(), QString("-7"));
    QCOMPARE(page->ShadowYComboBox->currentIndex(), -1);
    // "None" removes the shadow; an offset brings it back, hard.
    Choose(page->ShadowBlurComboBox, 0);
    QCOMPARE(e.Shadow.ShadowBlur, -1);
    Choose(page->ShadowXComboBox, 3);
    QCOMPARE(e.Shadow.ShadowX, 10);
    QCOMPARE(e.Shadow.ShadowBlur, 0);
    QCOMPARE(page->ShadowBlurComboBox->currentText(), QString("0"));
    // Typing alone applies nothing; Enter applies it, clamped to what the engine keeps.
    page->ShadowIntensityComboBox->lineEdit()->setText("500 %");
    QCOMPARE(e.Shadow.ShadowIntensity.ToDouble(), 0.8);
    Enter(page->ShadowIntensityComboBox, "500 %");
    QCOMPARE(e.Shadow.ShadowIntensity.ToDouble(), 3.0);
    Enter(page->ShadowSizeComboBox, "long");
    QCOMPARE(fixture_->messages.back(), std::string("'long' is not a valid integer value"));
    Enter(page->ShadowSizeComboBox, "100 %");
    // The colour box: a standard colour, then the custom one through the colour dialog.
    Choose(page->ColorComboBox, 3);
    QCOMPARE(e.Shadow.ShadowColor, gdi::Rgb(128, 128, 0));
    PagesFixture::AnswerColorDialog(*form, QColor(10, 20, 30));
    Choose(page->ColorComboBox, styles::CustomColorItem);
    QCOMPARE(e.Shadow.ShadowColor, gdi::Rgb(10, 20, 30));
    PagesFixture::AnswerColorDialog(*form, std::nullopt);
    Choose(page->ColorComboBox, styles::CustomColorItem);
    QCOMPARE(e.Shadow.ShadowColor, gdi::Rgb(10, 20, 30));
    // An opacity none of the items has.
    e.Shadow.ShadowIntensity = Real48(0.5);
    form->RefreshPanels(false);
    QCOMPARE(page->ShadowIntensityComboBox->currentText(), QString(" 50 %"));
    QCOMPARE(page->ShadowIntensityComboBox->currentIndex(), -1);
    QCOMPARE(page->ColorComboBox->currentIndex(), styles::CustomColorItem);
  }

  void frameKindsShowTheirBoxes() {
    auto form = fixture_->Form();
    auto* page = PagesFixture::Page<TFramePanel>(*form, texts::FramePage);
    TVuzuDO& e = form->Engine();
    ClickItem(page->FrameListBox, 4);
    QCOMPARE(int(e.Frame.FrameStyle), 18);
    QVERIFY(page->FrameHeightImage->isVisible());
    QVERIFY(page->FrameBGPointsComboBox->isVisible());
    QVERIFY(!page->FrameBGColorComboBox->isVisible());
    QCOMPARE(page->FrameBGPointsComboBox->currentText(), QString::number(e.Frame.FrameHeight));
    ClickItem(page->FrameListBox, 16);
    QCOMPARE(int(e.Frame.FrameStyle), 14);
    QCOMPARE(int(e.Frame.FrameIsFrame), 0);
    QVERIFY(page->FramePointsImage->isVisible());
    QVERIFY(page->FrameBGColorComboBox->isVisible());
    ClickItem(page->FrameListBox, 7);
    QCOMPARE(int(e.Frame.FrameStyle), 5);
    QVERIFY(!page->FrameBGPointsComboBox->isVisible());
    const std::int32_t seed = e.Frame.FrameSeed;
    QTest::qWait(5);
    ClickItem(page->FrameListBox, 7);
    QVERIFY(e.Frame.FrameSeed != seed);
    // A refresh selects the kind's place in the list.
    e.Frame.FrameStyle = 4;
    form->RefreshPanels(false);
    QCOMPARE(page->FrameListBox->currentRow(), 6);
  }

  void frameBoxesWhileTyping() {
    auto form = fixture_->Form();
    auto* page = PagesFixture::Page<TFramePanel>(*form, texts::FramePage);
    TVuzuDO& e = form->Engine();
    ClickItem(page->FrameListBox, 1);  // a relief with its height
    Type(page->FrameBGSizeComboBox->lineEdit(), "45");
    QCOMPARE(e.Frame.FrameBGSize, 45);
    // An empty box while typing changes nothing and asks nothing.
    page->FrameBGSizeComboBox->lineEdit()->selectAll();
    QTest::keyClick(page->FrameBGSizeComboBox->lineEdit(), Qt::Key_Backspace);
    QCOMPARE(e.Frame.FrameBGSize, 45);
    QVERIFY(fixture_->messages.empty());
    QCOMPARE(form->StatusBar->SimpleText(), QString("'' is not a valid integer value"));
    Type(page->FrameBGSizeComboBox->lineEdit(), "40");
    Type(page->FrameBGPointsComboBox->lineEdit(), "999");
    QCOMPARE(e.Frame.FrameHeight, 500);
    Choose(page->FrameBGColorComboBox, 12);
    QCOMPARE(e.Frame.FrameBGColor, gdi::Rgb(0, 0, 255));
    // A frame colour of the document that is none of the standard ones.
    ClickItem(page->FrameListBox, 7);
    e.Frame.FrameBGColor = gdi::Rgb(1, 2, 3);
    form->RefreshPanels(false);
    QCOMPARE(page->FrameBGColorComboBox->currentIndex(), styles::CustomColorItem);
    QCOMPARE(page->FrameBGColorComboBox->Color(), gdi::Rgb(1, 2, 3));
  }

  void frameButtonOfAnOddPictureLosesARow() {
    {
      SettingsStore store((fixture_->Folder().path() + "/Brasswick/LetterWhirl.ini").toStdString());
      store.WriteInteger("Image", "Height", 201);
    }
    auto form = fixture_->Form();
    auto* page = PagesFixture::Page<TFramePanel>(*form, texts::FramePage);
    QCOMPARE(form->EffectPicture().Height(), 201);
    ClickItem(page->FrameListBox, 5);
    QCOMPARE(int(form->Engine().Frame.FrameStyle), 19);
    QCOMPARE(form->EffectPicture().Height(), 200);
    QCOMPARE(form->Engine().ImageHeight(), 200);
  }
};

QTEST_MAIN(EffectPagesTest)
#include "effect_pages_uitest.moc"
