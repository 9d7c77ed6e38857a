#pragma once
// The texts that core code shows: the status texts and messages of the editing on the
// picture and the texts that the cores of the tool dialogs put into their dialogs. The core
// cannot reach the window's string table in app/texts.h, which holds every text of the Qt
// side and includes this file, so that the window reads one table and no text is written
// twice. The errors a render stage or a file reader raises keep their text where they are
// raised. The texts are the program's own words and stay exactly as written.
#include <cstdio>
#include <string>

namespace lwhirl::texts {

// printf-style formatting of the texts below (numbers in the C locale).
template <class... Args>
std::string Format(const char* format, Args... args) {
  int n = std::snprintf(nullptr, 0, format, args...);
  if (n <= 0) return {};
  std::string out(static_cast<std::size_t>(n) + 1, '\0');
  std::snprintf(out.data(), out.size(), format, args...);
  out.resize(static_cast<std::size_t>(n));
  return out;
}

// --- Editing on the picture ---
inline constexpr const char* kStatusPosition = "%d, %d";
inline constexpr const char* kStatusRgb = "RGB: %d, %d, %d";
inline constexpr const char* kStatusRgbPrefix = "RGB: ";
inline constexpr const char* kStatusPoint = "Point %d, %d%%, %d%%";
inline constexpr const char* kStatusStartAt = "Start at: %d, %d";
inline constexpr const char* kStatusImageSize = "Image size: %d x %d";
inline constexpr const char* kDrawBottomGuide = "Draw the bottom guide line!";
inline constexpr const char* kDrawTopGuide = "Draw the top guideline!";
inline constexpr const char* kDrawBothGuides = "Draw now the top\rand bottom guide line";
inline constexpr const char* kSelectGuideFirst = "Select first a guide line which you want to change, please.";
inline constexpr const char* kErrorCaption = "Error";
inline constexpr const char* kNotEnoughPoints =
    "You need at least two points for a guide line.\rDraw with depressed button a line, please.";
inline constexpr const char* kNotEnoughPointsCaption = "Not enough points!";
inline constexpr const char* kLessMemory = "To less memory";
inline constexpr const char* kLessMemoryGuide = "To less memory GuidePoints[SelectedGuide]=nil";
inline constexpr const char* kPixelOutside = "The pixel %d, %d lies outside the picture.";

// The status texts of the cursor modes (empty: none).
inline const char* CursorModeText(int mode) {
  switch (mode) {
    case 1: return "Normal Move Guide";
    case 2: return "Normal Move All";
    case 3: return "DrawGuide";
    case 4: return "EditNormal";
    case 5: return "MovePoint";
    case 6: return "DeletePoint";
    case 7: return "AddPoint";
    case 13: return "MovePrint";
    default: return "";
  }
}

// --- The effect generator and the style folders ---
inline constexpr const char* kImageTime = "Image %d,  Time %.2f sec";
inline constexpr const char* kDiagnostic =
    "  -  Free Ressouces: %d%% (loss %d%%)  -  Free Memory %d%% (loss %d%%)";
// A file of a list on the status bar: its size, and its place in the list.
inline constexpr const char* kFileKilobytes = "%d KB";
inline constexpr const char* kItemOfList = "%s    ( %d / %d )";

// --- The bevel profile editor ---
inline constexpr const char* kBevelProfileTitle = "Bevel profile";
inline constexpr const char* kBevelSampleBackground = "BG";
inline constexpr const char* kBevelSampleText = "Text";

// --- Image size ---
inline constexpr const char* kMemoryWarning =
    "You need more than %d MB free memory to create a %dx%d image!\rYou have %d MB free memory now.\rEach pixel of "
    "the image needs 8 bytes:\r%d Pixel x %d Pixel x 8 Bytes = %d MB free memory!\r\rDo you want to create the "
    "image?";
inline constexpr const char* kPictureTooSmall = "A picture needs at least 1 x 1 pixel, not %d x %d";

// --- JPEG quality preview ---
inline constexpr const char* kJpegValues = "%d %%\r%d KB\r%d KB";

// --- The Surface page's lists ---
inline constexpr const char* kTextureStatus = "Texture: ";

}  // namespace lwhirl::texts
