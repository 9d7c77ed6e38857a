#pragma once
// Internal to the font layer: owning wrappers of the FreeType and fontconfig handles, the
// loaded face shared by all fonts made from it, and the scaled face shared by all fonts of
// one size. Nothing outside lwhirl/gdi/font*.cpp and text*.cpp includes this.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SIZES_H
#include <fontconfig/fontconfig.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "gdi/font_system.h"

namespace gdi::detail {

struct FtLibraryDeleter {
  void operator()(FT_Library lib) const { FT_Done_FreeType(lib); }
};
using FtLibraryPtr = std::unique_ptr<std::remove_pointer_t<FT_Library>, FtLibraryDeleter>;

struct FtFaceDeleter {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using FtFacePtr = std::unique_ptr<std::remove_pointer_t<FT_Face>, FtFaceDeleter>;

struct FtSizeDeleter {
  void operator()(FT_Size size) const { FT_Done_Size(size); }
};
using FtSizePtr = std::unique_ptr<std::remove_pointer_t<FT_Size>, FtSizeDeleter>;

struct FcConfigDeleter {
  void operator()(FcConfig* c) const { FcConfigDestroy(c); }
};
using FcConfigPtr = std::unique_ptr<FcConfig, FcConfigDeleter>;
struct FcPatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using FcPatternPtr = std::unique_ptr<FcPattern, FcPatternDeleter>;
struct FcFontSetDeleter {
  void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
using FcFontSetPtr = std::unique_ptr<FcFontSet, FcFontSetDeleter>;
struct FcObjectSetDeleter {
  void operator()(FcObjectSet* s) const { FcObjectSetDestroy(s); }
};
using FcObjectSetPtr = std::unique_ptr<FcObjectSet, FcObjectSetDeleter>;

// The FreeType library outlives every face opened from it, so faces hold it shared.
struct Library {
  FtLibraryPtr lib;
  std::mutex mutex;  // FreeType objects are not thread-safe; one lock guards all of them
};

// One opened face file with the tables every size needs.
struct Face {
  std::shared_ptr<Library> library;
  FtFacePtr face;
  FaceInfo info;
  bool trueTypeOutlines = true;    // glyf outlines rather than CFF
  bool counterClockwise = false;   // outer contours run counter-clockwise on the screen
  int unitsPerEm = 2048;
  int winAscent = 0, winDescent = 0;
  int hheaAscent = 0, hheaDescent = 0, hheaLineGap = 0;
  int avgCharWidth = 0;
  int underlinePosition = 0, underlineThickness = 0;
  int strikeoutPosition = 0, strikeoutSize = 0;
  int maxWidthUnits = 0;
  // Glyph of each 8-bit code, for the ANSI (index 0) and the symbol (index 1) character set,
  // once `mapped` says so (set under the library's lock; read without it by fonts of the face).
  std::array<std::array<FT_UInt, 256>, 2> glyphs{};
  std::array<std::atomic<bool>, 2> mapped{};
  // Legacy kerning pairs (glyph << 16 | glyph) in font units.
  std::unordered_map<std::uint32_t, int> kern;
  std::array<int, 2> kernPairsReached{};  // pairs whose glyphs both come from 8-bit codes
};

// An outline piece in pixels, y down, relative to the glyph origin, before rotation.
struct GlyphOp {
  enum Kind : std::uint8_t { Move, Line, Cubic } kind;
  double x[3];
  double y[3];
};

struct GlyphMetrics {
  int advance = 0;
  int abcA = 0;
  int abcB = 0;
};

// One face at one size with one width stretch and one synthesis: everything but the
// rotation, so fonts that differ only in escapement share it and its caches.
struct ScaledFace {
  std::shared_ptr<Face> face;
  FtSizePtr size;
  int ppem = 1;
  double xScale = 1.0;
  int boldPx = 0;       // synthetic emboldening strength, 0 when none
  double shear = 0.0;   // synthetic italic slant, x per y
  std::unordered_map<FT_UInt, GlyphMetrics> metrics;
  std::unordered_map<FT_UInt, std::vector<GlyphOp>> outlines;
};

// The library lock must be held for all of these.
// Loads a glyph hinted at the face's size; nullptr when it has no outline.
FT_GlyphSlot LoadHinted(ScaledFace& scaled, FT_UInt glyph);
// Hinted integer advance and A and B widths, with the width stretch and synthetic bold.
const GlyphMetrics& MetricsOf(ScaledFace& scaled, FT_UInt glyph);
// The unhinted outline, stretched, slanted and emboldened, cubics only.
const std::vector<GlyphOp>& UnhintedOutline(ScaledFace& scaled, FT_UInt glyph);
// Applies synthetic bold to a loaded outline as the advances account for it.
void Embolden(FT_Outline* outline, int boldPx);

}  // namespace gdi::detail
