// Filling a large glyph-like outline at 1920 x 1080: the mask fill of every render.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "gdi/bitmap.h"
#include "gdi/canvas.h"
#include "gdi/flatten.h"
#include "gdi/path.h"
#include "gdi/raster.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

// Ten letter-like shapes across the picture: a ring with a hole of the opposite direction
// and a wavy stem of Bézier curves, in `scale` units per pixel.
gdi::Path GlyphLikePath(int scale) {
  gdi::Path p;
  auto pt = [scale](double x, double y) {
    return gdi::Point{static_cast<int>(std::lround(x * scale)), static_cast<int>(std::lround(y * scale))};
  };
  for (int letter = 0; letter < 10; ++letter) {
    const double cx = 96 + letter * 192.0, cy = 540;
    for (int ring = 0; ring < 2; ++ring) {
      const double rx = ring ? 45 : 85, ry = ring ? 330 : 420;
      const int n = 24;
      const double dir = ring ? -1 : 1;
      for (int i = 0; i <= n; ++i) {
        const double a = dir * 2 * std::numbers::pi * i / n;
        // Wobbling radius so the outline is not a plain ellipse.
        const double w = 1 + 0.06 * std::sin(5 * a + letter);
        const gdi::Point q = pt(cx + rx * w * std::cos(a), cy + ry * w * std::sin(a));
        if (i == 0) {
          p.MoveTo(q);
        } else {
          const double b = dir * 2 * std::numbers::pi * (i - 0.5) / n;
          p.BezierTo(pt(cx + rx * 1.05 * std::cos(b - 0.05), cy + ry * 1.05 * std::sin(b - 0.05)),
                     pt(cx + rx * 1.05 * std::cos(b + 0.05), cy + ry * 1.05 * std::sin(b + 0.05)), q);
        }
      }
      p.CloseFigure();
    }
    // A stem crossing the ring, overlapping it: winding keeps the overlap filled.
    p.MoveTo(pt(cx - 20, 60));
    p.BezierTo(pt(cx + 60, 300), pt(cx - 60, 700), pt(cx + 20, 1020));
    p.LineTo(pt(cx + 50, 1020));
    p.BezierTo(pt(cx - 30, 700), pt(cx + 90, 300), pt(cx + 10, 60));
    p.CloseFigure();
  }
  return p;
}

void BM_FillGlyphPath(benchmark::State& state) {
  gdi::Bitmap bmp(kWidth, kHeight);
  gdi::Canvas dc(bmp);
  dc.SetPolyFillMode(gdi::WINDING);
  dc.SelectBrush(gdi::StockBrush(gdi::WHITE_BRUSH));
  const gdi::Path glyphs = GlyphLikePath(1);
  for (auto _ : state) {
    dc.BeginPath();
    dc.AppendToPath(glyphs);
    dc.EndPath();
    dc.FillPath();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_FillGlyphPath)->Unit(benchmark::kMillisecond);

// The rasteriser alone on outlines in tenths of a pixel, as the engine holds them.
void BM_RasterizeTenths(benchmark::State& state) {
  std::vector<gdi::Figure> figures = gdi::PathFigures(GlyphLikePath(10));
  gdi::Rasterizer r(10);
  for (const gdi::Figure& f : figures) r.AddPolygon(f.points);
  long long pixels = 0;
  for (auto _ : state) {
    pixels = r.CountPixels(gdi::WINDING, {0, 0, kWidth, kHeight});
    benchmark::DoNotOptimize(pixels);
  }
  state.counters["pixels"] = static_cast<double>(pixels);
}
BENCHMARK(BM_RasterizeTenths)->Unit(benchmark::kMillisecond);

// The fast path: the outline as clip, then a plain fill through it.
void BM_ClipAndFill(benchmark::State& state) {
  gdi::Bitmap bmp(kWidth, kHeight);
  gdi::Canvas dc(bmp);
  dc.SetPolyFillMode(gdi::WINDING);
  const gdi::Path glyphs = GlyphLikePath(1);
  for (auto _ : state) {
    dc.SaveDC();
    dc.BeginPath();
    dc.AppendToPath(glyphs);
    dc.EndPath();
    dc.SelectClipPath(gdi::RGN_COPY);
    dc.FillRect({-1, -1, kWidth + 2, kHeight + 2}, gdi::Brush::Solid(gdi::Rgb(200, 30, 30)));
    dc.RestoreDC(-1);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ClipAndFill)->Unit(benchmark::kMillisecond);

// A hostile polygon: a million points, each on the far side from the last, so that every
// edge crosses a third of all others on its rows (640 x 480).
void BM_CrossingPolygon(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<gdi::Point> points(static_cast<std::size_t>(n));
  std::uint32_t seed = 1;
  for (int i = 0; i < n; ++i) {
    seed = seed * 1664525u + 1013904223u;
    points[static_cast<std::size_t>(i)] = {i % 2 ? 0 : 640, static_cast<int>(seed % 480)};
  }
  gdi::Rasterizer r(1);
  r.AddPolygon(points);
  for (auto _ : state) benchmark::DoNotOptimize(r.CountPixels(gdi::WINDING, {0, 0, 640, 480}));
}
BENCHMARK(BM_CrossingPolygon)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
