// The benchmark effect through the pipeline: "Whirl" with a one-segment convex bevel, a soft
// offset shadow and smooth quality, at three picture sizes; the shadow at two blur radii; and
// the interactive path, a render at the window's picture size after one parameter change.
#include <benchmark/benchmark.h>

#include "engine/parameters.h"
#include "engine/vuzu_do.h"
#include "gdi/canvas.h"

namespace {

using lwhirl::SetParameter;
using lwhirl::TVuzuDO;

void BenchmarkEffect(TVuzuDO& e) {
  for (auto [name, value] :
       {std::pair{"BevelOn", "1"}, {"BevelSegmentCount", "1"}, {"BevelSegments[1].SegmentShape", "3"},
        {"BevelSegments[1].X", "1000"}, {"BevelSegments[1].Y", "1000"}, {"ShadowBlur", "8"}, {"ShadowX", "6"},
        {"ShadowY", "6"}, {"SmoothFont", "1"}})
    SetParameter(e, name, value);
}

struct Scene {
  explicit Scene(int w, int h) : e({0, 0, w, h}), picture(w, h), canvas(picture) {
    e.CenterHandle = {w / 2, h / 2};
    BenchmarkEffect(e);
    e.RecalcAndRender(canvas, false);
  }
  TVuzuDO e;
  gdi::Bitmap picture;
  gdi::Canvas canvas;
};

// A render after a change of the text's shape: mask, maps, shadow and composite anew.
void BM_RenderEffect(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  Scene s(w, h);
  for (auto _ : state) {
    s.e.DiscardCaches();
    s.e.Render(s.canvas, false);
    benchmark::DoNotOptimize(s.picture.Bits());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long long>(w) * h);
}
BENCHMARK(BM_RenderEffect)->Args({640, 480})->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);

// The shadow rebuilt and blended at 1920 x 1080: the blur radius must not change the cost.
void BM_RenderShadowBlur(benchmark::State& state) {
  Scene s(1920, 1080);
  s.e.Shadow.ShadowBlur = static_cast<int>(state.range(0));
  s.e.DiscardShadowMask();
  s.e.Render(s.canvas, false);
  gdi::Bitmap work(s.picture);
  for (auto _ : state) {
    s.e.BuildShadowMask(work);
    s.e.CompositeShadow(work);
    benchmark::DoNotOptimize(work.Bits());
  }
}
BENCHMARK(BM_RenderShadowBlur)->Arg(5)->Arg(200)->Unit(benchmark::kMillisecond);

// Dragging a lighting slider in the window: the default picture size, caches warm, one
// parameter changed per render.
void BM_RenderInteractive(benchmark::State& state) {
  Scene s(400, 200);
  int angle = 0;
  for (auto _ : state) {
    angle = (angle + 7) % 360;
    s.e.Bevel.BevelAngle = angle - 180;
    s.e.Render(s.canvas, false);
    benchmark::DoNotOptimize(s.picture.Bits());
  }
}
BENCHMARK(BM_RenderInteractive)->Unit(benchmark::kMicrosecond);

}  // namespace
