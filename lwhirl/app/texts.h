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
#include "tools/style_texts.h"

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
