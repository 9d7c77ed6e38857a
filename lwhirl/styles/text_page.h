#pragma once
// What the Text page does to the engine: the font, its style, the alignment, the spacing,
// the letters' jump and tilt with their seeds, the memo's text and the fixed-size request of
// the size box. The page's controls hand their texts over as they show them; numbers are
// read as the combo boxes read them and kept inside their parameters' ranges.
#include <string>
#include <vector>

#include "engine/vuzu_do.h"
#include "gdi/font_system.h"
#include "styles/style_session.h"

namespace lwhirl::styles {

enum class TextAlignment { Left = 0, Centre = 1, Right = 2 };

// What the page's controls show. Texts are the boxes' texts (UTF-8 is fine: only digits and
// minus signs count).
struct TextPageBoxes {
  const gdi::FontFamily* font = nullptr;  // the selected entry; none when the face is not installed
  std::string size = "Auto";
  bool bold = false, italic = false, underline = false;
  TextAlignment alignment = TextAlignment::Centre;
  std::string horizontalSpace = "0", verticalSpace = "0", hochTief = "0", kipp = "0";
  std::string memo;  // Windows-1252, lines broken by LF, CR or CR LF
};

// The control whose change writes the page: a new seed comes with a change of its jitter.
enum class TextControl { Font, Size, Style, Spacing, HochTief, HochTiefSeed, Kipp, KippSeed };

// The size box's "Auto", in any letter case.
bool IsAutoSize(const std::string& size);
// The largest font size a fixed-size request takes: the lengths' bound of the effect.
int MaxFontSize();

// Writes every box into the engine in the page's order, so that a box that cannot be read as
// a number (lwhirl::Error) leaves the ones after it as they were. A size other than "Auto"
// records the guide lines for undo first when the text is deformed. True when the size box
// made a fixed-size request, which it then marks so the next layout leaves its text alone.
bool ApplyTextPage(StyleSession& session, const TextPageBoxes& boxes, TextControl changed);

// The size box's rule: a size other than "Auto" gives each guide line two points (1, 1) and
// the right line's first point (1, n) for a size n above 4, unless such a request is pending
// (then it stays as it is); "Auto" with undeformed text puts the guide lines back to preset 0.
// True when a request was made.
bool ApplyFontSizeRule(StyleSession& session, const std::string& size);

// The memo's text: kept in the session's box with its lines joined by CR LF, and, when it has
// a character above the blank, the engine's text with blanks and control characters at both
// ends removed. A blank memo leaves the engine's text as it was.
void ApplyMemoText(StyleSession& session, const std::string& memo);
bool HasVisibleCharacter(const std::string& text);

// What the page shows of the engine.
bool ShowsBold(const gdi::LogFont& font);
TextAlignment AlignmentOf(std::uint16_t textFormat);
std::uint16_t TextFormatFor(TextAlignment alignment);
// The entry of the face in the font list (names compared without case), -1 when missing.
int FindFontEntry(const std::vector<gdi::FontFamily>& fonts, const std::string& face);

}  // namespace lwhirl::styles
