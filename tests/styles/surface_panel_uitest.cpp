// The Surface page in the window, offscreen: the edited surface and its fill kinds, the colour
// maps and their companions, the colour dialog, the gradient list, the simple list, the
// texture list with its folders and failures, the texture adjustment's refusal, the imprint,
// and an effect set by hand through a document.
#include <QApplication>
#include <QColorDialog>
#include <QKeyEvent>
#include <QMenu>
#include <filesystem>
#include <fstream>

#include "app/texts.h"
#include "codecs/png_codec.h"
#include "app/program_resources.h"
#include "pages_fixture.h"
#include "styles/shadow_panel.h"
#include "styles/surface_panel.h"
#include "whirllib/resource_library.h"

using namespace lwhirl;
using namespace lwhirl::testing;
namespace fs = std::filesystem;

class SurfacePanelTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<PagesFixture> fx_;
  std::unique_ptr<TForm1> form_;
  TSurfacePanel* page_ = nullptr;

  TVuzuDO& E() { return form_->Engine(); }

  void Press(QWidget* w, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mousePress(w, button, {}, at);
    QTest::mouseRelease(w, button, {}, at);
  }
  // A click on a list item, as the list sees it.
  void ClickItem(QListWidget* list, int row, Qt::MouseButton button = Qt::LeftButton) {
    list->scrollToItem(list->item(row));
    Press(list->viewport(), list->visualItemRect(list->item(row)).center(), button);
  }
  QPoint MapPointOf(const TLeaveImage* image, TColor color) {
    const gdi::Bitmap& map = image->Picture();
    for (int y = 2; y < map.Height() - 2; ++y)
      for (int x = 2; x < map.Width() - 2; ++x)
        if (map.GetPixel(x, y) == color) return {x, y};
    return {-1, -1};
  }
  void WritePicture(const fs::path& file, int w, int h) {
    gdi::Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) b.SetPixel(x, y, gdi::Rgb(x * 3, y * 5, 90));
    codecs::WritePngFromPicture(file.string(), b);
  }

 private slots:
  void init() {
    // The library's pictures in the lists, as the program opens it; the documents folder of
    // the test's own.
    OpenProgramResources();
    fx_ = std::make_unique<PagesFixture>();
    qputenv("HOME", fx_->Folder().path().toUtf8());
    form_ = fx_->FormOn(texts::SurfacePage);
    page_ = qobject_cast<TSurfacePanel*>(form_->PagePanel(texts::SurfacePage));
    QVERIFY(page_);
    QVERIFY(whirllib::LibraryLoaded());
  }
  void cleanup() {
    form_.reset();
    fx_.reset();
  }

  // Each long hint of the Text and Surface pages reaches its control by name.
  void theHintsReachThePagesControls() {
    int found = 0;
    for (const texts::ControlHint& row : texts::ControlHints()) {
      const QString name = QString::fromUtf8(row.control.data(), static_cast<int>(row.control.size()));
      QWidget* control = nullptr;
      for (int page : {texts::TextPage, texts::SurfacePage})
        if (!control) control = form_->PagePanel(page)->findChild<QWidget*>(name);
      if (!control) continue;
      ++found;
      QCOMPARE(control->toolTip(), QString::fromUtf8(row.hint.data(), static_cast<int>(row.hint.size())));
    }
    // All the pages' rows but the texture's transparency button, which no page has.
    QCOMPARE(found, 29);
  }

  void theKindButtonsAndTheEditedSurface() {
    QCOMPARE(page_->EditedSurface(), 1);
    QVERIFY(page_->SurfaceColorSpeedButton->isChecked());
    QCOMPARE(page_->SurfacePanels->currentWidget(), page_->SurfaceColorPanel);
    page_->SurfaceVerlaufSpeedButton->click();
    QCOMPARE(int(E().TextSurface.Kind), 1);
    QCOMPARE(page_->SurfacePanels->currentWidget(), page_->SurfaceVerlaufPanel);
    // A texture without a picture takes the list's first texture, the background the second.
    page_->SurfaceTextureSpeedButton->click();
    QCOMPARE(int(E().TextSurface.Kind), 0);
    QCOMPARE(E().TextSurface.TextureName.Str(), std::string(":JPG_01"));
    QCOMPARE(E().BGSurface.TextureName.Str(), std::string(":JPG_02"));
    QVERIFY(!E().TextSurface.Texture.Empty());
    QCOMPARE(int(E().BGSurface.Kind), 2);

    page_->SurfaceBGSpeedButton->click();
    QCOMPARE(page_->EditedSurface(), 0);
    QVERIFY(page_->SurfaceColorSpeedButton->isChecked());
    QVERIFY(!page_->SurfaceImprintCheckBox->isVisible());
    page_->SurfaceColorSpeedButton->click();
    QCOMPARE(int(E().BGSurface.Kind), 2);
    QCOMPARE(int(E().TextSurface.Kind), 0);
  }

  void theColourMapAndItsCompanions() {
    TLeaveImage* map = page_->SurfaceColorImage;
    const QPoint at(60, 40);
    const TColor under = *map->ColorAt(at);
    // Moving shows the colour under the mouse, leaving shows the surface's own again.
    QTest::mouseMove(map, at);
    QCOMPARE(page_->SurfaceColorHexEdit->text(), QString::fromStdString(styles::ColorHexText(under)));
    QCOMPARE(E().TextSurface.Color, gdi::Rgb(0, 127, 255));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(map, &leave);
    QCOMPARE(page_->SurfaceColorHexEdit->text(), QString("007FFF"));
    // A press applies it, with an undo step.
    Press(map, at);
    QCOMPARE(E().TextSurface.Color, under);
    QCOMPARE(int(E().UndoKind), 10);
    QCOMPARE(page_->SurfaceColorPaintBox->Color(), under);
    // The right button gives the background that plain colour and leaves the text alone.
    E().BGSurface.Kind = 1;
    const QPoint other(300, 100);
    Press(map, other, Qt::RightButton);
    QCOMPARE(E().BGSurface.Color, *map->ColorAt(other));
    QCOMPARE(int(E().BGSurface.Kind), 2);
    QCOMPARE(E().TextSurface.Color, under);

    // The hex edit: "FF" is blue, an empty text keeps the colour.
    page_->SurfaceColorHexEdit->setText("FF");
    QTest::keyClick(page_->SurfaceColorHexEdit, Qt::Key_Return);
    QCOMPARE(E().TextSurface.Color, gdi::Rgb(0, 0, 255));
    QCOMPARE(page_->SurfaceColorLabel->text(), QString("R 0\nG 0\nB 255"));
    page_->SurfaceColorHexEdit->clear();
    QTest::keyClick(page_->SurfaceColorHexEdit, Qt::Key_Return);
    QCOMPARE(E().TextSurface.Color, gdi::Rgb(0, 0, 255));
  }

  void thePaintBoxOpensTheColourDialog() {
    QTimer::singleShot(0, this, [this] {
      QVERIFY(form_->ColorDialog->isVisible());
      QCOMPARE(form_->ColorDialog->currentColor(), QColor(0, 127, 255));
      form_->ColorDialog->setCurrentColor(QColor(10, 20, 30));
      form_->ColorDialog->accept();
    });
    Press(page_->SurfaceColorPaintBox, {10, 10});
    QCOMPARE(E().TextSurface.Color, gdi::Rgb(10, 20, 30));
  }

  void theGradientList() {
    page_->SurfaceVerlaufSpeedButton->click();
    TGradientListBox* list = page_->VerlaufListBox;
    const styles::GradientList& model = page_->Gradient();
    QCOMPARE(model.ColorCount(), int(E().TextSurface.VerlaufCount));
    const int colors = model.ColorCount();
    // "<new>" and a colour of the map: one colour more.
    ClickItem(list, colors);
    Press(page_->VerlaufImage, {80, 60});
    QCOMPARE(int(E().TextSurface.VerlaufCount), colors + 1);
    QCOMPARE(E().TextSurface.VerlaufColors[colors], *page_->VerlaufImage->ColorAt({80, 60}));
    QCOMPARE(list->count(), colors + 2);
    // Delete removes the selected colour while more than two remain.
    ClickItem(list, 0);
    QTest::keyClick(list, Qt::Key_Delete);
    QCOMPARE(int(E().TextSurface.VerlaufCount), colors);
    ClickItem(list, 0);
    while (model.ColorCount() > 2) QTest::keyClick(list, Qt::Key_Delete);
    QTest::keyClick(list, Qt::Key_Delete);
    QCOMPARE(int(E().TextSurface.VerlaufCount), 2);

    // A drag reorders; dropping on "<new>" is refused.
    const TColor first = model.Color(0), second = model.Color(1);
    const QPoint p0 = list->visualItemRect(list->item(0)).center(), p1 = list->visualItemRect(list->item(1)).center(),
                 pNew = list->visualItemRect(list->item(2)).center();
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, p0);
    QMouseEvent move(QEvent::MouseMove, QPointF(pNew), list->viewport()->mapToGlobal(QPointF(pNew)), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(list->viewport(), &move);
    QCOMPARE(model.Color(0), first);
    QMouseEvent over(QEvent::MouseMove, QPointF(p1), list->viewport()->mapToGlobal(QPointF(p1)), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(list->viewport(), &over);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, p1);
    QCOMPARE(E().TextSurface.VerlaufColors[0], second);
    QCOMPARE(E().TextSurface.VerlaufColors[1], first);

    // The repetitions box applies; the reverse button turns the colours round.
    Choose(page_->VerlaufRepeatComboBox, "3 x");
    QCOMPARE(E().TextSurface.VerlaufRepeat, 3);
    TypeInto(page_->VerlaufRepeatComboBox, "500");
    QCOMPARE(E().TextSurface.VerlaufRepeat, 100);
    page_->VerlaufTauschenSpeedButton->click();
    QCOMPARE(E().TextSurface.VerlaufColors[0], first);
  }

  void theGradientStyles() {
    page_->SurfaceVerlaufSpeedButton->click();
    QVERIFY(!page_->VerlaufAngleComboBox->isVisible());
    page_->VerlaufStyleSpeedButton->click();
    QVERIFY(page_->VerlaufStylesPanel->isVisible());
    QVERIFY(page_->VerlaufSpeedButtons[6]->isVisible());
    page_->VerlaufSpeedButtons[5]->click();
    QVERIFY(!page_->VerlaufStylesPanel->isVisible());
    QCOMPARE(E().TextSurface.VerlaufStyle, 5);
    QVERIFY(page_->VerlaufAngleComboBox->isVisible());
    Choose(page_->VerlaufAngleComboBox, "135 \u00b0");
    QCOMPARE(E().TextSurface.VerlaufAngle, 135);
    // Style 6 for the text switches a flat bevel on; the background offers none.
    QVERIFY(!E().BevelOn());
    page_->VerlaufStyleSpeedButton->click();
    page_->VerlaufSpeedButtons[6]->click();
    QCOMPARE(E().TextSurface.VerlaufStyle, 6);
    QVERIFY(E().BevelOn());
    page_->SurfaceBGSpeedButton->click();
    page_->SurfaceVerlaufSpeedButton->click();
    page_->VerlaufStyleSpeedButton->click();
    QVERIFY(!page_->VerlaufSpeedButtons[6]->isVisible());
    page_->VerlaufStylesPanel->hide();
    page_->VerlaufAuswahlSpeedButtonClick(6);
    QVERIFY(E().BGSurface.VerlaufStyle != 6);
  }

  // The glow shadow preset turns the letters to their plain colour from the Shadow page; the
  // Surface page shows that when it is shown again.
  void thePageShowsWhatAnotherPageChanged() {
    page_->SurfaceVerlaufSpeedButton->click();
    QCOMPARE(page_->SurfacePanels->currentWidget(), page_->SurfaceVerlaufPanel);
    auto* shadow = PagesFixture::Page<TShadowPanel>(*form_, texts::ShadowPage);
    ClickItem(shadow->ShadowListBox, 11);
    QCOMPARE(int(E().TextSurface.Kind), 2);
    form_->PageControl1->setCurrentIndex(texts::SurfacePage);
    QCoreApplication::processEvents();
    QCOMPARE(page_->SurfacePanels->currentWidget(), page_->SurfaceColorPanel);
    QVERIFY(page_->SurfaceColorSpeedButton->isChecked());
  }

  void theSimpleList() {
    form_->ToolButton("ProfiSpeedButton")->click();
    QCOMPARE(page_->SurfacePanels->currentWidget(), page_->SurfaceSimplePanel);
    TPictureListBox* list = page_->SurfaceSimpleListBox;
    const int presets = list->count() - 15;
    QCOMPARE(list->item(presets + 11)->text(), QString("*FARBVERL_12"));
    ClickItem(list, presets + 11);
    QCOMPARE(int(E().TextSurface.Kind), 1);
    QCOMPARE(E().TextSurface.VerlaufStyle, 5);
    QCOMPARE(E().TextSurface.VerlaufAngle, 45);
    QCOMPARE(E().TextSurface.VerlaufRepeat, 1);
    QCOMPARE(form_->StatusBar->Panel(1), QString("11"));
    // The right button takes the other surface.
    ClickItem(list, 2, Qt::RightButton);
    QCOMPARE(int(E().BGSurface.Kind), 0);
    QCOMPARE(E().BGSurface.TextureName.Str(), std::string(":JPG_03"));
    QCOMPARE(form_->StatusBar->Panel(1), QString("Texture: :JPG_03"));
    // The colour map beside it.
    Press(page_->SurfaceSimpleImage, {30, 30}, Qt::RightButton);
    QCOMPARE(int(E().BGSurface.Kind), 2);
    QCOMPARE(E().BGSurface.Color, *page_->SurfaceSimpleImage->ColorAt({30, 30}));
    QCOMPARE(int(E().TextSurface.Kind), 1);
  }

  void theTextureListAndItsFolders() {
    page_->SurfaceTextureSpeedButton->click();
    TPictureListBox* list = page_->TextureListBox;
    QCOMPARE(list->count(), whirllib::TextureCount());
    ClickItem(list, 4);
    QCOMPARE(E().TextSurface.TextureName.Str(), std::string(":JPG_05"));
    QCOMPARE(form_->StatusBar->Panel(1), QString("Texture: :JPG_05"));
    ClickItem(list, 6, Qt::RightButton);
    QCOMPARE(int(E().BGSurface.Kind), 0);
    QCOMPARE(E().BGSurface.TextureName.Str(), std::string(":JPG_07"));

    // A folder of pictures, one of them damaged: the list takes the folder, and the damaged
    // picture is reported and leaves it when it is drawn.
    const fs::path folder = fs::path(fx_->Doc("wood"));
    fs::create_directories(folder);
    WritePicture(folder / "a.png", 30, 30);
    WritePicture(folder / "b.png", 200, 100);
    std::ofstream(folder / "c.jpg") << "no picture";
    QVERIFY(page_->FillTextureList(folder.string()));
    QCOMPARE(list->count(), 3);
    list->viewport()->repaint();
    QTRY_COMPARE(list->count(), 2);
    QVERIFY(fx_->AskedAbout("not a JPEG file"));
    QCOMPARE(form_->StatusBar->SimpleText(), QString("Wrong file: c.jpg"));

    // A folder without pictures is refused and leaves the list.
    const fs::path empty = fs::path(fx_->Doc("empty"));
    fs::create_directories(empty);
    fx_->messages.clear();
    QVERIFY(!page_->FillTextureList(empty.string()));
    QVERIFY(fx_->AskedAbout("No files (jpg,gif,bmp) found in"));
    QCOMPARE(list->count(), 2);

    // The folder history from the settings: a folder used again moves to the top, once, and
    // "Standard" returns to the library's textures.
    const fs::path stone = fs::path(fx_->Doc("stone"));
    fs::create_directories(stone);
    WritePicture(stone / "s.png", 40, 40);
    form_.reset();
    {
      SettingsStore store(fx_->SettingsPath());
      store.WriteString("TextureDir", stone.string(), "x");
      store.WriteString("TextureDir", folder.string(), "x");
    }
    form_ = fx_->FormOn(texts::SurfacePage);
    page_ = qobject_cast<TSurfacePanel*>(form_->PagePanel(texts::SurfacePage));
    QCOMPARE(page_->TextureFolders().Folders(), (std::vector<std::string>{stone.string(), folder.string()}));
    auto entryFor = [this](const fs::path& path) -> QAction* {
      for (QAction* a : page_->TextureHistoryDirPopupMenu->actions())
        if (a->data().toString() == QString::fromStdString(path.string())) return a;
      return nullptr;
    };
    QVERIFY(entryFor(folder));
    QCOMPARE(entryFor(folder)->text(), QString::fromStdString("Wood\t" + folder.string()));
    entryFor(folder)->trigger();
    QCOMPARE(page_->TextureListBox->count(), 3);
    QCOMPARE(page_->TextureFolders().Folders(), (std::vector<std::string>{folder.string(), stone.string()}));
    QVERIFY(entryFor(folder)->isChecked());
    QCOMPARE(form_->StatusBar->Panel(1), QString::fromStdString("Texture: " + folder.string()));
    page_->TextureStandardDirMenu->trigger();
    QCOMPARE(page_->TextureListBox->count(), whirllib::TextureCount());
    QCOMPARE(page_->TextureFolders().Folders().size(), std::size_t{2});
    page_->InternetTexturesDirMenu->trigger();
    QCOMPARE(fx_->opened.back(), QString::fromStdString(std::string(texts::kFreeStylesPage)));

    // The history is kept at the window's close, the most recent first.
    form_.reset();
    SettingsStore store(fx_->SettingsPath());
    QCOMPARE(store.ReadSection("TextureDir"), (std::vector<std::string>{folder.string(), stone.string()}));
  }

  void aLongFolderIsLoadedWhenScrolledToItsEnd() {
    const fs::path folder = fs::path(fx_->Doc("many"));
    fs::create_directories(folder);
    for (int i = 0; i < 160; ++i) WritePicture(folder / ("t" + std::to_string(100 + i) + ".png"), 20, 20);
    page_->SurfaceTextureSpeedButton->click();
    TPictureListBox* list = page_->TextureListBox;
    QVERIFY(page_->FillTextureList(folder.string()));
    QCoreApplication::processEvents();
    list->viewport()->repaint();
    const int first = list->ThumbnailsBuilt();
    QVERIFY2(first > 0 && first < 80, qPrintable(QString::number(first)));
    // Far ahead of the thumbnails: the message, then the missing ones are built.
    list->scrollToItem(list->item(159));
    list->viewport()->repaint();
    QCOMPARE(list->ThumbnailsBuilt(), first);
    QTRY_COMPARE(list->ThumbnailsBuilt(), 160);
  }

  void manipulatingATextureNeedsOne() {
    page_->TextureAlterSpeedButton->click();
    QVERIFY(fx_->AskedAbout("Select first a Textur, please."));
  }

  void theImprint() {
    QVERIFY(!E().Imprint.ImprintOn);
    page_->SurfaceImprintSpeedButton->click();
    QCOMPARE(page_->SurfacePanels->currentWidget(), page_->SurfaceImprintPanel);
    QCOMPARE(E().Imprint.ImprintName.Str(), std::string("*IMPRINTX_01"));
    QVERIFY(!E().Imprint.ImprintOn);
    // Clicking a pattern while the imprint is off switches it on.
    ClickItem(page_->ImprintListBox, 5);
    QVERIFY(E().Imprint.ImprintOn);
    QVERIFY(page_->SurfaceImprintCheckBox->isChecked());
    QCOMPARE(E().Imprint.ImprintName.Str(), page_->ImprintListBox->Items()[5]);
    const gdi::Bitmap pattern = E().ImprintBitmap;
    page_->ImprintInversSpeedButton->click();
    QVERIFY(E().ImprintBitmap.Bits()[0] == static_cast<std::uint8_t>(~pattern.Bits()[0]));
    // The box switches it off again and brings the fill kind's panel back.
    page_->SurfaceImprintCheckBox->click();
    QVERIFY(!E().Imprint.ImprintOn);
    QCOMPARE(page_->SurfacePanels->currentWidget(), page_->SurfaceColorPanel);
    // Releasing the folder button returns to the library's patterns.
    page_->ImprintHistoryDirSpeedButton->setChecked(false);
    page_->ImprintHistoryDirSpeedButtonClick(false);
    QCOMPARE(page_->ImprintListBox->count(), whirllib::ExtendedImprintCount() + whirllib::ImprintCount());
  }

  // An effect set by hand on the page, saved and opened again: the same picture and values.
  void anEffectByHandThroughADocument() {
    page_->SurfaceVerlaufSpeedButton->click();
    page_->VerlaufStyleSpeedButton->click();
    page_->VerlaufSpeedButtons[4]->click();
    Choose(page_->VerlaufRepeatComboBox, "2 x");
    page_->SurfaceBGSpeedButton->click();
    page_->SurfaceTextureSpeedButton->click();
    ClickItem(page_->TextureListBox, 9);
    page_->SurfaceTextSpeedButton->click();
    page_->SurfaceImprintSpeedButton->click();
    ClickItem(page_->ImprintListBox, 3);
    fx_->SaveAs(fx_->Doc("byhand.lwh"));
    form_->SaveMenuClick(true);
    const gdi::Bitmap saved = form_->EffectPicture();

    auto again = fx_->FormOn(texts::SurfacePage);
    again->OpenDocumentFile(fx_->Doc("byhand.lwh"));
    QVERIFY2(fx_->messages.empty(), fx_->messages.empty() ? "" : fx_->messages.front().c_str());
    auto* page = qobject_cast<TSurfacePanel*>(again->PagePanel(texts::SurfacePage));
    QCOMPARE(page->SurfacePanels->currentWidget(), page->SurfaceVerlaufPanel);
    QCOMPARE(page->VerlaufRepeatComboBox->currentText(), QString("2 x"));
    QVERIFY(page->SurfaceImprintCheckBox->isChecked());
    QCOMPARE(page->ImprintListBox->currentRow(), 3);
    page->SurfaceBGSpeedButton->click();
    QVERIFY(page->SurfaceTextureSpeedButton->isChecked());
    // The document carries the texture's picture, which opens as a file of its own.
    QCOMPARE(page->TextureListBox->currentRow(), -1);
    QCOMPARE(again->EffectPicture().Width(), saved.Width());
    QVERIFY(std::equal(saved.Bits(), saved.Bits() + saved.ByteSize(), again->EffectPicture().Bits()));
  }
};

QTEST_MAIN(SurfacePanelTest)
#include "surface_panel_uitest.moc"
