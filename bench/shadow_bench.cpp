// The shadow mask of a full-width text at 1920 x 1080: projection plus blur. The radius must
// not change the cost, so the three radii should run in about the same time.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/vuzu_do.h"
#include "gdi/bitmap.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

// Ten upright bars with holes, like the inside pixels of a line of bold letters.
void FillLetters(lwhirl::TVuzuDO& e) {
  e.DistanceMap.assign(static_cast<std::size_t>(kWidth) * (kHeight + 1) + 4, 0);
  e.TextBounds = {100, 200, 1819, 879};
  for (int r = 200; r <= 879; ++r)
    for (int x = 100; x <= 1819; ++x) {
      const int local = (x - 100) % 172;
      const bool stem = local < 130;
      const bool hole = local > 40 && local < 90 && r > 400 && r < 700;
      if (stem && !hole) e.DistanceMap[static_cast<std::size_t>(r) * kWidth + x] = 255;
    }
}

void BM_ShadowMask(benchmark::State& state) {
  lwhirl::TVuzuDO e({0, 0, kWidth, kHeight});
  FillLetters(e);
  e.Shadow.ShadowBlur = static_cast<int>(state.range(0));
  e.Shadow.ShadowX = 12;
  e.Shadow.ShadowY = -8;
  e.Shadow.ShadowAngle = 0;
  gdi::Bitmap image(kWidth, kHeight);
  for (auto _ : state) {
    e.BuildShadowMask(image);
    benchmark::DoNotOptimize(e.ShadowMask.data());
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_ShadowMask)->Arg(5)->Arg(20)->Arg(80)->Unit(benchmark::kMillisecond);

void BM_ShadowComposite(benchmark::State& state) {
  lwhirl::TVuzuDO e({0, 0, kWidth, kHeight});
  FillLetters(e);
  e.Shadow.ShadowBlur = 20;
  e.Shadow.ShadowIntensity = lwhirl::Real48(0.8);
  gdi::Bitmap image(kWidth, kHeight);
  e.BuildShadowMask(image);
  for (auto _ : state) {
    e.CompositeShadow(image);
    benchmark::DoNotOptimize(image.Bits());
  }
}
BENCHMARK(BM_ShadowComposite)->Unit(benchmark::kMillisecond);

}  // namespace
