#pragma once
// The preset lists of the effect panels: guide lines, outline, bevel, shadow, frame and the
// gradient presets of the surface panel. Each Apply function does what a click on the list
// does to the engine and the session; rendering is left to the caller.
#include <array>
#include <string>

#include "engine/vuzu_do.h"
#include "styles/style_session.h"
#include "whirllib/gradient_presets.h"

namespace lwhirl::styles {

constexpr int GuidePresetCount = 33;
constexpr int OutlinePresetCount = 22;
constexpr int BevelPresetCount = 20;
constexpr int ShadowPresetCount = 12;
constexpr int FramePresetCount = 20;
constexpr int GradientPresetCount = whirllib::kGradientPresetCount;

enum class PresetList { Guide, Bevel, Shadow, Outline, Frame, Gradient };

// The list's number of presets and the resource name of a preset's preview ("Deform_01",
// "Bevel_01", "Shadow_01", "Out_01", "Frame_01", "FARBVERL_01").
int PresetCount(PresetList list);
std::string PresetItemName(PresetList list, int position);

// Guide presets. `alternative` is Shift or Ctrl held (the other zigzag phase, circles
// instead of ellipses, ...). Preset 19 asks the number of coils through the session's input
// box; an answer that gives fewer than two or more than MaxSpiralPoints points per line is
// refused with a message and changes nothing. In metafile mode only preset 0 applies; while
// the generator runs, presets 19, 20, 24, 25, 27, 28 and 30 to 32 leave the automatic lines.
constexpr int MaxSpiralPoints = 2600;
void ApplyGuidePreset(StyleSession& session, int position, bool alternative);
// The shapes that bend the text hardest (spirals, pinched ends, upright and flipped lines):
// the generator leaves them out while it runs and draws again when few groups vary.
bool IsBoldGuidePreset(int position);

// The point count of a spiral preset for a given answer: round(4 x 2 pi x coils); 0 when
// the answer gives no usable spiral (see ApplyGuidePreset).
int SpiralPointCount(const std::string& answer);

// Outline presets 0..17 set an edge effect, 18..21 only OutlineInner; the values then scale
// to the picture height (more strongly for one line of text than for several).
void ApplyOutlinePreset(StyleSession& session, int position);
// The inner value of a position of the outline panel's inner track bar.
int OutlineInnerForTrack(int position);

void ApplyBevelPreset(StyleSession& session, int position);
// A random profile of 1 to 5 segments drawn from the current random seed (the button seeds
// from the clock first and records an undo step), normalised as the profile editor keeps it.
void MakeRandomBevelProfile(TVuzuDO& engine);

void ApplyShadowPreset(StyleSession& session, int position);

// The frame list shows kind k at position FramePositions[k].
extern const std::array<int, FramePresetCount> FramePositions;
int FrameKindAt(int position);
// Kinds whose second box holds FrameBGPoints (point patterns) or FrameHeight (reliefs).
bool FrameKindHasPoints(int kind);
bool FrameKindHasHeight(int kind);
// Takes the frame width, the second value and the colour from the frame panel's boxes.
void ApplyFramePreset(StyleSession& session, int position);

// Gradient preset `position` (0..14) of the surface panel's simple list on surface 0 or 1.
void ApplyGradientPreset(TVuzuDO& engine, int surface, int position);

// Any list by name; gradients go to the text surface.
void ApplyPreset(StyleSession& session, PresetList list, int position, bool alternative = false);

}  // namespace lwhirl::styles
