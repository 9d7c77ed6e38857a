/*
 * Applies the edits of one surface to the engine: colours, fill kinds, gradients, textures and the
 * imprint flag. The gradient list works on its own copy of the colours, filled by Show; picking a
 * colour writes through to the surface at once, while dragging, deleting and reversing change only
 * the copy until Apply writes it back. Rendering is left to the caller.
 */
#include "styles/surface_page.h"

#include <algorithm>
#include <cstdio>

#include "base/error.h"
#include "styles/list_pictures.h"
#include "styles/panel_values.h"
#include "styles/presets.h"
#include "tools/edit_texts.h"
#include "tools/utils.h"

namespace lwhirl::styles {

TColor HexEditColor(const std::string& text, TColor current) {
  if (text.empty()) return current;
  // The red byte is the highest of the three: 102030 gives R 16, G 32 and B 48, and bits above the
  // low 24 are masked off.
  const auto value = static_cast<std::uint32_t>(HexToInt(text, 0));
  return gdi::Rgb((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

std::string ColorLabelText(TColor color) {
  char text[40];
  std::snprintf(text, sizeof text, "R %d\rG %d\rB %d", gdi::RValue(color), gdi::GValue(color), gdi::BValue(color));
  return text;
}

std::string ColorHexText(TColor color) {
  char text[16];
  std::snprintf(text, sizeof text, "%.2X%.2X%.2X", gdi::RValue(color), gdi::GValue(color), gdi::BValue(color));
  return text;
}

void PickSurfaceColor(TVuzuDO& engine, int surface, TColor color) {
  TSurface& s = engine.Surface(surface);
  // The old colour has to be recorded before the assignment below overwrites it.
  engine.SetUndoRecord(10, surface, static_cast<std::int32_t>(s.Color));
  s.Color = color;
}

void SetSurfaceKind(TVuzuDO& engine, int surface, SurfaceKind kind, std::vector<std::string>& textures) {
  engine.Surface(surface).Kind = kind;
  if (kind != KindTexture) return;
  // Both surfaces get a picture if they have none, not only the edited one; the text comes first.
  for (int index : {1, 0}) {
    TSurface& s = engine.Surface(index);
    if (s.Texture.Width() == 0) LoadListTexture(textures, s.Texture, s.TextureName, index == 1 ? 0 : 1);
  }
}

void GradientList::Show(const TSurface& surface) {
  const int count = std::clamp<int>(surface.VerlaufCount, 0, kMaxGradientColors);
  colors_.assign(surface.VerlaufColors, surface.VerlaufColors + count);
  selected_ = 0;
}

void GradientList::PickColor(TVuzuDO& engine, int surface, TColor color) {
  // Without a selection the last item is taken, so the slot index below is not negative.
  if (selected_ < 0) selected_ = ItemCount() - 1;
  TSurface& s = engine.Surface(surface);
  engine.SetUndoRecord(11, surface, selected_, static_cast<std::int32_t>(s.VerlaufColors[selected_]));
  s.VerlaufColors[selected_] = color;
  if (!IsNewItem(selected_)) {
    colors_[selected_] = color;
    return;
  }
  // With 9 colours the tenth fills the list: "<new>" disappears, ItemCount() stays 10 and the
  // selection stays on item 9, now the new colour.
  colors_.push_back(color);
  s.VerlaufCount = ColorCount();
  selected_ = ItemCount() - 1;
}

bool GradientList::DragOver(int dragged, int item) {
  if (dragged < 0 || dragged >= ColorCount() || item < 0 || item >= ColorCount() || item == dragged) return false;
  // The selection follows the dragged colour.
  std::swap(colors_[dragged], colors_[item]);
  selected_ = item;
  return true;
}

bool GradientList::DeleteSelected() {
  if (ColorCount() < 3 || selected_ < 0 || selected_ >= ColorCount()) return false;
  colors_.erase(colors_.begin() + selected_);
  selected_ = std::min(selected_, ItemCount() - 1);
  return true;
}

void GradientList::Reverse() { std::reverse(colors_.begin(), colors_.end()); }

void GradientList::Apply(TVuzuDO& engine, int surface, const std::string& repeat, const std::string& angle) const {
  if (ColorCount() < 2) throw Error("Please select more than 2 colors.");
  // Both texts are read before the surface is touched, so a text without a number leaves the
  // gradient as it was.
  const std::int32_t repetitions = ClampToParameter("TextSurface.VerlaufRepeat", ComboNumberText(repeat));
  const std::int32_t degrees = ClampToParameter("TextSurface.VerlaufAngle", ComboNumberText(angle));
  TSurface& s = engine.Surface(surface);
  std::fill(s.VerlaufColors, s.VerlaufColors + kMaxGradientColors, 0);
  std::copy(colors_.begin(), colors_.end(), s.VerlaufColors);
  s.VerlaufCount = ColorCount();
  s.VerlaufRepeat = repetitions;
  s.VerlaufAngle = degrees;
}

bool AcceptGradientStyle(TVuzuDO& engine, int surface, int style) {
  TSurface& s = engine.Surface(surface);
  if (style < 1 || style > 6 || style == s.VerlaufStyle) return false;
  if (style == 6) {
    if (surface != 1) return false;
    engine.EnsureBevel();
  }
  s.VerlaufStyle = style;
  return true;
}

std::string ApplySimpleItem(TVuzuDO& engine, int surface, std::vector<std::string>& items, int position) {
  const int textures = static_cast<int>(items.size()) - GradientPresetCount;
  if (position < 0 || position >= static_cast<int>(items.size())) return {};
  // With 40 items and 15 presets the first 25 are textures, so position 27 is preset 2.
  if (position >= textures) {
    ApplyGradientPreset(engine, surface, position - textures);
    return std::to_string(position - textures);
  }
  TSurface& s = engine.Surface(surface);
  s.Kind = KindTexture;
  LoadListTexture(items, s.Texture, s.TextureName, position);
  return texts::kTextureStatus + s.TextureName.Str();
}

void SetImprintOn(TVuzuDO& engine, bool on) {
  engine.Imprint.ImprintOn = on ? 1 : 0;
  engine.DiscardCaches();
}

}  // namespace lwhirl::styles
