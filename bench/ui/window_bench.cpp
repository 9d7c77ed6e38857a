// The main window, on Qt's offscreen platform or (QT_QPA_PLATFORM=xcb) on an X server: its
// start (settings, pages, the first render), a click on a built-in style (the style applied,
// the panels refreshed, the render shown) and a drag on the picture from the mouse event on
// Image1 to the picture painted in the window.
#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "app/main_form.h"
#include "files/image_size.h"
#include "styles/style_panel.h"
#include "tools/settings_store.h"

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
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
