// lwhirl_gallery NAME [--shot FILE]: shows one view or dialog in a set-up state; with --shot
// it writes what the widget shows to FILE and exits.
#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/main_form.h"
#include "app/program_resources.h"
#include "app/texts.h"
#include "canvas_harness.h"
#include "engine/char_deform_dialog.h"
#include "files/image_size_dialog.h"
#include "files/jpeg_preview_dialog.h"
#include "files/print_dialog.h"
#include "styles/list_layout.h"
#include "styles/preset_list_panel.h"
#include "tools/alter_bitmap_dialog.h"
#include "tools/transparency_dialog.h"
#include "whirllib/resource_library.h"

namespace {

using namespace lwhirl;

// `held` is the set of buttons down after the event, as Qt defines it: the left button on a press,
// none on a release. The button that caused the event is derived from the type. Delivery is
// synchronous, so the widget has finished reacting when this returns and calls can be chained into
// a gesture.
void Mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons held, Qt::KeyboardModifiers mods = {}) {
  QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)),
                type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, mods);
  QApplication::sendEvent(w, &e);
}

// A drag left in the middle, to show its preview.
void HalfDrag(QWidget* w, QPoint from, QPoint to) {
  // The pointer arrives with no button held, so the widget gets a hover at the start point before
  // the press. No release is sent afterwards.
  Mouse(w, QEvent::MouseMove, from, Qt::NoButton);
  Mouse(w, QEvent::MouseButtonPress, from, Qt::LeftButton);
  Mouse(w, QEvent::MouseMove, to, Qt::LeftButton);
}

// Clicks once at a quarter of the width and half the height before setUp runs, (100, 100) on a 400
// x 200 canvas, so the steps in setUp build on the state that click leaves.
std::unique_ptr<QWidget> Canvas(int w, int h, const std::function<void(CanvasHarness&)>& setUp) {
  auto harness = std::make_unique<CanvasHarness>(w, h);
  harness->show();
  Mouse(harness->view, QEvent::MouseButtonPress, {w / 4, h / 2}, Qt::LeftButton);
  Mouse(harness->view, QEvent::MouseButtonRelease, {w / 4, h / 2}, Qt::NoButton);
  setUp(*harness);
  return harness;
}

// The main window at a size, showing one page; `expert` shows the advanced options.
std::unique_ptr<QWidget> Window(int page, bool expert, QSize size = {640, 580},
                                const std::function<void(TForm1&)>& setUp = {}) {
  auto form = std::make_unique<TForm1>();
  form->resize(size);
  // The button switches the mode over, so it is clicked just when the form's mode differs from the
  // wanted one; an unconditional click would depend on the mode the form starts in.
  if (form->ExpertMode() != expert) form->ToolButton("ProfiSpeedButton")->click();
  form->PageControl1->setCurrentIndex(page);
  // The default argument is an empty function, and calling that would throw
  // std::bad_function_call.
  if (setUp) setUp(*form);
  form->Engine().Modified = 0;
  return form;
}

// A click on the Surface page's control of that name.
std::function<void(TForm1&)> SurfaceClick(const char* name) {
  // The lambda keeps the pointer, not a copy of the text, so the name must outlive it; string
  // literals do. findChild searches the whole subtree by object name and type.
  return [name](TForm1& form) {
    form.PagePanel(texts::SurfacePage)->findChild<QAbstractButton*>(name)->click();
  };
}

// The preset lists of the effect pages with the library's previews, each as high as a page's
// list and wide enough for all its items.
std::unique_ptr<QWidget> PresetLists() {
  OpenProgramResources();
  // Set through a static call before the first box is made, so it is in place for the five of
  // them. A name without a bitmap resource yields an empty bitmap and does not reach
  // LoadResourceBitmap.
  TPresetListBox::SetPictureSource([](const std::string& name) {
    if (!whirllib::FindResource(whirllib::ResourceType::Bitmap, name)) return gdi::Bitmap();
    return whirllib::LoadResourceBitmap(name);
  });
  auto page = std::make_unique<QWidget>();
  auto* layout = new QVBoxLayout(page.get());
  const std::pair<const char*, styles::PresetList> lists[] = {{"GuideStyleListBox", styles::PresetList::Guide},
                                                               {"OutlineListBox", styles::PresetList::Outline},
                                                               {"BevelListBox", styles::PresetList::Bevel},
                                                               {"ShadowListBox", styles::PresetList::Shadow},
                                                               {"FrameListBox", styles::PresetList::Frame}};
  for (const auto& [name, list] : lists) {
    const styles::PreviewLayout l = styles::PresetListLayout(list);
    auto* box = new TPresetListBox(name, l.rows, page.get());
    std::vector<std::string> items;
    for (int k = 0; k < styles::PresetCount(list); ++k) items.push_back(styles::PresetItemName(list, k));
    box->SetItems(items);
    // Rounded up, so a partly filled last column still counts: 7 items in 3 rows give (7 + 2) / 3
    // = 3 columns.
    const int columns = (static_cast<int>(items.size()) + l.rows - 1) / l.rows;
    box->setFixedSize(columns * l.columnWidth + 2 * box->frameWidth(), 202);
    box->ArrangeColumns(l.columnWidth);
    layout->addWidget(box);
  }
  return page;
}

// Maps names to functions that build the views, so a view is constructed only when its function is
// called. The engine and the picture are function statics: the lambdas use them without capturing,
// and they outlive the returned map and the widgets. Some entries alter the shared engine, which
// stays without effect on the others because a run builds a single view.
std::map<std::string, std::function<std::unique_ptr<QWidget>()>> Views() {
  static TVuzuDO engine({0, 0, 400, 200});
  static gdi::Bitmap picture(400, 200);
  // The initialiser renders once, on the first call and after the two statics above exist, so the
  // picture is drawn before a dialog gets it.
  static bool rendered = [] {
    gdi::Canvas canvas(picture);
    return engine.RecalcAndRender(canvas, false);
  }();
  (void)rendered;
  return {
      {"imagesize", [] {
         return std::unique_ptr<QWidget>(std::make_unique<TImageSizeForm>(engine, picture, nullptr, ImageSizeWindow{}));
       }},
      {"imagesize-minimize", [] {
         auto dialog = std::make_unique<TImageSizeForm>(engine, picture, nullptr, ImageSizeWindow{});
         dialog->InCmRadioButton->click();
         dialog->ImageMinimierenSpeedButton->click();
         return std::unique_ptr<QWidget>(std::move(dialog));
       }},
      {"print", [] { return std::unique_ptr<QWidget>(std::make_unique<TPrintForm>(engine, picture, [] {}, nullptr)); }},
      {"print-landscape", [] {
         auto dialog = std::make_unique<TPrintForm>(engine, picture, [] {}, nullptr);
         dialog->LandscapeRadioButton->click();
         dialog->FullpageCheckBox->click();
         return std::unique_ptr<QWidget>(std::move(dialog));
       }},
      {"jpeg", [] {
         auto dialog = std::make_unique<TSmartSaverJPGForm>(picture, "/tmp/lwhirl-gallery.jpg");
         dialog->show();
         dialog->FormShow();
         // Moved after show() and FormShow(), so 20 stands whatever those two set.
         dialog->TrackBar1->setValue(20);
         return std::unique_ptr<QWidget>(std::move(dialog));
       }},
      {"alter-image", [] {
         auto dialog = std::make_unique<TAlterBmpForm>(AlterWholeImage, engine, picture, [] {}, [] {});
         dialog->TrackBars[0]->setValue(60);
         return std::unique_ptr<QWidget>(std::move(dialog));
       }},
      {"alter-texture", [] {
         // Red grows to the right and green downwards, up to 2 * 119 = 238, so the values stay
         // within a byte and a turned texture can be told from an unturned one.
         gdi::Bitmap texture(120, 120);
         for (int y = 0; y < 120; ++y)
           for (int x = 0; x < 120; ++x) texture.SetPixel(x, y, gdi::Rgb(2 * x, 2 * y, 180));
         engine.TextSurface.Texture = texture;
         auto dialog = std::make_unique<TAlterBmpForm>(AlterTextTexture, engine, picture, [] {}, [] {});
         dialog->DrehenButton->click();
         return std::unique_ptr<QWidget>(std::move(dialog));
       }},
      {"chardeform", [] {
         engine.CharDeformH[3] = {-100, 150};
         auto dialog = std::make_unique<TCharDeformForm>(engine, [] {});
         return std::unique_ptr<QWidget>(std::move(dialog));
       }},
      {"opacity", [] { return std::unique_ptr<QWidget>(std::make_unique<TTransparenzForm>(engine, -1, nullptr, [] {}, [] {})); }},
      {"canvas", [] { return Canvas(400, 200, [](CanvasHarness&) {}); }},
      {"page-text", [] { return Window(texts::TextPage, false); }},
      {"page-text-expert", [] { return Window(texts::TextPage, true); }},
      {"page-text-large", [] { return Window(texts::TextPage, true, {1280, 800}); }},
      {"page-surface", [] { return Window(texts::SurfacePage, false); }},
      {"page-surface-expert", [] { return Window(texts::SurfacePage, true); }},
      {"page-surface-large", [] { return Window(texts::SurfacePage, true, {1280, 800}); }},
      {"page-surface-simple-large", [] { return Window(texts::SurfacePage, false, {1280, 800}); }},
      {"page-surface-texture-large",
       [] { return Window(texts::SurfacePage, true, {1280, 800}, SurfaceClick("SurfaceTextureSpeedButton")); }},
      {"page-surface-gradient",
       [] { return Window(texts::SurfacePage, true, {640, 580}, SurfaceClick("SurfaceVerlaufSpeedButton")); }},
      {"page-surface-texture",
       [] { return Window(texts::SurfacePage, true, {640, 580}, SurfaceClick("SurfaceTextureSpeedButton")); }},
      {"page-surface-imprint",
       [] { return Window(texts::SurfacePage, true, {640, 580}, SurfaceClick("SurfaceImprintSpeedButton")); }},
      {"canvas-move", [] { return Canvas(400, 200, [](CanvasHarness& h) { HalfDrag(h.view, {100, 41}, {110, 10}); }); }},
      {"canvas-rotate",
       [] { return Canvas(400, 200, [](CanvasHarness& h) { HalfDrag(h.view, {200, 25}, {150, 40}); }); }},
      {"canvas-edit", [] {
         return Canvas(400, 200, [](CanvasHarness& h) {
           h.SelectDrawMode(1);
           h.engine.GuidePoints[GuideTop] = {{12, 40}, {120, 20}, {280, 20}, {388, 40}};
           h.RecalcAndRender();
           HalfDrag(h.view, {120, 20}, {130, 5});
         });
       }},
      {"canvas-draw", [] {
         return Canvas(400, 200, [](CanvasHarness& h) {
           h.SelectDrawMode(2);
           Mouse(h.view, QEvent::MouseButtonPress, {20, 60}, Qt::LeftButton);
           // 36 moves along a parabola: y is 60 - 32400 / 800 = 20 at x = 20, 60 near x = 200 and
           // 60 - 12 = 48 at x = 300. No release follows, so the stroke stays unfinished.
           for (int x = 20; x <= 300; x += 8) Mouse(h.view, QEvent::MouseMove, {x, 60 - (x - 200) * (x - 200) / 800}, Qt::LeftButton);
         });
       }},
      {"canvas-redraw", [] {
         return Canvas(400, 200, [](CanvasHarness& h) {
           h.SelectDrawMode(3);
           Mouse(h.view, QEvent::MouseMove, {200, 159}, Qt::NoButton);
         });
       }},
      {"canvas-large",
       [] { return Canvas(1920, 1080, [](CanvasHarness& h) { HalfDrag(h.view, {480, 540}, {600, 500}); }); }},
      {"preset-lists", [] { return PresetLists(); }},
  };
}

}  // namespace

int main(int argc, char** argv) {
  OpenProgramResources();
  QApplication app(argc, argv);
  auto views = Views();
  // argc is tested first, so a missing argv[1] is not looked up.
  if (argc < 2 || !views.count(argv[1])) {
    std::fprintf(stderr, "usage: lwhirl_gallery NAME [--shot FILE]; names:");
    for (const auto& [name, make] : views) std::fprintf(stderr, " %s", name.c_str());
    std::fprintf(stderr, "\n");
    return 2;
  }
  // Declared after app and so destroyed before it, as Qt requires of widgets.
  std::unique_ptr<QWidget> view = views[argv[1]]();
  view->show();
  // --shot without a file name fails the count and is ignored; the view then stays open.
  if (argc >= 4 && std::string(argv[2]) == "--shot") {
    const QString file = QString::fromLocal8Bit(argv[3]);
    // Fires once exec() runs, and the 300 ms leave the event loop time to lay out and paint.
    // Capturing app and view by reference holds because both live until exec() returns.
    QTimer::singleShot(300, [&app, &view, file] {
      QWidget* shown = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : view.get();
      shown->grab().save(file);
      app.quit();
    });
  }
  return app.exec();
}
