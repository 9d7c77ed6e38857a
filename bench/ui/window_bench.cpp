// The main window on Qt's offscreen platform: its start (settings, pages, the first render)
// and a click on a built-in style (the style applied, the panels refreshed, the render shown).
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "app/main_form.h"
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
