// Playing metafiles into a 1920 x 1080 picture: the metafile shape's work in every render.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

#include "codecs/byte_io.h"
#include "codecs/metafile_player.h"
#include "gdi/bitmap.h"
#include "gdi/canvas.h"

namespace {

using lwhirl::codecs::Bytes;
using lwhirl::codecs::PutU32;

// Builds an enhanced metafile in memory and times its playing. The drawing records are written
// first and the header is put before them afterwards, because it holds the total size. The bytes
// are parsed once, ahead of the timed loop.
constexpr int kWidth = 1920, kHeight = 1080;

// An enhanced metafile of ten filled rings, each an outer and an inner wavy polygon of
// `points` corners, drawn as one polypolygon with a solid brush.
Bytes RingsMetafile(int points) {
  Bytes records;
  auto record = [&](std::uint32_t type, const Bytes& body) {
    PutU32(records, type);
    // The size counts the type and size fields too, so the brush record with its four-byte body is
    // 12 bytes long.
    PutU32(records, static_cast<std::uint32_t>(8 + body.size()));
    records.insert(records.end(), body.begin(), body.end());
  };
  record(37, {0x04, 0, 0, 0x80});  // the black stock brush
  Bytes poly;
  for (int v : {0, 0, kWidth, kHeight}) PutU32(poly, static_cast<std::uint32_t>(v));
  PutU32(poly, 20);
  PutU32(poly, static_cast<std::uint32_t>(20 * points));
  for (int i = 0; i < 20; ++i) PutU32(poly, static_cast<std::uint32_t>(points));
  for (int letter = 0; letter < 10; ++letter) {
    for (int ring = 0; ring < 2; ++ring) {
      // Both polygons of a ring run the same way round and no record sets a fill mode, so the hole
      // relies on GDI's default alternate fill; winding would fill it.
      const double cx = 96 + letter * 192.0, cy = 540, rx = ring ? 45 : 85, ry = ring ? 330 : 420;
      for (int i = 0; i < points; ++i) {
        const double a = 2 * std::numbers::pi * i / points, w = 1 + 0.06 * std::sin(5 * a + letter);
        PutU32(poly, static_cast<std::uint32_t>(std::lround(cx + rx * w * std::cos(a))));
        PutU32(poly, static_cast<std::uint32_t>(std::lround(cy + ry * w * std::sin(a))));
      }
    }
  }
  record(8, poly);
  record(14, {0, 0, 0, 0, 16, 0, 0, 0, 20, 0, 0, 0});
  Bytes out;
  PutU32(out, 1);
  PutU32(out, 108);
  for (int v : {0, 0, kWidth - 1, kHeight - 1, 0, 0, kWidth * 2540 / 96, kHeight * 2540 / 96})
    PutU32(out, static_cast<std::uint32_t>(v));
  PutU32(out, 0x464D4520);
  PutU32(out, 0x10000);
  PutU32(out, static_cast<std::uint32_t>(108 + records.size()));
  PutU32(out, 4);
  PutU32(out, 1);
  // The device is 1920 x 1080 pixels on 508 x 286 mm, which is 96 dpi and agrees with the frame
  // above in hundredths of a millimetre: 1920 * 2540 / 96 = 50800. These literals must follow
  // kWidth and kHeight.
  for (int v : {0, 0, 0, 1920, 1080, 508, 286, 0, 0, 0, 508000, 285750}) PutU32(out, static_cast<std::uint32_t>(v));
  out.insert(out.end(), records.begin(), records.end());
  return out;
}

void BM_PlayFilledRings(benchmark::State& state) {
  const lwhirl::codecs::Metafile metafile = lwhirl::codecs::Metafile::FromBytes(RingsMetafile(static_cast<int>(state.range(0))));
  gdi::Bitmap picture(kWidth, kHeight);
  for (auto _ : state) {
    gdi::Canvas canvas(picture);
    metafile.Play(canvas, {0, 0, kWidth, kHeight});
    benchmark::DoNotOptimize(picture.Bits());
  }
}
BENCHMARK(BM_PlayFilledRings)->Arg(64)->Arg(1024)->Unit(benchmark::kMillisecond);

}  // namespace
