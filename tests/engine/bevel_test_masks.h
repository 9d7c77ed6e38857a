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
