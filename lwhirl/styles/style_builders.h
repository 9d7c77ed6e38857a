#pragma once
// The building blocks that styles and presets are written with. Lengths are in percent of
// the inner image area (guides), of the profile box (bevel) or absolute (gradients).
#include <cstdint>
#include <span>

#include "engine/vuzu_do.h"

namespace lwhirl::styles {

// The margin every preset keeps on all four sides: round(3 % of the image width).
int GuideMargin(const TVuzuDO& engine);

// Writes guide line `line` (0 top, 1 right, 2 bottom, 3 left) from percent points of the
// inner area. Throws lwhirl::Error "Internal error: SetGuideParameter" for lists of
// different length.
void SetGuideParameter(TVuzuDO& engine, int line, std::span<const int> xs, std::span<const int> ys);

// Profile record 0 at (0, 500) with the bevel on, then `count` segments from percent points.
struct BevelSegmentSpec {
  int x = 100;
  int y = 0;
  std::uint8_t fill = 0;   // 0 text surface, 1 background, 2 own colour
  std::uint8_t shape = 1;  // 1 line, 2 concave, 3 convex
  TColor color = 0;
};
void SetBevelSegments(TVuzuDO& engine, std::span<const BevelSegmentSpec> segments);

// Makes surface 0 (background) or 1 (text) a colour gradient; slots past the colours keep
// their values.
void SetGradient(TVuzuDO& engine, int surface, int style, int repeat, int angle, std::span<const TColor> colors);

// Inverts every pixel of the imprint pattern: holes become letter and letter holes.
void InvertImprint(TVuzuDO& engine);

}  // namespace lwhirl::styles
