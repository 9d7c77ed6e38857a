// The bevel stages on a text-like mask: rings, upright and slanted strokes across the image, at
// three picture sizes, so that the cost per pixel can be compared between them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/vuzu_do.h"
#include "gdi/bitmap.h"

using namespace lwhirl;

namespace {

void Set(gdi::Bitmap& mask, int x, int y) {
  if (!mask.Contains(x, y)) return;
  std::uint8_t* p = mask.Row(y) + x * 3;
  p[0] = p[1] = p[2] = 255;
}

// Six letters in a row: an O, an H and a V twice, strokes of a seventh of the letter height.
gdi::Bitmap TextLikeMask(int w, int h) {
  gdi::Bitmap mask(w, h);
  mask.Fill(0);
  const int letters = 6;
  const int cell = w / (letters + 1);
  const int lh = h * 6 / 10, base = h * 2 / 10;
  const int stroke = std::max(2, lh / 7);
  for (int i = 0; i < letters; ++i) {
    const int left = cell / 2 + i * cell, right = left + cell * 8 / 10;
    const int lw = right - left;
    for (int y = base; y < base + lh; ++y) {
      for (int x = left; x < right; ++x) {
        bool on = false;
        switch (i % 3) {
          case 0: {  // O: an elliptic ring
            double dx = (x - left - lw / 2.0) / (lw / 2.0), dy = (y - base - lh / 2.0) / (lh / 2.0);
            double r = std::sqrt(dx * dx + dy * dy);
            on = r <= 1.0 && r >= 1.0 - 2.0 * stroke / lh;
            break;
          }
          case 1:  // H
            on = x < left + stroke || x >= right - stroke || std::abs(y - base - lh / 2) < stroke / 2;
            break;
          default: {  // V: two slanted strokes meeting at the bottom
            double t = static_cast<double>(y - base) / lh;
            double l = left + (lw / 2.0 - stroke / 2.0) * (1.0 - t), r = right - (lw / 2.0 - stroke / 2.0) * (1.0 - t);
            on = (x >= l && x < l + stroke) || (x <= r && x > r - stroke);
            break;
          }
        }
        if (on) Set(mask, x, y);
      }
    }
  }
  return mask;
}

// A raised two-segment profile with an outer zone, as a bevel preset gives it.
void TwoSegmentBevel(TVuzuDO& e) {
  TBevelGroup& b = e.Bevel;
  b.BevelSegments[0].SegmentShape = 1;
  b.BevelSegmentCount = 2;
  b.BevelSegments[1].X = 400;
  b.BevelSegments[1].Y = 1000;
  b.BevelSegments[1].SegmentShape = 3;
  b.BevelSegments[2].X = 1000;
  b.BevelSegments[2].Y = 600;
  b.BevelSegments[2].SegmentShape = 1;
  b.BevelAddPixel = 4;
}

struct Fixture {
  explicit Fixture(const benchmark::State& state)
      : w(static_cast<int>(state.range(0))),
        h(static_cast<int>(state.range(1))),
        engine(gdi::Rect{0, 0, w, h}),
        mask(TextLikeMask(w, h)),
        image(w, h) {
    TwoSegmentBevel(engine);
  }
  int w, h;
  TVuzuDO engine;
  gdi::Bitmap mask;
  gdi::Bitmap image;
};

void BM_DistanceMap(benchmark::State& state) {
  Fixture f(state);
  for (auto _ : state) {
    f.engine.BuildDistanceMap(f.mask);
    benchmark::DoNotOptimize(f.engine.DistanceMap.data());
  }
  state.SetItemsProcessed(state.iterations() * f.w * f.h);
}

void BM_Composite(benchmark::State& state) {
  Fixture f(state);
  f.engine.BuildDistanceMap(f.mask);
  f.engine.BuildProfileTable();
  for (auto _ : state) {
    f.engine.CompositeText(f.image);
    benchmark::DoNotOptimize(f.image.Bits());
  }
  state.SetItemsProcessed(state.iterations() * f.w * f.h);
}

void BM_BevelAndComposite(benchmark::State& state) {
  Fixture f(state);
  for (auto _ : state) {
    f.engine.BuildDistanceMap(f.mask);
    f.engine.BuildProfileTable();
    f.engine.CompositeText(f.image);
    benchmark::DoNotOptimize(f.image.Bits());
  }
  state.SetItemsProcessed(state.iterations() * f.w * f.h);
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->Args({640, 480})->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_DistanceMap)->Apply(Sizes);
BENCHMARK(BM_Composite)->Apply(Sizes);
BENCHMARK(BM_BevelAndComposite)->Apply(Sizes);
