// Frames drawn into the working image, and the patterned borders drawn over the finished
// picture. The working image is addressed in screen rows (y down) through ScanLine.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "engine/vuzu_do.h"
#include "tools/host.h"
#include "tools/random.h"
#include "tools/utils.h"

namespace lwhirl {
namespace {

using std::int64_t;

constexpr TColor kWhite = gdi::Rgb(255, 255, 255);
constexpr double kQuarterTurn = std::numbers::pi / 4;  // the light comes from the upper left

// Relief values of huge frame heights must not overflow; the pixel clamp limits them anyway.
int ShiftAmount(int64_t s) { return static_cast<int>(std::clamp<int64_t>(s, -255, 255)); }

int64_t RoundWide(double v) { return static_cast<int64_t>(std::clamp(RoundHalfEven(v), -1e15, 1e15)); }

// The pixel operations of the frames on one 24-bit image.
class FramePixels {
 public:
  FramePixels(gdi::Bitmap& image, TColor frameColor, TColor paintColor)
      : image_(image), frame_(Channels(frameColor)), paint_(Channels(paintColor)) {}

  void Shift(int x, int y, int64_t s) {
    const int d = ShiftAmount(s);
    std::uint8_t* p = At(x, y);
    for (int i = 0; i < 3; ++i) p[i] = static_cast<std::uint8_t>(std::clamp(p[i] + d, 10, 245));
  }
  // The frame colour at i = 0, the pixel unchanged at i = m.
  void Fade(int x, int y, int i, int m) {
    std::uint8_t* p = At(x, y);
    for (int ch = 0; ch < 3; ++ch) p[ch] = static_cast<std::uint8_t>(((m - i) * frame_[ch] + i * p[ch]) / m);
  }
  // The pixel unchanged at c = 0, the frame colour at c = m.
  void Blend(int x, int y, int c, int m) {
    c = std::clamp(c, 0, m);
    std::uint8_t* p = At(x, y);
    for (int ch = 0; ch < 3; ++ch) p[ch] = static_cast<std::uint8_t>((c * frame_[ch] + (m - c) * p[ch]) / m);
  }
  // One random draw per pixel, so the pattern repeats with the seed.
  void Speckle(int x, int y, int c, int m) {
    if (RandomBelow(m) > m - c) Set(x, y, frame_);
  }
  void Paint(int x, int y) { Set(x, y, paint_); }
  // The colour of the pixel at (nx, ny) taken e / b of the way toward white.
  void MixWithWhite(int x, int y, int nx, int ny, double e, double b) {
    const std::uint8_t* n = At(nx, ny);
    std::array<int, 3> mixed{};
    for (int ch = 0; ch < 3; ++ch) mixed[ch] = ClampByte(Round(((b - e) * n[ch] + e * 255) / b));
    Set(x, y, mixed);
  }

 private:
  static std::array<int, 3> Channels(TColor c) { return {gdi::BValue(c), gdi::GValue(c), gdi::RValue(c)}; }
  std::uint8_t* At(int x, int y) { return image_.ScanLine(y) + 3 * static_cast<std::size_t>(x); }
  void Set(int x, int y, const std::array<int, 3>& bgr) {
    std::uint8_t* p = At(x, y);
    for (int ch = 0; ch < 3; ++ch) p[ch] = static_cast<std::uint8_t>(bgr[ch]);
  }

  gdi::Bitmap& image_;
  std::array<int, 3> frame_, paint_;
};

// ----- Ring kinds 1 to 5 -----

enum class Side { Top, Left, Bottom, Right };

// The pixels of ring k: the bottom row, the top row (both left to right, corners included),
// then the left and the right column between them, each from the bottom up.
template <class Op>
void ForEachRingPixel(int W, int H, int k, Op&& op) {
  for (int x = k; x < W - k; ++x) op(Side::Bottom, x, H - 1 - k);
  for (int x = k; x < W - k; ++x) op(Side::Top, x, k);
  for (int y = H - k - 2; y > k; --y) op(Side::Left, k, y);
  for (int y = H - k - 2; y > k; --y) op(Side::Right, W - 1 - k, y);
}

// The ridge of the alternative relief: rising over the outer half of the frame, falling
// over the inner half.
int64_t RidgeValue(int k, int F, double height) {
  return 2 * k < F ? 2 * RoundWide(double(k) / F * height) : -2 * RoundWide(double(F - k) / F * height);
}

void DrawRings(FramePixels& px, int kind, int W, int H, int F, int64_t h, bool alt) {
  for (int k = 0; k < F; ++k) {
    int64_t relief = 0;
    if (kind == 2) relief = alt ? RidgeValue(k, F, 2.0 * h) : RoundWide((1 - double(k) / F) * 2.0 * h);
    if (kind == 3) relief = alt ? -RidgeValue(k, F, 2.0 * h) : RoundWide(double(k) / F * 2.0 * h);
    ForEachRingPixel(W, H, k, [&](Side side, int x, int y) {
      const bool lit = side == Side::Top || side == Side::Left;
      switch (kind) {
        case 1: {
          const int64_t shift[] = {h + 10, h - 10, -h - 10, 10 - h};
          px.Shift(x, y, shift[static_cast<int>(side)]);
          break;
        }
        case 2:
        case 3:
          px.Shift(x, y, lit ? relief : -relief);
          break;
        case 4:
          px.Fade(x, y, k, F);
          break;
        default:
          px.Speckle(x, y, F - k, F);
          break;
      }
    });
  }
}

// ----- Shapes mirrored about the middle lines -----

struct Cell {
  int x, y;    // the pixel
  int xl, yu;  // its mirror in the upper left quarter
  bool right, lower;
  int nx, ny;  // the pixel one column and one row nearer the quarter's inner corner
};

// Visits every pixel once, quarter cell by quarter cell from (limitX, limitY) out to (0, 0),
// so that the neighbour toward the inner corner is always final when a pixel is visited.
// The limits must not pass the middle: limitX <= (W - 1) / 2, limitY <= (H - 1) / 2.
template <class Op>
void ForEachMirrored(int W, int H, int limitX, int limitY, Op&& op) {
  for (int yu = limitY; yu >= 0; --yu) {
    for (int xl = limitX; xl >= 0; --xl) {
      for (int lower = 0; lower < 2; ++lower) {
        const int y = lower ? H - 1 - yu : yu;
        if (lower && y == yu) continue;  // the middle row of an odd height
        const int sy = yu < limitY ? (lower ? -1 : 1) : 0;
        for (int right = 0; right < 2; ++right) {
          const int x = right ? W - 1 - xl : xl;
          if (right && x == xl) continue;
          const int sx = xl < limitX ? (right ? -1 : 1) : 0;
          op(Cell{x, y, xl, yu, right != 0, lower != 0, x + sx, y + sy});
        }
      }
    }
  }
}

// sin(phi + 45 degrees) for the direction (vx, vy) (y down), phi counted from straight up
// toward the left: 1 to the upper left, -1 to the lower right. Taken from sin phi = -vx / len
// and cos phi = -vy / len, so no angle is needed.
double LightFactor(double vx, double vy) {
  const double len = std::hypot(vx, vy);
  return len > 0 ? -(vx + vy) / (len * std::numbers::sqrt2) : std::sin(kQuarterTurn);
}

// Elliptical kinds 6, 8, 19 and the wide vignettes 7 and 9.
void DrawEllipses(FramePixels& px, int kind, int W, int H, int F, double h, bool alt) {
  const int hw = W / 2, hh = H / 2;
  const double aspect = static_cast<double>(W) / H;
  const bool wide = kind == 7 || kind == 9;
  const int ring = wide ? Round(std::max(W, H) * 1.45 / 2) + F - hw : F;
  const int rim = F < 5 ? 1 : 2;
  // Per half row, the last column outside the inscribed ellipse.
  std::vector<int> outside(static_cast<std::size_t>(hh) + 1);
  for (int j = 0; j <= hh; ++j) {
    const double t = static_cast<double>(j) / hh;
    outside[static_cast<std::size_t>(j)] = hw - Round(std::sqrt(std::max(0.0, 1 - t * t)) * hw);
  }
  ForEachMirrored(W, H, (W - 1) / 2, (H - 1) / 2, [&](const Cell& c) {
    const int j = hh - c.yu, dx = hw - c.xl;
    const double jy = j * aspect;
    const double rho = std::sqrt(jy * jy + static_cast<double>(dx) * dx);
    const int L = Round(rho) - (hw - F);
    if (!wide) {
      if (c.xl <= outside[static_cast<std::size_t>(j)] || L > F) {
        px.Paint(c.x, c.y);
        return;
      }
    }
    if (L <= 0) return;
    switch (kind) {
      case 6:
      case 7:
        px.Blend(c.x, c.y, L, ring);
        break;
      case 8:
      case 9:
        px.Speckle(c.x, c.y, std::min(L, ring), ring);
        break;
      default: {
        // The rim is the outer edge in both forms: the weights below measure against it.
        if (F - L < rim) {
          px.MixWithWhite(c.x, c.y, c.nx, c.ny, rho + rim - 0.5 - hw, rim);
          break;
        }
        const int depth = alt ? L : F - L;
        const double light = LightFactor(c.right ? dx : -dx, c.lower ? jy : -jy);
        px.Shift(c.x, c.y, RoundWide(light * (1 - static_cast<double>(depth) / F) * 2 * h));
        break;
      }
    }
  });
}

// ----- Lobed kinds 10 to 13 -----

// The left half of a lobed outline: a circle and the line from the tip that touches it on
// the outer side.
struct Lobe {
  double cx, cy, r;
  double tx, ty;
  bool hasLine = false;
  double ux = 0, uy = 0;  // from the tip toward the touching point
  double nx = 0, ny = 0;  // the line's outward normal
  double ax = 0, ay = 0;  // the touching point
};

Lobe MakeLobe(double cx, double cy, double r, double tx, double ty) {
  Lobe o{cx, cy, r, tx, ty};
  const double dx = cx - tx, dy = cy - ty, d = std::hypot(dx, dy);
  if (r <= 0 || d <= r) return o;  // the tip lies in the circle: the outline is the circles alone
  const double reach = std::sqrt(d * d - r * r);
  const double base = std::atan2(dy, dx), spread = std::asin(r / d);
  const double a = std::cos(base + spread) < std::cos(base - spread) ? base + spread : base - spread;
  o.ux = std::cos(a);
  o.uy = std::sin(a);
  o.nx = -o.uy;
  o.ny = o.ux;
  if (dx * o.nx + dy * o.ny > 0) {
    o.nx = -o.nx;
    o.ny = -o.ny;
  }
  o.ax = tx + o.ux * reach;
  o.ay = ty + o.uy * reach;
  o.hasLine = true;
  return o;
}

// How far (px, py) lies beyond the outline; 0 or less inside. Along the straight part it is
// the distance to the line, so the band keeps its width down to the tip.
double Beyond(const Lobe& o, double px, double py) {
  const double disk = std::hypot(px - o.cx, py - o.cy) - o.r;
  if (!o.hasLine) return disk;
  const double side = (px - o.tx) * o.nx + (py - o.ty) * o.ny;
  const double past = (px - o.ax) * o.ux + (py - o.ay) * o.uy;
  const double above = o.cy - py;
  return std::min(disk, std::max({side, past, above}));
}

void DrawLobes(FramePixels& px, int kind, int W, int H, int F) {
  const int hw = W / 2, hh = H / 2;
  int p = MulDiv(hw - F, 51, 100);
  int cx = F + p;
  if (MulDiv(hh - F, 95, 100) < p) {
    p = MulDiv(hh - F, 95, 100);
    cx = hw - MulDiv(p, 90, 100);
  }
  const double cy = F + p;
  const int s = (kind == 11 || kind == 13) ? Round(std::sqrt(2.0 * cx * cx) * 1.4) - cx : 0;
  const Lobe outer = MakeLobe(cx, cy, p + F + s, hw, static_cast<double>(H) + s);
  const double cosSlope = outer.hasLine ? std::max(std::abs(outer.ux), 1e-6) : 1.0;
  const double lift = RoundHalfEven(F / cosSlope);
  const Lobe inner = MakeLobe(cx, cy, p, hw, static_cast<double>(H) + s - lift);
  const int m = F + s;
  const bool speckle = kind >= 12;
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) {
      const int xl = std::min(x, W - 1 - x);  // both halves measured on the left one
      if (Beyond(outer, xl, y) > 0) {
        px.Paint(x, y);
        continue;
      }
      const int c = std::min(Round(Beyond(inner, xl, y)), m);
      if (c <= 0) continue;
      if (speckle) {
        px.Speckle(x, y, c, m);
      } else {
        px.Blend(x, y, c, m);
      }
    }
  }
}

// ----- Rounded button kind 18 -----

void DrawRoundedButton(FramePixels& px, int W, int H, int F, double h, bool alt) {
  const int r = std::min({2 * F, W / 2 - F - 1, H / 2 - F - 1});
  const int centre = r + F;  // the corner centres lie this far in from both edges
  ForEachMirrored(W, H, centre, centre, [&](const Cell& c) {
    const double dx = centre - c.xl, dy = centre - c.yu;
    const double q = std::hypot(dx, dy) - r;
    if (q < 0) return;
    if (q <= F) {
      double depth = q;
      if (alt) depth = q <= F / 2.0 ? -2 * q : 2 * (F - q);
      const double light = LightFactor(c.right ? dx : -dx, c.lower ? dy : -dy);
      px.Shift(c.x, c.y, RoundWide(light * (depth / F) * 3 * h));
    } else if (q <= F + 1.3) {
      px.MixWithWhite(c.x, c.y, c.nx, c.ny, q - F, 1.3);
    } else {
      px.Paint(c.x, c.y);
    }
  });
  const double sin135 = std::sin(3 * kQuarterTurn);
  for (int k = 0; k < F; ++k) {
    const int64_t t = alt ? RidgeValue(k, F, 3.0 * h) : RoundWide((1 - static_cast<double>(k) / F) * 3.0 * h);
    const int64_t shift = RoundWide(sin135 * static_cast<double>(t));
    for (int x = centre + 1; x < W - 1 - centre; ++x) {
      px.Shift(x, k, shift);
      px.Shift(x, H - 1 - k, -shift);
    }
    for (int y = centre + 1; y < H - 1 - centre; ++y) {
      px.Shift(k, y, shift);
      px.Shift(W - 1 - k, y, -shift);
    }
  }
}

bool AlternativeFormHeld() {
  const KeyState keys = CurrentHost().Keys();
  return keys.shift || keys.control;
}

}  // namespace

void TVuzuDO::DrawFrame(gdi::Bitmap& image) {
  const int kind = Frame.FrameStyle;
  const bool drawn = (kind >= 1 && kind <= 13) || kind == 18 || kind == 19;
  if (!drawn || image.Format() != gdi::PixelFormat::Bgr24) return;

  const bool alt = AlternativeFormHeld();
  const TColor paint = (alt || kind >= 18) ? kWhite : Frame.FrameBGColor;
  RandomSeed = 1000;
  const int W = image.Width(), H = image.Height();
  const int F = std::max(0, std::min({Frame.FrameBGSize, W / 2 - 1, H / 2 - 1}));
  Frame.FrameBGSize = F;
  if (F == 0) return;

  FramePixels px(image, Frame.FrameBGColor, paint);
  const int64_t h = Frame.FrameHeight;
  if (kind <= 5) {
    DrawRings(px, kind, W, H, F, h, alt);
  } else if (kind <= 9 || kind == 19) {
    DrawEllipses(px, kind, W, H, F, static_cast<double>(h), alt);
  } else if (kind <= 13) {
    DrawLobes(px, kind, W, H, F);
  } else {
    DrawRoundedButton(px, W, H, F, static_cast<double>(h), alt);
  }
}

namespace {

gdi::Point Middle(gdi::Point from, gdi::Point to) {
  return {from.x + (to.x - from.x) / 2, from.y + (to.y - from.y) / 2};
}

// The points of the border pattern: B1, I1, B2, I2, ..., Bn, In. Inner points lie on the
// rectangle F in from the border, walked clockwise from its top-left corner; border points
// lie on the image border between them, taking the image corners as the walk turns.
std::vector<gdi::Point> BorderPatternPoints(int W, int H, int F, int n) {
  const int64_t side = static_cast<int64_t>(W) + H - 4 * static_cast<int64_t>(F);
  const int64_t d = side * 200 / n;
  const int64_t top = W - 2 * static_cast<int64_t>(F), right = side, bottom = side + W - 2 * static_cast<int64_t>(F);
  std::vector<gdi::Point> z;
  z.reserve(2 * static_cast<std::size_t>(n));
  gdi::Point previous;
  int previousEdge = -1;
  for (int e = 1; e <= n; ++e) {
    const int64_t draw = RandomBelow(static_cast<std::int32_t>(std::min<int64_t>(d, INT32_MAX)));
    const int64_t pos = (draw + d * e - d / 2) / 100;
    int edge = 0;
    gdi::Point inner;
    if (pos < top) {
      inner = {static_cast<std::int32_t>(F + pos), F};
    } else if (pos < right) {
      edge = 1;
      inner = {W - F, static_cast<std::int32_t>(pos + 3 * F - W)};
    } else if (pos < bottom) {
      edge = 2;
      inner = {static_cast<std::int32_t>(2 * int64_t{W} + H - 5 * F - pos), H - F};
    } else {
      edge = 3;
      inner = {F, static_cast<std::int32_t>(2 * int64_t{W} + 2 * int64_t{H} - 7 * F - pos)};
    }
    if (e == n) inner.y = std::max(inner.y, F);
    gdi::Point border;
    if (e == 1) {
      border = {0, 0};
    } else if (edge != previousEdge) {
      const gdi::Point corners[] = {{0, 0}, {W, 0}, {W, H}, {0, H}};
      border = corners[edge];
    } else {
      const gdi::Point mid = Middle(previous, inner);
      const gdi::Point onBorder[] = {{mid.x, 0}, {W, mid.y}, {mid.x, H}, {0, mid.y}};
      border = onBorder[edge];
    }
    z.push_back(border);
    z.push_back(inner);
    previous = inner;
    previousEdge = edge;
  }
  return z;
}

}  // namespace

void TVuzuDO::DrawBackgroundPoints(gdi::Canvas& canvas, int width, int height) {
  const int kind = Frame.FrameStyle;
  if (kind < 14 || kind > 17) return;
  Frame.FrameBGPoints = std::clamp(Frame.FrameBGPoints, 3, 999);
  const int F = std::max(0, std::min({Frame.FrameBGSize, height / 2, width / 2}));
  Frame.FrameBGSize = F;
  RandomSeed = static_cast<std::uint32_t>(Frame.FrameSeed);
  if (width <= 0 || height <= 0) return;

  const int W = width, H = height, n = Frame.FrameBGPoints;
  const std::vector<gdi::Point> z = BorderPatternPoints(W, H, F, n);
  auto jittered = [F](gdi::Point p) {
    const int jx = RandomBelow(F) - F / 2;
    const int jy = RandomBelow(F) - F / 2;
    return gdi::Point{p.x + jx, p.y + jy};
  };
  auto B = [&](int i) { return z[2 * static_cast<std::size_t>(i - 1)]; };  // 1-based, as the walk counts
  auto I = [&](int i) { return z[2 * static_cast<std::size_t>(i - 1) + 1]; };

  const int saved = canvas.SaveDC();
  canvas.BeginPath();
  canvas.MoveTo(0, 0);
  canvas.LineTo(W, 0);
  canvas.LineTo(W, H);
  canvas.LineTo(0, H);
  canvas.CloseFigure();
  switch (kind) {
    case 14:
      canvas.Polyline(z);
      break;
    case 15:
      canvas.MoveTo(I(1).x, I(1).y);
      for (int m = 2; m <= n + 1; ++m) {
        const gdi::Point control = m <= n ? B(m) : gdi::Point{0, 0};
        const gdi::Point c1 = jittered(control), c2 = jittered(control);
        const gdi::Point curve[] = {c1, c2, m <= n ? I(m) : I(1)};
        canvas.PolyBezierTo(curve);
      }
      break;
    case 16:
      canvas.MoveTo(B(1).x, B(1).y);
      for (int i = 1; i <= n; ++i) {
        const gdi::Point c1 = jittered(I(i)), c2 = jittered(I(i));
        const gdi::Point curve[] = {c1, c2, i < n ? B(i + 1) : B(1)};
        canvas.PolyBezierTo(curve);
      }
      break;
    default: {
      const gdi::Point start = Middle({0, 0}, I(n));
      canvas.MoveTo(start.x, start.y);
      for (std::size_t k = 0; k < z.size(); ++k) {
        const gdi::Point end = k + 1 < z.size() ? Middle(z[k], z[k + 1]) : start;
        const gdi::Point curve[] = {z[k], z[k], end};
        canvas.PolyBezierTo(curve);
      }
      break;
    }
  }
  canvas.CloseFigure();
  canvas.EndPath();
  canvas.SetPolyFillMode(gdi::ALTERNATE);
  canvas.SetROP2(gdi::R2_COPYPEN);
  canvas.SelectBrush(gdi::Brush::Solid(Frame.FrameBGColor));
  canvas.FillPath();
  canvas.RestoreDC(saved);
}

}  // namespace lwhirl
