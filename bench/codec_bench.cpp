// Export codecs at full-HD size: PNG opaque, with one transparent colour and with the
// effect's transparency, JPEG at quality 80, and the 8-bit BMP's colour reduction.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "codecs/bmp_codec.h"
#include "codecs/jpeg_codec.h"
#include "codecs/png_codec.h"
#include "codecs/tiff_codec.h"

namespace {

// Times the codecs on one synthetic picture and one crafted TIFF. The PNG, JPEG and BMP benchmarks
// share the picture, built once, so their figures differ by codec and not by content. The
// effect-alpha run adds two masks computed from the picture's ring formula, so both formulas must
// change together. The TIFF run decodes instead, from input made by editing encoded bytes.
constexpr int kWidth = 1920, kHeight = 1080;

// Something like a rendered effect: a gradient background with a ring of "letters".
const gdi::Bitmap& Picture() {
  static const gdi::Bitmap picture = [] {
    gdi::Bitmap b(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        double d = std::hypot(x - kWidth / 2.0, y - kHeight / 2.0);
        // Rings repeat every 120 pixels from the centre and the first 40 are letter: d = 130
        // leaves 10, a letter; d = 170 leaves 50, background.
        bool letter = std::fmod(d, 120.0) < 40.0;
        b.SetPixel(x, y, letter ? gdi::Rgb(30 + x % 40, 60, 200 - y % 50) : gdi::Rgb(x * 255 / kWidth, 200, y * 255 / kHeight));
      }
    return b;
  }();
  return picture;
}

// Text and shadow masks matching the picture's letters, rows bottom-up.
struct Masks {
  std::vector<std::uint8_t> text, shadow;
  lwhirl::codecs::PngEffectMasks view;
  Masks() : text(kWidth * kHeight), shadow(kWidth * kHeight) {
    for (int r = 0; r < kHeight; ++r)
      for (int x = 0; x < kWidth; ++x) {
        int y = kHeight - 1 - r;
        double m = std::fmod(std::hypot(x - kWidth / 2.0, y - kHeight / 2.0), 120.0);
        std::size_t i = static_cast<std::size_t>(r) * kWidth + x;
        // Examples: m = 39.5 gives 254 on the rim, 20 gives 100 inside, 40.5 or 119.5 gives 253
        // just outside, 80 gives 0. The rim test must come before m < 40, which would swallow it.
        text[i] = m < 1 || (m >= 39 && m < 40) ? 254 : m < 40 ? 100 : (m < 41 || m >= 119) ? 253 : 0;
        // Fades from 255 at m = 40 through 135 at m = 50 to 15 just below 60, so it stays within a
        // byte.
        shadow[i] = m >= 40 && m < 60 ? static_cast<std::uint8_t>(255 - (m - 40) * 12) : 0;
      }
    view.DistanceMap = text;
    view.ShadowMask = shadow;
    view.ShadowColor = gdi::Rgb(0, 0, 0);
    view.ShadowIntensity = 0.8;
  }
};

void BM_EncodePngOpaque(benchmark::State& state) {
  const gdi::Bitmap& picture = Picture();
  for (auto _ : state) benchmark::DoNotOptimize(lwhirl::codecs::EncodePng(picture, lwhirl::codecs::kPngOpaque));
}
BENCHMARK(BM_EncodePngOpaque)->Unit(benchmark::kMillisecond);

void BM_EncodePngTransparentColor(benchmark::State& state) {
  const gdi::Bitmap& picture = Picture();
  // White never occurs in the picture, whose green is 60 or 200, so no pixel matches the
  // transparent colour.
  for (auto _ : state)
    benchmark::DoNotOptimize(
        lwhirl::codecs::EncodePng(picture, lwhirl::codecs::kPngTransparentColor, gdi::Rgb(255, 255, 255)));
}
BENCHMARK(BM_EncodePngTransparentColor)->Unit(benchmark::kMillisecond);

void BM_EncodePngEffectAlpha(benchmark::State& state) {
  const gdi::Bitmap& picture = Picture();
  static const Masks masks;
  for (auto _ : state)
    benchmark::DoNotOptimize(lwhirl::codecs::EncodePng(picture, lwhirl::codecs::kPngEffectAlpha, 0, &masks.view));
}
BENCHMARK(BM_EncodePngEffectAlpha)->Unit(benchmark::kMillisecond);

// The whole file route, with the temporary file, flush and rename.
void BM_WritePngFile(benchmark::State& state) {
  const gdi::Bitmap& picture = Picture();
  // The process id keeps simultaneous runs apart; each iteration rewrites this one path.
  std::string path = (std::filesystem::temp_directory_path() / ("lwhirl-bench-" + std::to_string(::getpid()) + ".png")).string();
  for (auto _ : state) lwhirl::codecs::WritePng(path, picture, lwhirl::codecs::kPngOpaque);
  std::filesystem::remove(path);
}
BENCHMARK(BM_WritePngFile)->Unit(benchmark::kMillisecond);

void BM_EncodeJpegQuality80(benchmark::State& state) {
  const gdi::Bitmap& picture = Picture();
  for (auto _ : state) benchmark::DoNotOptimize(lwhirl::codecs::EncodeJpeg(picture, 80));
}
BENCHMARK(BM_EncodeJpegQuality80)->Unit(benchmark::kMillisecond);

void BM_EncodeBmp8Bit(benchmark::State& state) {
  const gdi::Bitmap& picture = Picture();
  for (auto _ : state) benchmark::DoNotOptimize(lwhirl::codecs::EncodeBmp(picture, 8));
}
BENCHMARK(BM_EncodeBmp8Bit)->Unit(benchmark::kMillisecond);

// A TIFF of 4095 directories sharing one 1024 x 1024 strip: read as the last image alone.
void BM_DecodeTiffDirectoryChain(benchmark::State& state) {
  gdi::Bitmap picture(1024, 1024);
  lwhirl::codecs::Bytes chain = lwhirl::codecs::EncodeTiff(picture);
  const std::uint32_t first = chain[4] | chain[5] << 8 | chain[6] << 16 | static_cast<std::uint32_t>(chain[7]) << 24;
  // A two-byte count and 15 entries of 12 bytes, 182 in all; the 15 must match what EncodeTiff
  // writes. The link that follows is left out, as each copy gets its own.
  const lwhirl::codecs::Bytes directory(chain.begin() + first, chain.begin() + first + 2 + 15 * 12);
  std::size_t link = first + directory.size();
  for (int i = 1; i < 4095; ++i) {
    // Points the previous directory at the copy about to be appended, which then ends the chain
    // with a zero link. The copies keep the strip's offset, so each adds only 186 bytes.
    lwhirl::codecs::PatchU32(chain, link, static_cast<std::uint32_t>(chain.size()));
    chain.insert(chain.end(), directory.begin(), directory.end());
    link = chain.size();
    lwhirl::codecs::PutU32(chain, 0);
  }
  for (auto _ : state) {
    gdi::Bitmap last;
    benchmark::DoNotOptimize(lwhirl::codecs::DecodeTiff(chain, "chain.tif", last));
  }
}
BENCHMARK(BM_DecodeTiffDirectoryChain)->Unit(benchmark::kMillisecond);

}  // namespace
