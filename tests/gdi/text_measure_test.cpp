// Measuring: text extents, A+B+C widths and DrawText's rectangle and line breaks.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>
#include <vector>

#include "font_test_support.h"
#include "gdi/text.h"

namespace gdi {
namespace {

using testing::MakeFont;

// Checks that the extent is additive: no term depends on neighbouring characters, so cutting a
// string anywhere and adding the parts gives the whole. The layout tests below lean on this when
// they predict line widths with GetTextExtent.
TEST(TextMeasure, ExtentIsTheSumOfAdvancesPlusExtras) {
  auto font = MakeFont({.face = "Arial"});
  // Empty text has no width but keeps the full cell height.
  EXPECT_EQ(GetTextExtent(*font, ""), (Extent{0, font->Metrics().tmHeight}));
  for (int extra : {-20, 0, 20}) {
    SCOPED_TRACE(extra);
    const Extent whole = GetTextExtent(*font, "Whirl", extra);
    // The extra is charged once per character, the last one included. With 20, "Wh" carries 40 and
    // "irl" 60, which together make the 100 of "Whirl"; an extra placed only between characters
    // would lose one at the cut.
    EXPECT_EQ(whole.cx, GetTextExtent(*font, "Wh", extra).cx + GetTextExtent(*font, "irl", extra).cx);
    EXPECT_EQ(whole.cx, GetTextExtent(*font, "Whirl").cx + 5 * extra);
    EXPECT_EQ(whole.cy, font->Metrics().tmHeight);
  }
  // Kerning plays no part in the extent.
  EXPECT_EQ(GetTextExtent(*font, "AV").cx, font->Advance('A') + font->Advance('V'));
}

TEST(TextMeasure, AdvancesAreHintedIntegersNearTheDesignWidths) {
  // Liberation Mono's design advance is its average width: every code gets the same.
  auto mono = MakeFont({.face = "Courier New"});
  for (unsigned char c : std::string("iW.m@ ")) EXPECT_EQ(mono->Advance(c), mono->Metrics().tmAveCharWidth);

  // The file behind the font is opened a second time directly through FreeType, so the expected
  // widths don't come from the code under test.
  auto font = MakeFont({.face = "Arial"});
  FT_Library lib;
  FT_Init_FreeType(&lib);
  FT_Face face;
  ASSERT_EQ(FT_New_Face(lib, font->FilePath().c_str(), 0, &face), 0);
  for (unsigned char c : std::string("AWijl1 ")) {
    SCOPED_TRACE(std::string(1, static_cast<char>(c)));
    FT_UInt glyph = FT_Get_Char_Index(face, c);
    FT_Fixed units = 0;
    // Without scaling, the advance arrives in font design units, untouched by size or hinting.
    FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE);
    units = face->glyph->advance.x;
    // Scales design units to pixels on an em of 2048 units. The tolerance of one pixel leaves room
    // for hinting and rounding to an integer.
    EXPECT_NEAR(font->Advance(c), units * font->EmHeight() / 2048.0, 1.0);
    const AbcWidth abc = font->AbcWidths(c);
    EXPECT_EQ(abc.Total(), font->Advance(c));
    // A blank has no ink, so its B width is left unchecked.
    if (c != ' ') {
      EXPECT_GT(abc.abcB, 0);
    }
  }
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  // The "j" reaches left of its origin, the "W" fills its cell.
  EXPECT_LE(font->AbcWidths('j').abcA, 0);
}

// One row of the layout table. The expected lines hold the text as laid out, after breaks, dropped
// blanks and prefix marks are gone, and their widths are measured from that text.
struct BreakCase {
  const char* name;
  std::string text;
  unsigned format;
  int boxWidth;  // 0 for the engine's 10000 box
  std::vector<std::string> lines;
};

TEST(TextMeasure, DrawTextLinesAndRectangle) {
  auto font = MakeFont({.face = "Arial"});
  // Wide enough for "aaa bb" but not "aaa bbb", so the third "b" forces the break back to the
  // blank.
  const int wordBox = GetTextExtent(*font, "aaa bb").cx;  // fits "aaa" and a bit
  const BreakCase cases[] = {
      {"one line", "AB", DT_WORDBREAK, 0, {"AB"}},
      {"CR LF", "AB\r\nC", DT_WORDBREAK, 0, {"AB", "C"}},
      {"CR, LF", "A\rB\nC", DT_WORDBREAK, 0, {"A", "B", "C"}},
      {"LF CR is two breaks", "A\n\rB", 0, 0, {"A", "", "B"}},
      {"trailing break adds no line", "A\r\n", DT_WORDBREAK, 0, {"A"}},
      {"empty lines count", "\r\n\r\nB", DT_WORDBREAK, 0, {"", "", "B"}},
      {"empty text", "", DT_WORDBREAK, 0, {}},
      {"single line keeps breaks as characters", "A\r\nB", DT_SINGLELINE, 0, {"A\r\nB"}},
      {"break at the blank before the word that passes", "aaa bbb ccc", DT_WORDBREAK, wordBox, {"aaa", "bbb", "ccc"}},
      {"blanks at a break are dropped", "aaa    bbb", DT_WORDBREAK, wordBox, {"aaa", "bbb"}},
      {"no break without DT_WORDBREAK", "aaa bbb ccc", 0, wordBox, {"aaa bbb ccc"}},
      {"a word wider than the box breaks inside", std::string(12, 'm'), DT_WORDBREAK,
       GetTextExtent(*font, "mmmmm").cx, {"mmmmm", "mmmmm", "mm"}},
      {"prefix marks vanish", "A&B&&C", DT_WORDBREAK, 0, {"AB&C"}},
      {"no prefix keeps them", "A&B&&C", DT_WORDBREAK | DT_NOPREFIX, 0, {"A&B&&C"}},
      {"tabs stay", "A\tB", DT_NOPREFIX, 0, {"A\tB"}},
  };
  for (const BreakCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Rect box = c.boxWidth ? Rect{0, 0, c.boxWidth, 10000} : kDrawTextBox;
    const DrawTextLayout layout = LayoutDrawText(*font, c.text, c.format | DT_CALCRECT, 0, box);
    // Must stop the test on a mismatch, because the loop below indexes layout.lines by the
    // expected count.
    ASSERT_EQ(layout.lines.size(), c.lines.size());
    int widest = 0;
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      EXPECT_EQ(layout.lines[i].text, c.lines[i]);
      EXPECT_EQ(layout.lines[i].width, GetTextExtent(*font, c.lines[i]).cx);
      widest = std::max(widest, layout.lines[i].width);
    }
    // The rectangle shrinks to the text instead of keeping the box size: the widest line by one
    // cell height per line. Empty lines count, so "\r\n\r\nB" is three cells high, while empty
    // text gives a rectangle of zero size.
    EXPECT_EQ(layout.rect, (Rect{0, 0, widest, static_cast<int>(c.lines.size()) * font->Metrics().tmHeight}));
  }
}

TEST(TextMeasure, DrawTextWithCharacterExtraAndAlignment) {
  auto font = MakeFont({.face = "Arial"});
  for (int extra : {-20, 20}) {
    SCOPED_TRACE(extra);
    const Rect rect = MeasureDrawText(*font, "Good\r\nluck", DT_CENTER | DT_WORDBREAK | DT_NOPREFIX, extra);
    // Each line carries its own extras, so "Good" changes by 4 * 20 = 80 either way; the break
    // characters add nothing.
    const int widest = std::max({0, GetTextExtent(*font, "Good", extra).cx, GetTextExtent(*font, "luck", extra).cx});
    EXPECT_EQ(rect, (Rect{0, 0, widest, 2 * font->Metrics().tmHeight}));
  }
  // A very negative extra shrinks no line below nothing.
  EXPECT_EQ(MeasureDrawText(*font, "ii", 0, -500).right, 0);

  // A box away from the origin shows that positions are relative to its corner; its width is 510 -
  // 10 = 500.
  const Rect box{10, 20, 510, 1000};
  const DrawTextLayout centred = LayoutDrawText(*font, "AB\r\nC", DT_CENTER, 0, box);
  const DrawTextLayout right = LayoutDrawText(*font, "AB\r\nC", DT_RIGHT, 0, box);
  const int c = GetTextExtent(*font, "C").cx;
  // Each line is centred by its own width, with half of the leftover space on its left.
  EXPECT_EQ(centred.lines[1].x, 10 + (500 - c) / 2);
  EXPECT_EQ(right.lines[1].x, 510 - c);
  EXPECT_EQ(right.lines[1].y, 20 + font->Metrics().tmHeight);
  EXPECT_EQ(centred.rect.left, 10);
  EXPECT_EQ(centred.rect.top, 20);
  // A turned font measures its unturned cell.
  auto turned = MakeFont({.face = "Arial", .escapement = 450});
  EXPECT_EQ(MeasureDrawText(*turned, "Ag", DT_NOPREFIX, 4), MeasureDrawText(*font, "Ag", DT_NOPREFIX, 4));
  // External leading is added to every line, the last one included.
  EXPECT_EQ(LayoutDrawText(*font, "A\r\nB", DT_EXTERNALLEADING, 0).rect.bottom,
            2 * (font->Metrics().tmHeight + font->Metrics().tmExternalLeading));
}

TEST(TextMeasure, LongLinesWrapInTheEngineBox) {
  // The large height and the extra of 20 push the text past the 10000 box; the extras alone make
  // 200 * 20 = 4000.
  auto font = MakeFont({.face = "Arial", .height = 120});
  std::string text;
  while (text.size() < 200) text += "Letter Whirl ";
  // The cut falls inside a word (200 = 15 * 13 + 5), so the text doesn't end in a blank.
  text.resize(200);
  const DrawTextLayout wrapped = LayoutDrawText(*font, text, DT_WORDBREAK | DT_NOPREFIX, 20);
  EXPECT_GT(wrapped.lines.size(), 1u);
  std::string joined;
  for (const DrawTextLine& line : wrapped.lines) {
    EXPECT_LE(line.width, 10000);
    // Wrapping drops the blank at each break, so one is put back between lines before comparing
    // with the source.
    joined += (joined.empty() ? "" : " ") + line.text;
  }
  EXPECT_EQ(joined, text.substr(0, joined.size()));
  EXPECT_EQ(wrapped.rect.bottom, static_cast<int>(wrapped.lines.size()) * font->Metrics().tmHeight);
  EXPECT_EQ(LayoutDrawText(*font, text, DT_NOPREFIX, 20).lines.size(), 1u);

  // Two thousand characters, and a box narrower than any character, end in lines of their own.
  std::string many(2000, 'W');
  // A line takes at least one character even when it doesn't fit, otherwise wrapping could not
  // advance. The box height of 1 doesn't limit the number of lines either.
  const DrawTextLayout tiny = LayoutDrawText(*font, many, DT_WORDBREAK, 0, Rect{0, 0, 1, 1});
  EXPECT_EQ(tiny.lines.size(), 2000u);
  EXPECT_GT(LayoutDrawText(*font, many, DT_WORDBREAK | DT_CENTER, 0).lines.size(), 1u);
}

}  // namespace
}  // namespace gdi
