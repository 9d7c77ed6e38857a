// Reading an effect document that carries two 512 x 512 textures (one BMP, one JPEG).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "codecs/jpeg_codec.h"
#include "engine/vuzu_do.h"
#include "files/document.h"

namespace {

// Builds an effect document once and times only its loading. One texture is handed to the source
// as a bitmap and the other by the name of a JPEG file, so saving meets both kinds; the loop then
// loads the document into the same target again and again.
gdi::Bitmap Texture(int seed) {
  gdi::Bitmap b(512, 512);
  for (int y = 0; y < 512; ++y)
    for (int x = 0; x < 512; ++x) b.SetPixel(x, y, gdi::Rgb((x * seed) & 255, (y * 3) & 255, (x ^ y) & 255));
  return b;
}

void BM_ReadDocumentWithTwoTextures(benchmark::State& state) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("lwbench-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::string jpeg = (dir / "wood.jpg").string();
  lwhirl::codecs::WriteJpeg(jpeg, Texture(7), 90);
  lwhirl::TVuzuDO source({0, 0, 640, 480});
  source.BGSurface.Kind = 0;
  source.BGSurface.Texture = Texture(3);
  source.TextSurface.Kind = 0;
  source.TextSurface.TextureName = jpeg;
  std::string doc = (dir / "two.lwh").string();
  lwhirl::SaveEffectDocument(source, doc, gdi::Bitmap(640, 480));

  lwhirl::TVuzuDO target({0, 0, 640, 480});
  for (auto _ : state) {
    lwhirl::ImageSize size;
    lwhirl::LoadEffectDocument(target, doc, size);
    benchmark::DoNotOptimize(target.TextSurface.Texture.Width());
  }
  // The name is taken from the target after its last load, not from the source, so a texture file
  // outside dir is deleted too.
  fs::remove(target.TextSurface.TextureName.Str());
  fs::remove_all(dir);
}
BENCHMARK(BM_ReadDocumentWithTwoTextures)->Unit(benchmark::kMillisecond);

}  // namespace
