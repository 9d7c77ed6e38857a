/*
 * Holds the arithmetic behind the size dialog and the step that applies its result. The editor
 * keeps its size as unrounded pixels; texts are parsed and converted into it, and converted and
 * formatted out of it, so a change of unit alone loses nothing. Rounding to whole pixels happens
 * when the size is fetched, and ResizeEffectPicture then changes bitmap, guide lines and image
 * rectangle together.
 */
#include "files/image_size.h"

#include <charconv>
#include <new>

#include "base/error.h"
#include "tools/edit_texts.h"
#include "tools/utils.h"

namespace lwhirl {

namespace {

constexpr std::int64_t kMegabyte = 1024000;

}  // namespace

// At 96 dpi, 96 pixels give 1 inch or 2.53298 cm. A unit that is neither is taken as pixels, here
// and in the inverse below.
double PixelsToUnit(double pixels, int unit, int dpi) {
  switch (unit) {
    case UnitCm: return pixels / dpi * kCmPerInch;
    case UnitInch: return pixels / dpi;
    default: return pixels;
  }
}

double UnitToPixels(double value, int unit, int dpi) {
  switch (unit) {
    case UnitCm: return value * dpi / kCmPerInch;
    case UnitInch: return value * dpi;
    default: return value;
  }
}

std::string FormatSize(double value, int unit) {
  // Halves go to the even neighbour: 0.125 becomes 12.5 hundredths, then 12, and shows as "0.12".
  const double hundredths = RoundHalfEven(value * 100) / 100;
  char text[64];
  // Numbers are written the C locale's way whatever the user's locale.
  auto [end, error] = std::to_chars(text, text + sizeof text, hundredths, std::chars_format::fixed, unit == UnitPixel ? 0 : 2);
  // Reached when the digits do not fit the 64 characters.
  if (error != std::errc()) return "?";
  std::string s(text, end);
  if (unit != UnitPixel)
    if (auto at = s.find(".00"); at != std::string::npos) s.erase(at, 3);
  return s;
}

std::optional<double> ParseSizeText(const std::string& text) {
  const std::size_t begin = text.find_first_not_of(' ');
  if (begin == std::string::npos) return std::nullopt;
  const std::size_t end = text.find_last_not_of(' ') + 1;
  double value = 0;
  const char* first = text.data() + begin;
  const char* last = text.data() + end;
  // The fixed format takes no exponent, so "1e3" stops at the "e" and is refused by the check on
  // the stop position, as is "12a". A minus sign passes; the range is left to the callers.
  auto [stop, error] = std::from_chars(first, last, value, std::chars_format::fixed);
  if (error != std::errc() || stop != last) return std::nullopt;
  return value;
}

std::optional<std::string> MemoryWarningFor(int width, int height, std::int64_t freeBytes) {
  const std::int64_t free = freeBytes / kMegabyte;
  // Widened before multiplying, so large sizes do not overflow an int. Both figures are cut to
  // whole units: 4000 x 3000 gives 11, which asks for 132 free, while the message names 88.
  const std::int64_t need = std::int64_t{width} * height / kMegabyte;
  if (free >= 12 * need) return std::nullopt;
  return texts::Format(texts::kMemoryWarning, static_cast<int>(8 * need), width, height, static_cast<int>(free), width,
                       height, static_cast<int>(8 * need));
}

ImageSizeSettings ImageSizeSettings::Read(const SettingsStore& store) {
  ImageSizeSettings s;
  s.unit = store.ReadInteger("Options", "SizeFormat", UnitPixel);
  if (s.unit != UnitCm && s.unit != UnitInch) s.unit = UnitPixel;
  s.keepAspect = store.ReadBool("Options", "SizeAspect", true);
  s.scaleText = store.ReadBool("Options", "SizeScale", true);
  return s;
}

void ImageSizeSettings::Write(SettingsStore& store) const {
  store.BeginUpdate();
  store.WriteInteger("Options", "SizeFormat", unit);
  store.WriteBool("Options", "SizeAspect", keepAspect);
  store.WriteBool("Options", "SizeScale", scaleText);
  store.EndUpdate();
}

ImageSizeEditor::ImageSizeEditor(int imageWidth, int imageHeight, int dpi)
    : width(imageWidth), height(imageHeight), imageWidth_(imageWidth), imageHeight_(imageHeight), dpi_(dpi) {}

// Both texts must parse before anything is stored, but only the width's value is used. For a 450 x
// 200 picture, 900 pixels entered with the aspect kept give a height of 400.
bool ImageSizeEditor::WidthEntered(const std::string& widthText, const std::string& heightText, bool keepAspect) {
  const auto w = ParseSizeText(widthText), h = ParseSizeText(heightText);
  if (!w || !h) return false;
  width = UnitToPixels(*w, unit, dpi_);
  // The proportions are always the picture's, not those entered before.
  if (keepAspect && imageWidth_ != 0) height = static_cast<double>(imageHeight_) * width / imageWidth_;
  return true;
}

bool ImageSizeEditor::HeightEntered(const std::string& widthText, const std::string& heightText, bool keepAspect) {
  const auto w = ParseSizeText(widthText), h = ParseSizeText(heightText);
  if (!w || !h) return false;
  height = UnitToPixels(*h, unit, dpi_);
  if (keepAspect && imageHeight_ != 0) width = static_cast<double>(imageWidth_) * height / imageHeight_;
  return true;
}

// Takes the rectangle enclosing both boxes. A shadow whose MaxX and MaxY are both 0 counts as
// absent. Text from 10 to 110 with a shadow from 15 to 120 gives a width of 110.
void ImageSizeEditor::ShowTextBox(const TextBox& text, const TextBox& shadow) {
  TextBox box = text;
  if (shadow.MaxX != 0 || shadow.MaxY != 0) {
    box.MinX = std::min(box.MinX, shadow.MinX);
    box.MinY = std::min(box.MinY, shadow.MinY);
    box.MaxX = std::max(box.MaxX, shadow.MaxX);
    box.MaxY = std::max(box.MaxY, shadow.MaxY);
  }
  width = static_cast<double>(box.MaxX) - box.MinX;
  height = static_cast<double>(box.MaxY) - box.MinY;
}

int ImageSizeEditor::Width() const { return Round(width); }
int ImageSizeEditor::Height() const { return Round(height); }

void ResizeEffectPicture(TVuzuDO& e, gdi::Bitmap& picture, int width, int height, bool scaleText, bool maximizeText,
                         bool minimizeImage) {
  if (width < 1 || height < 1)
    throw Error(texts::Format(texts::kPictureTooSmall, width, height));
  // When cropping, the copy keeps its old size until RescaleGuides has returned the size to cut
  // to.
  const bool cropped = scaleText && minimizeImage;
  // The new picture is made before anything changes, so a failure leaves the effect as it was.
  gdi::Bitmap resized;
  try {
    resized = picture;
    if (!cropped) resized.Resize(width, height);
  } catch (const std::bad_alloc&) {
    throw Error(texts::Format("There is not enough memory for a %dx%d image.", width, height));
  }
  e.DiscardCaches();
  if (scaleText) {
    // Needs the old size, so it must run before the new bitmap replaces the picture.
    const gdi::Extent size =
        e.RescaleGuides(picture.Width(), picture.Height(), width, height, maximizeText, minimizeImage, false);
    if (cropped) resized.Resize(size.cx, size.cy);
  }
  picture = std::move(resized);
  // Taken from the bitmap and not from the arguments, since cropping may have given another size.
  // The top left corner stays put.
  e.ImageRect.right = e.ImageRect.left + picture.Width();
  e.ImageRect.bottom = e.ImageRect.top + picture.Height();
}

}  // namespace lwhirl
