#pragma once
// Every text the Qt side shows: the main window's menus with their shortcuts and hints, the
// long hints of the controls, page captions, messages and file-type filters, and the texts of
// the dialogs and the deform popup menu. The texts are constant and kept exactly as users
// know them, misspellings included. All are plain ASCII, so they read the same as
// Windows-1252 in the engine and as UTF-8 in the window, except the degree signs and
// guillemets of the Text and Surface pages, which only the window shows (UTF-8 escapes).
#include <array>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

// The texts that core code shows sit below the engine (tools/edit_texts.h); they join the
// window's texts here, so that Qt code reads every text from this one table.
#include "tools/edit_texts.h"

namespace lwhirl::texts {

// One entry of a menu: its name, caption (with "&" for the mnemonic), the shortcut in the
// portable text form ("Ctrl+N", empty for none) and the hint. A name of "-" is a separator;
// the recent-file entries have no caption of their own.
struct MenuEntry {
  std::string_view name;
  std::string_view caption;
  std::string_view shortcut;
  std::string_view hint;
  bool IsSeparator() const { return name.empty() || name.front() == '-' || name == "FileSeparatorMenu"; }
};

struct Menu {
  std::string_view name;
  std::string_view caption;
  std::span<const MenuEntry> entries;
};

// File, Edit, View and Help, each entry at its position (hints are applied by position).
std::span<const Menu> MainMenus();
// The entries of the Help menu's "&Internet" submenu.
std::span<const MenuEntry> InternetMenu();
// The entry of that name in any menu; nullptr when there is none.
const MenuEntry* FindMenuEntry(std::string_view name);

// The long hints of the main window's controls, in the order they are applied.
struct ControlHint {
  std::string_view control;
  std::string_view hint;
};
std::span<const ControlHint> ControlHints();
// The hint of a control; empty when the table has none.
std::string_view ControlHintFor(std::string_view control);

// The pages of the page control: name, caption, help context.
struct Page {
  std::string_view name;
  std::string_view caption;
  int helpContext;
};
std::span<const Page> Pages();
enum PageIndex : int {
  StylePage = 0,
  TextPage,
  SurfacePage,
  DeformPage,
  OutlinePage,
  BevelPage,
  ShadowPage,
  FramePage,
};

// The caption part of the Undo entry for an undo kind ("?" for an unknown kind).
std::string_view UndoCaption(int kind);

// The open dialog's filters, then the save dialog's (index 1 first): description, patterns.
struct Filter {
  std::string_view description;
  std::string_view patterns;  // separated by ";"
};
std::span<const Filter> OpenFilters();
std::span<const Filter> SaveFilters();
// The adjustment dialog's Save as: a Windows bitmap, a JPEG.
std::span<const Filter> AlterFilters();

// Replaces each "%s" or "%d" in turn by the next argument; "%%" is "%".
std::string Format(std::string_view format, std::initializer_list<std::string_view> args);

// Web addresses of the Internet submenu and of the messages that name them.
inline constexpr std::string_view kHomePage = "https://letterwhirl.brasswick.example/";
inline constexpr std::string_view kUpdatePage = "https://letterwhirl.brasswick.example/update.html";
inline constexpr std::string_view kFreeStylesPage = "https://letterwhirl.brasswick.example/free.html";

// Captions, questions and messages.
inline constexpr std::string_view kProgramTitle = "LetterWhirl";
inline constexpr std::string_view kCaptionPrefix = "LetterWhirl - ";
inline constexpr std::string_view kUnnamed = "unnamed.lwh";
inline constexpr std::string_view kLoading = "Loading ";
inline constexpr std::string_view kSaveChanges = "Save changes in\"%s\"?";
inline constexpr std::string_view kOverwrite = "\"%s\" exists already.\rOverwrite?";
inline constexpr std::string_view kUndoCaption = "&Undo (%s)";
inline constexpr std::string_view kNotSupported = "not supported";
inline constexpr std::string_view kBrowserNotFound = "Internet browser not found.";
inline constexpr std::string_view kStylePosition = "%d / %d";
inline constexpr std::string_view kClipboardTexture = "CLIPBOARD";
inline constexpr std::string_view kReady = "Click a style, or type your own text on the Text page.";

// The text input dialog of the New command.
inline constexpr std::string_view kTextInputCaption = "Text input";
inline constexpr std::string_view kTextInputLabel = "Input here the text:";
inline constexpr std::string_view kTextInputDefault = "Whirl";
inline constexpr std::string_view kTextInputAssistant = "&Start the text-effect-assistent";
inline constexpr std::string_view kTextInputProfi = "&Expert mode with advanced options";

// The Style page.
inline constexpr std::string_view kStyleNote =
    "More styles, textures and samples are waiting on the LetterWhirl web site: click here, or choose "
    "Help, Internet, \"Free styles, textures, samples\".";
inline constexpr std::string_view kStyleStandardCaption = "Standard";
inline constexpr std::string_view kStyleDirCaption = "Folder";
inline constexpr std::string_view kStyleRandomCaption = "Random";

// The Text page.
inline constexpr std::string_view kFontNotFound = "Font \u00bb%s\u00ab not found.";
inline constexpr std::string_view kEditTextInsteadOfWmf = "Do you want to edit a text instead of the WMF graphic now?";
inline constexpr std::string_view kFontSizeItems[] = {"Auto", " 20", " 24", " 36", " 48", " 72", "100", "150", "200"};
inline constexpr std::string_view kSpaceItems[] = {"-20", "-15", "-10", " -5", "  0", "  5", " 10", " 15", " 20"};
inline constexpr std::string_view kHochTiefItems[] = {" 0", " 5", "10", "15", "20", "25", "30", "40"};
inline constexpr std::string_view kKippItems[] = {" 0 \u00b0", "10 \u00b0", "20 \u00b0", "30 \u00b0", "40 \u00b0",
                                                  "50 \u00b0", "60 \u00b0", "70 \u00b0", "80 \u00b0", "90 \u00b0"};
inline constexpr const char* kKippFormat = "%3d \u00b0";
// Our own labels of the boxes, which have none of their own.
inline constexpr std::string_view kHorizontalSpaceLabel = "Letter spacing:";
inline constexpr std::string_view kVerticalSpaceLabel = "Line spacing:";
inline constexpr std::string_view kHochTiefLabel = "Up and down:";
inline constexpr std::string_view kKippLabel = "Tilt:";

// The Surface page.
inline constexpr std::string_view kTextSurfaceCaption = "&Text surface";
inline constexpr std::string_view kBackgroundCaption = "&Background";
inline constexpr std::string_view kColorCaption = "&Color";
inline constexpr std::string_view kVerlaufCaption = "Color &gradient";
inline constexpr std::string_view kTextureCaption = "Te&xture";
inline constexpr std::string_view kImprintCaption = "&Imprint pattern";
inline constexpr std::string_view kNewGradientColor = "<new>";
inline constexpr std::string_view kDeleteColorHint = "Press Del to delete color";
inline constexpr std::string_view kVerlaufAngleItems[] = {"  0 \u00b0", " 20 \u00b0", " 45 \u00b0", " 60 \u00b0", " 90 \u00b0",
                                                          "110 \u00b0", "135 \u00b0", "150 \u00b0", "180 \u00b0"};
inline constexpr std::string_view kVerlaufRepeatItems[] = {"0 x", "1 x", "2 x", "3 x", "4 x", "5 x", "6 x", "7 x"};
inline constexpr const char* kVerlaufAngleFormat = "%3d \u00b0";
inline constexpr const char* kVerlaufRepeatFormat = "%d x";
inline constexpr std::string_view kNoPicturesInFolder = "No files (jpg,gif,bmp) found in\r%s";
inline constexpr std::string_view kTextureOpenDir = "&Open folder...";
inline constexpr std::string_view kTextureStandardDir = "Standard";
inline constexpr std::string_view kTexturesFromInternet = "Textures from the Internet";
inline constexpr std::string_view kTexturesLoading = "Textures are loaded. Please wait...";

// The about box.
inline constexpr std::string_view kAboutCaption = "About LetterWhirl";
inline constexpr std::string_view kAboutText =
    "LetterWhirl 1.0\r\rText effects for logos, buttons, banners and cards.\r\r"
    "Brasswick, letterwhirl.brasswick.example";

// The open and save dialogs.
inline constexpr std::string_view kPictureLabel = "Picture:";
inline constexpr std::string_view kPictureSize = " (%dx%d)";
inline constexpr const char* kPreviewCaption = "Preview";
inline constexpr std::string_view kOpenEmptyNote =
    "Click at \"File Browser\" in the menu File to preview all .lwh files of a folder.";
inline constexpr std::string_view kSaveMeasureNote =
    "Click here to find out the export file format (.bmp .jpg .png .tif) with the smallest file size for the current "
    "picture!";
inline constexpr std::string_view kSizeLabels = "\rPNG:\rBMP:\rTIFF:\r100%  JPG:\r80%  JPG:\r50%  JPG:";
inline constexpr std::string_view kSizeLine = "\r%d kB";
inline constexpr std::string_view kPngNote =
    "PNG has 24bit color, 255 transparency level, no quality loss, and all current browser can display this format.";
inline constexpr std::string_view kBmpSubtype = "Subtype:";
inline constexpr std::string_view kBmpSubtypes[] = {"Device dependent bitmap", "24-Bit-Bitmap", "16-Bit-Bitmap",
                                                    "256-Color-Bitmap"};
inline constexpr std::string_view kPngTransparent = "Transparent area:";
inline constexpr std::string_view kPngTransparentAreas[] = {"none", "Background", "Frame color", "Color..."};
inline constexpr std::string_view kEmfCheck = "Enhanced Meta File (*.EMF)";

// The Deform, Outline, 3D Bevel, Shadow and Frame pages. The degree sign is the one text
// outside ASCII: it is written in UTF-8, for Qt only.
inline constexpr std::string_view kDrawModeCaptions[] = {" Move", " Edit points", " Draw guides", " Redraw line"};
inline constexpr std::string_view kCustomColor = "RGB...";
inline constexpr std::string_view kBevelInverse = "Inverse";
inline constexpr std::string_view kBevelProfileClick = "Click here with right mouse button";
inline constexpr std::string_view kBevelLineStyle = "Please click with the right mouse button to change the line style";
// The bevel segments' popup menu, in its order (empty: a separator).
inline constexpr std::string_view kBevelSegmentsMenu[] = {
    "&Add new segment", "&Delete segment",    "",          "&Line", "&Concave", "Conve&x", "", "&Text surface",
    "&Background surface", "Colo&r...", "", "&Opacity    (0%)"};
inline constexpr const char* kBevelOpacityMenu = "&Opacity...\t(%d %%)";
inline constexpr std::string_view kShadowBlurItems[] = {"None", "0", "1", "2", "3", "4", "6", "8", "10", "20", "30"};
inline constexpr std::string_view kShadowIntensityItems[] = {" 20 %",  " 40 %",  " 60 %",  " 80 %", "100 %",
                                                             "150 %", "200 %", "250 %", "300 %"};
inline constexpr std::string_view kShadowOffsetItems[] = {" 50", " 30", " 20", " 10", "   5", "  0",
                                                          " -5", "-10", "-20", "-30", "-50"};
inline constexpr std::string_view kShadowAngleItems[] = {"-120 \xC2\xB0", " -60 \xC2\xB0", " -40 \xC2\xB0", " -20 \xC2\xB0",
                                                         "   0 \xC2\xB0", "  20 \xC2\xB0", "  40 \xC2\xB0", "  60 \xC2\xB0",
                                                         " 120 \xC2\xB0", " 180 \xC2\xB0"};
inline constexpr std::string_view kShadowSizeItems[] = {" 20 %", " 40 %", " 60 %", " 80 %", "100 %", "150 %", "200 %", "300 %"};
inline constexpr std::string_view kFrameBoxItems[] = {"10", "20", "30", "40", "50", "60", "70", "80"};
// The captions of the value rows and boxes, which the pages show beside them.
inline constexpr std::string_view kOutlineRowCaptions[] = {"Fineness", "X", "Y", "Inner"};
inline constexpr std::string_view kBevelRowCaptions[] = {"Height", "Inner", "Outer", "Light"};
inline constexpr std::string_view kShadowBoxCaptions[] = {"Color", "Blur", "Intensity", "X", "Y", "Slant", "Length"};
inline constexpr std::string_view kFrameBoxCaptions[] = {"Width", "Points", "Height", "Color"};

// Help.
inline constexpr std::string_view kHelpCaption = "LetterWhirl Help";
inline constexpr std::string_view kHelpContents = "Contents";
inline constexpr std::string_view kHelpIndex = "Index";
inline constexpr std::string_view kHelpMissing = "This help topic is not available.";
inline constexpr std::string_view kAssistantWindow = "Proc1";

// The deform popup menu of the picture, in its order (empty entries are separators).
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
// A failed display, with the address of the update page after it.
inline constexpr const char* kDisplayErrorHint = "If this error appear often, update the program at:";
inline constexpr const char* kSelectTextureFirst = "Select first a Textur, please.";

// The buttons of the dialogs.
inline constexpr const char* kOk = "&Ok";
inline constexpr const char* kCancel = "Cancel";
inline constexpr const char* kSave = "&Save";

// The character deformation.
inline constexpr const char* kCharDeformCaption = "CharDeformForm";
inline constexpr const char* kCharDeformShow = "Show";

// The image size dialog.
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

// The texture and image adjustment dialog.
inline constexpr const char* kModifyTexture = "Modify texture";
inline constexpr const char* kEditImage = "Edit image";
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

// The JPEG quality preview.
inline constexpr const char* kJpegCaption = "JPEG Size Optimizer";
inline constexpr const char* kBestCompression = "Best compression ";
inline constexpr const char* kJpegInfo = "Quality:\rFile size (.jpg):\rOriginal (.bmp):";
inline constexpr const char* kJpegValuesBefore = "80%\r?? KB\r?? kB";
inline constexpr const char* kBestQuality = "Best quality";
inline constexpr const char* kPreview = "&Preview";

// The opacity dialog.
inline constexpr const char* kOpacityCaption = "Transparency level";
inline constexpr const char* kTextOpacity = "Text &opacity";
inline constexpr const char* kSegmentOpacity = "Segment &opacity";

// The print dialog.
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
inline constexpr const char* kPrintButton = "&Print";
inline constexpr const char* kPrinterSetup = "Printer &setup";
inline constexpr const char* kPrintFailed =
    "Close all background programs and check your free harddisk space or printer memory. Reduce the size of the "
    "original picture.";
inline constexpr const char* kPrinterNotFound = "Printer not found. Please install a printer.";
// Our own texts where the dialog names none.
inline constexpr const char* kLeftLabel = "Left:";
inline constexpr const char* kTopLabel = "Top:";
inline constexpr const char* kRightLabel = "Right:";
inline constexpr const char* kBottomLabel = "Bottom:";
inline constexpr const char* kPrinterLabel = "Printer:";
inline constexpr const char* kPdfPrinter = "PDF file";
inline constexpr const char* kPdfFilter = "PDF - Portable Document Format (*.pdf)";
inline constexpr const char* kPrintNotStarted = "The printer could not start the job.";
inline constexpr const char* kScaleDownHint = "80 %";
inline constexpr const char* kScaleUpHint = "120 %";

// The effect generator's run and its slide show.
inline constexpr const char* kStopGenerator = "Click or press any key to stop effect generator.";
inline constexpr const char* kFirstPicture = "The 1st picture is calculated. Please wait...";
// The maker's web address of the full-screen lines.
inline constexpr const char* kMakerAddress = "www.brasswick.example";

// The preview-size popup of the history list, and the folder list's size submenu.
inline constexpr std::array<const char*, 3> kRandomPreviewMenu = {"&Large preview", "&Medium preview", "&Small preview"};
inline constexpr std::array<const char*, 3> kDirPreviewMenu = {"&Large", "&Medium", "&Small"};

// The generator's dialog.
inline constexpr const char* kGeneratorCaption = "Text effect generator";
inline constexpr const char* kGeneratorInfo =
    "The effect generator creates automatically\nnew, random text effects and shows these\non a slide show.";
inline constexpr const char* kVaryGroup = "&Vary the following text properties:";
inline constexpr const char* kGeneratorOptionsGroup = "&Options";
// The twelve groups in the order of the generator flags.
inline constexpr std::array<const char*, 12> kVaryCaptions = {
    "Text color", "Text textur",  "Background color", "Background textur", "Dancing letters", "Text lines as text",
    "Font name",  "Deformation", "Outline",          "3D bevel",          "Shadow",          "Frame"};
inline constexpr const char* kAutoSave = "&Save generated effects to folder:";
inline constexpr const char* kCreatePreviews = "Create preview images:";
inline constexpr std::array<const char*, 3> kPreviewSizes = {"Large", "Medium", "Small"};
inline constexpr const char* kFullScreenMode = "Full screen mode";
inline constexpr const char* kDelayBetween = "&Delay between effects at least:";
inline constexpr const char* kSeconds = "sec";
inline constexpr const char* kStart = "&Start";
inline constexpr const char* kDetailsShow = "&Details >>";
inline constexpr const char* kDetailsHide = "&Details <<";
inline constexpr const char* kHelpButton = "&Help";
inline constexpr const char* kSelectOneGroup = "Please, select at least one text property which should be varied.";

// The style folders.
inline constexpr const char* kNoDocumentsIn = "No LetterWhirl files (.lwh) found in";
inline constexpr const char* kDeleteFile = "Delete file \"%s\"?";
inline constexpr const char* kRenameCaption = "Rename file";
inline constexpr const char* kRenamePrompt = "New filename";
inline constexpr const char* kNotAFileName = "\"%s\" is not a file name.";
inline constexpr const char* kShiftKeyModus = "Shift key modus";
inline constexpr const char* kDocumentFilter = "LetterWhirl file (*.lwh)";
inline constexpr const char* kMaintainTextAndSize = "Maintain current text and image size ";
inline constexpr const char* kCopyToMenu = "&Copy to...";
inline constexpr const char* kMoveToMenu = "&Move to...";
inline constexpr const char* kDeleteMenu = "&Delete";
inline constexpr const char* kRenameMenu = "&Rename";
inline constexpr const char* kPreviewSizeMenu = "&Preview image size";
// What a folder thumbnail shows in place of a picture.
inline constexpr const char* kThumbnailDamaged = "Damaged document";
inline constexpr const char* kThumbnailNoPreview = "No preview";

}  // namespace lwhirl::texts
