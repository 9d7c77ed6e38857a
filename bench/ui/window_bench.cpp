// The main window, on Qt's offscreen platform or (QT_QPA_PLATFORM=xcb) on an X server: its
// start (settings, pages, the first render), a click on a built-in style (the style applied,
// the panels refreshed, the render shown), a drag on the picture from the mouse event on
// Image1 to the picture painted in the window, the effect pages' track bars dragged, and a style
// folder of 1,000 documents listed.
#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "app/main_form.h"
#include "app/texts.h"
#include "files/image_size.h"
#include "styles/bevel_panel.h"
#include "styles/outline_panel.h"
#include "styles/style_panel.h"
#include "tools/settings_store.h"
#include "style_folder_fixture.h"

namespace {

lwhirl::TForm1::Options Quiet() {
  lwhirl::TForm1::Options options;
  options.ask = [](const std::string&, const std::string&, lwhirl::MessageIcon, lwhirl::MessageButtons) {
    return lwhirl::MessageResult::No;
  };
  return options;
}

void BM_WindowStart(benchmark::State& state) {
  for (auto _ : state) {
    lwhirl::TForm1 form(Quiet());
    form.show();
    QCoreApplication::processEvents();
  }
}
BENCHMARK(BM_WindowStart)->Unit(benchmark::kMillisecond);

// Each iteration clicks the next of the 102 styles, on a picture of the given size.
void BM_StyleClick(benchmark::State& state) {
  {
    lwhirl::SettingsStore store;
    store.WriteInteger("Image", "Width", static_cast<int>(state.range(0)));
    store.WriteInteger("Image", "Height", static_cast<int>(state.range(1)));
  }
  lwhirl::TForm1 form(Quiet());
  form.show();
  QCoreApplication::processEvents();
  int position = 0;
  for (auto _ : state) {
    form.StylePage()->MainStyleListBoxClick(position);
    position = (position + 1) % 102;
  }
}
BENCHMARK(BM_StyleClick)->Args({400, 200})->Args({1000, 700})->Unit(benchmark::kMillisecond);

// The style browser filling with 1,000 thumbnails: the time until the last is listed, and the
// longest the window was kept from its events meanwhile.
void BM_BrowseStyleFolder(benchmark::State& state) {
  const QString folder = QString::fromStdString(lwhirl::bench::StyleFolderOf1000());
  lwhirl::TForm1 form(Quiet());
  form.show();
  QCoreApplication::processEvents();
  lwhirl::TStylePanel* page = form.StylePage();
  page->chooseFolder = [&](QWidget*, const QString&) { return folder; };
  double longest = 0;
  for (auto _ : state) {
    page->StyleDirSpeedButtonClick();
    QElapsedTimer gap;
    gap.start();
    while (page->Listing()) {
      QCoreApplication::processEvents();
      longest = std::max(longest, gap.nsecsElapsed() / 1e6);
      gap.restart();
    }
    if (page->StyleDirListBox->count() != 1000) state.SkipWithError("not every document was listed");
  }
  state.counters["longest_pause_ms"] = longest;
}
BENCHMARK(BM_BrowseStyleFolder)->Unit(benchmark::kMillisecond)->UseRealTime();

void Send(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
  QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                held, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

// A window showing the default effect on a picture of w x h, its guide lines shown.
struct DragWindow {
  DragWindow(int w, int h) : form(Quiet()), grab(w / 4, h / 2) {
    form.show();
    QCoreApplication::processEvents();
    if (w != form.EffectPicture().Width() || h != form.EffectPicture().Height()) {
      lwhirl::ResizeEffectPicture(form.Engine(), form.EffectPicture(), w, h, true, false, false);
      form.ImageResized();
      form.RecalcAndRender();
    }
    QCoreApplication::processEvents();
    Send(form.Image1, QEvent::MouseButtonPress, grab, Qt::LeftButton);  // shows the guides
    Send(form.Image1, QEvent::MouseButtonRelease, grab, Qt::NoButton);
    Send(form.Image1, QEvent::MouseMove, grab, Qt::NoButton);
  }
  // One mouse move of the drag, painted into the window.
  void Move(QPoint to) {
    Send(form.Image1, QEvent::MouseMove, to, Qt::LeftButton);
    form.Image1->repaint();
  }
  lwhirl::TForm1 form;
  QPoint grab;
};

// Each iteration one mouse move of a drag of the whole effect: the preview (the full quality on
// pictures up to 640 x 480, the outline on larger ones), the copy into the view, the repaint.
void BM_WindowDragMove(benchmark::State& state) {
  DragWindow window(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  Send(window.form.Image1, QEvent::MouseButtonPress, window.grab, Qt::LeftButton);
  int step = 0;
  for (auto _ : state) {
    step = (step + 1) % 20;
    window.Move(window.grab + QPoint(step, step / 2));
  }
  state.counters["outline"] = window.form.CanvasEditing().LastPreviewOutline();
  Send(window.form.Image1, QEvent::MouseButtonRelease, window.grab, Qt::NoButton);
}
BENCHMARK(BM_WindowDragMove)->Args({400, 200})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

// Each iteration the end of a drag: the release commits the move and renders the picture in
// the chosen quality, painted into the window (the press and one move come before, untimed).
void BM_WindowDragRelease(benchmark::State& state) {
  DragWindow window(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  int step = 1;
  for (auto _ : state) {
    state.PauseTiming();
    step = -step;
    Send(window.form.Image1, QEvent::MouseButtonPress, window.grab, Qt::LeftButton);
    window.Move(window.grab + QPoint(step, 0));
    state.ResumeTiming();
    Send(window.form.Image1, QEvent::MouseButtonRelease, window.grab + QPoint(step, 0), Qt::NoButton);
    window.form.Image1->repaint();
    window.grab += QPoint(step, 0);
  }
}
BENCHMARK(BM_WindowDragRelease)->Args({400, 200})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

// Each iteration one step of a track bar's drag as the mouse gives it, from the slider's change
// to the picture painted into the view, with a style of bevel, edge effect, shadow and frame laid
// out for the picture's size.
enum Track { BevelHeight, BevelAngle, BevelOuter, OutlineWidth };

QSlider* TrackOf(lwhirl::TForm1& form, Track track) {
  auto* bevel = static_cast<lwhirl::TBevelPanel*>(form.PagePanel(lwhirl::texts::BevelPage));
  auto* outline = static_cast<lwhirl::TOutlinePanel*>(form.PagePanel(lwhirl::texts::OutlinePage));
  switch (track) {
    case BevelHeight: return bevel->HeightRow->Track;
    case BevelAngle: return bevel->AngleRow->Track;
    case BevelOuter: return bevel->AddPixelRow->Track;
    case OutlineWidth: return outline->XRow->Track;
  }
  return nullptr;
}

void BM_TrackDrag(benchmark::State& state) {
  const auto track = static_cast<Track>(state.range(0));
  lwhirl::TForm1 form(Quiet());
  form.show();
  // The style laid out for the picture's size, as the user sees it there.
  form.Session().ResizeImage(static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
  form.StylePage()->MainStyleListBoxClick(1);
  form.PageControl1->setCurrentIndex(track == OutlineWidth ? lwhirl::texts::OutlinePage : lwhirl::texts::BevelPage);
  form.RecalcAndRender();
  QCoreApplication::processEvents();
  QSlider* slider = TrackOf(form, track);
  slider->setSliderDown(true);
  const int low = slider->value(), span = std::min(10, slider->maximum() - low);
  int step = 0;
  for (auto _ : state) {
    step = (step + 1) % (2 * span);
    slider->setValue(low + (step < span ? step : 2 * span - step));
    QCoreApplication::processEvents();
    form.Image1->repaint();
  }
  slider->setSliderDown(false);
  const lwhirl::TextBox& text = form.Engine().TextBounds;
  state.counters["text_w"] = text.MaxX - text.MinX;
  state.counters["text_h"] = text.MaxY - text.MinY;
}

void Args(benchmark::internal::Benchmark* b) {
  for (int track : {BevelHeight, BevelAngle, BevelOuter, OutlineWidth})
    for (auto [w, h] : {std::pair{400, 200}, {1920, 1080}}) b->Args({track, w, h});
  b->ArgNames({"track", "w", "h"});
}
BENCHMARK(BM_TrackDrag)->Apply(Args)->Unit(benchmark::kMillisecond);


}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  // The window reads and writes its settings: a folder of the run's own.
  QTemporaryDir config;
  qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
  {
    lwhirl::SettingsStore store;
    store.WriteBool("Options", "TipOfDay", false);
  }
  QApplication app(argc, argv);
  std::fprintf(stderr, "track bars: 0 bevel height, 1 bevel angle, 2 bevel outer width, 3 outline width\n");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
