// The Text and Surface pages on Qt's offscreen platform, from the control to the picture: a
// character typed into the memo and the delayed render it ends in, a click on the colour map,
// a click on a gradient preset of the simple list; each at the default picture size and at
// 1920 x 1080, for the default effect (the direct path) and for the built-in style Gold
// (bevel, highlight and shadow through the whole pipeline).
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

#include "app/main_form.h"
#include "app/program_resources.h"
#include "app/texts.h"
#include "styles/builtin_styles.h"
#include "styles/surface_panel.h"
#include "styles/text_panel.h"
#include "tools/settings_store.h"

namespace {

using namespace lwhirl;

constexpr int kGold = 24;

std::unique_ptr<TForm1> Window(int page, bool expert, const benchmark::State& state) {
  TForm1::Options options;
  options.ask = [](const std::string&, const std::string&, MessageIcon, MessageButtons) { return MessageResult::No; };
  auto form = std::make_unique<TForm1>(options);
  form->show();
  if (form->ExpertMode() != expert) form->ToolButton("ProfiSpeedButton")->click();
  form->Session().ResizeImage(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (state.range(2) >= 0) {
    styles::ApplyStyle(form->Session(), static_cast<int>(state.range(2)));
    form->RefreshPanels(false);
  }
  form->PageControl1->setCurrentIndex(page);
  form->RecalcAndRender();
  QCoreApplication::processEvents();
  return form;
}

// Both picture sizes, with the default effect and with Gold.
void Pictures(benchmark::internal::Benchmark* b) {
  for (int style : {-1, kGold}) b->Args({400, 200, style})->Args({1920, 1080, style});
}

// One key in the memo and the render that the typing's pause lets run.
void BM_MemoKeyToPicture(benchmark::State& state) {
  auto form = Window(texts::TextPage, true, state);
  auto* page = qobject_cast<TTextPanel*>(form->PagePanel(texts::TextPage));
  page->FontTextMemo->setFocus();
  int n = 0;
  for (auto _ : state) {
    page->FontTextMemo->moveCursor(QTextCursor::End);
    if (++n % 8 == 0)
      QTest::keyClick(page->FontTextMemo, Qt::Key_Backspace);
    else
      QTest::keyClicks(page->FontTextMemo, "a");
    page->DelayedRender();
  }
}
BENCHMARK(BM_MemoKeyToPicture)->Apply(Pictures)->Unit(benchmark::kMillisecond);

// A press on the colour map: the colour applied and the effect rendered.
void BM_ColorMapClick(benchmark::State& state) {
  auto form = Window(texts::SurfacePage, true, state);
  auto* page = qobject_cast<TSurfacePanel*>(form->PagePanel(texts::SurfacePage));
  int x = 4;
  for (auto _ : state) {
    QTest::mousePress(page->SurfaceColorImage, Qt::LeftButton, {}, QPoint(x, 60));
    QTest::mouseRelease(page->SurfaceColorImage, Qt::LeftButton, {}, QPoint(x, 60));
    x = x % 350 + 7;
  }
}
BENCHMARK(BM_ColorMapClick)->Apply(Pictures)->Unit(benchmark::kMillisecond);

// The 15 gradient presets of the simple list in turn.
void BM_GradientPresetClick(benchmark::State& state) {
  auto form = Window(texts::SurfacePage, false, state);
  auto* page = qobject_cast<TSurfacePanel*>(form->PagePanel(texts::SurfacePage));
  const int first = page->SurfaceSimpleListBox->count() - 15;
  int k = 0;
  for (auto _ : state) {
    page->SurfaceSimpleListBoxClick(first + k, page->EditedSurface());
    k = (k + 1) % 15;
  }
}
BENCHMARK(BM_GradientPresetClick)->Apply(Pictures)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QTemporaryDir config;
  qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
  {
    SettingsStore store;
    store.WriteBool("Options", "TipOfDay", false);
  }
  OpenProgramResources();
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
