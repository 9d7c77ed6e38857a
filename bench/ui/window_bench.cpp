// The main window on Qt's offscreen platform: its start (settings, pages, the first render),
// a click on a built-in style (the style applied, the panels refreshed, the render shown), and
// the effect pages' track bars dragged, each iteration one step of the drag as the mouse gives
// it, from the slider's change to the picture painted into the view, on the default picture
// and on 1920 x 1080, with a style of bevel, edge effect, shadow and frame laid out for it.
#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "app/main_form.h"
#include "app/texts.h"
#include "styles/bevel_panel.h"
#include "styles/outline_panel.h"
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
