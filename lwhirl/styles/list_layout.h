#pragma once
// How the style list and the preset lists of the pages lay their previews out, shared by the
// lists and by the build step that renders the previews. A list's columns are at least
// `columnWidth` pixels wide and `rows` items fill its height (a page's list leaves 62 pixels
// per item in three rows, 93 in two); an item shows the top-left part of its picture, at most
// its cell less one pixel on every side. So a preview of `previewWidth` x `previewHeight` is
// shown whole, centred in its cell.
#include "styles/presets.h"

namespace lwhirl::styles {

struct PreviewLayout {
  int columnWidth;
  int rows;
  int previewWidth;
  int previewHeight;
};

inline constexpr PreviewLayout StyleListLayout{80, 3, 78, 60};

// The guide, outline, bevel, shadow and frame lists (the gradient presets are swatches of
// the surface panel's picture lists, not previews).
constexpr PreviewLayout PresetListLayout(PresetList list) {
  switch (list) {
    case PresetList::Guide: return {80, 3, 78, 60};
    case PresetList::Outline: return {50, 2, 48, 64};
    case PresetList::Bevel: return {60, 2, 58, 64};
    case PresetList::Shadow: return {60, 2, 58, 64};
    case PresetList::Frame: return {65, 2, 63, 64};
    case PresetList::Gradient: break;
  }
  return {0, 0, 0, 0};
}

// The bevel list draws its items from this position on a dark green ground.
inline constexpr int FirstDarkBevelPreset = 10;
inline constexpr TColor DarkBevelGround = gdi::Rgb(0, 132, 66);

}  // namespace lwhirl::styles
