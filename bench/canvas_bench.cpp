// The drag path on the picture: from a mouse move to the picture that shows it (the preview
// of the bent text with the overlay), and from the release to the committed full render.
#include <benchmark/benchmark.h>

#include "engine/canvas_interaction.h"
#include "engine/parameters.h"
#include "gdi/canvas.h"

namespace {

using namespace lwhirl;

class BenchWindow : public CanvasWindow {
 public:
  BenchWindow(TVuzuDO& e, gdi::Bitmap& p) : engine(e), picture(p) {}
  CanvasInteraction* ui = nullptr;
  TVuzuDO& engine;
  gdi::Bitmap& picture;
  void SetStatusPanel(int, const std::string&) override {}
  std::string StatusPanel(int) const override { return {}; }
  void SetStatusSingleText(const std::string&) override {}
  void SetImageCursor(int) override {}
  void PictureChanged(gdi::Rect) override {}
  void RecalcAndRender() override {
    gdi::Canvas canvas(picture);
    engine.RecalcAndRender(canvas, false);
    ui->DrawOverlay();
  }
  void RenderIfActive() override {
    gdi::Canvas canvas(picture);
    engine.Render(canvas, false);
    ui->DrawOverlay();
  }
  void OpenDeformMenu(GPoint) override {}
  void SelectDrawMode(int) override {}
  bool DeformPageActive() const override { return true; }
  bool BevelPageActive() const override { return false; }
  bool DraftQuality() const override { return false; }
  void ReportDisplayError(const std::string&) override {}
  void ResetImageLayout() override {}
};

// The default text, or with a bevel, a shadow and a button frame.
void Heavy(TVuzuDO& e) {
  for (auto [name, value] :
       {std::pair{"BevelOn", "1"}, {"BevelSegmentCount", "1"}, {"BevelSegments[1].SegmentShape", "3"},
        {"BevelSegments[1].X", "1000"}, {"BevelSegments[1].Y", "1000"}, {"ShadowBlur", "8"}, {"ShadowX", "5"},
        {"ShadowY", "5"}, {"FrameStyle", "19"}})
    SetParameter(e, name, value);
}

struct DragBench {
  DragBench(int w, int h, bool heavy) : engine({0, 0, w, h}), picture(w, h), window(engine, picture) {
    if (heavy) Heavy(engine);
    window.ui = &ui;
    gdi::Canvas canvas(picture);
    engine.RecalcAndRender(canvas, false);
    grab = {w / 4, h / 2};  // inside the text, away from lines and handles
    ui.MouseDown({grab});  // shows the guides
    ui.MouseUp({grab});
    ui.MouseMove({grab});
  }
  TVuzuDO engine;
  gdi::Bitmap picture;
  BenchWindow window;
  CanvasInteraction ui{engine, picture, window};
  GPoint grab;
};

// Each iteration is one mouse move of a drag of the whole envelope.
void BM_DragMove(benchmark::State& state) {
  DragBench b(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), state.range(2) != 0);
  b.ui.MouseDown({b.grab});
  int step = 0;
  for (auto _ : state) {
    step = (step + 1) % 20;
    b.ui.MouseMove({{b.grab.x + step, b.grab.y + step / 2}});
    benchmark::DoNotOptimize(b.picture.Bits());
  }
  state.counters["outline"] = b.ui.LastPreviewOutline();
  b.ui.MouseUp({b.grab});
}

// Each iteration is a release: the commit, its undo record and the full render.
void BM_DragRelease(benchmark::State& state) {
  DragBench b(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), state.range(2) != 0);
  int step = 0;
  for (auto _ : state) {
    state.PauseTiming();
    step = 1 - step;
    const GPoint to{b.grab.x + (step ? 3 : -3), b.grab.y};
    b.ui.MouseDown({b.grab});
    b.ui.MouseMove({to});
    state.ResumeTiming();
    b.ui.MouseUp({to});
    b.grab = to;
    benchmark::DoNotOptimize(b.picture.Bits());
  }
}

// Hovering over the picture: the handle and line hit tests and the status texts.
void BM_Hover(benchmark::State& state) {
  DragBench b(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), false);
  int step = 0;
  for (auto _ : state) {
    step = (step + 7) % b.engine.ImageWidth();
    b.ui.MouseMove({{step, b.engine.ImageHeight() / 3}});
  }
}

BENCHMARK(BM_DragMove)
    ->Args({400, 200, 0})
    ->Args({400, 200, 1})
    ->Args({1920, 1080, 0})
    ->Args({1920, 1080, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragRelease)->Args({400, 200, 1})->Args({1920, 1080, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Hover)->Args({400, 200})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

}  // namespace
