// Runs "upak /e" on self-extracting files of 8 and 64 MB. The peak resident set of the stub
// is reported as a counter: it should be the same for both sizes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>

#include "test_support.h"

namespace {

namespace fs = std::filesystem;

// One packed file per size, made once: half text (deflated blocks), half noise (stored).
struct Packed {
  upak_test::TempDir dir;
  std::string setup;
};

const Packed& PackedOf(std::size_t megabytes) {
  static std::map<std::size_t, std::unique_ptr<Packed>> made;
  std::unique_ptr<Packed>& p = made[megabytes];
  if (!p) {
    p = std::make_unique<Packed>();
    const std::size_t half = megabytes << 19;
    upak_test::WriteFile(p->dir / "package.msi", upak_test::TextBytes(half) + upak_test::NoiseBytes(half, 7));
    p->setup = p->dir / "setup";
    upak_test::ProcessResult r = upak_test::RunProcess(
        {UPAK_PACK_EXE, "--package", p->dir / "package.msi", "--output", p->setup}, {"PATH=/usr/bin:/bin"},
        p->dir.Path(), 600);
    if (!r.Exited || r.ExitCode != 0) throw std::runtime_error("upak-pack failed");
  }
  return *p;
}

void BM_UnpackPackage(benchmark::State& state) {
  const std::size_t megabytes = static_cast<std::size_t>(state.range(0));
  const Packed& packed = PackedOf(megabytes);
  const std::string out = packed.dir / "out";
  long peak = 0;
  for (auto _ : state) {
    upak_test::ProcessResult r =
        upak_test::RunProcess({packed.setup, "/e", out}, {"PATH=/usr/bin:/bin"}, packed.dir.Path(), 600);
    if (!r.Exited || r.ExitCode != 0) {
      state.SkipWithError("upak /e failed");
      break;
    }
    peak = std::max(peak, r.PeakRssKb);
    state.PauseTiming();
    fs::remove_all(out);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(megabytes << 20));
  state.counters["peak_rss_kb"] = static_cast<double>(peak);
}
BENCHMARK(BM_UnpackPackage)->Arg(8)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
