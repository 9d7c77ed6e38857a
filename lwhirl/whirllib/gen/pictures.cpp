#include "whirllib/gen/pictures.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "tools/utils.h"
#include "whirllib/gen/texture_kit.h"
#include "whirllib/gradient_presets.h"
#include "whirllib/pak.h"

namespace lwhirl::whirllib::gen {

namespace {

int Mod(int a, int n) { return ((a % n) + n) % n; }

// A pattern tile: `hole` says which pixels cut through the letters.
gdi::Bitmap Pattern(int w, int h, const std::function<bool(int x, int y)>& hole) {
  gdi::Bitmap b(w, h, gdi::PixelFormat::Mono1);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (hole(x, y)) b.SetIndex(x, y, 0);
  return b;
}

// Distance from (x, y) to the nearest point of a wrapped cell pattern's border, in pixels.
float CellBorder(int x, int y, int size, int cells, std::uint32_t seed) {
  const CellHit c = Cells((x + 0.5f) / size, (y + 0.5f) / size, cells, seed, 0.9f);
  return (c.f2 - c.f1) * size / cells * 0.5f;
}

}  // namespace

std::vector<Imprint> DrawImprints() {
  std::vector<Imprint> list;
  auto add = [&](bool extended, const char* word, gdi::Bitmap pattern) {
    const int number = static_cast<int>(std::count_if(list.begin(), list.end(), [&](const Imprint& i) {
                         return (i.name.rfind("IMPRINTX_", 0) == 0) == extended;
                       })) + 1;
    list.push_back({NumberedName(extended ? "IMPRINTX_" : "IMPRINT_", number), word, std::move(pattern)});
  };

  // The extended patterns: large motifs.
  add(true, "bricks", Pattern(64, 32, [](int x, int y) {
        const int row = y / 16, bx = Mod(x + (row % 2) * 16, 32);
        return y % 16 >= 14 || bx >= 30;
      }));
  add(true, "fish scales", Pattern(32, 32, [](int x, int y) {
        // Overlapping half circles: each row's arcs sit between those of the row above.
        for (int k = 0; k < 3; ++k) {
          const int row = (y / 8) - k;
          const float cx = Mod(row, 2) * 8.0f + 16 * std::round((x - Mod(row, 2) * 8.0f) / 16.0f), cy = row * 8.0f + 8;
          for (int wrap = -1; wrap <= 1; ++wrap) {
            const float d = std::hypot(x + 0.5f - cx - wrap * 32.0f, y + 0.5f - cy);
            if (y + 0.5f < cy && std::fabs(d - 8) < 1.0f) return true;
          }
        }
        return false;
      }));
  add(true, "big waves", Pattern(64, 16, [](int x, int y) {
        const float c = 8 + 4.5f * std::sin(2 * kPi * x / 64.0f);
        return std::fabs(y + 0.5f - c) < 1.5f;
      }));
  add(true, "hexagons", Pattern(48, 28, [](int x, int y) {
        // Flat-topped hexagons of side 16, squashed a little so that two rows fill 28 pixels.
        const float px = x + 0.5f, py = (y + 0.5f) * (27.7f / 28.0f);
        float f1 = 1e9f, f2 = 1e9f;
        for (int ry = -1; ry <= 2; ++ry)
          for (int rx = -1; rx <= 2; ++rx) {
            const float cx = rx * 24.0f, cy = ry * 13.85f * 2 + (Mod(rx, 2) ? 13.85f : 0);
            const float d = std::hypot(px - cx, py - cy);
            if (d < f1) {
              f2 = f1;
              f1 = d;
            } else if (d < f2) {
              f2 = d;
            }
          }
        return f2 - f1 < 1.6f;
      }));

  // The ordinary patterns: fine repeats.
  add(false, "fine lines", Pattern(4, 4, [](int, int y) { return y == 3; }));
  add(false, "coarse lines", Pattern(8, 8, [](int, int y) { return y >= 6; }));
  add(false, "vertical lines", Pattern(4, 4, [](int x, int) { return x == 3; }));
  add(false, "rising diagonals", Pattern(8, 8, [](int x, int y) { return Mod(x + y, 8) < 2; }));
  add(false, "falling diagonals", Pattern(8, 8, [](int x, int y) { return Mod(x - y, 8) < 2; }));
  add(false, "crosshatch", Pattern(12, 12, [](int x, int y) { return Mod(x + y, 12) == 0 || Mod(x - y, 12) == 0; }));
  add(false, "grid", Pattern(8, 8, [](int x, int y) { return x == 7 || y == 7; }));
  add(false, "small dots", Pattern(6, 6, [](int x, int y) { return (x == 2 || x == 3) && (y == 2 || y == 3); }));
  add(false, "big dots", Pattern(16, 16, [](int x, int y) { return std::hypot(x - 7.5f, y - 7.5f) < 4.6f; }));
  add(false, "small squares", Pattern(8, 8, [](int x, int y) {
        const bool odd = (x / 4 + y / 4) % 2 == 1;
        return odd && x % 4 < 3 && y % 4 < 3;
      }));
  // List position 14, the imprint of the "Tin" style: a diamond knurl, pits on a diagonal grid.
  // Each pit is seven pixels across, so that the outer zone of a bevel (a few pixels at the
  // usual picture sizes) does not close it.
  add(false, "diamond knurl", Pattern(12, 12, [](int x, int y) {
        const float cx = x + 0.5f, cy = y + 0.5f;
        const float centre = std::fabs(cx - 6) + std::fabs(cy - 6);
        const float corner = std::fabs(cx - 12 * std::round(cx / 12)) + std::fabs(cy - 12 * std::round(cy / 12));
        return std::min(centre, corner) < 3.5f;
      }));
  add(false, "large squares", Pattern(16, 16, [](int x, int y) {
        const bool odd = (x / 8 + y / 8) % 2 == 1;
        return odd && x % 8 >= 1 && x % 8 < 7 && y % 8 >= 1 && y % 8 < 7;
      }));
  // Half the pixels: the one pattern that cuts as much as it keeps, a printed look either way
  // round (the "printed" style inverts it).
  add(false, "half stipple", Pattern(32, 32, [](int x, int y) {
        return HashUnit(Hash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), 77)) < 0.5f;
      }));
  add(false, "light stipple", Pattern(32, 32, [](int x, int y) {
        return HashUnit(Hash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), 78)) < 0.25f;
      }));
  add(false, "zigzag", Pattern(8, 8, [](int x, int y) {
        const int tooth = Mod(x, 8) < 4 ? Mod(x, 8) : 8 - Mod(x, 8);
        return Mod(y - tooth, 8) < 2;
      }));
  add(false, "rings", Pattern(16, 16, [](int x, int y) { return std::fabs(std::hypot(x - 7.5f, y - 7.5f) - 5) < 0.9f; }));
  add(false, "stars", Pattern(16, 16, [](int x, int y) {
        const float dx = x - 7.5f, dy = y - 7.5f;
        const float a = std::atan2(dy, dx), r = std::hypot(dx, dy);
        const float edge = 3.0f + 2.6f * std::pow(std::fabs(std::cos(2.5f * a + kPi / 4)), 3.0f);
        return r < edge;
      }));
  add(false, "diamonds", Pattern(12, 12, [](int x, int y) { return std::abs(std::abs(x - 6) + std::abs(y - 6) - 4) < 1; }));
  add(false, "basket weave", Pattern(16, 16, [](int x, int y) {
        const bool horizontal = (x / 8 + y / 8) % 2 == 0;
        return horizontal ? y % 8 == 2 || y % 8 == 5 : x % 8 == 2 || x % 8 == 5;
      }));
  add(false, "cracks", Pattern(64, 64, [](int x, int y) { return CellBorder(x, y, 64, 4, 79) < 0.55f; }));
  return list;
}

gdi::Bitmap DrawSwatch(int preset) {
  const GradientPreset& p = kGradientPresets[static_cast<std::size_t>(preset)];
  // The slots a fresh surface holds, the preset's colours in front, as applying it leaves them.
  TColor slots[11] = {};
  std::copy(p.colors, p.colors + p.count, slots);
  return PaintGradientBitmap(slots, p.count, p.angle, p.repeat, kSwatchWidth, kSwatchHeight,
                             {0, 0, kSwatchWidth, kSwatchHeight}, p.style, false);
}

gdi::Bitmap DrawColorMap() {
  constexpr int strip = 20, hues = kColorMapWidth - strip;
  gdi::Bitmap map(kColorMapWidth, kColorMapHeight);
  for (int y = 0; y < kColorMapHeight; ++y) {
    const int l = 235 - (235 - 20) * y / (kColorMapHeight - 1);
    for (int x = 0; x < hues; ++x) map.SetPixel(x, y, HlsColor(x * 255 / (hues - 1), l, 255));
    const int grey = 255 - 255 * y / (kColorMapHeight - 1);
    for (int x = hues; x < kColorMapWidth; ++x) map.SetPixel(x, y, gdi::Rgb(grey, grey, grey));
  }
  return map;
}


}  // namespace lwhirl::whirllib::gen
