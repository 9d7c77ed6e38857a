#pragma once
// What the Surface page does to the engine: the fill kind of the edited surface (1 the text,
// 0 the background), its colour from the colour pickers, its gradient with the gradient list,
// the simple list's textures and gradient presets, and the imprint.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/vuzu_do.h"

namespace lwhirl::styles {

inline constexpr int kMaxGradientColors = 10;
// The surface kinds as the fill-kind buttons set them.
enum SurfaceKind : std::uint8_t { KindTexture = 0, KindGradient = 1, KindColor = 2 };

// The colour of a hex edit, read from its last character backwards as RRGGBB without
// validation; an empty text keeps `current`.
TColor HexEditColor(const std::string& text, TColor current);
// The companions' texts of a colour picker: "R %d\rG %d\rB %d" and "%.2X%.2X%.2X".
std::string ColorLabelText(TColor color);
std::string ColorHexText(TColor color);

// A surface colour set by a picker: recorded for undo (kind 10), then set.
void PickSurfaceColor(TVuzuDO& engine, int surface, TColor color);

// Sets the fill kind of a fill-kind button. A texture without a picture takes list position 0
// (the text) or 1 (the background) of `textures`; a picture that cannot be read leaves the
// list without it and throws, as LoadListTexture does.
void SetSurfaceKind(TVuzuDO& engine, int surface, SurfaceKind kind, std::vector<std::string>& textures);

// The gradient list of the page: the colours, and while there are fewer than ten an item
// "<new>" after them that adds one. It mirrors the edited surface's gradient.
class GradientList {
 public:
  void Show(const TSurface& surface);
  int ColorCount() const { return static_cast<int>(colors_.size()); }
  // The items: the colours and the "<new>" item.
  int ItemCount() const { return ColorCount() + (HasNewItem() ? 1 : 0); }
  bool HasNewItem() const { return ColorCount() < kMaxGradientColors; }
  bool IsNewItem(int item) const { return HasNewItem() && item == ColorCount(); }
  TColor Color(int item) const { return item >= 0 && item < ColorCount() ? colors_[item] : 0; }
  const std::vector<TColor>& Colors() const { return colors_; }
  int Selected() const { return selected_; }
  void Select(int item) { selected_ = item >= 0 && item < ItemCount() ? item : -1; }

  // A colour picked for the selected item (the last one when none is selected): recorded for
  // undo (kind 11) and stored in the list and the surface's slot; on "<new>" it becomes one
  // more colour of the gradient and the next "<new>" is selected.
  void PickColor(TVuzuDO& engine, int surface, TColor color);
  // A drag over `item` swaps it with the dragged item, which is then `item`; the "<new>" item
  // takes no drop. False when nothing moved.
  bool DragOver(int dragged, int item);
  // Deletes the selected colour while three or more are there, so two always remain.
  bool DeleteSelected();
  void Reverse();
  // The list's colours become the surface's gradient with the repetitions and the angle their
  // boxes' texts give, kept inside their ranges. Throws lwhirl::Error "Please select more than
  // 2 colors." with fewer than two colours, and for a box text without a number.
  void Apply(TVuzuDO& engine, int surface, const std::string& repeat, const std::string& angle) const;

 private:
  std::vector<TColor> colors_;
  int selected_ = -1;
};

// A gradient style chosen with a style button (1 to 6). False, with nothing changed, for a
// number below 1, the style in use, and style 6 (along the letters' contour) for the
// background; style 6 switches on a flat bevel when there is none, for the distance it needs.
bool AcceptGradientStyle(TVuzuDO& engine, int surface, int style);

// The simple list: textures first, then the 15 gradient presets. A texture item makes the
// surface a texture (LoadListTexture, which throws for a picture it cannot read); a preset
// item applies its gradient. Returns the status text: "Texture: " and the item, or the
// preset's number from 0.
std::string ApplySimpleItem(TVuzuDO& engine, int surface, std::vector<std::string>& items, int position);

// The imprint switched on or off by its check box: the bevel and shadow caches go, as the
// letters' mask changes.
void SetImprintOn(TVuzuDO& engine, bool on);

}  // namespace lwhirl::styles
