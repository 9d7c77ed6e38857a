#pragma once
// A font made from a LOGFONT the way the platform maps it: the cell height from the Windows
// ascent and descent, the width stretch against the average character width, the escapement,
// bold and italic faces or their synthesis, and the 8-bit character sets 0 and 2.
// Fonts are made by a FontSystem and are immutable to their users; they cache glyph data
// internally, behind the one lock that serialises all FreeType calls.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gdi/logfont.h"
#include "gdi/types.h"

namespace gdi {

namespace detail {
struct ScaledFace;
struct Face;
}  // namespace detail

struct TextMetric {
  int tmHeight = 0;
  int tmAscent = 0;
  int tmDescent = 0;
  int tmInternalLeading = 0;
  int tmExternalLeading = 0;
  int tmAveCharWidth = 0;
  int tmMaxCharWidth = 0;
  int tmWeight = 0;
  std::uint8_t tmItalic = 0;
  std::uint8_t tmUnderlined = 0;
  std::uint8_t tmStruckOut = 0;
  std::uint8_t tmPitchAndFamily = 0;
  std::uint8_t tmCharSet = 0;
};

struct AbcWidth {
  int abcA = 0;
  int abcB = 0;
  int abcC = 0;
  int Total() const { return abcA + abcB + abcC; }
};

struct Extent {
  int cx = 0;
  int cy = 0;
  friend bool operator==(const Extent&, const Extent&) = default;
};

// GDI's rule: kerning is offered only for 0 < pairs < this.
constexpr int kMaxKerningPairs = 10000;

class Font {
 public:
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const LogFont& Log() const { return log_; }
  // The name asked for, and the legacy family name of the face that serves it.
  const std::string& RequestedName() const { return requested_; }
  const std::string& FaceName() const;
  const std::string& StyleName() const;
  const std::string& FilePath() const;
  // True when the face is neither the one named nor its alias target but fontconfig's choice.
  bool IsSubstitute() const { return substitute_; }
  // For a substitute, the line that tells the user which face is used; empty otherwise.
  const std::string& Note() const { return note_; }
  bool SyntheticBold() const;
  bool SyntheticItalic() const;

  const TextMetric& Metrics() const { return metrics_; }
  int EmHeight() const;  // pixels per em
  double XScale() const;
  // Escapement in tenths of a degree, counter-clockwise on the screen, in [0, 3600).
  int Escapement() const { return escapement_; }

  // Glyph index serving an 8-bit code in this font's character set; 0 is the missing glyph.
  unsigned GlyphIndex(unsigned char code) const;
  // Hinted integer advance of a code (A + B + C), without any character extra.
  int Advance(unsigned char code) const;
  AbcWidth AbcWidths(unsigned char code) const;
  // Legacy kerning: the pairs reachable from 8-bit codes, and the amount of one pair in pixels.
  int KerningPairCount() const;
  bool UsesKerning() const;
  int KernAmount(unsigned char first, unsigned char second) const;

  // Underline and strike-out strokes: top relative to the baseline (y down) and thickness.
  int UnderlineTop() const { return underlineTop_; }
  int UnderlineThickness() const { return underlineThickness_; }
  int StrikeoutTop() const { return strikeoutTop_; }
  int StrikeoutThickness() const { return strikeoutThickness_; }

  // Internal access for the text functions.
  detail::ScaledFace& Scaled() const { return *scaled_; }

 private:
  friend class FontSystem;
  Font() = default;

  LogFont log_{};
  std::string requested_;
  std::string note_;
  bool substitute_ = false;
  int escapement_ = 0;
  int charsetSlot_ = 0;
  TextMetric metrics_{};
  int underlineTop_ = 0, underlineThickness_ = 1;
  int strikeoutTop_ = 0, strikeoutThickness_ = 1;
  std::shared_ptr<detail::ScaledFace> scaled_;
};

}  // namespace gdi
