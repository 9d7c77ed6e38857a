// The style browser's reading of a folder of 1,000 documents: the listing, one thumbnail, and
// every thumbnail through the scan on 1 and 4 threads.
#include <benchmark/benchmark.h>

#include <thread>

#include "style_folder_fixture.h"
#include "styles/style_folder.h"

namespace {

using namespace lwhirl;

void BM_ListStyleFolder(benchmark::State& state) {
  const std::string& folder = bench::StyleFolderOf1000();
  for (auto _ : state) benchmark::DoNotOptimize(styles::ListStyleDocuments(folder));
}
BENCHMARK(BM_ListStyleFolder)->Unit(benchmark::kMillisecond);

void BM_FolderThumbnail(benchmark::State& state) {
  const std::string document = styles::ListStyleDocuments(bench::StyleFolderOf1000()).front();
  for (auto _ : state) benchmark::DoNotOptimize(styles::ReadFolderThumbnail(document, 170, 83));
}
BENCHMARK(BM_FolderThumbnail)->Unit(benchmark::kMicrosecond);

// Until the last of the 1,000 thumbnails is handed over, as the browser takes them.
void BM_ScanStyleFolder(benchmark::State& state) {
  const std::vector<std::string> documents = styles::ListStyleDocuments(bench::StyleFolderOf1000());
  for (auto _ : state) {
    styles::FolderScan scan(documents, 170, 83, static_cast<int>(state.range(0)));
    std::size_t taken = 0;
    while (!scan.Finished()) {
      taken += scan.TakeReady().size();
      std::this_thread::yield();
    }
    benchmark::DoNotOptimize(taken);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(documents.size()));
}
BENCHMARK(BM_ScanStyleFolder)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
