// The resource library: decoding its textures (what the texture list's thumbnails and a style
// click cost), the imprint patterns, a compressed bitmap, and checking a pack as the library
// does when it loads.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "codecs/jpeg_codec.h"
#include "app/program_resources.h"
#include "whirllib/pak.h"

namespace {

using namespace lwhirl::whirllib;

// Every benchmark here calls this first; the static's initializer runs once, however many do. The
// variable is cleared before the resources are opened, so a value set in the shell is no longer
// there to be read.
void Open() {
  static const bool opened = [] {
    ::unsetenv("LWHIRL_WHIRLLIB");
    lwhirl::OpenProgramResources();
    return true;
  }();
  (void)opened;
}

// Texture names are numbered from 1, so the loop includes TextureCount() itself.
void BM_DecodeEveryTexture(benchmark::State& state) {
  Open();
  for (auto _ : state)
    for (int k = 1; k <= TextureCount(); ++k) benchmark::DoNotOptimize(LoadResourceJpeg(NumberedName("JPG_", k)));
  state.SetItemsProcessed(state.iterations() * TextureCount());
}
BENCHMARK(BM_DecodeEveryTexture)->Unit(benchmark::kMillisecond);

void BM_DecodeEveryImprint(benchmark::State& state) {
  Open();
  const auto items = ImprintItems();
  // The first character of each listed item is not part of the resource name and is dropped;
  // substr(1) would throw on an empty item.
  for (auto _ : state)
    for (const std::string& item : items) benchmark::DoNotOptimize(LoadResourceBitmap(item.substr(1)));
  state.SetItemsProcessed(state.iterations() * static_cast<long>(items.size()));
}
BENCHMARK(BM_DecodeEveryImprint)->Unit(benchmark::kMicrosecond);

void BM_LookUpColorMap(benchmark::State& state) {
  Open();
  for (auto _ : state) benchmark::DoNotOptimize(LoadResourceBitmap("ColorMap"));
}
BENCHMARK(BM_LookUpColorMap)->Unit(benchmark::kMicrosecond);

// The pack is assembled in memory from the JPEG textures alone, before timing starts, so the loop
// measures PakView::Open and not the building.
void BM_CheckPack(benchmark::State& state) {
  Open();
  PakBuilder builder;
  for (int k = 1; k <= TextureCount(); ++k) {
    auto bytes = FindResource(ResourceType::Jpeg, NumberedName("JPG_", k));
    builder.Add(ResourceType::Jpeg, NumberedName("JPG_", k), {bytes->begin(), bytes->end()});
  }
  const auto pak = builder.Build();
  for (auto _ : state) benchmark::DoNotOptimize(PakView::Open(pak));
}
BENCHMARK(BM_CheckPack)->Unit(benchmark::kMicrosecond);

}  // namespace
