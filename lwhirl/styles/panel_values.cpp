/*
 * Turns track positions, button tags and box texts into engine values and back. Most numbers go
 * through SetClamped, which finds the parameter's range by name; the outline points come from a
 * fixed scale instead, and the shadow intensity has its own clamp because it is a fraction. The
 * readers store value by value, so a text that throws leaves the earlier ones stored, and the
 * order of their lines is part of their behaviour.
 */
#include "styles/panel_values.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "base/error.h"
#include "engine/parameters.h"
#include "styles/presets.h"
#include "tools/utils.h"

namespace lwhirl::styles {

namespace {

using gdi::Rgb;

// Fineness of the track positions 0 to 10; 11 to 20 are 21 - p.
constexpr int FinenessPoints[11] = {100, 50, 40, 35, 30, 25, 20, 18, 16, 14, 12};

// A value set by a page, inside its parameter's range.
template <class Field>
void SetClamped(Field& field, std::string_view name, std::int64_t value) {
  field = static_cast<Field>(ClampToParameter(name, value));
}

bool Unfinished(std::string_view text) { return text.empty() || text == "-" || text == "+"; }

// Drops one suffix: "45%" gives "45", and a lone "%" gives an empty text, which TypedNumber then
// skips as unfinished. The result points into the caller's string and must not outlive it.
std::string_view WithoutSuffix(std::string_view text, std::string_view suffix) {
  if (text.ends_with(suffix)) text.remove_suffix(suffix.size());
  return text;
}

// A typed whole number; nothing for a text the user has not finished.
std::optional<std::int64_t> TypedNumber(std::string_view text) {
  if (Unfinished(text)) return std::nullopt;
  return BoxInteger(std::string(text));
}

std::string Printed(const char* format, int value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

ValueRange ParameterRange(std::string_view name) {
  // Built on the first call and kept. The casts cut off any fraction of a bound.
  static const std::map<std::string, ValueRange, std::less<>> ranges = [] {
    std::map<std::string, ValueRange, std::less<>> table;
    for (const ParameterInfo& p : ListParameters())
      table[p.name] = {static_cast<std::int64_t>(p.minimum), static_cast<std::int64_t>(p.maximum)};
    return table;
  }();
  auto it = ranges.find(name);
  if (it == ranges.end()) throw Error("Internal error: no parameter " + std::string(name));
  return it->second;
}

std::int32_t ClampToParameter(std::string_view name, std::int64_t value) {
  const ValueRange r = ParameterRange(name);
  // Clamped in 64 bits before the narrowing, so a number too large for 32 bits ends at the maximum
  // instead of wrapping round.
  return static_cast<std::int32_t>(std::clamp(value, r.minimum, r.maximum));
}

// --- Outline page ---

int OutlinePointsForTrack(int position) {
  // Position 0 gives 100 points and 10 gives 12; from there the scale goes on in single points,
  // from 10 at position 11 to 1 at position 20. The value 11 has no position of its own.
  if (position >= 0 && position <= 10) return FinenessPoints[position];
  if (position >= 11 && position <= 20) return 21 - position;
  return 1;
}

// Points 1 to 10 map back exactly. From 11 to 50 the loop starts at the smallest table value and
// takes the first that is not below v: 13 is above the 12 of position 10 and stops at the 14 of
// position 9. Values above 50 or below 1 give position 0.
int OutlineTrackForPoints(int v) {
  if (v >= 1 && v <= 10) return 21 - v;
  if (v >= 11 && v <= 50) {
    // The coarsest position whose fineness the value still reaches.
    for (int p = 10; p >= 1; --p)
      if (v <= FinenessPoints[p]) return p;
  }
  return 0;
}

// Inner values -2 to 1 all show as position 0. Beyond them the sign turns: 2 gives -1 and 21 gives
// -20, while -3 gives 1 and -22 gives 20.
int OutlineTrackForInner(int v) {
  if (v >= 2) return 1 - v;
  if (v < -2) return -v - 2;
  return 0;
}

void StepOutline(TVuzuDO& e, int tag) {
  TOutlineGroup& o = e.Outline;
  const int step = tag % 2 == 0 ? 1 : -1;
  switch ((tag + 1) / 2) {
    // The step is made in positions, so a value between two of them lands on the scale: 13 points
    // count as position 9, and a plus goes to position 10, which is 12 points.
    case 1: o.OutlinePoints = OutlinePointsForTrack(OutlineTrackForPoints(o.OutlinePoints) + step); break;
    case 2:
      // The sum is made in 64 bits, so a value at its type's limit is clamped and does not
      // overflow.
      if (step > 0 || o.OutlineX > 0) SetClamped(o.OutlineX, "OutlineX", std::int64_t{o.OutlineX} + step);
      break;
    case 3:
      if (step > 0 || o.OutlineY > 0) SetClamped(o.OutlineY, "OutlineY", std::int64_t{o.OutlineY} + step);
      break;
    case 4:
      SetClamped(e.OutlineInner, "OutlineInner", OutlineInnerForTrack(OutlineTrackForInner(e.OutlineInner) + step));
      break;
    default: break;
  }
}

void ReadOutlineEdits(TVuzuDO& e, const OutlineEditTexts& t) {
  if (auto v = TypedNumber(t.x)) SetClamped(e.Outline.OutlineX, "OutlineX", *v);
  if (auto v = TypedNumber(t.y)) SetClamped(e.Outline.OutlineY, "OutlineY", *v);
  if (auto v = TypedNumber(t.inner)) {
    // Typed positions beyond the track bar still follow its scale.
    const auto p = static_cast<int>(std::clamp<std::int64_t>(*v, -100000, 100000));
    SetClamped(e.OutlineInner, "OutlineInner", OutlineInnerForTrack(p));
  }
  if (auto v = TypedNumber(t.points)) {
    // The clamp makes the cast to int fit but leaves -1 and 21 off the scale: a typed 500 becomes
    // 21 and gives 1 point.
    const auto p = static_cast<int>(std::clamp<std::int64_t>(*v, -1, 21));
    e.Outline.OutlinePoints = OutlinePointsForTrack(p);
  }
}

// --- 3D Bevel page ---

void StepBevel(TVuzuDO& e, int tag) {
  TBevelGroup& b = e.Bevel;
  const int step = tag % 2 == 0 ? 1 : -1;
  auto stepField = [&](std::int32_t& field, std::string_view name) {
    if (step > 0 || field > 0) SetClamped(field, name, std::int64_t{field} + step);
  };
  switch ((tag + 1) / 2) {
    case 1: stepField(b.BevelHeight, "BevelHeight"); break;
    case 2: stepField(b.BevelSize, "BevelSize"); break;
    case 3:
      stepField(b.BevelAddPixel, "BevelAddPixel");
      e.DiscardDistanceMap();
      break;
    default: return;
  }
  e.BevelDirty = 1;
}

void ReadBevelEdits(TVuzuDO& e, const BevelEditTexts& t) {
  TBevelGroup& b = e.Bevel;
  // First, so that values stored before a failing edit find no stale map.
  e.BevelDirty = 1;
  e.DiscardDistanceMap();
  if (auto v = TypedNumber(t.height)) SetClamped(b.BevelHeight, "BevelHeight", *v);
  if (auto v = TypedNumber(WithoutSuffix(t.size, "%"))) SetClamped(b.BevelSize, "BevelSize", *v);
  if (auto v = TypedNumber(t.addPixel)) SetClamped(b.BevelAddPixel, "BevelAddPixel", *v);
  if (auto v = TypedNumber(WithoutSuffix(t.angle, DegreeSign))) SetClamped(b.BevelAngle, "BevelAngle", *v);
}

// --- Shadow page ---

bool ReadShadowBoxes(TVuzuDO& e, const ShadowBoxTexts& t, TColor color, ShadowBox sender) {
  TShadowGroup& s = e.Shadow;
  // The cached mask goes whenever the shadow's shape changed, also when a box before a
  // failing one changed it or a box typed into without Enter is read by another box's click.
  struct Shape {
    TShadowGroup& s;
    TVuzuDO& e;
    // Copied when shape is built, which must come before the first store below. The destructor
    // compares on a normal return and on a throw alike, and it runs after the blur may have gone
    // from -1 to 0, so that change counts too.
    std::array<std::int32_t, 5> before = {s.ShadowX, s.ShadowY, s.ShadowBlur, s.ShadowAngle, s.ShadowSize};
    ~Shape() {
      if (before != std::array<std::int32_t, 5>{s.ShadowX, s.ShadowY, s.ShadowBlur, s.ShadowAngle, s.ShadowSize})
        e.DiscardShadowMask();
    }
  } shape{s, e};
  SetClamped(s.ShadowX, "ShadowX", ComboNumberText(t.x));
  SetClamped(s.ShadowY, "ShadowY", ComboNumberText(t.y));
  SetClamped(s.ShadowBlur, "ShadowBlur", ComboNumberText(t.blur));
  const ValueRange opacity = ParameterRange("ShadowIntensity");
  // SetClamped stores whole numbers and would cut 0.4 to 0, so the percentage is clamped against
  // the range times 100 and then divided: 40 becomes 0.4.
  const double percent = std::clamp<double>(ComboNumberText(t.intensity), opacity.minimum * 100.0, opacity.maximum * 100.0);
  s.ShadowIntensity = Real48(percent / 100);
  SetClamped(s.ShadowAngle, "ShadowAngle", ComboNumberText(t.angle));
  SetClamped(s.ShadowSize, "ShadowSize", ComboNumberText(t.size));
  s.ShadowColor = color;
  // Any other value than the blur brings a missing shadow back.
  if (sender != ShadowBox::Blur && s.ShadowBlur == -1) {
    s.ShadowBlur = 0;
    return true;
  }
  return false;
}

ShadowBoxTexts ShadowBoxesOf(const TShadowGroup& s) {
  ShadowBoxTexts t;
  t.x = std::to_string(s.ShadowX);
  t.y = std::to_string(s.ShadowY);
  t.blur = s.ShadowBlur == -1 ? "None" : std::to_string(s.ShadowBlur);
  // Rounded, because a binary fraction holds 0.4 only nearly and cutting off could show 39 instead
  // of 40.
  t.intensity = Printed("%3d %%", Round(s.ShadowIntensity.ToDouble() * 100));
  t.angle = Printed("%4d ", s.ShadowAngle) + std::string(DegreeSign);
  t.size = Printed("%3d %%", s.ShadowSize);
  return t;
}

// --- Frame page ---

void ReadFrameBoxes(TVuzuDO& e, const PanelBoxes& boxes) {
  TFrameGroup& f = e.Frame;
  SetClamped(f.FrameBGSize, "FrameBGSize", BoxInteger(boxes.FrameSize));
  const std::int32_t second = BoxInteger(boxes.FrameSecond);
  if (f.FrameIsFrame == 1)
    SetClamped(f.FrameHeight, "FrameHeight", second);
  else
    SetClamped(f.FrameBGPoints, "FrameBGPoints", second);
  f.FrameBGColor = boxes.FrameColor;
}

// --- Colour boxes ---

const std::array<TColor, 16> PanelColors = {
    Rgb(0, 0, 0),     Rgb(128, 0, 0),   Rgb(0, 128, 0),   Rgb(128, 128, 0), Rgb(0, 0, 128),   Rgb(128, 0, 128),
    Rgb(0, 128, 128), Rgb(128, 128, 128), Rgb(192, 192, 192), Rgb(255, 0, 0), Rgb(0, 255, 0),   Rgb(255, 255, 0),
    Rgb(0, 0, 255),   Rgb(255, 0, 255), Rgb(0, 255, 255), Rgb(255, 255, 255),
};

// The index in PanelColors is the item number, so the array must keep the order of the items:
// Rgb(255, 0, 0) is item 9.
int ColorBoxItemOf(TColor color) {
  auto it = std::find(PanelColors.begin(), PanelColors.end(), color);
  return it == PanelColors.end() ? CustomColorItem : static_cast<int>(it - PanelColors.begin());
}

}  // namespace lwhirl::styles
