#pragma once
// Character codes of the symbol character set (2) for faces without a Microsoft symbol cmap.

namespace gdi {

// The Unicode character of an Adobe Symbol code, or 0 where the encoding leaves it unused.
char32_t AdobeSymbolToUnicode(unsigned char code);
// The PostScript glyph name of an Adobe Symbol code, or nullptr where unused.
const char* AdobeSymbolGlyphName(unsigned char code);

}  // namespace gdi
