// The gradient painter: paints the six gradient styles into a fresh bitmap. Styles 2 to 5
// address rows as the bottom-up pixel buffer stores them, which is why callers mirror the
// rectangle (the flip flag) when they want it counted from the top.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "tools/utils.h"

namespace lwhirl {

namespace {

constexpr double kPi = 3.14159265358979323846;

class Painter {
 public:
  explicit Painter(gdi::Bitmap& bitmap) : bmp_(bitmap) {}

  // Buffer row r (0 = bottom), column x; outside the bitmap nothing happens.
  void Put(int x, int r, TColor c) {
    if (x < 0 || r < 0 || x >= bmp_.Width() || r >= bmp_.Height()) return;
    std::uint8_t* p = bmp_.Row(r) + x * 3;
    p[0] = static_cast<std::uint8_t>(gdi::BValue(c));
    p[1] = static_cast<std::uint8_t>(gdi::GValue(c));
    p[2] = static_cast<std::uint8_t>(gdi::RValue(c));
  }
  TColor Get(int x, int r) const {
    if (x < 0 || r < 0 || x >= bmp_.Width() || r >= bmp_.Height()) return 0;
    const std::uint8_t* p = bmp_.Row(r) + x * 3;
    return gdi::Rgb(p[2], p[1], p[0]);
  }
  void CopyRow(int from, int to) {
    if (from < 0 || to < 0 || from >= bmp_.Height() || to >= bmp_.Height() || from == to) return;
    std::memcpy(bmp_.Row(to), bmp_.Row(from), static_cast<std::size_t>(bmp_.Width()) * 3);
  }
  // Screen rows top..bottom-1, columns left..right-1.
  void FillScreenRect(int left, int top, int right, int bottom, TColor c) {
    for (int y = std::max(top, 0); y < std::min(bottom, bmp_.Height()); ++y)
      for (int x = std::max(left, 0); x < std::min(right, bmp_.Width()); ++x) Put(x, bmp_.Height() - 1 - y, c);
  }
  int Height() const { return bmp_.Height(); }

 private:
  gdi::Bitmap& bmp_;
};

}  // namespace

bool PaintGradientPaints(int count, int style) {
  if (style == 0) return true;
  if (style == 6 || count < 2) return false;
  return style >= 1 && style <= 5;
}

gdi::Bitmap PaintGradientBitmap(std::span<const TColor> colors, int count, int angle, int repetitions, int width,
                                int height, gdi::Rect rect, int style, bool flip) {
  gdi::Bitmap bitmap(std::max(width, 0), std::max(height, 0));
  if (bitmap.Empty() || colors.empty()) return bitmap;
  Painter paint(bitmap);
  if (flip) rect = {rect.left, height - rect.bottom, rect.right, height - rect.top};
  auto color = [&](int len, int p) { return GradientColor(colors, count, repetitions, len, p); };
  const int w = rect.right - rect.left, h = rect.bottom - rect.top;

  if (style == 0) {
    paint.FillScreenRect(-1, -1, rect.right + 1, rect.bottom + 1, colors[0]);
    return bitmap;
  }
  if (!PaintGradientPaints(count, style) || w <= 0 || h <= 0) return bitmap;
  const double radians = angle * kPi / 180.0;
  // Near the vertical the angled form degenerates; it is the top-to-bottom one there.
  if (style == 5 && ((angle > 88 && angle <= 91) || std::fabs(std::cos(radians)) < 1e-3)) style = 1;

  const int M = w / 2, K = h / 2;
  switch (style) {
    case 1: {
      // On the canvas: black first, then one line per row from left to right - 1.
      paint.FillScreenRect(rect.left, rect.top, rect.right, rect.bottom, 0);
      for (int y = rect.top; y < rect.bottom; ++y)
        paint.FillScreenRect(rect.left, y, rect.right, y + 1, color(h - 1, y - rect.top));
      break;
    }
    case 2: {
      std::vector<TColor> row(static_cast<std::size_t>(w));
      for (int j = 0; j < w; ++j) row[j] = color(w, j);
      for (int r = rect.top; r < rect.bottom; ++r)
        for (int j = 0; j < w; ++j) paint.Put(rect.left + j, r, row[j]);
      break;
    }
    case 3: {
      // The half row reaches as far as the widest band needs, past M into the later slots.
      std::vector<TColor> e(static_cast<std::size_t>(w) + 2);
      for (std::size_t j = 0; j < e.size(); ++j) e[j] = color(M, static_cast<int>(j));
      for (int q = 0; q <= K; ++q) {
        int r = rect.top + q;
        int i = h > 1 ? (w - 1) * q / (h - 1) : 0;
        i = std::clamp(i, 0, w);
        for (int k = 0; k < i; ++k) paint.Put(rect.left + k, r, e[k + 1]);
        TColor middle = color(K - 1, q);
        for (int x = rect.left + i; x <= rect.right - i; ++x) paint.Put(x, r, middle);
        for (int k = 0; k < i; ++k) paint.Put(rect.right - 1 - k, r, w % 2 == 1 ? e[k + 1] : e[k]);
      }
      for (int r = rect.top + K + 1; r < rect.bottom; ++r) paint.CopyRow(rect.bottom - 1 + rect.top - r, r);
      break;
    }
    case 4: {
      TColor last = colors[static_cast<std::size_t>(std::clamp(count - 1, 0, static_cast<int>(colors.size()) - 1))];
      for (int r = rect.top - 2; r < rect.bottom + 2; ++r)
        for (int x = rect.left - 2; x < rect.right + 2; ++x) paint.Put(x, r, last);
      int L = Round(std::max(w, h) * 0.5 * (rect.left < 1 ? 1.4 : 1.2));
      for (int ring = L / 2; ring >= 0; --ring) {
        int P = 2 * ring;
        TColor c = color(L, P);
        // A step of 0.01 rad moves a ring's point up to P / 100 pixels across and V / 100 down,
        // more than the 4 x 3 block covers on a large ring, and on a tall picture the rings lie
        // 2h / w rows apart, which leaves gaps where they meet the edges. There the steps are cut
        // finer, the extra rows taking the ring's colour, so that no outer colour shows through;
        // rings the blocks close keep the plain steps. The caps bound the work on extreme shapes
        // (a picture of 1 x 9999), where a few gaps may stay.
        const int rows = std::clamp(static_cast<int>(std::ceil(2.0 * h / w / 2.0)), 1, 4);
        for (int q = 0; q < rows; ++q) {
          const int V = Round(static_cast<double>(h) * (P + 2.0 * q / rows) / w);
          const int sub = std::clamp(static_cast<int>(std::ceil(std::max(P / 400.0, V / 300.0))), 1, 16);
          // False once the ring has left the top of the picture, which it does not reenter.
          auto plot = [&](double theta) {
            int x = rect.left + M - Round(std::cos(theta) * P);
            int y = rect.top + K - Round(std::sin(theta) * V);
            if (y < 0) return false;
            if (x < 0) return true;
            for (int dx = 0; dx < 4; ++dx) {
              paint.Put(x + dx, y + 1, c);
              paint.Put(x + dx, y, c);
              if (y > 0) paint.Put(x + dx, y - 1, c);
              if (x == 0 && y > 2) {
                paint.Put(x + dx, y - 2, c);
                paint.Put(x + dx, y - 3, c);
              }
            }
            return true;
          };
          bool inside = true;
          for (int k = 0; k <= 157 && inside; ++k) {
            inside = plot(k / 100.0);
            for (int j = 1; j < sub && k < 157 && inside; ++j) inside = plot((k + static_cast<double>(j) / sub) / 100.0);
          }
        }
      }
      for (int r = rect.top; r <= rect.top + K; ++r)
        for (int c = rect.left; c <= rect.left + M; ++c) paint.Put(rect.right + rect.left - c - 1, r, paint.Get(c, r));
      for (int r = rect.top + K + 1; r < rect.bottom; ++r) paint.CopyRow(rect.bottom - 1 + rect.top - r, r);
      break;
    }
    case 5: {
      double s = std::fabs(std::sin(radians)), c = std::fabs(std::cos(radians));
      int m = std::abs(Round(Round(s * h + c * w) / std::cos(radians)));
      m = std::max(m, 1);
      std::vector<TColor> run(static_cast<std::size_t>(m));
      for (int j = 0; j < m; ++j) run[j] = angle > 89 ? color(m, m - j - 1) : color(m, j);
      for (int q = 0; q < h; ++q) {
        int offset = angle > 89 ? Round(std::tan((180 - angle) * kPi / 180.0) * (h - 1 - q))
                                : Round(std::tan(radians) * q);
        for (int j = 0; j < w; ++j)
          paint.Put(rect.left + j, rect.top + q, run[static_cast<std::size_t>(std::clamp(offset + j, 0, m - 1))]);
      }
      break;
    }
    default:
      break;
  }
  return bitmap;
}

void PaintGradient(gdi::Canvas& canvas, std::span<const TColor> colors, int count, int angle, int repetitions,
                   int width, int height, gdi::Rect rect, int style, bool flip) {
  if (!PaintGradientPaints(count, style)) return;
  gdi::Bitmap bitmap = PaintGradientBitmap(colors, count, angle, repetitions, width, height, rect, style, flip);
  canvas.BitBlt(0, 0, bitmap.Width(), bitmap.Height(), bitmap, 0, 0);
}

}  // namespace lwhirl
