/*
 * Keeps the wording of menus, control hints, pages, undo kinds and file filters in constant tables
 * and hands it out as spans or by lookup. The tables are constant-initialized and have static
 * storage, so the spans, views and pointers returned from them stay valid for the whole run. Name
 * lookups scan from the top and return the first match; a miss gives a null pointer or an empty
 * view. Row order matters as well, since menu hints, pages, undo captions and filters go by
 * position. Format fills placeholders in such wording and returns a string of its own.
 */
#include "app/texts.h"

#include <array>

namespace lwhirl::texts {

namespace {

// Positions count separators too: the first separator is row 5 and "&Print..." row 6, so a row
// added or removed shifts the ones after it. The four recent-file rows hold their places with
// empty captions. FileSeparatorMenu has a name of its own instead of "-", so FindMenuEntry can
// reach that one row while IsSeparator still reports a separator.
constexpr MenuEntry kFileMenu[] = {
    {"NeuMenu", "&New", "Ctrl+N", "Creates a new LetterWhirl file"},
    {"OEffnenMenu", "O&pen...", "Ctrl+O", "Opens a existing LetterWhirl file"},
    {"SpeichernMenu", kSave, "Ctrl+S", "Saves in the current LetterWhirl file"},
    {"SpeichernUnterMenu", "Save &as...", "", "Saves as a new LetterWhirl file"},
    {"FilebrowserMenu", "File &browser...", "", "Shows all LetterWhirl files in a folder"},
    {"-", "", "", ""},
    {"DruckenMenu", "&Print...", "Ctrl+P", "Prints the current image"},
    {"-", "", "", ""},
    {"File1Menu", "", "", ""},
    {"File2Menu", "", "", ""},
    {"File3Menu", "", "", ""},
    {"File4Menu", "", "", ""},
    {"FileSeparatorMenu", "", "", ""},
    {"BeendenMenu", "&Close", "", "Closes the program"},
};

// The Undo row holds the caption without a kind. The form that names one is built from
// kUndoCaption: Format with UndoCaption(3) turns "&Undo (%s)" into "&Undo (Zoom)".
constexpr MenuEntry kEditMenu[] = {
    {"UndoMenu", "&Undo", "Ctrl+Z", "Redo the last change"},
    {"-", "", "", ""},
    {"KopierenMenu", "&Copy", "Ctrl+C", "Copies the current image into clipboard"},
    {"EinfuegenMenu", "&Paste", "Ctrl+V", "Paste clipboard as background image"},
    {"-", "", "", ""},
    {"AlterImageMenu", "&Modify image...", "", "Changes hue, brigthness, saturation and sharpness"},
    {"ImageSizeMenu", "&Image size...", "", "Changes size of image and text"},
};

// None of these entries has a shortcut. The "&" in a caption still gives a mnemonic, which the
// first row does without.
constexpr MenuEntry kViewMenu[] = {
    {"CharDeformMenu", "Charwidth+height deform", "", "Deform height and width of letter"},
    {"DemoMenu", "&Effect generator", "", "Creates a random text effects"},
    {"VollbilddemoMenu", "&SlideShow (full screen)", "",
     "Starts a SlideShow of random created text effects in fullscreen modus"},
    {"-", "", "", ""},
    {"ProfiMenu", "&Advanced options", "", "Displays detailed effect options (Profi mode)"},
};

// F1 belongs to the page help; the entry only shows it beside its caption.
constexpr MenuEntry kHelpMenu[] = {
    {"IndexMenu", "&Help topics\tF1", "", "Opens the LetterWhirl help"},
    {"AssitentMenu", "Text effect &assistant", "", "Starts a step by step instruction"},
    {"-", "", "", ""},
    {"KurzhilfeMenu", "&Shorthelp", "", "Displays a short help when using advanced options"},
    {"TipdesTagesMenu", "&Tip of the day", "", "Displays the a tip after program start"},
    {"-", "", "", ""},
    {"InternetMenu", "&Internet", "", "LetterWhirl on the web"},
    {"InfoMenu", "Inf&o...", "", "Information about version and programer"},
};

// These rows belong under the Help row named "InternetMenu" but are not part of kMenus, so a walk
// over MainMenus does not meet them.
constexpr MenuEntry kInternetMenu[] = {
    {"InternetHomepageMenu", "&LetterWhirl on the web", "", "Starts the LetterWhirl homepage"},
    {"UpdatesMenu", "&Update information", "", "Displays information how to get an update"},
    {"KostenloseTexturenMenu", "Free &styles, textures, samples", "",
     "Downloads free samples, textures, styles from the LetterWhirl web page"},
};

// Each span takes its length from the array it names, so a row added to one of them needs no count
// here, but the arrays must be defined above this table. The menus' own names are not entries:
// FindMenuEntry returns nullptr for "DateiMenu".
constexpr Menu kMenus[] = {
    {"DateiMenu", "&File", kFileMenu},
    {"BearbeitenMenu", "&Edit", kEditMenu},
    {"AnsichtMenu", "&View", kViewMenu},
    {"HilfeMenu", "&Help", kHelpMenu},
};

// The control name is the key. A second row for the same control would never be returned by
// ControlHintFor, though a walk over ControlHints would still meet it. Two controls may share one
// wording, as SurfaceImprintCheckBox and SurfaceImprintSpeedButton do.
constexpr ControlHint kControlHints[] = {
    {"StyleStandardSpeedButton", "Displays the standard styles come with LetterWhirl"},
    {"StyleDirSpeedButton", "Browses for LetterWhirl files on your computer"},
    {"StyleRandomSpeedButton", "Creates random text effects"},
    {"TextTransparenzSpeedButton", "Adjusts the opacity of the text surface. Lower values make text transparent."},
    {"FontSizeComboBox", "Sets the size of the letters in pixels. Auto makes the text fill the picture."},
    {"FontHorizontalSpaceComboBox", "Adds space between the letters. Negative values move them closer together."},
    {"FontVerticalSpaceComboBox", "Adds space between the lines of the text. Negative values move them closer."},
    {"FontHochTiefComboBox", "The letters are put more highly and more deeply by chance."},
    {"FontKippComboBox", "The letters are tilted to the left and to the right by chance."},
    {"HochTiefSpeedButton", "Puts the letters at new random heights."},
    {"KippSpeedButton", "Gives the letters new random tilts."},
    {"SurfaceTextSpeedButton", "Edits the surface of the letters."},
    {"SurfaceBGSpeedButton", "Edits the surface of the background."},
    {"SurfaceColorSpeedButton", "Fills the selected surface with one color."},
    {"SurfaceVerlaufSpeedButton", "Fills the selected surface with a gradient of several colors."},
    {"SurfaceTextureSpeedButton", "Fills the selected surface with a texture picture."},
    {"SurfaceImprintCheckBox", "Stamps a pattern on the text surface."},
    {"SurfaceImprintSpeedButton", "Stamps a pattern on the text surface."},
    {"SurfaceColorImage", "Click a color."},
    {"SurfaceSimpleImage", "Click a color."},
    {"VerlaufImage", "Click a color."},
    {"ImprintHistoryDirSpeedButton", "Shows the patterns of a folder of your own instead of the standard ones."},
    {"ImprintInversSpeedButton", "Inverts the imprint pattern: stamped parts become raised and raised parts stamped."},
    {"TextureHistoryDirSpeedButton", "Opens a folder of your own pictures as textures, or one you used before."},
    {"TextureAlterSpeedButton", "Edits the selected texture"},
    {"TextureTransparentSpeedButton", "Lets the surface below show through the light parts of the texture."},
    {"VerlaufListBox", "Click a color in that list or <new>. Then select a color."},
    {"VerlaufPaintBox", "Edit the RGB values of the selected color."},
    {"VerlaufStyleSpeedButton", "Chooses the direction of the gradient: top to bottom, left to right, to the center, "
                                "elliptic or at an angle."},
    {"VerlaufAngleComboBox", "Sets the angle of the gradient in degrees."},
    {"VerlaufRepeatComboBox", "Repeats the gradient. Every second repetition runs backwards."},
    {"VerlaufTauschenSpeedButton", "Reverses the order of the gradient colors."},
    {"SurfaceColorPaintBox", "Edit the RGB values of the selected color."},
    {"DrawNormalSpeedButton", "Moves, scales and rotates the guide lines with the mouse. Drag a line to bend the text."},
    {"DrawEditPointSpeedButton", "Drag single points of the guide lines. Hold Ctrl and click to add or delete a point."},
    {"DrawGuidelinesSpeedButton", "Draw a new top and bottom guide line with the mouse."},
    {"DrawSelGuideSpeedButton", "Click a guide line, then draw it anew with the mouse."},
    {"OutlineSternSpeedButton", "Creates a regular jagged edge effect."},
    {"OutlineRandomSternSpeedButton", "Creates a random jagged edge effect."},
    {"OutlineBezierSpeedButton", "Creates a regular rounded edge effect."},
    {"OutlineRandomBezierSpeedButton", "Creates a random rounded edge effect."},
    {"OutlineNoiseSpeedButton", "Creates a random noised edge effect."},
    {"OutlinePointsTrackBar", "Adjusts the fineness. Larger values make the ruggedness more finly."},
    {"OutlineXTrackBar", "Adjusts the horizontal strength of the edge effect."},
    {"OutlineYTrackBar", "Adjusts the vertical strength of the edge effect."},
    {"OutlinePointsEdit", "The fineness of the edge effect."},
    {"OutlineXEdit", "The horizontal strength of the edge effect in pixels."},
    {"OutlineYEdit", "The vertical strength of the edge effect in pixels."},
    {"OutlineSpeedButton1", "Decreases the fineness by 1"},
    {"OutlineSpeedButton2", "Increases the fineness by 1"},
    {"OutlineSpeedButton3", "Decreases the x-intensity by 1"},
    {"OutlineSpeedButton4", "Increases the x-intensity by 1"},
    {"OutlineSpeedButton5", "Decreases the y-intensity by 1"},
    {"OutlineSpeedButton6", "Increases the y-intensity by 1"},
    {"LeftBevelImage", "The background surface, as the bevel profile uses it."},
    {"BevelSegmentsImage", "The profile of the 3D bevel. Right-click to add, change or delete a segment."},
    {"RightBevelImage", "The text surface, as the bevel profile uses it."},
    {"BevelRandomButton", "Makes a random bevel profile."},
    {"BevelprofileSpeedButton", "Shows the profile editor, where you design your own bevel."},
    {"BevelHeightTrackBar", "Height of the 3D bevel. Larger values increase the contrast. The bevel appear steeper."},
    {"BevelHeightEdit", "Height of the 3D bevel."},
    {"BevelSizeTrackBar", "Width of the bevel inside the letters, in percent of their thickness."},
    {"BevelSizeEdit", "Width of the bevel inside the letters, in percent."},
    {"BevelAddPixelTrackBar", "Width of the bevel outside the letters, in pixels. The letters grow by it."},
    {"BevelAddPixelEdit", "Width of the bevel outside the letters, in pixels."},
    {"BevelAngleTrackBar", "Direction of the light that falls on the bevel, in degrees."},
    {"BevelAngleEdit", "Direction of the light, in degrees."},
    {"BevelAngleImage", "Click here to invert the bevel: raised parts become engraved."},
    {"BevelSpeedButton1", "Decreases the bevel height by 1"},
    {"BevelSpeedButton2", "Increases the bevel height by 1"},
    {"BevelSpeedButton3", "Decreases the inner bevel width by 1"},
    {"BevelSpeedButton4", "Increases the inner bevel width by 1"},
    {"BevelSpeedButton5", "Decreases the outer bevel width by 1"},
    {"BevelSpeedButton6", "Increases the outer bevel width by 1"},
    {"ShadowBlurComboBox", "Softens the edge of the shadow. None switches the shadow off."},
    {"ShadowIntensityComboBox", "Adjusts the strength of the shadow. Values above 100% make it darker."},
    {"ShadowXComboBox", "Moves the shadow to the right, or to the left for negative values."},
    {"ShadowYComboBox", "Moves the shadow down, or up for negative values."},
    {"ColorComboBox", "The color of the shadow."},
    {"ShadowSizeComboBox", "Adjusts the lenght of the shadow. A value of 100% creates a shadow in correct perspective."},
    {"ShadowAngleComboBox", "Slants the shadow, as if the light fell from the side."},
    {"FrameBGSizeComboBox", "Adjusts the width of the frame or the size of the pattern."},
    {"FrameBGColorComboBox", "The color of the frame or the pattern."},
    {"FrameBGPointsComboBox", "Adjusts the height of the button. Lower values decrease the 3D effect."},
    {"NeuSpeedButton", "Starts a new text effect with a text of your own."},
    {"OpenSpeedButton", "Opens a LetterWhirl file, a picture as background or a metafile as shape."},
    {"SaveSpeedButton", "Saves the text effect. Save as offers the picture formats."},
    {"PrintSpeedButton", "Prints the current image."},
    {"UndoSpeedButton", "Takes back the last change."},
    {"AlterFullImageSpeedButton", "Changes hue, brightness, saturation and sharpness of the whole image."},
    {"RandomToolbarButton", "Creates random text effects one after another. Click a picture to keep it."},
    {"SmoothDraftSpeedButton", "Draft output quality. Displays the outlines."},
    {"SmoothNormalSpeedButton", "Standard output quality for fast rendering."},
    {"SmoothFontSpeedButton", "Best output quality including smoothness and antialiasing"},
    {"ProfiSpeedButton", "Shows the advanced options of every page."},
    {"AssitentSpeedButton", "Shows step by step how to make a text effect."},
    {"WmfWithColorSpeedButton", "Draw color region of the WMF graphic transparently"},
};

// The order must match PageIndex: PathTabSheet, captioned "Deform", is row 3, the value of
// DeformPage. The help context runs along with the index, from 101 at row 0 to 108 at row 7.
constexpr Page kPages[] = {
    {"StyleTabSheet", "Style  ", 101},   {"TextTabSheet", "Text  ", 102},     {"SurfaceTabSheet", "Surface  ", 103},
    {"PathTabSheet", "Deform  ", 104},   {"OutlineTabSheet", "Outline  ", 105}, {"BevelTabSheet", "3D Bevel  ", 106},
    {"ShadowTabSheet", "Shadow  ", 107}, {"FrameTabSheet", "Frame  ", 108},
};

// The position is the undo kind, from 0 for "None" to 13 for "Deform". A caption inserted in the
// middle would shift the text of the kinds after it; one added at the end raises the limit in
// UndoCaption by itself.
constexpr std::string_view kUndoCaptions[] = {
    "None",     "Guide line changed", "Move guide line", "Zoom",          "Move point",     "Center",        "Rotate",
    "Add point", "Delete point",      "3D Bevel",        "Surface color", "Color gradient", "Random style", "Deform",
};

// Counted from 1, "*.lwh" is filter 1 and "*.deform" filter 3. In kSaveFilters "*.deform" is 7, so
// a number from one list must not be used with the other. The plain "*" of the last row also
// matches names without a dot, which "*.*" taken literally would not.
constexpr Filter kOpenFilters[] = {
    {"Letter Whirl file (*.lwh)", "*.lwh"},
    {"WMF - Vector graphic (*.wmf, *.emf)", "*.wmf;*.emf"},
    {"Deform - LetterWhirl Deform guide lines", "*.deform"},
    {"Bevel - LetterWhirl Bevel", "*.bevel"},
    {"Color - LetterWhirl Color gradient", "*.color"},
    {"Shadow - LetterWhirl shadow", "*.shadow"},
    {"Outline - LetterWhirl letter outline", "*.outline"},
    {"Backgrounds (.jpg .bmp .png .tif)", "*.jpg;*.bmp;*.png;*.tif;*.dib;*.rle"},
    {"All files (*.*)", "*"},
};

// The bitmap and JPEG filters are named constants so that kAlterFilters and kSaveFilters show the
// same wording; a change here reaches both lists.
constexpr Filter kBmpFilter{"BMP - Windows Bitmap", "*.bmp"};
constexpr Filter kJpegFilter{"JPG - JPEG JFIF Compliant", "*.jpg"};
// The numbers differ from those in kSaveFilters: the bitmap is 1 here and 2 there, the JPEG 2 here
// and 3 there.
constexpr Filter kAlterFilters[] = {kBmpFilter, kJpegFilter};

// Counted from 1, the document is 1, the picture formats are 2 to 6, and the files that hold a
// single part of an effect are 7 to 11. Unlike kOpenFilters, the list has no row for all files.
constexpr Filter kSaveFilters[] = {
    {"Letter Whirl file (*.lwh)", "*.lwh"},
    kBmpFilter,
    kJpegFilter,
    {"PNG - Portable Network Graphics", "*.png"},
    {"TIFF - Tagged Image File Format", "*.tif"},
    {"WMF - Windows Meta File", "*.wmf;*.emf"},
    {"Deform - LetterWhirl Deform guide lines only", "*.deform"},
    {"Bevel - LetterWhirl Bevel only", "*.bevel"},
    {"Color - LetterWhirl Color gradient only", "*.color"},
    {"Shadow - LetterWhirl shadow only", "*.shadow"},
    {"Outline - LetterWhirl letter outline only", "*.outline"},
};

}  // namespace

// The span refers to the table itself and copies nothing, so an entry reached through it has the
// same address as the one FindMenuEntry returns.
std::span<const Menu> MainMenus() { return kMenus; }
std::span<const MenuEntry> InternetMenu() { return kInternetMenu; }

// Names must match exactly, including case. The menus are searched from File to Help, then the
// Internet submenu. Several rows are named "-", so that name yields only the first of them, the
// separator above "&Print...".
const MenuEntry* FindMenuEntry(std::string_view name) {
  for (const Menu& menu : kMenus)
    for (const MenuEntry& entry : menu.entries)
      if (entry.name == name) return &entry;
  // Without this second pass "UpdatesMenu" would not be found, because the first loop reaches only
  // the Help row that stands for the submenu.
  for (const MenuEntry& entry : kInternetMenu)
    if (entry.name == name) return &entry;
  return nullptr;
}

std::span<const ControlHint> ControlHints() { return kControlHints; }

std::string_view ControlHintFor(std::string_view control) {
  for (const ControlHint& row : kControlHints)
    if (row.control == control) return row.hint;
  // This view has size 0 and a null data(), so test it with empty() and do not pass its data() to
  // code that expects a C string.
  return {};
}

std::span<const Page> Pages() { return kPages; }

// Accepts any int: 3 gives "Zoom", while -1 and 14 both give "?".
std::string_view UndoCaption(int kind) {
  // Both bounds must be checked before the array is indexed. std::size is unsigned, and the cast
  // keeps the comparison between ints; in an unsigned one a negative kind would count as a huge
  // number.
  if (kind < 0 || kind >= static_cast<int>(std::size(kUndoCaptions))) return "?";
  return kUndoCaptions[kind];
}

std::span<const Filter> OpenFilters() { return kOpenFilters; }
std::span<const Filter> SaveFilters() { return kSaveFilters; }
std::span<const Filter> AlterFilters() { return kAlterFilters; }

// Walks the format once and takes the arguments in order. "%s" and "%d" act alike, since numbers
// arrive as text: "%d / %d" with "3" and "12" gives "3 / 12". With too few arguments the
// placeholder stays, so "3" alone gives "3 / %d"; surplus arguments are ignored. Inserted text is
// not scanned again, so a file name that contains "%s" does not use up the next argument.
std::string Format(std::string_view format, std::initializer_list<std::string_view> args) {
  std::string out;
  auto next = args.begin();
  for (std::size_t i = 0; i < format.size(); ++i) {
    // The length check keeps the look at the next character inside the view; a "%" at the very end
    // is copied like any other character.
    if (format[i] == '%' && i + 1 < format.size()) {
      char c = format[i + 1];
      // A doubled sign takes no argument and is consumed as a pair, so "%%d" comes out as "%d" and
      // its "d" is not read as a placeholder.
      if (c == '%') {
        out += '%';
        // This step and the loop's own one together pass both characters of the pair.
        ++i;
        continue;
      }
      // Widths are not understood: in "%3d" the character after "%" is "3", so the text is copied
      // unchanged and no argument is used. A format such as kKippFormat therefore cannot be filled
      // here.
      if ((c == 's' || c == 'd') && next != args.end()) {
        out += *next++;
        ++i;
        continue;
      }
    }
    // Ordinary characters arrive here, and so does a "%" that starts no known pair, as in "80%
    // JPG:", or one whose argument has run out.
    out += format[i];
  }
  return out;
}

}  // namespace lwhirl::texts
