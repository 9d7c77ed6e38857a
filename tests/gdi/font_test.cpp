// Face lookup, LOGFONT mapping, metrics, kerning, the symbol character set and the font list.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <climits>
#include <cmath>
#include <cstring>
#include <set>

#include "font_test_support.h"
#include "gdi/text.h"

namespace gdi {
namespace {

using testing::FontRequest;
using testing::MakeFont;

// An independent look at a face file through FreeType, to check the layer's answers.
class RawFace {
 public:
  // A file FreeType cannot open leaves get() null, so a test can stop at ASSERT_TRUE(raw.get())
  // before it reads from the face.
  explicit RawFace(const std::string& file) {
    FT_Init_FreeType(&lib_);
    if (FT_New_Face(lib_, file.c_str(), 0, &face_) != 0) face_ = nullptr;
  }
  // The face belongs to the library, so it goes first: FT_Done_FreeType also frees the faces still
  // open in it, and a later FT_Done_Face would touch freed memory.
  ~RawFace() {
    if (face_) FT_Done_Face(face_);
    FT_Done_FreeType(lib_);
  }
  // The handle is borrowed and is valid only as long as this RawFace lives.
  FT_Face get() const { return face_; }

 private:
  FT_Library lib_ = nullptr;
  FT_Face face_ = nullptr;
};

struct LookupCase {
  const char* requested;
  const char* family;
};

TEST(FontLookup, WindowsNamesAndLegacyFamiliesCaseInsensitive) {
  const LookupCase cases[] = {
      {"Arial", "Liberation Sans"},
      {"ARIAL", "Liberation Sans"},
      {"times new roman", "Liberation Serif"},
      {"Courier New", "Liberation Mono"},
      {"Symbol", "Standard Symbols PS"},
      {"liberation SANS", "Liberation Sans"},
      // Name ID 1, not the typographic family fontconfig groups it under.
      {"DejaVu Sans Light", "DejaVu Sans Light"},
  };
  for (const LookupCase& c : cases) {
    SCOPED_TRACE(c.requested);
    auto font = MakeFont({.face = c.requested});
    // FaceName tells which family was opened, while RequestedName below keeps the caller's own
    // spelling: "ARIAL" opens "Liberation Sans" and still reads back as "ARIAL".
    EXPECT_EQ(font->FaceName(), c.family);
    // An alias counts as a proper match, so it must neither set the substitute flag nor leave a
    // note.
    EXPECT_FALSE(font->IsSubstitute());
    EXPECT_TRUE(font->Note().empty());
    EXPECT_EQ(font->RequestedName(), c.requested);
  }
}

// The style is that of the face really opened; the two flags say what has to be imitated because
// the family has no such face.
struct StyleCase {
  const char* face;
  int weight;
  bool italic;
  const char* style;
  bool syntheticBold;
  bool syntheticItalic;
};

// Bold starts at 600: 599 still gives Regular. A family without a bold or italic face keeps its
// Regular one and sets the matching flag, so Symbol at 1000 and italic sets both.
TEST(FontLookup, WeightAndItalicPickFacesOrSynthesise) {
  const StyleCase cases[] = {
      {"Arial", 400, false, "Regular", false, false},
      {"Arial", 599, false, "Regular", false, false},
      {"Arial", 600, false, "Bold", false, false},
      {"Arial", 1000, false, "Bold", false, false},  // never emboldened over the bold face
      {"Arial", 0, true, "Italic", false, false},
      {"Arial", 700, true, "Bold Italic", false, false},
      {"Symbol", 700, false, "Regular", true, false},
      {"Symbol", 400, true, "Regular", false, true},
      {"Symbol", 1000, true, "Regular", true, true},
      // A thin weight stays inside the legacy family.
      {"DejaVu Sans", 100, false, "Book", false, false},
  };
  for (const StyleCase& c : cases) {
    SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.weight) + (c.italic ? " italic" : ""));
    auto font = MakeFont({.face = c.face, .weight = c.weight, .italic = c.italic});
    EXPECT_EQ(font->StyleName(), c.style);
    EXPECT_EQ(font->SyntheticBold(), c.syntheticBold);
    EXPECT_EQ(font->SyntheticItalic(), c.syntheticItalic);
  }
}

TEST(FontLookup, MissingFaceFallsBackAndSaysWhichFace) {
  auto font = MakeFont({.face = "No Such Face Anywhere"});
  EXPECT_TRUE(font->IsSubstitute());
  EXPECT_FALSE(font->FaceName().empty());
  // The note has to name both sides of the substitution, the face asked for and the face used.
  EXPECT_NE(font->Note().find("No Such Face Anywhere"), std::string::npos) << font->Note();
  EXPECT_NE(font->Note().find(font->FaceName()), std::string::npos) << font->Note();
  EXPECT_GT(font->Metrics().tmHeight, 0);

  // The pitch and family byte steers the substitute: a fixed-pitch modern request gets a
  // monospaced face (its text-metric pitch bit, "variable", is clear).
  LogFont lf = testing::MakeLogFont({.face = "No Such Mono Face"});
  // FontRequest has no field for this byte, so it is set on the LOGFONT directly: 0x30 is the
  // modern family and 1 is fixed pitch.
  lf.lfPitchAndFamily = 0x31;
  auto mono = testing::Fonts().CreateFont(lf);
  EXPECT_TRUE(mono->IsSubstitute());
  EXPECT_EQ(mono->Metrics().tmPitchAndFamily & 1, 0) << mono->FaceName();
  // The metric bit alone could be wrong, so a narrow and a wide letter are also compared.
  EXPECT_EQ(mono->Advance('i'), mono->Advance('W')) << mono->FaceName();
}

TEST(FontLookup, OddFaceNamesFallBack) {
  LogFont full;
  full.lfHeight = 120;
  // Whoever reads this name must stop at the end of the array, since a search for the terminator
  // would run past it.
  std::memset(full.lfFaceName, 'Q', sizeof full.lfFaceName);  // 32 bytes, no terminator
  LogFont blank;
  blank.lfHeight = 120;
  LogFont high;
  high.lfHeight = 120;
  // These bytes are not valid UTF-8, so the name cannot be passed on unchanged where UTF-8 is
  // expected.
  high.SetFaceName("\xC4\xD6\xDC \xFF\x80 name");
  for (const LogFont& lf : {full, blank, high, testing::MakeLogFont({.face = std::string(40, 'x')})}) {
    auto font = testing::Fonts().CreateFont(lf);
    EXPECT_TRUE(font->IsSubstitute());
    EXPECT_FALSE(font->Note().empty());
    EXPECT_FALSE(font->FaceName().empty());
    Path path;
    AppendTextPath(*font, path, {0, 0}, "Ab");
    // CheckFigures returns -1 for a path it cannot follow and 0 for an empty one, so this rejects
    // both.
    EXPECT_GT(testing::CheckFigures(path), 0);
  }
}

TEST(FontMetrics, CellHeightInvariantsAt120) {
  for (const char* face : {"Arial", "Times New Roman", "Courier New", "Symbol", "DejaVu Sans"}) {
    SCOPED_TRACE(face);
    auto font = MakeFont({.face = face, .height = 120});
    const TextMetric& tm = font->Metrics();
    // A positive height asks for the whole cell, ascent plus descent; one pixel too many is
    // accepted, one too few is not.
    EXPECT_TRUE(tm.tmHeight == 120 || tm.tmHeight == 121) << tm.tmHeight;
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
    EXPECT_EQ(tm.tmInternalLeading, tm.tmHeight - font->EmHeight());
    EXPECT_GE(tm.tmExternalLeading, 0);
  }
}

TEST(FontMetrics, LiberationSansFollowsTheWindowsMetrics) {
  // The OS/2 and hhea values of the face give the figures directly.
  auto font = MakeFont({.face = "Arial", .height = 120});
  // The raw face only proves that FilePath names a file FreeType can open; the expected figures
  // below are constants.
  RawFace raw(font->FilePath());
  ASSERT_TRUE(raw.get());
  const TextMetric& tm = font->Metrics();
  EXPECT_EQ(tm.tmHeight, 120);
  EXPECT_EQ(font->EmHeight(), 107);
  EXPECT_EQ(tm.tmInternalLeading, 13);
  EXPECT_GT(tm.tmExternalLeading, 0);  // the line gap beyond the Windows cell
  // The average width in font units is scaled by the em height over 2048 units per em: 1187 * 107
  // / 2048 is 62.02, so 62 pixels.
  EXPECT_EQ(tm.tmAveCharWidth, std::lround(1187.0 * 107 / 2048));
}

// A negative height gives the em size directly and the cell grows around it, unlike a positive
// one, where the em shrinks to fit: 120 gives 107.
TEST(FontMetrics, NegativeHeightIsTheEmHeight) {
  for (int em : {10, 50, 100}) {
    auto font = MakeFont({.face = "Arial", .height = -em});
    EXPECT_EQ(font->EmHeight(), em);
    EXPECT_EQ(font->Metrics().tmInternalLeading, font->Metrics().tmHeight - em);
  }
}

TEST(FontMetrics, WidthStretchesAgainstTheAverageCharacterWidth) {
  auto natural = MakeFont({.face = "Arial", .height = 120});
  const int avg = natural->Metrics().tmAveCharWidth;
  for (int width : {avg / 2, 2 * avg, -2 * avg}) {
    SCOPED_TRACE(width);
    auto stretched = MakeFont({.face = "Arial", .height = 120, .width = width});
    // Only the size of the width counts, not its sign, and the height must stay as it was.
    EXPECT_EQ(stretched->Metrics().tmAveCharWidth, std::abs(width));
    EXPECT_EQ(stretched->Metrics().tmHeight, natural->Metrics().tmHeight);
    const double ratio = std::abs(width) / static_cast<double>(avg);
    // Each of the ten integer advances may round by up to a pixel either way.
    const int text = GetTextExtent(*stretched, "Whirl wind").cx;
    // The stretched text carries its own rounding and the natural text's rounding is multiplied by
    // the ratio, hence ratio + 1: about 15 pixels at half width and 30 at double.
    EXPECT_NEAR(text, GetTextExtent(*natural, "Whirl wind").cx * ratio, 10 * (ratio + 1));
  }
}

TEST(FontMetrics, OddLogFontValuesGiveAUsableFont) {
  struct Odd {
    int height, width, escapement, weight;
  };
  // INT_MIN has no positive counterpart in an int, so a plain negation or abs of such a height or
  // width would overflow.
  const Odd cases[] = {
      {0, 0, 0, 0},      {INT_MIN, 0, 0, 400}, {INT_MAX, 0, 0, 400}, {120, INT_MAX, 0, 400},
      {120, INT_MIN, 0, 400}, {120, 1, -900, INT_MAX}, {1, 0, INT_MAX, INT_MIN}, {-1, 5, 36001, 700},
  };
  for (const Odd& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.height << " " << c.width << " " << c.escapement << " " << c.weight);
    // Designated initialisers must follow the order of FontRequest's fields, so weight comes
    // before escapement and width here, unlike in Odd.
    auto font = MakeFont({.face = "Arial", .height = c.height, .weight = c.weight, .escapement = c.escapement,
                          .width = c.width});
    EXPECT_GT(font->Metrics().tmHeight, 0);
    // Escapement is in tenths of a degree and must land within one turn; wrapped, -900 would be
    // 2700 and 36001 would be 1. Only the range is checked here.
    EXPECT_GE(font->Escapement(), 0);
    EXPECT_LT(font->Escapement(), 3600);
    Path path;
    AppendTextPath(*font, path, {0, 0}, "Wg");
    EXPECT_GT(testing::CheckFigures(path), 0);
    // No pixels are compared: the call only has to cope with text that may be far larger than the
    // 40 by 30 target.
    Bitmap target(40, 30);
    DrawTextBitmap(*font, target, {0, 0}, "Wg", 0);
  }
  // 12 points are 12 * 96 / 72 = 16 pixels, taken as the em height and not as the cell height.
  EXPECT_EQ(MakeFont({.face = "Arial", .height = 0})->EmHeight(), 16);  // 12 points at 96 dpi
}

TEST(FontKerning, LegacyTableDecidesKerning) {
  auto sans = MakeFont({.face = "Arial"});
  EXPECT_GT(sans->KerningPairCount(), 0);
  EXPECT_LT(sans->KerningPairCount(), kMaxKerningPairs);
  EXPECT_TRUE(sans->UsesKerning());

  auto mono = MakeFont({.face = "Courier New"});
  EXPECT_EQ(mono->KerningPairCount(), 0);
  EXPECT_FALSE(mono->UsesKerning());
  // With no pairs in the table even A and V keep the plain advance.
  EXPECT_EQ(KernedAdvance(*mono, 'A', 'V'), mono->Advance('A'));
}

TEST(FontKerning, KernedAdvanceAddsThePairFromTheKernTable) {
  auto font = MakeFont({.face = "Arial", .height = 120});
  RawFace raw(font->FilePath());
  ASSERT_TRUE(raw.get());
  // FreeType's own reading of the same table is the reference.
  for (auto [a, b] : {std::pair{'A', 'V'}, {'T', 'o'}, {'L', 'T'}, {'H', 'H'}}) {
    SCOPED_TRACE((std::string{a, b}));
    FT_Vector kern{};
    // Unscaled kerning comes in font units, so the raw face needs no size set.
    FT_Get_Kerning(raw.get(), FT_Get_Char_Index(raw.get(), a), FT_Get_Char_Index(raw.get(), b), FT_KERNING_UNSCALED,
                   &kern);
    // At an em of 107, a pair of -152 units would give -7.94 and so -8 pixels.
    const int expected = static_cast<int>(std::lround(kern.x * font->EmHeight() / 2048.0));
    EXPECT_EQ(font->KernAmount(a, b), expected);
    EXPECT_EQ(KernedAdvance(*font, a, b), font->Advance(a) + expected);
  }
  // This pair must really be kerned, or the loop above could pass with zeros on both sides.
  EXPECT_LT(font->KernAmount('A', 'V'), 0);
  // A second character of 0 means that nothing follows, so no pair applies; the last entry of
  // KernedAdvances below behaves the same way.
  EXPECT_EQ(KernedAdvance(*font, 'A', 0), font->Advance('A'));
  const std::vector<int> line = KernedAdvances(*font, "AVA");
  ASSERT_EQ(line.size(), 3u);
  EXPECT_EQ(line[0], KernedAdvance(*font, 'A', 'V'));
  EXPECT_EQ(line[2], font->Advance('A'));
}

TEST(FontSymbol, Code169IsTheHeart) {
  // Standard Symbols PS has no symbol cmap: the Adobe Symbol encoding leads to its heart.
  auto symbol = MakeFont({.face = "Symbol", .charSet = SYMBOL_CHARSET});
  RawFace raw(symbol->FilePath());
  ASSERT_TRUE(raw.get());
  EXPECT_EQ(symbol->GlyphIndex(169), FT_Get_Name_Index(raw.get(), const_cast<FT_String*>("heart")));
  // FreeType returns 0 for an unknown glyph name, so without this check two failed lookups would
  // count as a match.
  EXPECT_NE(symbol->GlyphIndex(169), 0u);

  // In a Unicode face the symbol code reaches U+2665, where the ANSI code is the copyright sign.
  auto sansSymbol = MakeFont({.face = "Arial", .charSet = SYMBOL_CHARSET});
  auto sansAnsi = MakeFont({.face = "Arial"});
  RawFace sansRaw(sansSymbol->FilePath());
  // FreeType selects a Unicode charmap when it opens a face, so the raw lookups take code points.
  // One raw face serves both fonts, as their requests differ only in character set.
  EXPECT_EQ(sansSymbol->GlyphIndex(169), FT_Get_Char_Index(sansRaw.get(), 0x2665));
  EXPECT_EQ(sansAnsi->GlyphIndex(169), FT_Get_Char_Index(sansRaw.get(), 0xA9));
  EXPECT_EQ(sansSymbol->GlyphIndex('a'), FT_Get_Char_Index(sansRaw.get(), 0x3B1));  // alpha

  // The heart's outline is a real shape, not the empty or boxed missing glyph.
  Path heart, missing;
  AppendTextPath(*symbol, heart, {0, 0}, "\xA9");
  AppendTextPath(*symbol, missing, {0, 0}, "\x7F");
  EXPECT_EQ(symbol->GlyphIndex(0x7F), 0u);
  auto heartBox = testing::PathBox(heart);
  auto missingBox = testing::PathBox(missing);
  ASSERT_FALSE(heartBox.Empty());
  // The Empty test must come first: an empty box still holds its INT_MAX and INT_MIN limits, and
  // Width would overflow on them.
  EXPECT_TRUE(missingBox.Empty() || missingBox.Width() != heartBox.Width() || missingBox.Height() != heartBox.Height());
  EXPECT_GT(heartBox.Width(), symbol->EmHeight() / 2);
  EXPECT_GT(heartBox.Height(), symbol->EmHeight() / 2);
}

TEST(FontList, ScalableFamiliesWithWindowsNames) {
  const std::vector<FontFamily> families = testing::Fonts().Families();
  ASSERT_FALSE(families.empty());
  std::set<std::string> names;
  for (std::size_t i = 0; i < families.size(); ++i) {
    EXPECT_TRUE(names.insert(families[i].name).second) << "twice: " << families[i].name;
    if (i > 0) {
      std::string a = families[i - 1].name, b = families[i].name;
      // Copies are lowered so that the order is checked without regard to case; the cast is needed
      // because tolower is undefined for negative char values.
      for (auto* s : {&a, &b})
        for (char& ch : *s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      EXPECT_LE(a, b) << "not sorted at " << families[i].name;
    }
  }
  // The match is exact, and the pointer leads into families, so it holds only while that vector is
  // unchanged.
  auto find = [&](const std::string& name) -> const FontFamily* {
    for (const FontFamily& f : families)
      if (f.name == name) return &f;
    return nullptr;
  };
  // An empty aliasOf marks a family listed under its own name, and an object of -1 skips that
  // check.
  struct Expected {
    const char* name;
    const char* aliasOf;
    int object;
  };
  // The object value carries the pitch and family byte in its high byte: 0x31 for fixed-pitch
  // modern becomes 12544.
  for (const Expected& e : {Expected{"Arial", "Liberation Sans", 0x22 * 256}, {"Courier New", "Liberation Mono", 0x31 * 256},
                            {"Times New Roman", "Liberation Serif", 0x12 * 256}, {"Symbol", "Standard Symbols PS", -1},
                            {"Liberation Sans", "", 0x22 * 256}, {"DejaVu Sans Light", "", -1}}) {
    SCOPED_TRACE(e.name);
    const FontFamily* family = find(e.name);
    ASSERT_NE(family, nullptr);
    EXPECT_EQ(family->aliasOf, e.aliasOf);
    if (e.object >= 0) {
      EXPECT_EQ(family->Object(), e.object);
    }
  }
  // The lookup cannot be null here, because the loop above has already asserted that Symbol is
  // listed.
  EXPECT_EQ(find("Symbol")->charSet, SYMBOL_CHARSET);
  // Every entry opens as itself (or as its alias target).
  for (const FontFamily& family : families) {
    auto font = MakeFont({.face = family.name});
    EXPECT_FALSE(font->IsSubstitute()) << family.name;
    EXPECT_EQ(font->FaceName(), family.aliasOf.empty() ? family.name : family.aliasOf);
  }
}

}  // namespace
}  // namespace gdi
