// Text to path at the engine's nominal cell height of 120, for a short and a full-length text.
#include <benchmark/benchmark.h>

#include <string>

#include "gdi/font_system.h"
#include "gdi/text.h"

namespace {

std::string SampleText(std::size_t length) {
  std::string text;
  while (text.size() < length) text += "Letter Whirl draws ";
  text.resize(length);
  return text;
}

gdi::LogFont NominalFont() {
  gdi::LogFont lf;
  lf.lfHeight = 120;
  lf.lfWeight = gdi::FW_BOLD;
  lf.SetFaceName("Arial");
  return lf;
}

// Glyph outlines cached after the first run, as in repeated renders of one document.
void BM_TextPath(benchmark::State& state) {
  auto font = gdi::FontSystem::Instance().CreateFont(NominalFont());
  const std::string text = SampleText(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    gdi::Path path;
    gdi::AppendTextPath(*font, path, {0, 0}, text);
    benchmark::DoNotOptimize(path.points.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TextPath)->Arg(20)->Arg(1998);

// A fresh font system each time: face lookup, opening and the first outlines.
void BM_TextPathFirstUse(benchmark::State& state) {
  const std::string text = SampleText(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    gdi::FontSystem fonts;
    auto font = fonts.CreateFont(NominalFont());
    gdi::Path path;
    gdi::AppendTextPath(*font, path, {0, 0}, text);
    benchmark::DoNotOptimize(path.points.data());
  }
}
BENCHMARK(BM_TextPathFirstUse)->Arg(20)->Unit(benchmark::kMillisecond);

// Measuring a line the way the layout does: kerned advances and the block rectangle.
void BM_MeasureDrawText(benchmark::State& state) {
  auto font = gdi::FontSystem::Instance().CreateFont(NominalFont());
  const std::string text = SampleText(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(gdi::MeasureDrawText(*font, text, gdi::DT_WORDBREAK | gdi::DT_NOPREFIX, 3));
    benchmark::DoNotOptimize(gdi::KernedAdvances(*font, text).data());
  }
}
BENCHMARK(BM_MeasureDrawText)->Arg(20)->Arg(1998);

}  // namespace
