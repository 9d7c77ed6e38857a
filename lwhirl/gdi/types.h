#pragma once
// Basic value types of the graphics layer, in the platform's conventions: colours are
// 0x00BBGGRR values, points and rectangles are 32-bit integers, right and bottom exclusive.
#include <cstdint>

namespace gdi {

using ColorRef = std::uint32_t;

constexpr ColorRef Rgb(int r, int g, int b) {
  return static_cast<ColorRef>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int RValue(ColorRef c) { return static_cast<int>(c & 0xFF); }
constexpr int GValue(ColorRef c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BValue(ColorRef c) { return static_cast<int>((c >> 16) & 0xFF); }

struct Point {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend constexpr bool operator==(Point, Point) = default;
};

struct Rect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
  constexpr std::int32_t Width() const { return right - left; }
  constexpr std::int32_t Height() const { return bottom - top; }
  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace gdi
