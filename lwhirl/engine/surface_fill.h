#pragma once
// The letters' colour pixel by pixel, as the text composite asks for it: a function chosen once
// per render from the text surface and the text box, then called for every letter pixel.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/groups.h"
#include "gdi/bitmap.h"

namespace lwhirl {

class TextColorFunction {
 public:
  // boxWidth and boxHeight are max - min of the text box; contourLength is the run of the
  // contour gradient (the bevel width in pixels, at least the colour count - 1).
  // A texture is read in place, so the surface must outlive the function.
  TextColorFunction(const TSurface& surface, int boxWidth, int boxHeight, int contourLength);
  TextColorFunction(const TextColorFunction&) = delete;
  TextColorFunction& operator=(const TextColorFunction&) = delete;

  // The colour at column x and row y of the text box (row 0 its bottom row); distance is the
  // pixel's distance to the letters' edge, used by the contour gradient only. Called for every
  // letter pixel, so the plain colour and the gradients that depend on one coordinate (looked
  // up in their table) are answered here; the others are computed out of line.
  TColor operator()(int x, int y, int distance) const {
    auto lookup = [&](int i) {
      const auto at = static_cast<std::size_t>(i);
      return at < table_.size() ? table_[at] : Computed(x, y, distance);
    };
    switch (mode_) {
      case Mode::Plain:
        return plain_;
      case Mode::Vertical:
        return lookup(y);
      case Mode::Horizontal:
        return lookup(x);
      case Mode::Contour:
        return lookup(distance);
      default:
        return Computed(x, y, distance);
    }
  }

  enum class Mode : std::uint8_t { Plain, Texture, Vertical, Horizontal, Rectangular, Elliptic, Angled, Contour };
  Mode GetMode() const { return mode_; }

 private:
  TColor Gradient(int len, int p) const;
  TColor Computed(int x, int y, int distance) const;

  Mode mode_ = Mode::Plain;
  TColor plain_ = 0;
  std::array<TColor, 11> colors_{};
  int count_ = 0, repeat_ = 0;
  int w_ = 0, h_ = 0;
  // Angled gradient
  int angle_ = 0;
  int angledLength_ = 0;
  double tangent_ = 0;
  // Contour gradient
  int contourLength_ = 0;
  // Colours that depend on one coordinate only, looked up instead of recomputed.
  std::vector<TColor> table_;
  const gdi::Bitmap* texture_ = nullptr;
  gdi::Bitmap converted_;  // the texture in 24 bits when it is held in another format
};

}  // namespace lwhirl
