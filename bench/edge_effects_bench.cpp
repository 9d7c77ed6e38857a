// The edge effect of every render: a bent outline of 5000 points replayed with random bumps,
// and the resampling of a flattened line of text that feeds it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "engine/vuzu_do.h"
#include "gdi/path.h"

namespace {

// Closed wavy rings, 250 points each, spread over a 1920 x 1080 picture.
void FillOutline(lwhirl::TVuzuDO& e, int points, int scale) {
  e.PathPoints.clear();
  e.PathTypes.clear();
  const int perRing = 250;
  for (int i = 0; i < points; ++i) {
    const int ring = i / perRing, k = i % perRing;
    const double a = 2 * std::numbers::pi * k / perRing;
    const double cx = 100 + (ring % 10) * 180.0, cy = 270 + (ring / 10) * 540.0;
    const double radius = 80 + 6 * std::sin(7 * a + ring);
    e.PathPoints.push_back({static_cast<int>(std::lround((cx + radius * std::cos(a)) / scale)),
                            static_cast<int>(std::lround((cy + 2.5 * radius * std::sin(a)) / scale))});
    const bool lastOfRing = k == perRing - 1 || i == points - 1;
    e.PathTypes.push_back(k == 0 ? gdi::PT_MOVETO : (lastOfRing ? gdi::PT_LINETO | gdi::PT_CLOSEFIGURE : gdi::PT_LINETO));
  }
}

void BM_BuildEffectPathRandomBumps(benchmark::State& state) {
  auto e = std::make_unique<lwhirl::TVuzuDO>(gdi::Rect{0, 0, 1920, 1080});
  FillOutline(*e, static_cast<int>(state.range(0)), 1);
  e->Outline.OutlineStyle = 3;
  e->Outline.OutlinePoints = 8;
  e->Outline.OutlineX = 6;
  e->Outline.OutlineY = 6;
  e->Outline.OutlineSeed = 4711;
  for (auto _ : state) {
    gdi::Path path = e->BuildEffectPath();
    benchmark::DoNotOptimize(path.points.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BuildEffectPathRandomBumps)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_DensifyPath(benchmark::State& state) {
  auto e = std::make_unique<lwhirl::TVuzuDO>(gdi::Rect{0, 0, 1920, 1080});
  e->Outline.OutlinePoints = 8;
  for (auto _ : state) {
    state.PauseTiming();
    FillOutline(*e, 5000, 8);  // the text at its nominal height, in pixels
    state.ResumeTiming();
    e->DensifyPath();
    benchmark::DoNotOptimize(e->PathPoints.data());
  }
}
BENCHMARK(BM_DensifyPath)->Unit(benchmark::kMicrosecond);

}  // namespace
