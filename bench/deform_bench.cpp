// The envelope deformation of a long outline between an arched top and a straight bottom.
#include <benchmark/benchmark.h>

#include "engine/vuzu_do.h"

namespace {

void BM_DeformPath(benchmark::State& state) {
  using namespace lwhirl;
  const int count = static_cast<int>(state.range(0));
  TVuzuDO e({0, 0, 1920, 1080});
  e.GuidePoints[GuideTop] = {{60, 400}, {500, 150}, {960, 60}, {1420, 150}, {1860, 400}};
  e.GuidePoints[GuideRight] = {{1860, 400}, {1860, 1000}};
  e.GuidePoints[GuideBottom] = {{60, 1000}, {1860, 1000}};
  e.GuidePoints[GuideLeft] = {{60, 400}, {60, 1000}};
  // An outline-like walk in tenths of a pixel: many small steps over a text-sized box.
  std::vector<gdi::Point> outline;
  outline.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) outline.push_back({(i * 7919) % 12000, (i * 104729) % 1200});
  for (auto _ : state) {
    // Each run deforms in place, so it starts again from the outline (a copy of the points).
    e.PathPoints = outline;
    benchmark::DoNotOptimize(e.DeformPath());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * count);
}

}  // namespace

BENCHMARK(BM_DeformPath)->Arg(20000)->Arg(65535)->Unit(benchmark::kMicrosecond);
