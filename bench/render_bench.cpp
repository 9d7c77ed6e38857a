// Whole renders through the pipeline, as lwhirl-render runs them, and the text path alone.
#include <benchmark/benchmark.h>

#include "engine/parameters.h"
#include "engine/vuzu_do.h"
#include "gdi/canvas.h"

namespace {

using lwhirl::SetParameter;
using lwhirl::TVuzuDO;

// The default text with a two-segment bevel profile and an outer zone of 4 pixels.
void BevelProfile(TVuzuDO& e) {
  // Only the first entry names std::pair; the braced entries after it take its type, so name and
  // value are both plain C strings.
  for (auto [name, value] :
       {std::pair{"BevelOn", "1"}, {"BevelSegmentCount", "2"}, {"BevelSegments[1].SegmentShape", "3"},
        {"BevelSegments[1].X", "400"}, {"BevelSegments[1].Y", "1000"}, {"BevelSegments[2].SegmentShape", "1"},
        {"BevelSegments[2].X", "1000"}, {"BevelSegments[2].Y", "800"}, {"BevelAddPixel", "4"}})
    SetParameter(e, name, value);
}

// Adds to the bevel profile, which RenderFresh has already set by the time this runs.
void ShadowAndButton(TVuzuDO& e) {
  for (auto [name, value] : {std::pair{"ShadowBlur", "20"}, {"ShadowX", "10"}, {"ShadowY", "10"}, {"FrameStyle", "19"}})
    SetParameter(e, name, value);
}

// The guide points are fractions of the picture's size, so the bend keeps its proportions at any
// size. At 1920 x 1080 the top guide runs through (96, 270), (960, 54) and (1824, 270), an arch,
// and the bottom one is level at y = 972. Each guide is joined after its points are replaced.
void BentWithRandomBumps(TVuzuDO& e) {
  int w = e.ImageWidth(), h = e.ImageHeight();
  e.GuidePoints[lwhirl::GuideTop] = {{w / 20, h / 4}, {w / 2, h / 20}, {w - w / 20, h / 4}};
  e.JoinGuides(lwhirl::GuideTop);
  e.GuidePoints[lwhirl::GuideBottom] = {{w / 20, h - h / 10}, {w - w / 20, h - h / 10}};
  e.JoinGuides(lwhirl::GuideBottom);
  for (auto [name, value] : {std::pair{"OutlineStyle", "3"}, {"OutlinePoints", "8"}, {"OutlineX", "4"},
                             {"OutlineY", "4"}, {"OutlineSeed", "11"}})
    SetParameter(e, name, value);
}

// Each iteration is a render after a change of the text's shape: path, maps and composite.
void RenderFresh(benchmark::State& state, void (*setup)(TVuzuDO&)) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  TVuzuDO e({0, 0, w, h});
  BevelProfile(e);
  // A null setup measures the bevel profile alone.
  if (setup) setup(e);
  // Engine, bitmap and canvas are made once before the loop, so their construction is not timed.
  gdi::Bitmap picture(w, h);
  gdi::Canvas canvas(picture);
  for (auto _ : state) {
    e.RecalcAndRender(canvas, false);
    benchmark::DoNotOptimize(picture.Bits());
  }
  // Items are pixels, 2,073,600 per iteration at 1920 x 1080, which makes rates comparable across
  // picture sizes.
  state.SetItemsProcessed(state.iterations() * static_cast<long long>(w) * h);
}

void BM_RenderBevel(benchmark::State& state) { RenderFresh(state, nullptr); }
void BM_RenderBevelShadowButton(benchmark::State& state) { RenderFresh(state, ShadowAndButton); }
void BM_RenderBentRandomBumps(benchmark::State& state) { RenderFresh(state, BentWithRandomBumps); }

BENCHMARK(BM_RenderBevel)->Args({640, 480})->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderBevelShadowButton)->Args({1920, 1080})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderBentRandomBumps)->Args({1920, 1080})->Unit(benchmark::kMillisecond);

void BM_BuildTextPath(benchmark::State& state) {
  TVuzuDO e({0, 0, 1920, 1080});
  std::string text;
  while (text.size() < static_cast<std::size_t>(state.range(0))) text += "Whirling letters ";
  // The loop overshoots in steps of 17 characters and this cuts to the exact length: for 20, two
  // copies give 34, cut to "Whirling letters Whi".
  e.Text = text.substr(0, static_cast<std::size_t>(state.range(0)));
  // The small bitmap only backs the canvas that BuildTextPath takes; the engine itself is laid out
  // for 1920 x 1080.
  gdi::Bitmap picture(16, 16);
  gdi::Canvas canvas(picture);
  for (auto _ : state) {
    e.BuildTextPath(canvas, false);
    benchmark::DoNotOptimize(e.PathPoints.data());
  }
}
BENCHMARK(BM_BuildTextPath)->Arg(20)->Arg(1998)->Unit(benchmark::kMicrosecond);

}  // namespace
