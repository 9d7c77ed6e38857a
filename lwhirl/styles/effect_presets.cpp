// The preset lists of the outline, bevel, shadow, frame and surface panels.
#include <cstdio>
#include <span>
#include <vector>

#include "styles/panel_values.h"
#include "styles/presets.h"
#include "styles/style_builders.h"
#include "tools/random.h"
#include "tools/utils.h"
#include "whirllib/gradient_presets.h"

namespace lwhirl::styles {

namespace {

using gdi::Rgb;

struct OutlineRow {
  std::uint8_t style;
  int x, y, points;
};
// X and Y for a picture 200 pixels high.
constexpr OutlineRow OutlineRows[18] = {
    {0, 0, 0, 100}, {0, 0, 0, 100}, {2, 5, 5, 100},  {0, 0, 0, 8},   {0, 2, 2, 9},   {2, 30, 3, 12},
    {1, 0, 15, 12}, {3, 0, 15, 1},  {2, 5, 5, 5},    {1, 7, 7, 3},   {2, 10, 10, 20}, {0, 3, 3, 3},
    {0, 5, 0, 7},   {4, 15, 0, 1},  {2, 0, 15, 12},  {4, 5, 5, 2},   {3, 15, 15, 2}, {1, 15, 15, 1},
};
// OutlineInner for the positions from 18 on, indexed by position - 18, so position 19 gives -7
// before scaling.
constexpr int OutlineInnerRows[4] = {-4, -7, 4, 12};

constexpr std::uint8_t T = 0, Bg = 1;
constexpr std::uint8_t Line = 1, Concave = 2, Convex = 3;
struct BevelRow {
  int size, height;
  std::vector<BevelSegmentSpec> segments;
};
// The first two numbers of a segment are percentages of the profile box; the first rises through a
// row and ends at 100.
const BevelRow BevelRows[20] = {
    {100, 120, {{100, 0, T, Line}}},
    {80, 120, {{50, 25, T, Convex}, {100, 0, T, Convex}}},
    {50, 120, {{100, 0, T, Convex}}},
    {50, 120, {{100, 0, T, Concave}}},
    {100, 120, {{100, 0, T, Convex}}},
    {100, 120, {{50, 0, T, Convex}, {100, 50, T, Concave}}},
    {100, 120, {{100, 0, T, Concave}}},
    {100, 120, {{25, 50, T, Line}, {100, 100, T, Concave}}},
    {100, 120, {{100, 0, T, Line}}},
    {100, 120, {{25, 15, T, Convex}, {50, 50, T, Convex}, {100, 50, Bg, Line}}},
    {30, 360, {{100, 25, Bg, Concave}}},
    {30, 360, {{100, 75, Bg, Convex}}},
    {100, 120, {{50, 25, Bg, Concave}, {100, 0, Bg, Convex}}},
    {100, 120, {{100, 75, Bg, Concave}}},
    {70, 120, {{100, 25, Bg, Concave}}},
    {100, 120, {{100, 75, Bg, Convex}}},
    {100, 120, {{40, 25, Bg, Concave}, {60, 25, Bg, Line}, {100, 0, Bg, Convex}}},
    {100, 120, {{100, 100, Bg, Line}}},
    {100, 120, {{50, 75, Bg, Convex}, {100, 50, T, Concave}}},
    {100, 120, {{40, 0, Bg, Convex}, {100, 50, Bg, Line}}},
};

// Lengths are for a picture 200 pixels high; a blur of -1 is a special value that is never scaled.
struct ShadowRow {
  int blur = 4;
  double intensity = 0.5;
  int x = 0, y = 0, angle = 0, size = 100;
};
constexpr ShadowRow ShadowRows[12] = {
    {-1, 0.5, 0, 0, 0, 100}, {3, 0.8, 5, -5, 0, 100}, {4, 0.5, 2, 5, 40, 40},  {10, 0.8, 8, -7, 0, 100},
    {4, 0.5, 0, 0, 60, 110}, {4, 0.5, 0, 0, 120, 100}, {4, 0.5, 0, 0, 60, 200}, {4, 0.5, 0, 0, 180, 100},
    {4, 0.5, 0, 0, -45, 100}, {4, 0.5, 0, 0, -120, 100}, {10, 2.0, 0, 0, 0, 100}, {10, 1.0, 0, 0, 0, 100},
};
constexpr int GlowPreset = 11;

}  // namespace

// These kinds get FrameIsFrame 0. The range does not overlap FrameKindHasHeight's, so the second
// box has one meaning at a time.
bool FrameKindHasPoints(int kind) { return kind >= 14 && kind <= 17; }
bool FrameKindHasHeight(int kind) { return (kind >= 1 && kind <= 3) || kind == 18 || kind == 19; }

// Indexed by kind, giving the list position: kinds 18 and 19 stand at positions 4 and 5, which
// moves kinds 4 to 17 two places down.
const std::array<int, FramePresetCount> FramePositions = {0, 1, 2, 3, 6, 7, 8, 9, 10, 11,
                                                          12, 13, 14, 15, 16, 17, 18, 19, 4, 5};

// Searches the table from position back to kind: position 4 gives 18, position 6 gives 4. A
// position outside the list gives -1, which ApplyFramePreset rules out before storing the kind in
// a byte.
int FrameKindAt(int position) {
  for (int k = 0; k < FramePresetCount; ++k)
    if (FramePositions[k] == position) return k;
  return -1;
}

int PresetCount(PresetList list) {
  switch (list) {
    case PresetList::Guide: return GuidePresetCount;
    case PresetList::Bevel: return BevelPresetCount;
    case PresetList::Shadow: return ShadowPresetCount;
    case PresetList::Outline: return OutlinePresetCount;
    case PresetList::Frame: return FramePresetCount;
    case PresetList::Gradient: return GradientPresetCount;
  }
  return 0;
}

// The prefix is picked by the enum's numeric value, so the array must keep the order of
// PresetList. Numbers start at 1 with at least two digits: position 0 ends in 01.
std::string PresetItemName(PresetList list, int position) {
  static const char* const prefixes[] = {"Deform_", "Bevel_", "Shadow_", "Out_", "Frame_", "FARBVERL_"};
  char name[32];
  std::snprintf(name, sizeof name, "%s%.2d", prefixes[static_cast<int>(list)], position + 1);
  return name;
}

// Flips the sign and skips the smallest values: -1 gives 2, 1 gives -3 and 0 stays 0, so 1, -1 and
// -2 never come out.
int OutlineInnerForTrack(int position) {
  if (position < 0) return 1 - position;
  if (position > 0) return -position - 2;
  return 0;
}

void ApplyOutlinePreset(StyleSession& session, int position) {
  if (position < 0 || position >= OutlinePresetCount) return;
  TVuzuDO& e = session.Engine();
  TOutlineGroup& o = e.Outline;
  if (position < 18) {
    const OutlineRow& row = OutlineRows[position];
    o.OutlineSeed = session.Tick();
    o.OutlineStyle = row.style;
    o.OutlineX = row.x;
    o.OutlineY = row.y;
    o.OutlinePoints = row.points;
    e.OutlineInner = 0;
  } else {
    e.OutlineInner = static_cast<std::int16_t>(OutlineInnerRows[position - 18]);
  }
  // Several lines are smaller letters: their effect grows less with the picture.
  const int c = session.Boxes.MemoLines().size() < 2 ? 1 : 3;
  const int H = e.ImageHeight();
  // Averages the fully scaled value with the unscaled one, which has weight c. At 400 pixels a 10
  // becomes (20 + 10) / 2 = 15 with one line of text and (20 + 30) / 4 = 12 with several; the
  // division truncates towards zero. At 200 pixels the value stays as it is.
  auto scale = [&](std::int64_t v) { return static_cast<std::int32_t>((ScaleRound(v, H, 200) + c * v) / (c + 1)); };
  o.OutlineX = scale(o.OutlineX);
  o.OutlineY = scale(o.OutlineY);
  e.OutlineInner = static_cast<std::int16_t>(scale(e.OutlineInner));
}

void ApplyBevelPreset(StyleSession& session, int position) {
  if (position < 0 || position >= BevelPresetCount) return;
  TVuzuDO& e = session.Engine();
  TBevelGroup& b = e.Bevel;
  const int previousAddPixel = b.BevelAddPixel;
  const BevelRow& row = BevelRows[position];
  SetBevelSegments(e, row.segments);
  // Entry 0 is the start point of the profile, so the segments run from 1 to BevelSegmentCount
  // inclusive.
  for (int i = 1; i <= b.BevelSegmentCount; ++i) b.BevelSegments[i].SegmentColor = 0;
  b.BevelHeight = row.height;
  b.BevelSize = row.size;
  b.BevelAddPixel = ScaleRound(3, e.ImageHeight(), 200);
  b.BevelAngle = -45;
  // The first preset zeroes the start point's shape and BevelAddPixel, and drops the distance map
  // even if BevelAddPixel was 0 before.
  if (position == 0) {
    b.BevelSegments[0].SegmentShape = 0;
    b.BevelAddPixel = 0;
    e.DiscardDistanceMap();
  }
  if (b.BevelAddPixel != previousAddPixel) e.DiscardDistanceMap();
  e.BevelDirty = 1;
}

void MakeRandomBevelProfile(TVuzuDO& e) {
  TBevelGroup& b = e.Bevel;
  b.BevelSegmentCount = static_cast<std::uint8_t>(RandomBelow(3) + 1);
  // One time in five the count is drawn again as 3 to 5, so BevelSegments needs entries 0 to 5.
  if (RandomBelow(5) == 0) b.BevelSegmentCount = static_cast<std::uint8_t>(RandomBelow(3) + 3);
  const int n = b.BevelSegmentCount, f = 1000 / n;
  for (int i = 0; i <= n; ++i) {
    TBevelSegment& r = b.BevelSegments[i];
    static constexpr std::uint8_t fills[3] = {1, 0, 2};
    r.SegmentFill = fills[RandomBelow(3)];
    if (r.SegmentFill == 2) r.SegmentColor = PanelColors[RandomBelow(10)];  // the first ten of the colour boxes
    r.SegmentShape = static_cast<std::uint8_t>(RandomBelow(3) + 1);
    r.SegmentTransparency = 0;
    // The two draws move a point less than half a step either way, so X keeps rising: with n = 3,
    // f is 333 and each draw is at most 165, which puts point 1 in 168..498 and point 2 in
    // 501..831.
    const int up = RandomBelow(f / 2);
    r.X = up + i * f - RandomBelow(f / 2);
    r.Y = RandomBelow(1000);
  }
  // The profile always starts at mid height and ends at the far edge.
  b.BevelSegments[0].X = 0;
  b.BevelSegments[0].Y = 500;
  // Three steps of 333 end at 999 and the random offsets move the point further, so the end is set
  // to exactly 1000.
  b.BevelSegments[n].X = 1000;
  e.BevelDirty = 1;
}

void ApplyShadowPreset(StyleSession& session, int position) {
  if (position < 0 || position >= ShadowPresetCount) return;
  TVuzuDO& e = session.Engine();
  PanelBoxes& boxes = session.Boxes;
  const bool onPage = session.ActivePage == Page::Shadow;
  // Leaving the glow gives the text surface its earlier kind back. This must come before the kind
  // is saved again, or the glow's own 2 would be saved. ShadowLastPreset holds position + 1, so
  // the glow is 12.
  if (onPage && boxes.ShadowLastPreset == GlowPreset + 1) e.TextSurface.Kind = boxes.ShadowSavedKind;
  boxes.ShadowSavedKind = e.TextSurface.Kind;
  boxes.ShadowLastPreset = position + 1;

  const ShadowRow& row = ShadowRows[position];
  TShadowGroup& s = e.Shadow;
  s.ShadowBlur = row.blur;
  s.ShadowIntensity = Real48(row.intensity);
  s.ShadowX = row.x;
  s.ShadowY = row.y;
  s.ShadowAngle = row.angle;
  s.ShadowSize = row.size;
  s.ShadowColor = 0;
  if (position == GlowPreset) {
    // The glow takes the text's colour. The surface kind was saved above, so its change to 2 can
    // be undone by the next preset chosen on the page.
    s.ShadowColor = e.TextSurface.Color;
    e.TextSurface.Kind = 2;
  }
  const int H = e.ImageHeight();
  // A blur of -1 must pass through unchanged: at 400 pixels scaling would turn it into -2.
  if (s.ShadowBlur != -1) s.ShadowBlur = ScaleRound(s.ShadowBlur, H, 200);
  s.ShadowX = ScaleRound(s.ShadowX, H, 200);
  s.ShadowY = ScaleRound(s.ShadowY, H, 200);
  if (onPage) e.DiscardShadowMask();
}

void ApplyFramePreset(StyleSession& session, int position) {
  if (position < 0 || position >= FramePresetCount) return;
  TVuzuDO& e = session.Engine();
  PanelBoxes& boxes = session.Boxes;
  TFrameGroup& f = e.Frame;
  f.FrameStyle = static_cast<std::uint8_t>(FrameKindAt(position));
  // Choosing the kind shows its own value in the second box, which is then read back.
  f.FrameIsFrame = FrameKindHasPoints(f.FrameStyle) ? 0 : 1;
  if (FrameKindHasPoints(f.FrameStyle)) boxes.FrameSecond = std::to_string(f.FrameBGPoints);
  if (FrameKindHasHeight(f.FrameStyle)) boxes.FrameSecond = std::to_string(f.FrameHeight);
  // The button relief needs a middle row.
  if (f.FrameStyle == 19 && e.ImageHeight() % 2 != 0) session.ResizeImage(e.ImageWidth(), e.ImageHeight() - 1);
  f.FrameSeed = session.Tick();
  // Must run after FrameSecond is set, or the number left by the previous kind would be read for
  // the new one.
  ReadFrameBoxes(e, boxes);
}

void ApplyGradientPreset(TVuzuDO& engine, int surface, int position) {
  if (position < 0 || position >= GradientPresetCount) return;
  // The table the library's samples are painted from, so a sample applies what it shows.
  const whirllib::GradientPreset& row = whirllib::kGradientPresets[static_cast<std::size_t>(position)];
  SetGradient(engine, surface, row.style, row.repeat, row.angle,
              std::span<const TColor>(row.colors, static_cast<std::size_t>(row.count)));
}

// Only the guide presets use `alternative`; a gradient chosen this way always goes to surface 1,
// the text.
void ApplyPreset(StyleSession& session, PresetList list, int position, bool alternative) {
  switch (list) {
    case PresetList::Guide: ApplyGuidePreset(session, position, alternative); break;
    case PresetList::Bevel: ApplyBevelPreset(session, position); break;
    case PresetList::Shadow: ApplyShadowPreset(session, position); break;
    case PresetList::Outline: ApplyOutlinePreset(session, position); break;
    case PresetList::Frame: ApplyFramePreset(session, position); break;
    case PresetList::Gradient: ApplyGradientPreset(session.Engine(), 1, position); break;
  }
}

}  // namespace lwhirl::styles
