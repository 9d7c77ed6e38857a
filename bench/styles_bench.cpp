// Built-in styles and random variations: a click's parameter work alone, and whole renders.
#include <benchmark/benchmark.h>

#include "engine/vuzu_do.h"
#include "gdi/canvas.h"
#include "styles/builtin_styles.h"
#include "styles/random_effects.h"
#include "app/program_resources.h"

namespace {

using namespace lwhirl;
using namespace lwhirl::styles;

StyleContent BenchContent() {
  OpenProgramResources();
  StyleContent c = LibraryContent();
  c.Fonts.resize(std::min<std::size_t>(c.Fonts.size(), 8));
  return c;
}

// Every style once per iteration, without rendering: what a click costs before the render.
void BM_ApplyEveryStyle(benchmark::State& state) {
  TVuzuDO e({0, 0, 400, 200});
  StyleSession session(e, BenchContent());
  for (auto _ : state)
    for (int p = 0; p < StyleCount; ++p) ApplyStyle(session, p);
  state.SetItemsProcessed(state.iterations() * StyleCount);
}
BENCHMARK(BM_ApplyEveryStyle)->Unit(benchmark::kMicrosecond);

// A style applied and rendered, as a click on the Style page does at the picture's size.
void BM_RenderStyle(benchmark::State& state) {
  const int style = static_cast<int>(state.range(0));
  const int w = static_cast<int>(state.range(1)), h = static_cast<int>(state.range(2));
  TVuzuDO e({0, 0, w, h});
  StyleSession session(e, BenchContent());
  gdi::Bitmap picture(w, h);
  gdi::Canvas canvas(picture);
  for (auto _ : state) {
    ApplyStyle(session, style);
    e.RecalcAndRender(canvas, false);
    benchmark::DoNotOptimize(picture.Bits());
  }
}
// Voucher (bevel, bumps, shadow, speckle frame), Happy Birthday (wave, bevel, relief frame),
// Neon (glow), mirror (reflection, vignette), Button (elliptic button frame).
BENCHMARK(BM_RenderStyle)
    ->ArgsProduct({{1, 2, 59, 79, 68}, {640}, {480}})
    ->ArgsProduct({{1, 2, 59, 79, 68}, {1920}, {1080}})
    ->Unit(benchmark::kMillisecond);

// One random variation of every group without its render (the draws and the presets).
void BM_RandomVariation(benchmark::State& state) {
  TVuzuDO e({0, 0, 400, 200});
  StyleSession session(e, BenchContent());
  RandomEffects effects;
  effects.StartRun(session);
  std::uint32_t seed = 1;
  for (auto _ : state) effects.Generate(session, std::to_string(seed++) + "~1~" + AllGroups);
  effects.Forget();
}
BENCHMARK(BM_RandomVariation)->Unit(benchmark::kMicrosecond);

}  // namespace
