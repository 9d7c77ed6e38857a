// Surface fill: how the letters get their colour in the full render path. The gradients are laid
// into the text box with row 0 at its bottom, as the working images store them; the texture is
// anchored at the box's bottom-left corner.
#include "engine/surface_fill.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "tools/utils.h"

namespace lwhirl {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Lookup tables are built only for runs of a sensible length; longer ones are computed per pixel.
constexpr int kMaxTable = 1 << 16;

int PositiveModulo(int v, int m) {
  int r = v % m;
  return r < 0 ? r + m : r;
}

}  // namespace

TextColorFunction::TextColorFunction(const TSurface& surface, int boxWidth, int boxHeight, int contourLength)
    : plain_(surface.Color),
      count_(surface.VerlaufCount),
      repeat_(surface.VerlaufRepeat),
      w_(boxWidth),
      h_(boxHeight) {
  std::copy(std::begin(surface.VerlaufColors), std::end(surface.VerlaufColors), colors_.begin());
  if (surface.Kind == 0) {
    // Without a picture the letters keep their plain colour rather than vanishing.
    if (surface.Texture.Empty()) return;
    texture_ = &surface.Texture;
    if (surface.Texture.Format() != gdi::PixelFormat::Bgr24) {
      converted_ = surface.Texture.Converted(gdi::PixelFormat::Bgr24);
      texture_ = &converted_;
    }
    mode_ = Mode::Texture;
    return;
  }
  if (surface.Kind != 1) return;  // plain colour; a hatch has no colour function and is plain too

  auto buildTable = [&](int size, auto colourOf) {
    if (size < 0 || size > kMaxTable) return;
    table_.resize(static_cast<std::size_t>(size) + 1);
    for (int i = 0; i <= size; ++i) table_[static_cast<std::size_t>(i)] = colourOf(i);
  };
  int style = surface.VerlaufStyle;
  angle_ = surface.VerlaufAngle;
  if (style == 5) {
    double c = std::cos(angle_ * kPi / 180.0);
    // The angled run degenerates where the cosine vanishes; there it is the top-to-bottom one.
    if (angle_ == 90 || std::fabs(c) < 1e-3)
      style = 1;
    else if (angle_ == 0)
      style = 2;
  }
  switch (style) {
    case 1:
      mode_ = Mode::Vertical;
      buildTable(h_, [&](int y) { return Gradient(h_, h_ - y); });
      break;
    case 2:
      mode_ = Mode::Horizontal;
      buildTable(w_, [&](int x) { return Gradient(w_, x); });
      break;
    case 3:
      mode_ = Mode::Rectangular;
      break;
    case 4:
      mode_ = Mode::Elliptic;
      break;
    case 5: {
      mode_ = Mode::Angled;
      const double a = angle_ * kPi / 180.0;
      angledLength_ = std::abs(Round((std::fabs(std::sin(a)) * h_ + std::fabs(std::cos(a)) * w_) / std::cos(a)));
      tangent_ = angle_ < 90 ? std::tan(a) : std::tan((180 - angle_) * kPi / 180.0);
      buildTable(angledLength_, [&](int p) { return Gradient(angledLength_, p); });
      break;
    }
    case 6:
      mode_ = Mode::Contour;
      contourLength_ = std::max(contourLength, count_ - 1);
      buildTable(255, [&](int d) { return Gradient(contourLength_, std::min(d, contourLength_)); });
      break;
    default:
      plain_ = colors_[0];
      break;
  }
}

TColor TextColorFunction::Gradient(int len, int p) const { return GradientColor(colors_, count_, repeat_, len, p); }

TColor TextColorFunction::Computed(int x, int y, int distance) const {
  auto lookup = [&](int i, int len, int p) {
    if (i >= 0 && static_cast<std::size_t>(i) < table_.size()) return table_[static_cast<std::size_t>(i)];
    return Gradient(len, p);
  };
  switch (mode_) {
    case Mode::Plain:
      return plain_;
    case Mode::Texture: {
      const std::uint8_t* px =
          texture_->Row(PositiveModulo(y, texture_->Height())) + PositiveModulo(x, texture_->Width()) * 3;
      return gdi::Rgb(px[2], px[1], px[0]);
    }
    case Mode::Vertical:
      return lookup(y, h_, h_ - y);
    case Mode::Horizontal:
      return lookup(x, w_, x);
    case Mode::Rectangular: {
      const int dx = x - w_ / 2, dy = y - h_ / 2;
      // |dy| / h >= |dx| / w, multiplied out so that an empty side cannot divide by zero.
      if (static_cast<std::int64_t>(std::abs(dy)) * w_ >= static_cast<std::int64_t>(std::abs(dx)) * h_)
        return Gradient(h_ / 2, dy < 0 ? y : h_ - y);
      return Gradient(w_ / 2, dx < 0 ? x : w_ - x);
    }
    case Mode::Elliptic: {
      const int dx = x - w_ / 2, dy = y - h_ / 2;
      const double sy = h_ != 0 ? static_cast<double>(dy) * w_ / h_ : 0.0;
      const int len = Round(w_ * 0.6);
      // The corners lie beyond the run; they keep its last colour.
      const int p = std::min(Round(std::sqrt(sy * sy + static_cast<double>(dx) * dx)), len);
      return Gradient(len, p);
    }
    case Mode::Angled: {
      const int L = angledLength_;
      const int p = angle_ < 90 ? x + Round(tangent_ * y) : L - Round(tangent_ * (h_ - y - 1)) - x - 1;
      return lookup(p, L, p);
    }
    case Mode::Contour:
      return lookup(distance, contourLength_, std::min(distance, contourLength_));
  }
  return plain_;
}

}  // namespace lwhirl
