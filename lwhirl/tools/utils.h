#pragma once
// Small shared routines: arithmetic, colours, gradients, the 24-bit pixel source record,
// messages, temporary names and system queries. Everything here is stateless.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gdi/bitmap.h"
#include "gdi/canvas.h"
#include "gdi/types.h"

namespace lwhirl {

using TColor = gdi::ColorRef;

// Rounding to the nearest integer with halves to the even neighbour.
double RoundHalfEven(double value);
// As RoundHalfEven, saturated to the 32-bit range (NaN gives 0).
std::int32_t RoundSlow(double value);
// The same, inline for the inner loops of the render: values well inside the 32-bit range take
// an exact path of integer conversions that needs neither a library call nor the processor's
// rounding mode; everything else goes to RoundSlow.
inline std::int32_t Round(double value) {
  if (!(value > -1073741824.0 && value < 1073741824.0)) return RoundSlow(value);
  std::int64_t floor = static_cast<std::int64_t>(value);  // truncates towards zero
  if (static_cast<double>(floor) > value) --floor;
  const double diff = value - static_cast<double>(floor);  // exact: both lie in one binade range
  if (diff > 0.5 || (diff == 0.5 && (floor & 1) != 0)) ++floor;
  return static_cast<std::int32_t>(floor);
}

// Frees what the container holds; in this program that is a reset of the owning container.
template <class Container>
bool MyFreePointer(Container& container) {
  container = Container{};
  return true;
}

inline int MaxInt(int a, int b) { return a > b ? a : b; }
inline int MinInt(int a, int b) { return a < b ? a : b; }
inline int ClampByte(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }
// round(a * b / c) with the product formed as an integer; 0 when c is 0.
std::int32_t ScaleRound(std::int64_t a, std::int64_t b, std::int64_t c);
// a * b / c rounded half away from zero, as the platform's MulDiv does it; -1 when c is 0.
std::int64_t MulDiv(std::int64_t a, std::int64_t b, std::int64_t c);
double PointDistance(gdi::Point p, gdi::Point q);
// Turns (x, y) about the centre by the angle (radians) and scales it; with y growing
// downwards a positive angle turns counter-clockwise on the screen.
void RotatePoint(gdi::Point centre, gdi::Point& point, double scale, double angle);
// The same with the angle's cosine and sine given, for loops that turn many points by one angle.
inline void RotatePoint(gdi::Point centre, gdi::Point& point, double scale, double cosAngle, double sinAngle) {
  const double dx = static_cast<double>(point.x) - centre.x;
  const double dy = static_cast<double>(point.y) - centre.y;
  point.x = centre.x + Round(scale * (cosAngle * dx + sinAngle * dy));
  point.y = centre.y + Round(scale * (-sinAngle * dx + cosAngle * dy));
}
std::int32_t TickRandom(std::int32_t n);
// Hexadecimal text read from its last character backwards, without validation.
std::int32_t HexToInt(const std::string& text, std::int32_t defaultValue);
// The number of a combo box's text: -1 for "None", otherwise all its digits and minus signs
// in their order. Throws lwhirl::Error "'text' is not a valid integer value" when they make
// no number.
std::int32_t ComboNumberText(std::string_view text);

// Colours on a 0..255 hue, lightness and saturation scale.
void RgbToHls(int r, int g, int b, int& h, int& l, int& s);
void HlsToRgb(int h, int l, int s, int& r, int& g, int& b);
TColor HlsColor(int h, int l, int s);
TColor ContrastColor(TColor color, int mode);

struct RgbValue {
  int r = 0, g = 0, b = 0;
};
// The colour at position p of a gradient over the colour slots; count colours are in use,
// the run of length len is traversed repetitions + 1 times, every second time backwards.
// Positions at or past the run's end continue into the slots after the last colour in use;
// lookups past the last slot take the last slot.
RgbValue GradientRgb(std::span<const TColor> colors, int count, int repetitions, int len, int p);
TColor GradientColor(std::span<const TColor> colors, int count, int repetitions, int len, int p);
// Red and blue exchanged, for writing into blue-green-red pixel buffers.
TColor GradientColorSwapped(std::span<const TColor> colors, int count, int repetitions, int len, int p);

// Paints a gradient of a style into a bitmap of width x height (styles 2 to 5 in bottom-up
// buffer rows) and returns it. Style 0 fills with the first colour; fewer than two colours
// or style 6 paint nothing, leaving the fresh (white) bitmap.
gdi::Bitmap PaintGradientBitmap(std::span<const TColor> colors, int count, int angle, int repetitions, int width,
                                int height, gdi::Rect rect, int style, bool flip);
// Whether PaintGradientBitmap paints anything for this colour count and style.
bool PaintGradientPaints(int count, int style);
// Paints the gradient bitmap and draws it at (0, 0) of the canvas, through its clip; draws
// nothing where the style paints nothing.
void PaintGradient(gdi::Canvas& canvas, std::span<const TColor> colors, int count, int angle, int repetitions,
                   int width, int height, gdi::Rect rect, int style, bool flip);

// The 24-bit pixel source record: a 40-byte information header followed by bottom-up rows.
struct PixelSource {
  std::vector<std::uint8_t> block;
  std::uint8_t* bits = nullptr;
  int stride = 0;
  int turnedStride = 0;  // the stride of the picture turned by a quarter
  int width = 0;
  int height = 0;
  std::uint8_t* Row(int r) { return bits + static_cast<std::size_t>(r) * stride; }
};
PixelSource GraphicToDib(const gdi::Bitmap& picture);
// The picture a pixel source record holds, as a 24-bit bitmap.
gdi::Bitmap DibToBitmap(const PixelSource& source);

// ">" text "< " number; shown in an information box captioned "si", or, for a text that
// begins with "-", put into the active window's caption after the caption of window `number`.
std::string ShowInfo(const std::string& text, std::intptr_t number);
// Throws lwhirl::Error: "ERROR: " text when errno is 0, else text, CR and the system's text.
[[noreturn]] void RaiseError(const std::string& text);

// A fresh name in the temporary folder: the first three characters of the template's part
// before its first full stop, a unique part, and the template's extension. No file is left.
std::string TempFileName(const std::string& templateName);
std::int64_t FileSizeOf(const std::string& path);
// A value of the settings store, or the default. The root key is ignored: the store is the
// current user's. A section "Shell Folders" name "Personal" gives the documents folder.
std::string ReadRegString(const std::string& keyPath, const std::string& name, const std::string& defaultValue);
int FreeResources(int kind);
int FreeMemory();
// Available physical memory and free swap, in bytes.
std::int64_t AvailableMemoryBytes();

}  // namespace lwhirl
