#pragma once
// The library's bitmaps besides the textures: the imprint patterns, the gradient samples and
// the colour map.
#include <string>
#include <vector>

#include "gdi/bitmap.h"

namespace lwhirl::whirllib::gen {

struct Imprint {
  std::string name;  // "IMPRINTX_01" ...
  const char* word;  // what it shows
  gdi::Bitmap pattern;  // 1 bit: index 1 keeps the letter, index 0 is a hole
};
// In list order: the extended patterns first, then the ordinary ones.
std::vector<Imprint> DrawImprints();

// "FARBVERL_01" to "FARBVERL_15", painted from the preset table with the program's painter.
gdi::Bitmap DrawSwatch(int preset);

inline constexpr int kColorMapWidth = 360;
inline constexpr int kColorMapHeight = 126;
// Hues across, light colours in the upper half and dark ones in the lower half, a grey strip
// at the right.
gdi::Bitmap DrawColorMap();

}  // namespace lwhirl::whirllib::gen
