#pragma once
// The texts of editing on the picture and of the tool dialogs (character deformation, image
// size, adjustment, JPEG quality, printing), kept together so that they move as one into the
// program's string table. They are the program's own words and stay exactly as written.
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
inline constexpr const char* kDisplayErrorHint = "If this error appear often, update the program at:";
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

// The deform popup menu, in its order (empty entries are separators).
inline constexpr const char* kDeformMenu[] = {
    "&Add point",
    "&Delete point",
    "De&crease points",
    "",
    "&Parallelly to opposite line",
    "&Reflected to opposite line",
    "&Straighten this line",
    "",
    "&Move line",
    "&Edit line",
    "Re&draw line",
};

// --- Character deformation ---
inline constexpr const char* kCharDeformCaption = "CharDeformForm";
inline constexpr const char* kCharDeformShow = "Show";
inline constexpr const char* kCharDeformMenu = "Charwidth+height deform";

// --- Image size ---
inline constexpr const char* kImageSizeCaption = "Image size";
inline constexpr const char* kImageSizeGroup = "&Image size";
inline constexpr const char* kWidthLabel = "Width:";
inline constexpr const char* kHeightLabel = "Height:";
inline constexpr const char* kUnitPixel = "Pixel";
inline constexpr const char* kUnitCm = "cm";
inline constexpr const char* kUnitInch = "Zoll";
inline constexpr const char* kMaintainAspect = "Maintain aspect ratio";
inline constexpr const char* kScaleText = "Scale text";
inline constexpr const char* kTextGroup = "&Text";
inline constexpr const char* kMinimizeImage = "Minimize image size";
inline constexpr const char* kMaximizeText = "Maximize text";
inline constexpr const char* kOk = "&Ok";
inline constexpr const char* kCancel = "Cancel";
inline constexpr const char* kMemoryWarning =
    "You need more than %d MB free memory to create a %dx%d image!\rYou have %d MB free memory now.\rEach pixel of "
    "the image needs 8 bytes:\r%d Pixel x %d Pixel x 8 Bytes = %d MB free memory!\r\rDo you want to create the "
    "image?";

// --- Texture and image adjustment ---
inline constexpr const char* kModifyTexture = "Modify texture";
inline constexpr const char* kEditImage = "Edit image";
inline constexpr const char* kModifyBitmap = "Modify bitmap";
inline constexpr const char* kHue = "Hue";
inline constexpr const char* kBrightness = "Brightness";
inline constexpr const char* kSaturate = "Saturate";
// Our own names for the channel sliders, which have none.
inline constexpr const char* kRed = "Red";
inline constexpr const char* kGreen = "Green";
inline constexpr const char* kBlue = "Blue";
inline constexpr const char* kSoften = "&Soften";
inline constexpr const char* kSharpen = "S&harpen";
inline constexpr const char* kRotate = "&Rotate";
inline constexpr const char* kMirror = "&Mirror";
inline constexpr const char* kReset = "R&eset";
inline constexpr const char* kSaveAs = "Sa&ve as...";
inline constexpr const char* kApply = "&Apply";
inline constexpr const char* kPleaseWait = "Please wait...";
inline constexpr const char* kAlterFilter = "BMP - Windows Bitmap|*.bmp|JPG - JPEG JFIF Compliant|*.jpg";
inline constexpr const char* kSelectTextureFirst = "Select first a Textur, please.";

// --- JPEG quality preview ---
inline constexpr const char* kJpegCaption = "JPEG Size Optimizer";
inline constexpr const char* kBestCompression = "Best compression ";
inline constexpr const char* kJpegInfo = "Quality:\rFile size (.jpg):\rOriginal (.bmp):";
inline constexpr const char* kJpegValuesBefore = "80%\r?? KB\r?? kB";
inline constexpr const char* kJpegValues = "%d %%\r%d KB\r%d KB";
inline constexpr const char* kBestQuality = "Best quality";
inline constexpr const char* kPreview = "&Preview";
inline constexpr const char* kSave = "&Save";

// --- Printing ---
inline constexpr const char* kPrintCaption = "Print";
inline constexpr const char* kMarginGroup = "Margin (mm)";
inline constexpr const char* kPrintSizeGroup = "Image size (mm)";
inline constexpr const char* kOrientationGroup = "Orientation";
inline constexpr const char* kPortrait = "P&ortrait";
inline constexpr const char* kLandscape = "L&andscape";
inline constexpr const char* kOptionsGroup = "Options";
inline constexpr const char* kPrintAspect = "&Maintain aspect ratio";
inline constexpr const char* kFullPage = "&Use full page";
inline constexpr const char* kCenterOnPage = "&Center on page";
inline constexpr const char* kPreviewGroup = "Preview";
inline constexpr const char* kPrintButton = "&Print";
inline constexpr const char* kPrinterSetup = "Printer &setup";
inline constexpr const char* kPrintJobTitle = "LetterWhirl ";
inline constexpr const char* kPrintFailed =
    "Close all background programs and check your free harddisk space or printer memory. Reduce the size of the "
    "original picture.";
inline constexpr const char* kPrinterNotFound = "Printer not found. Please install a printer.";
// Our own labels where the dialog names none.
inline constexpr const char* kLeftLabel = "Left:";
inline constexpr const char* kTopLabel = "Top:";
inline constexpr const char* kRightLabel = "Right:";
inline constexpr const char* kBottomLabel = "Bottom:";
inline constexpr const char* kPrinterLabel = "Printer:";
inline constexpr const char* kPdfPrinter = "PDF file";
inline constexpr const char* kPdfFilter = "PDF - Portable Document Format (*.pdf)";

// --- The Surface page's lists ---
inline constexpr const char* kTextureStatus = "Texture: ";

// --- Opacity ---
inline constexpr const char* kOpacityCaption = "Transparency level";
inline constexpr const char* kTextOpacity = "Text &opacity";
inline constexpr const char* kSegmentOpacity = "Segment &opacity";

}  // namespace lwhirl::texts
