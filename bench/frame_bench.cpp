// The button frame at full HD: the heaviest frame, a square root and a sine per ring pixel.
#include <benchmark/benchmark.h>

#include "engine/vuzu_do.h"
#include "gdi/bitmap.h"

namespace {

void BM_ButtonFrame1920x1080(benchmark::State& state) {
  lwhirl::TVuzuDO engine({0, 0, 1920, 1080});
  engine.Frame.FrameStyle = 19;
  engine.Frame.FrameBGSize = static_cast<int>(state.range(0));
  engine.Frame.FrameHeight = 60;
  gdi::Bitmap image(1920, 1080);
  image.Fill(gdi::Rgb(128, 128, 128));
  for (auto _ : state) {
    // Drawing over the previous frame costs the same; the picture itself does not matter here.
    engine.DrawFrame(image);
    benchmark::DoNotOptimize(image.Bits());
  }
  state.SetItemsProcessed(state.iterations() * 1920LL * 1080LL);
}
BENCHMARK(BM_ButtonFrame1920x1080)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
