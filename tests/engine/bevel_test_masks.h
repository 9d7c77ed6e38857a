#pragma once
// Small synthetic text masks for the bevel and composite tests: black background, white shapes,
// rectangles given in stored rows (row 0 = the bottom row).
#include <cstdint>
#include <vector>

#include "engine/vuzu_do.h"
#include "gdi/bitmap.h"

namespace bevel_test {

inline gdi::Bitmap BlackMask(int w, int h) {
  gdi::Bitmap mask(w, h);
  mask.Fill(0);
  return mask;
}

// Columns x0..x1 and rows y0..y1 inclusive become inside.
inline void FillRect(gdi::Bitmap& mask, int x0, int y0, int x1, int y1) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      std::uint8_t* p = mask.Row(y) + x * 3;
      p[0] = p[1] = p[2] = 255;
    }
}

// Five rectangles at places drawn from the seed, which advances.
inline gdi::Bitmap RandomRectangles(int w, int h, std::uint32_t& seed) {
  auto next = [&](int n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
  };
  gdi::Bitmap mask = BlackMask(w, h);
  for (int r = 0; r < 5; ++r) {
    int x0 = next(w), y0 = next(h);
    int x1 = x0 + next(w / 2 + 1), y1 = y0 + next(h / 2 + 1);
    FillRect(mask, x0, y0, x1 < w ? x1 : w - 1, y1 < h ? y1 : h - 1);
  }
  return mask;
}

inline int MapAt(const lwhirl::TVuzuDO& e, int w, int x, int y) {
  return e.DistanceMap[static_cast<std::size_t>(y) * w + x];
}
inline int NormalAt(const lwhirl::TVuzuDO& e, int w, int x, int y) {
  return e.NormalMap[static_cast<std::size_t>(y) * w + x];
}

// An engine with a bevel profile of one flat straight segment (the one EnsureBevel makes).
inline void SwitchOnFlatBevel(lwhirl::TVuzuDO& e, int addPixel) {
  e.EnsureBevel();
  e.Bevel.BevelAddPixel = addPixel;
}

}  // namespace bevel_test
