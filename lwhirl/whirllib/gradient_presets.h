#pragma once
// The 15 gradient presets of the surface panel's simple list. The library carries a sample of
// each ("FARBVERL_01" to "FARBVERL_15"), painted from this table; a click on sample k applies
// row k - 1 to the edited surface.
#include <array>

#include "gdi/types.h"

namespace lwhirl::whirllib {

struct GradientPreset {
  int style;
  int angle;
  int repeat;
  int count;
  gdi::ColorRef colors[5];
};

inline constexpr int kGradientPresetCount = 15;
extern const std::array<GradientPreset, kGradientPresetCount> kGradientPresets;

// Width and height of the library's samples, the thumbnail size of the lists.
inline constexpr int kSwatchWidth = 60;
inline constexpr int kSwatchHeight = 40;

}  // namespace lwhirl::whirllib
