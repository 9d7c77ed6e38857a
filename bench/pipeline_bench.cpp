// The benchmark effect through the pipeline: "Whirl" with a one-segment convex bevel, a soft
// offset shadow and smooth quality. The whole render and each stage at three picture sizes, on
// one thread and on all (the last argument: 1 or 0 for every core); the shadow at two blur
// radii; and the interactive path, a render at the window's picture size after one parameter
// change. Each runs five times and reports the mean, the median and the fastest ("min"), which
// on a shared machine is the figure to compare.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "codecs/png_codec.h"
#include "engine/parameters.h"
#include "engine/vuzu_do.h"
#include "gdi/canvas.h"
#include "tools/parallel.h"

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

// Sets the thread count from the benchmark's last argument for the benchmark's lifetime.
struct Threads {
  explicit Threads(const benchmark::State& state, int arg) : saved(lwhirl::ThreadCount()) {
    const int wanted = static_cast<int>(state.range(arg));
    if (wanted > 0) lwhirl::SetThreadCount(wanted);
  }
  ~Threads() { lwhirl::SetThreadCount(saved); }
  int saved;
};

// Five runs, reported as their mean, median and fastest.
void Repeated(benchmark::internal::Benchmark* b) {
  b->Repetitions(5)->ReportAggregatesOnly(true)->ComputeStatistics("min", [](const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
  });
}

void SizesAndThreads(benchmark::internal::Benchmark* b) {
  for (auto [w, h] : {std::pair{640, 480}, {1920, 1080}, {3840, 2160}})
    for (int threads : {1, 0}) b->Args({w, h, threads});
  b->ArgNames({"w", "h", "threads"})->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.2);
  Repeated(b);
}

// Runs `stage` on a scene whose caches are warm.
template <class Stage>
void StageBenchmark(benchmark::State& state, Stage stage) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  Threads threads(state, 2);
  Scene s(w, h);
  for (auto _ : state) {
    stage(s);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long long>(w) * h);
}

// A render after a change of the text's shape: mask, maps, shadow and composite anew.
void BM_RenderEffect(benchmark::State& state) {
  StageBenchmark(state, [](Scene& s) {
    s.e.DiscardCaches();
    s.e.Render(s.canvas, false);
  });
}
BENCHMARK(BM_RenderEffect)->Apply(SizesAndThreads);

void BM_StageBackground(benchmark::State& state) {
  StageBenchmark(state, [](Scene& s) { s.e.PaintSurface(0, s.canvas); });
}
BENCHMARK(BM_StageBackground)->Apply(SizesAndThreads);

// The text mask: black, then the letters in white.
void BM_StageTextMask(benchmark::State& state) {
  StageBenchmark(state, [](Scene& s) {
    gdi::Canvas mask(s.e.Buffers.Mask);
    mask.FillRect({0, 0, s.picture.Width(), s.picture.Height()}, gdi::Brush::Solid(gdi::Rgb(0, 0, 0)));
    mask.SetTextColor(gdi::Rgb(255, 255, 255));
    mask.SetBkMode(gdi::TRANSPARENT);
    s.e.DrawDraftText(mask);
  });
}
BENCHMARK(BM_StageTextMask)->Apply(SizesAndThreads);

// The mask of the last render, read into the distance and normal maps.
void BM_StageDistanceMap(benchmark::State& state) {
  StageBenchmark(state, [](Scene& s) { s.e.BuildDistanceMap(s.e.Buffers.Mask); });
}
BENCHMARK(BM_StageDistanceMap)->Apply(SizesAndThreads);

void BM_StageShadowMask(benchmark::State& state) {
  StageBenchmark(state, [](Scene& s) { s.e.BuildShadowMask(s.picture); });
}
BENCHMARK(BM_StageShadowMask)->Apply(SizesAndThreads);

// As the render blends it: around the letters, which the text composite covers.
void BM_StageShadowComposite(benchmark::State& state) {
  StageBenchmark(state, [](Scene& s) { s.e.CompositeShadow(s.picture, s.e.LettersCoverTheirPixels()); });
}
BENCHMARK(BM_StageShadowComposite)->Apply(SizesAndThreads);

// The letters with their lighting, then the smoothing.
void BM_StageTextComposite(benchmark::State& state) {
  StageBenchmark(state, [](Scene& s) { s.e.CompositeText(s.picture); });
}
BENCHMARK(BM_StageTextComposite)->Apply(SizesAndThreads);

void BM_StagePngOpaque(benchmark::State& state) {
  StageBenchmark(state, [](Scene& s) { benchmark::DoNotOptimize(lwhirl::codecs::EncodePng(s.picture, lwhirl::codecs::kPngOpaque)); });
}
BENCHMARK(BM_StagePngOpaque)->Apply(SizesAndThreads);

// The largest export: the benchmark effect at 7680 x 4320 written as PNG.
void BM_PngExport8K(benchmark::State& state) {
  Threads threads(state, 0);
  Scene s(7680, 4320);
  for (auto _ : state) benchmark::DoNotOptimize(lwhirl::codecs::EncodePng(s.picture, lwhirl::codecs::kPngOpaque));
}
BENCHMARK(BM_PngExport8K)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("threads")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Apply(Repeated);

// The shadow rebuilt and blended at 1920 x 1080: the blur radius must not change the cost.
void BM_RenderShadowBlur(benchmark::State& state) {
  Threads threads(state, 1);
  Scene s(1920, 1080);
  s.e.Shadow.ShadowBlur = static_cast<int>(state.range(0));
  s.e.DiscardShadowMask();
  s.e.Render(s.canvas, false);
  gdi::Bitmap work(s.picture);
  for (auto _ : state) {
    s.e.BuildShadowMask(work);
    s.e.CompositeShadow(work, s.e.LettersCoverTheirPixels());
    benchmark::DoNotOptimize(work.Bits());
  }
  // A wider blur reaches more pixels; the cost per reached pixel is what must not grow.
  const auto reached = std::count_if(s.e.ShadowMask.begin(), s.e.ShadowMask.end(), [](std::uint8_t m) { return m != 0; });
  state.counters["reached_px"] = static_cast<double>(reached);
  state.counters["per_reached_px"] = benchmark::Counter(static_cast<double>(reached) * state.iterations(),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RenderShadowBlur)
    ->ArgsProduct({{5, 200}, {1, 0}})
    ->ArgNames({"blur", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(0.2)
    ->Apply(Repeated);

// Dragging a lighting slider in the window: the default picture size, caches warm, one
// parameter changed per render.
void BM_RenderInteractive(benchmark::State& state) {
  Threads threads(state, 0);
  Scene s(400, 200);
  int angle = 0;
  for (auto _ : state) {
    angle = (angle + 7) % 360;
    s.e.Bevel.BevelAngle = angle - 180;
    s.e.Render(s.canvas, false);
    benchmark::DoNotOptimize(s.picture.Bits());
  }
}
BENCHMARK(BM_RenderInteractive)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("threads")
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->MinTime(0.2)
    ->Apply(Repeated);

}  // namespace
