#pragma once
// The size of the effect picture: entered in pixels, centimetres or inches (at the screen's
// resolution, 2.53298 cm to the inch), with the aspect ratio kept or not, and applied with the
// text following the new size, keeping its place, fitted to it or the picture cropped to it.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/vuzu_do.h"
#include "gdi/bitmap.h"
#include "tools/settings_store.h"

namespace lwhirl {

enum SizeUnit : int { UnitPixel = 0, UnitCm = 1, UnitInch = 2 };

constexpr double kCmPerInch = 2.53298;

double PixelsToUnit(double pixels, int unit, int dpi);
double UnitToPixels(double value, int unit, int dpi);
// The display form of a value in a unit: hundredths rounded (halves to even); pixels without
// decimals, the others with two, where ".00" is dropped once.
std::string FormatSize(double value, int unit);
// A decimal number with a full stop as its mark, and nothing else; none for other text.
std::optional<double> ParseSizeText(const std::string& text);

// The warning before a picture of w x h when less than 12 bytes a pixel are free (a "MB"
// being 1,024,000 bytes); none when there is enough.
std::optional<std::string> MemoryWarningFor(int width, int height, std::int64_t freeBytes);

struct ImageSizeSettings {
  int unit = UnitPixel;
  bool keepAspect = true;
  bool scaleText = true;
  static ImageSizeSettings Read(const SettingsStore& store);
  void Write(SettingsStore& store) const;
};

class ImageSizeEditor {
 public:
  ImageSizeEditor(int imageWidth, int imageHeight, int dpi);

  // The size "&Ok" applies, in pixels.
  double width, height;
  int unit = UnitPixel;

  std::string WidthText() const { return FormatSize(PixelsToUnit(width, unit, dpi_), unit); }
  std::string HeightText() const { return FormatSize(PixelsToUnit(height, unit, dpi_), unit); }
  // A key released in the width or the height box, with the texts of both: the entry in the
  // unit becomes the size, and with the aspect kept the other side follows the picture's
  // proportions. False, storing nothing, when either text is not a number.
  bool WidthEntered(const std::string& widthText, const std::string& heightText, bool keepAspect);
  bool HeightEntered(const std::string& widthText, const std::string& heightText, bool keepAspect);
  // "Minimize image size": the size of the text box, with the shadow's when there is one.
  void ShowTextBox(const TextBox& text, const TextBox& shadow);
  // The size to apply, rounded halves to even.
  int Width() const;
  int Height() const;

 private:
  int imageWidth_, imageHeight_, dpi_;
};

// Gives the effect picture a new size. With `scaleText` the guide lines follow it: scaled, the
// text fitted to it (`maximizeText`), or the picture cropped to the text (`minimizeImage`,
// whose size then wins). Throws lwhirl::Error, changing nothing, for a size below 1 x 1 or a
// picture that cannot be made.
void ResizeEffectPicture(TVuzuDO& engine, gdi::Bitmap& picture, int width, int height, bool scaleText,
                         bool maximizeText, bool minimizeImage);

}  // namespace lwhirl
