#pragma once
// What the Deform, Outline, 3D Bevel, Shadow and Frame pages do with their values besides
// showing them: the position scales of the outline track bars, the step buttons, the reading
// of typed values and of the boxes, and the colour boxes' colours. Every value a page writes
// stays inside the parameter's range of the engine's table, so that its documents read back.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/vuzu_do.h"
#include "styles/style_session.h"

namespace lwhirl::styles {

// The range of a parameter of the engine's table ("BevelHeight"), and a value clamped to it.
struct ValueRange {
  std::int64_t minimum;
  std::int64_t maximum;
};
ValueRange ParameterRange(std::string_view name);
std::int32_t ClampToParameter(std::string_view name, std::int64_t value);

// --- Outline page ---

// The fineness track bar (0 to 20) against OutlinePoints, both ways; the inner track bar
// (-20 to 20) against OutlineInner back (OutlineInnerForTrack of presets.h is the way there).
int OutlinePointsForTrack(int position);
int OutlineTrackForPoints(int points);
int OutlineTrackForInner(int inner);

// The eight step buttons (tags 1 to 8): fineness position -1/+1, X -1/+1, Y -1/+1, inner
// position -1/+1. The minus buttons of X and Y stop at 0.
void StepOutline(TVuzuDO& engine, int tag);

// The four edits typed: X, Y as pixels, the inner and fineness edits as track positions
// through their scales, read in this order. An unfinished text ("" or a lone sign) skips its
// value; any other text that is no whole number throws lwhirl::Error after the values before
// it were stored.
struct OutlineEditTexts {
  std::string points, x, y, inner;
};
void ReadOutlineEdits(TVuzuDO& engine, const OutlineEditTexts& texts);

// --- 3D Bevel page ---

// The six step buttons (tags 1 to 6): height, inner width and outer width one down or up. A
// minus stops at 0; a plus goes past the track bars' ends. The outer width discards the
// distance map.
void StepBevel(TVuzuDO& engine, int tag);

// The four edits typed, in this order: height, size (one trailing "%" dropped), outer width,
// angle (one trailing degree sign dropped). Unfinished texts and errors as ReadOutlineEdits.
// Marks the profile changed and discards the distance map.
struct BevelEditTexts {
  std::string height, size, addPixel, angle;
};
void ReadBevelEdits(TVuzuDO& engine, const BevelEditTexts& texts);

// The degree sign of the angle texts (UTF-8: the pages are Qt's).
inline constexpr std::string_view DegreeSign = "\xC2\xB0";

// --- Shadow page ---

enum class ShadowBox { X, Y, Blur, Intensity, Angle, Size, Color };
struct ShadowBoxTexts {
  std::string x, y, blur, intensity, angle, size;
};
// A click on one of the boxes (the colour box included): every box read in the order X, Y,
// blur, opacity, angle, size, then the colour. A change of the shadow's shape discards the
// cached mask; a change of anything but the blur brings a missing shadow back with blur 0
// (the result is then true, and the blur box shows "0"). A text without digits throws after
// the boxes before it were stored.
bool ReadShadowBoxes(TVuzuDO& engine, const ShadowBoxTexts& texts, TColor color, ShadowBox sender);
// What the boxes show of the engine's values, as their items write them (" 40 %", "  20 °").
ShadowBoxTexts ShadowBoxesOf(const TShadowGroup& shadow);

// --- Frame page ---

// The frame's width, its second value (FrameHeight for frames, FrameBGPoints for point
// patterns) and the colour from the session's boxes. Throws lwhirl::Error for a box text that
// is no whole number, after the width was stored.
void ReadFrameBoxes(TVuzuDO& engine, const PanelBoxes& boxes);

// --- Colour boxes (shadow and frame) ---

// The 16 colours of the colour boxes; their 17th item is the box's own custom colour.
constexpr int ColorBoxItems = 17;
constexpr int CustomColorItem = 16;
extern const std::array<TColor, 16> PanelColors;
// The item showing `color`: one of the 16, else the custom item.
int ColorBoxItemOf(TColor color);

}  // namespace lwhirl::styles
