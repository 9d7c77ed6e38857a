// A drag on the image view, each iteration one mouse move: the event, the preview render,
// the copy into the view's image and the repaint. Run with QT_QPA_PLATFORM=offscreen.
#include <QApplication>
#include <QMouseEvent>
#include <benchmark/benchmark.h>

#include "canvas_harness.h"

namespace {

void Send(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
  QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                held, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

void BM_ViewDrag(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  CanvasHarness harness(w, h);
  harness.show();
  QWidget* view = harness.view;
  const QPoint grab(w / 4, h / 2);
  Send(view, QEvent::MouseButtonPress, grab, Qt::LeftButton);  // shows the guides
  Send(view, QEvent::MouseButtonRelease, grab, Qt::NoButton);
  Send(view, QEvent::MouseMove, grab, Qt::NoButton);
  Send(view, QEvent::MouseButtonPress, grab, Qt::LeftButton);
  int step = 0;
  for (auto _ : state) {
    step = (step + 1) % 20;
    Send(view, QEvent::MouseMove, grab + QPoint(step, step / 2), Qt::LeftButton);
    view->repaint();
  }
  state.counters["outline"] = harness.ui.LastPreviewOutline();
  Send(view, QEvent::MouseButtonRelease, grab, Qt::NoButton);
}

BENCHMARK(BM_ViewDrag)->Args({400, 200})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
