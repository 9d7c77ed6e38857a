#pragma once
// Every text the main window shows: menus with their shortcuts and hints, the long hints of
// the controls, page captions, messages and file-type filters. The texts are constant and
// kept exactly as users know them, misspellings included. All are plain ASCII, so they read
// the same as Windows-1252 in the engine and as UTF-8 in the window.
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

// The texts of the editing on the picture and of the tool dialogs sit below the engine; the
// window's texts join them here.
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

// The Text page. The degree sign and the guillemets are UTF-8, as the window shows them.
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
inline constexpr std::string_view kPreviewHint = "Preview";
inline constexpr std::string_view kPreviewCaption = "Preview";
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

// Help.
inline constexpr std::string_view kHelpCaption = "LetterWhirl Help";
inline constexpr std::string_view kHelpContents = "Contents";
inline constexpr std::string_view kHelpIndex = "Index";
inline constexpr std::string_view kHelpMissing = "This help topic is not available.";
inline constexpr std::string_view kAssistantWindow = "Proc1";

}  // namespace lwhirl::texts
