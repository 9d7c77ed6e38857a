#pragma once
// Measuring and output of 8-bit (Windows-1252 or symbol) text in a Font, the way the
// platform's text calls behave: integer hinted advances, a character extra after every
// character, the reference point at the top-left of the cell, and the escapement turning
// glyphs and the writing direction about that point.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gdi/bitmap.h"
#include "gdi/font.h"
#include "gdi/path.h"
#include "gdi/types.h"

namespace gdi {

// Text extent: the sum of the advances plus n times the extra, and the cell height.
Extent GetTextExtent(const Font& font, std::string_view text, int extra = 0);

// The first advance that character placement with kerning gives for a character and its
// successor (0 stands for the end of the text): the advance plus the kerning amount, or the
// plain advance when the font offers no kerning.
int KernedAdvance(const Font& font, unsigned char code, unsigned char next);
// KernedAdvance of every character of a text with its successor.
std::vector<int> KernedAdvances(const Font& font, std::string_view text);

enum DrawTextFormat : unsigned {
  DT_LEFT = 0x0,
  DT_CENTER = 0x1,
  DT_RIGHT = 0x2,
  DT_WORDBREAK = 0x10,
  DT_SINGLELINE = 0x20,
  DT_EXTERNALLEADING = 0x200,
  DT_CALCRECT = 0x400,
  DT_NOPREFIX = 0x800,
};

// The box the engine measures its blocks in.
constexpr Rect kDrawTextBox{0, 0, 10000, 10000};

struct DrawTextLine {
  std::string text;  // the characters of the line, without the break
  int width = 0;
  int x = 0;  // left of the line in the box for the alignment
  int y = 0;  // top of the line
};

struct DrawTextLayout {
  Rect rect;  // what the measuring call returns: the box's top-left, the widest line, all lines
  std::vector<DrawTextLine> lines;
};

// Lines break at CR, LF and CR LF (unless single-line) and, with DT_WORDBREAK, at blanks
// before a word that would pass the box's right edge; a word wider than the box breaks
// after its last character that fits. Blanks at a word break are dropped. Tabs are not
// expanded; without DT_NOPREFIX "&" marks a mnemonic and "&&" is one "&".
DrawTextLayout LayoutDrawText(const Font& font, std::string_view text, unsigned format, int extra = 0,
                              Rect box = kDrawTextBox);
// DrawText with DT_CALCRECT: the measured rectangle only.
Rect MeasureDrawText(const Font& font, std::string_view text, unsigned format, int extra = 0,
                     Rect box = kDrawTextBox);

// Appends the glyph outlines of a text drawn at ref (the top-left of the cell) to a path:
// unhinted, cubic Béziers only, integer points, y down, every contour explicitly closed
// with the close bit on its last point; then the underline and strike-out rectangles.
// Each character advances by its advance (or dx[i] when dx has an entry for it) plus extra.
void AppendTextPath(const Font& font, Path& path, Point ref, std::string_view text, int extra = 0,
                    std::span<const int> dx = {});

// Draws the hinted, aliased glyphs of a text in one colour on a transparent background,
// with the same placement as AppendTextPath; underline and strike-out are filled strokes.
void DrawTextBitmap(const Font& font, Bitmap& target, Point ref, std::string_view text, ColorRef color,
                    int extra = 0, std::span<const int> dx = {});

}  // namespace gdi
