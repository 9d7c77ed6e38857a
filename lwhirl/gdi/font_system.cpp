/*
 * Finds, opens and scales the font face that serves a LOGFONT, and lists the installed families. A
 * request goes from name lookup through the alias table to a fontconfig substitute; the best style
 * is then opened, its 8-bit codes mapped, and a size made for it before the metrics are computed.
 * Lookups, opened faces and scaled faces are cached in the FontSystem, whose public entry points
 * CreateFont, FamilyFaces, Families and Refresh hold mutex_ while they use them. FreeType work
 * runs under the library's lock, taken inside mutex_ and not the other way round. That lock is not
 * recursive, so helpers either take it themselves or expect it held.
 */
#include "gdi/font_system.h"

#include "base/text_case.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "gdi/font_charmap.h"
#include "gdi/font_face.h"

#include FT_TRUETYPE_TABLES_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include "base/cp1252.h"
#include "base/error.h"

namespace gdi {

namespace detail {
// Owns the configuration that the listing, substitution and sorting calls name explicitly, so
// replacing this one pointer in Refresh redirects them together.
struct FontConfig {
  FcConfigPtr config;
};
}  // namespace detail

using namespace detail;

namespace {

// The sizes FreeType and our integer coordinates handle without overflow.
constexpr int kMaxPixels = 16384;
// An unset height asks for the usual 12-point text at 96 dpi.
constexpr int kDefaultEmHeight = 16;
// Synthetic italic slants by 12 degrees.
const double kItalicShear = std::tan(12.0 * 3.14159265358979323846 / 180.0);
// Scaled faces kept for reuse; each holds its glyph caches.
constexpr std::size_t kScaledCacheSize = 64;

// The family fills the high four bits and the pitch the low two, so one of each combines with OR:
// a monospaced face gives 0x30 | 1 = 0x31.
enum : std::uint8_t {
  FF_DONTCARE = 0x00,
  FF_ROMAN = 0x10,
  FF_SWISS = 0x20,
  FF_MODERN = 0x30,
  FF_SCRIPT = 0x40,
  FF_DECORATIVE = 0x50,
  FIXED_PITCH = 1,
  VARIABLE_PITCH = 2,
};

// A name table string as Windows-1252; characters the code page lacks become '?', so such a
// name can never match a face name typed in a document.
std::string NameToCp1252(const FT_SfntName& name) {
  std::string out;
  if (name.platform_id == TT_PLATFORM_MICROSOFT || name.platform_id == TT_PLATFORM_APPLE_UNICODE) {
    // These platforms store big-endian 16-bit units, so the bytes 00 41 give 0x0041, "A". An odd
    // last byte is dropped by the bound i + 1.
    for (FT_UInt i = 0; i + 1 < name.string_len; i += 2) {
      char32_t code = static_cast<char32_t>(name.string[i] << 8 | name.string[i + 1]);
      auto byte = lwhirl::UnicodeToCp1252(code);
      out.push_back(byte ? static_cast<char>(*byte) : '?');
    }
  } else {
    // Single-byte Macintosh text agrees with Windows-1252 only below 0x80, so the upper half is
    // replaced rather than misread.
    for (FT_UInt i = 0; i < name.string_len; ++i) {
      unsigned char c = name.string[i];
      out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    }
  }
  return out;
}

// The Windows English entry of a name ID, else any Windows entry, else the Macintosh one.
std::string ReadName(FT_Face face, FT_UShort nameId) {
  int bestRank = -1;
  std::string best;
  FT_UInt count = FT_Get_Sfnt_Name_Count(face);
  for (FT_UInt i = 0; i < count; ++i) {
    FT_SfntName name;
    if (FT_Get_Sfnt_Name(face, i, &name) != 0 || name.name_id != nameId) continue;
    int rank = -1;
    if (name.platform_id == TT_PLATFORM_MICROSOFT)
      rank = name.language_id == 0x409 ? 3 : 2;
    else if (name.platform_id == TT_PLATFORM_MACINTOSH && name.encoding_id == TT_MAC_ID_ROMAN)
      rank = name.language_id == TT_MAC_LANGID_ENGLISH ? 1 : 0;
    // The strict comparison keeps the first entry among equals, and entries of rank -1 never
    // replace anything. A face without a usable entry yields an empty string.
    if (rank > bestRank) {
      bestRank = rank;
      best = NameToCp1252(name);
    }
  }
  return best;
}

// With no buffer and a length of zero, FreeType reports only the table's size and reads no data.
// An empty table counts as absent.
bool HasTable(FT_Face face, FT_ULong tag) {
  FT_ULong length = 0;
  return FT_Load_Sfnt_Table(face, tag, 0, nullptr, &length) == 0 && length > 0;
}

bool HasCharmap(FT_Face face, FT_Encoding encoding) {
  for (int i = 0; i < face->num_charmaps; ++i)
    if (face->charmaps[i]->encoding == encoding) return true;
  return false;
}

// The family bits GDI reports: monospaced faces are "modern", the rest follow PANOSE and
// then the IBM family class.
std::uint8_t PitchAndFamily(FT_Face face) {
  auto* post = static_cast<TT_Postscript*>(FT_Get_Sfnt_Table(face, FT_SFNT_POST));
  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  // The post table's flag is preferred to FreeType's own one, which serves only faces without that
  // table.
  bool fixed = post ? post->isFixedPitch != 0 : FT_IS_FIXED_WIDTH(face);
  std::uint8_t family = FF_DONTCARE;
  if (fixed) {
    // A version of 0xFFFF is FreeType's mark for a missing OS/2 table; the family then stays
    // FF_DONTCARE unless the face is monospaced.
    family = FF_MODERN;
  } else if (os2 && os2->version != 0xFFFF) {
    switch (os2->panose[0]) {
      // PANOSE family 2 is Latin text, where serif styles 11 to 13 are sans serifs. Any other
      // style, including "any" (0), counts as roman.
      case 2: family = (os2->panose[1] >= 11 && os2->panose[1] <= 13) ? FF_SWISS : FF_ROMAN; break;
      case 3: family = FF_SCRIPT; break;
      case 4:
      case 5: family = FF_DECORATIVE; break;
      default:
        // Reached when PANOSE says nothing useful, for example when it is all zero. The class is
        // the high byte and the low byte a subclass, so 0x0805 gives 8, FF_SWISS.
        switch (os2->sFamilyClass >> 8) {
          case 1: case 2: case 3: case 4: case 5: case 7: family = FF_ROMAN; break;
          case 8: family = FF_SWISS; break;
          case 10: family = FF_SCRIPT; break;
          case 9: case 12: family = FF_DECORATIVE; break;
          default: break;
        }
    }
  }
  return static_cast<std::uint8_t>(family | (fixed ? FIXED_PITCH : VARIABLE_PITCH));
}

// Font tables are big-endian. There is no range check here, so callers must have made sure that at
// + 1 lies inside the table.
int ReadU16(const std::vector<FT_Byte>& b, std::size_t at) { return b[at] << 8 | b[at + 1]; }
// The narrowing cast restores the sign: 0xFFCE is read as 65486 and becomes -50.
int ReadS16(const std::vector<FT_Byte>& b, std::size_t at) { return static_cast<std::int16_t>(ReadU16(b, at)); }

// The legacy kerning table in its Microsoft layout: horizontal format-0 subtables, whose
// values add up unless a subtable overrides. Lengths are recomputed from the pair counts,
// since large subtables overflow their 16-bit length field.
void ReadKernTable(FT_Face face, std::unordered_map<std::uint32_t, int>& pairs) {
  // Fills pairs in font units and leaves it empty when the table is absent or in another layout.
  // The library lock must be held.
  const FT_ULong tag = FT_MAKE_TAG('k', 'e', 'r', 'n');
  FT_ULong length = 0;
  if (FT_Load_Sfnt_Table(face, tag, 0, nullptr, &length) != 0 || length < 4) return;
  std::vector<FT_Byte> table(length);
  if (FT_Load_Sfnt_Table(face, tag, 0, table.data(), &length) != 0) return;
  if (ReadU16(table, 0) != 0) return;  // the Apple layout is not used by the platform
  int subtables = ReadU16(table, 2);
  std::size_t at = 4;
  // A subtable header takes 6 bytes, so the loop stops at the end of the data even if the header
  // promises more subtables.
  for (int t = 0; t < subtables && at + 6 <= length; ++t) {
    int subLength = ReadU16(table, at + 2);
    int coverage = ReadU16(table, at + 4);
    int format = coverage >> 8;
    // Coverage bit 0 means horizontal, bit 1 minimum values and bit 2 cross-stream; only plain
    // horizontal kerning is taken. Bit 3, tested below, is the override.
    bool usable = (coverage & 1) && !(coverage & 2) && !(coverage & 4) && format == 0;
    // The 14 bytes are the 6-byte header plus the pair count and three search fields. The check
    // also keeps length - first from wrapping below zero.
    if (format == 0 && at + 14 <= length) {
      std::size_t count = static_cast<std::size_t>(ReadU16(table, at + 6));
      std::size_t first = at + 14;
      // Each pair takes 6 bytes. With 10921 pairs a subtable is 65540 bytes long and its length
      // field would read 4, so the count is used, cut to what the table really holds.
      count = std::min(count, (length - first) / 6);
      if (usable) {
        bool override = coverage & 8;
        for (std::size_t i = 0; i < count; ++i) {
          std::size_t p = first + i * 6;
          std::uint32_t key = static_cast<std::uint32_t>(ReadU16(table, p)) << 16 | ReadU16(table, p + 2);
          int value = ReadS16(table, p + 4);
          // A new key starts at zero, so adding also works for the first subtable that mentions a
          // pair.
          if (override)
            pairs[key] = value;
          else
            pairs[key] += value;
        }
      }
      // Steps over the pairs even when the subtable was not usable, so that a later usable one is
      // still found.
      at = first + count * 6;
    } else {
      // A length shorter than the header itself cannot lead to the next subtable, so reading ends
      // and the pairs found so far are kept.
      if (subLength < 6) break;
      at += static_cast<std::size_t>(subLength);
    }
  }
}

// Returns 0 both for a missing charmap and for a missing character, which lets callers chain
// fallbacks. It leaves the chosen charmap selected on the shared face, so the library lock must be
// held.
FT_UInt CharIndex(FT_Face face, FT_Encoding encoding, FT_ULong code) {
  if (FT_Select_Charmap(face, encoding) != 0) return 0;
  return FT_Get_Char_Index(face, code);
}

// Which glyph each 8-bit code reaches in one character set: ANSI (slot 0) through Windows-1252
// and Unicode (a face with only a symbol cmap takes its codes at U+F000); symbol text (slot 1)
// through the symbol cmap, else through the Adobe Symbol encoding by character and then by
// glyph name. Then the kerning pairs whose glyphs both come from 8-bit codes of the set are
// counted, so the kern table must have been read.
void MapCodes(Face& f, int slot) {
  FT_Face face = f.face.get();
  bool unicode = HasCharmap(face, FT_ENCODING_UNICODE);
  bool symbol = HasCharmap(face, FT_ENCODING_MS_SYMBOL);
  for (int c = 0; c < 256; ++c) {
    FT_UInt glyph = 0;
    if (slot == 0) {
      // Goes through Windows-1252 because codes 0x80 to 0x9F differ from Unicode there: 0x80 is
      // the euro sign, U+20AC.
      if (unicode) glyph = CharIndex(face, FT_ENCODING_UNICODE, lwhirl::Cp1252ToUnicode(static_cast<unsigned char>(c)));
      if (!glyph && symbol) glyph = CharIndex(face, FT_ENCODING_MS_SYMBOL, 0xF000 + c);
    } else {
      if (symbol) {
        // Symbol cmaps usually place their codes at U+F000 to U+F0FF, so code 0x61 is tried at
        // 0xF061 first and then as plain 0x61.
        glyph = CharIndex(face, FT_ENCODING_MS_SYMBOL, 0xF000 + c);
        if (!glyph) glyph = CharIndex(face, FT_ENCODING_MS_SYMBOL, c);
      }
      if (!glyph && unicode) {
        if (char32_t u = AdobeSymbolToUnicode(static_cast<unsigned char>(c)))
          glyph = CharIndex(face, FT_ENCODING_UNICODE, u);
      }
      if (!glyph && FT_HAS_GLYPH_NAMES(face)) {
        if (const char* name = AdobeSymbolGlyphName(static_cast<unsigned char>(c)))
          glyph = FT_Get_Name_Index(face, const_cast<FT_String*>(name));
      }
    }
    f.glyphs[slot][c] = glyph;
  }
  // The lookups above may have left the symbol charmap selected; the face is handed back with its
  // Unicode one.
  if (unicode) FT_Select_Charmap(face, FT_ENCODING_UNICODE);

  int pairs = 0;
  const auto& glyphs = f.glyphs[slot];
  // Without kerning data the 65536 lookups are skipped and the count stays zero.
  if (!f.kern.empty())
    for (int a = 0; a < 256; ++a) {
      if (!glyphs[a]) continue;
      for (int b = 0; b < 256; ++b) {
        // Counts pairs of codes, not of glyphs: if two codes share a glyph, a kerning pair with
        // that glyph is counted once for each of them.
        if (glyphs[b] && f.kern.count(static_cast<std::uint32_t>(glyphs[a]) << 16 | glyphs[b])) ++pairs;
      }
    }
  f.kernPairsReached[slot] = pairs;
  // Must stay last: the release store publishes the glyphs and the pair count to threads that read
  // them without the lock after seeing the flag.
  f.mapped[slot].store(true, std::memory_order_release);
}

// A character set is mapped when a font first asks for it: the symbol set, mapped partly by
// glyph names, costs about as much as opening the face, and most text never needs it.
void EnsureMapped(Face& f, int slot) {
  // The acquire load pairs with the release store in MapCodes and makes the usual case lock-free.
  // The second test, under the lock, stops two threads from mapping the same set; the caller must
  // not already hold the lock.
  if (f.mapped[slot].load(std::memory_order_acquire)) return;
  std::lock_guard lock(f.library->mutex);
  if (!f.mapped[slot].load(std::memory_order_relaxed)) MapCodes(f, slot);
}

// Fills the face's measures in font units, with a fallback for each missing or unusable value.
// CreateFont divides by the em, the cell and the average width, so these must come out positive.
void ReadMetrics(Face& f) {
  FT_Face face = f.face.get();
  f.unitsPerEm = face->units_per_EM > 0 ? face->units_per_EM : 2048;
  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
  auto* post = static_cast<TT_Postscript*>(FT_Get_Sfnt_Table(face, FT_SFNT_POST));
  auto* head = static_cast<TT_Header*>(FT_Get_Sfnt_Table(face, FT_SFNT_HEAD));
  if (hhea) {
    f.hheaAscent = hhea->Ascender;
    f.hheaDescent = hhea->Descender;
    f.hheaLineGap = hhea->Line_Gap;
  } else {
    f.hheaAscent = face->ascender;
    f.hheaDescent = face->descender;
  }
  bool haveOs2 = os2 && os2->version != 0xFFFF;
  if (haveOs2 && os2->usWinAscent + os2->usWinDescent > 0) {
    f.winAscent = os2->usWinAscent;
    f.winDescent = os2->usWinDescent;
  } else {
    f.winAscent = std::max(0, f.hheaAscent);
    // The descender is negative below the baseline while winDescent counts downwards, hence the
    // sign change; a descender above the baseline gives 0.
    f.winDescent = std::max(0, -f.hheaDescent);
  }
  if (f.winAscent + f.winDescent <= 0) {
    // With neither source usable the cell is about one em, split four to one: 2048 units give 1638
    // and 409.
    f.winAscent = f.unitsPerEm * 4 / 5;
    f.winDescent = f.unitsPerEm / 5;
  }
  f.avgCharWidth = haveOs2 && os2->xAvgCharWidth > 0 ? os2->xAvgCharWidth : f.unitsPerEm / 2;
  f.underlineThickness = post && post->underlineThickness > 0 ? post->underlineThickness : f.unitsPerEm / 20;
  // The position is believed only together with a positive thickness. The fallback is negative
  // because font units run upwards: -204 for an em of 2048.
  f.underlinePosition = post && post->underlineThickness > 0 ? post->underlinePosition : -f.unitsPerEm / 10;
  f.strikeoutSize = haveOs2 && os2->yStrikeoutSize > 0 ? os2->yStrikeoutSize : f.underlineThickness;
  f.strikeoutPosition = haveOs2 && os2->yStrikeoutSize > 0 ? os2->yStrikeoutPosition : f.unitsPerEm / 4;
  f.maxWidthUnits = head ? head->xMax - head->xMin : f.unitsPerEm;
}

// How the face's outer contours run, from the first glyph with contours among a few
// plain ones. Converted CFF faces do not always keep the PostScript direction.
bool OuterContoursCounterClockwise(Face& f) {
  // Runs inside OpenFace with the library lock held, so it calls MapCodes directly; EnsureMapped
  // would lock again and deadlock.
  FT_Face face = f.face.get();
  for (int slot = 0; slot < 2; ++slot) {
    if (!f.mapped[slot]) MapCodes(f, slot);  // the symbol set only for a face without these letters
    for (char c : std::string_view("HOo0AI\xA9")) {
      FT_UInt glyph = f.glyphs[slot][static_cast<unsigned char>(c)];
      // Unscaled loading is needed because no pixel size has been set on the face yet.
      if (!glyph || FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE) != 0) continue;
      if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE || face->glyph->outline.n_contours == 0) continue;
      // FreeType's y runs up, so its clockwise ("TrueType") is clockwise on the screen too.
      return FT_Outline_Get_Orientation(&face->glyph->outline) == FT_ORIENTATION_POSTSCRIPT;
    }
  }
  // With no glyph to judge by, the usual convention decides: TrueType outer contours run
  // clockwise, PostScript ones counter-clockwise.
  return !f.trueTypeOutlines;
}

// Style choice inside the legacy family: the exact bold and italic match first, italic
// mattering more, and among equals the weight nearest to the regular or bold weight.
const FaceInfo& PickFace(const std::vector<FaceInfo>& faces, bool bold, bool italic) {
  // The list must not be empty, and the result refers into it, so it must outlive the result.
  const FaceInfo* best = &faces.front();
  int bestScore = std::numeric_limits<int>::max();
  for (const FaceInfo& face : faces) {
    // Asking for bold italic from regular, bold and italic faces scores 6300, 4000 and 2300
    // (weights 400, 700, 400), so the italic wins and CreateFont adds the bold. A tie keeps the
    // earlier face.
    int score = (face.italic != italic ? 4000 : 0) + (face.bold != bold ? 2000 : 0) +
                std::abs(face.weightClass - (bold ? 700 : 400));
    if (score < bestScore) {
      bestScore = score;
      best = &face;
    }
  }
  return *best;
}

// The face files of a fontconfig result in its order, each once; the named instances of
// variable fonts are left out, their default instance stands for them.
std::vector<std::pair<std::string, int>> FaceFiles(const FcFontSet* set) {
  std::vector<std::pair<std::string, int>> files;
  std::set<std::pair<std::string, int>> seen;
  for (int i = 0; set && i < set->nfont; ++i) {
    FcChar8* file = nullptr;
    int index = 0;
    // The string belongs to the pattern and is copied into the key. A pattern without an index
    // keeps 0, the first face of the file.
    if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
    FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
    // The upper 16 bits of a fontconfig index number the named instances, so anything from 0x10000
    // up is one of them.
    if (index >= 0x10000) continue;
    std::pair<std::string, int> key{reinterpret_cast<const char*>(file), index};
    if (seen.insert(key).second) files.push_back(std::move(key));
  }
  return files;
}

// A fixed order by file and index keeps PickFace's ties independent of the order in which
// fontconfig lists the files.
void SortFaces(std::vector<FaceInfo>& faces) {
  std::sort(faces.begin(), faces.end(),
            [](const FaceInfo& a, const FaceInfo& b) { return std::tie(a.file, a.index) < std::tie(b.file, b.index); });
}

}  // namespace

const std::vector<FontAlias>& FontAliases() {
  static const std::vector<FontAlias> aliases = {
      {"Arial", "Liberation Sans"},
      {"Times New Roman", "Liberation Serif"},
      {"Courier New", "Liberation Mono"},
      {"Symbol", "Standard Symbols PS"},
  };
  return aliases;
}

FontSystem::FontSystem() : library_(std::make_shared<Library>()), fc_(std::make_unique<FontConfig>()) {
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) != 0) throw lwhirl::Error("The font engine could not be started.");
  // Handed to its owner at once, so the library is released if loading the configuration below
  // throws.
  library_->lib.reset(lib);
  fc_->config.reset(FcInitLoadConfigAndFonts());
  if (!fc_->config) throw lwhirl::Error("The font configuration could not be loaded.");
}

// Defined here because destroying what fc_ holds needs the full type of FontConfig.
FontSystem::~FontSystem() = default;

FontSystem& FontSystem::Instance() {
  static FontSystem instance;
  return instance;
}

// Opens the face just long enough to describe it, and returns nothing for files that are
// unreadable, not scalable or without outlines. It takes the library lock itself, so callers must
// not hold it.
std::optional<FaceInfo> FontSystem::ReadFaceInfo(const std::string& file, int index) {
  std::lock_guard lock(library_->mutex);
  FT_Face raw = nullptr;
  if (FT_New_Face(library_->lib.get(), file.c_str(), index, &raw) != 0) return std::nullopt;
  // Declared after the lock, so on every return the face is closed while the lock is still held.
  FtFacePtr face(raw);
  if (!FT_IS_SFNT(raw) || !FT_IS_SCALABLE(raw)) return std::nullopt;
  if (!HasTable(raw, FT_MAKE_TAG('g', 'l', 'y', 'f')) && !HasTable(raw, FT_MAKE_TAG('C', 'F', 'F', ' ')) &&
      !HasTable(raw, FT_MAKE_TAG('C', 'F', 'F', '2')))
    return std::nullopt;
  FaceInfo info;
  info.file = file;
  info.index = index;
  info.family = ReadName(raw, TT_NAME_ID_FONT_FAMILY);
  if (info.family.empty() && raw->family_name) info.family = raw->family_name;
  if (info.family.empty()) return std::nullopt;
  info.style = ReadName(raw, TT_NAME_ID_FONT_SUBFAMILY);
  info.bold = raw->style_flags & FT_STYLE_FLAG_BOLD;
  info.italic = raw->style_flags & FT_STYLE_FLAG_ITALIC;
  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(raw, FT_SFNT_OS2));
  // A weight class of 0 is treated as unset and replaced by the nominal weight of the style flag.
  info.weightClass = os2 && os2->version != 0xFFFF && os2->usWeightClass ? os2->usWeightClass : (info.bold ? 700 : 400);
  info.symbolCmap = HasCharmap(raw, FT_ENCODING_MS_SYMBOL);
  info.pitchAndFamily = PitchAndFamily(raw);
  return info;
}

// Expects mutex_ to be held. Misses are cached as empty lists too, and the result is a copy that
// stays valid when Refresh clears the cache.
std::vector<FaceInfo> FontSystem::FindFamily(const std::string& name) {
  std::string key = lwhirl::LowerCase(name);
  if (auto it = families_.find(key); it != families_.end()) return it->second;
  std::vector<FaceInfo> faces;
  if (!name.empty()) {
    std::string utf8 = lwhirl::Cp1252ToUtf8(name);
    FcPatternPtr pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(utf8.c_str()));
    FcPatternAddBool(pattern.get(), FC_OUTLINE, FcTrue);
    FcObjectSetPtr objects(FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr));
    FcFontSetPtr set(FcFontList(fc_->config.get(), pattern.get(), objects.get()));
    for (const auto& [file, index] : FaceFiles(set.get())) {
      auto info = ReadFaceInfo(file, index);
      // fontconfig also matches a face by its other family names. Only faces whose legacy family
      // equals the request are kept, so a light weight with a family name of its own does not slip
      // in.
      if (info && lwhirl::EqualsNoCase(info->family, name)) faces.push_back(std::move(*info));
    }
  }
  SortFaces(faces);
  families_[key] = faces;
  return faces;
}

// Follows the same name and alias steps as CreateFont but stops before the substitute, so an empty
// result means the family is not available.
std::vector<FaceInfo> FontSystem::FamilyFaces(std::string_view name) {
  std::lock_guard lock(mutex_);
  std::vector<FaceInfo> faces = FindFamily(std::string(name));
  if (faces.empty()) {
    for (const FontAlias& alias : FontAliases())
      if (lwhirl::EqualsNoCase(alias.windowsName, name)) return FindFamily(alias.target);
  }
  return faces;
}

std::optional<std::string> FontSystem::FallbackFamily(const LogFont& logFont) {
  // Asked again for every character of turned text, so the answer is kept.
  auto key = std::make_pair(lwhirl::LowerCase(logFont.FaceName()), static_cast<int>(logFont.lfPitchAndFamily));
  if (auto it = fallbacks_.find(key); it != fallbacks_.end()) return it->second;
  // The key leaves out weight and italic because SubstituteFamily looks only at the name and the
  // pitch and family bits. A failed search is remembered as well.
  return fallbacks_[key] = SubstituteFamily(logFont);
}

std::optional<std::string> FontSystem::SubstituteFamily(const LogFont& logFont) {
  FcPatternPtr pattern(FcPatternCreate());
  std::string name = lwhirl::Cp1252ToUtf8(logFont.FaceName());
  if (!name.empty()) FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
  const char* generic = nullptr;
  // The generic family follows the requested name as a weaker wish. The pitch counts only when no
  // known family is set: 0x01 asks for monospace, while 0x21 asks for sans-serif.
  switch (logFont.lfPitchAndFamily & 0xF0) {
    case FF_ROMAN: generic = "serif"; break;
    case FF_SWISS: generic = "sans-serif"; break;
    case FF_MODERN: generic = "monospace"; break;
    case FF_SCRIPT: generic = "cursive"; break;
    case FF_DECORATIVE: generic = "fantasy"; break;
    default:
      if ((logFont.lfPitchAndFamily & 3) == FIXED_PITCH) generic = "monospace";
  }
  if (generic) FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(generic));
  FcPatternAddBool(pattern.get(), FC_OUTLINE, FcTrue);
  FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
  // Both substitution steps have to come before FcFontSort, which expects a completed pattern.
  FcConfigSubstitute(fc_->config.get(), pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  FcFontSetPtr sorted(FcFontSort(fc_->config.get(), pattern.get(), FcFalse, nullptr, &result));
  for (const auto& [file, index] : FaceFiles(sorted.get())) {
    auto info = ReadFaceInfo(file, index);
    // Only the family name is returned and CreateFont looks it up again, so a candidate that
    // FindFamily cannot find under that name is passed over.
    if (info && !FindFamily(info->family).empty()) return info->family;
  }
  return std::nullopt;
}

// Expects mutex_ to be held. An opened face stays in faces_, so fonts of different sizes share one
// FT_Face and its tables.
std::shared_ptr<Face> FontSystem::OpenFace(const FaceInfo& info) {
  auto key = std::make_pair(info.file, info.index);
  if (auto it = faces_.find(key); it != faces_.end()) return it->second;
  std::lock_guard lock(library_->mutex);
  FT_Face raw = nullptr;
  if (FT_New_Face(library_->lib.get(), info.file.c_str(), info.index, &raw) != 0)
    throw lwhirl::Error("The font file \"" + lwhirl::Cp1252ToUtf8(info.file) + "\" could not be opened.");
  auto face = std::make_shared<Face>();
  face->library = library_;
  face->face.reset(raw);
  face->info = info;
  face->trueTypeOutlines = HasTable(raw, FT_MAKE_TAG('g', 'l', 'y', 'f'));
  ReadMetrics(*face);
  ReadKernTable(raw, face->kern);
  // The order matters: counting kerning pairs needs the kern table, and the contour test needs the
  // ANSI glyphs and trueTypeOutlines.
  MapCodes(*face, 0);
  face->counterClockwise = OuterContoursCounterClockwise(*face);
  faces_[key] = face;
  return face;
}

std::shared_ptr<ScaledFace> FontSystem::Scale(const std::shared_ptr<Face>& face, int ppem, double xScale, int boldPx,
                                              bool italic) {
  for (auto& s : scaled_) {
    // Comparing xScale exactly is enough, since equal requests repeat the same calculation. The
    // slant has a single strength, so only its presence is compared.
    if (s->face == face && s->ppem == ppem && s->xScale == xScale && s->boldPx == boldPx && (s->shear != 0) == italic)
      return s;
  }
  auto scaled = std::make_shared<ScaledFace>();
  scaled->face = face;
  scaled->ppem = ppem;
  scaled->xScale = xScale;
  scaled->boldPx = boldPx;
  scaled->shear = italic ? kItalicShear : 0.0;
  {
    std::lock_guard lock(library_->mutex);
    FT_Size size = nullptr;
    if (FT_New_Size(face->face.get(), &size) != 0) throw lwhirl::Error("The font size could not be set.");
    scaled->size.reset(size);
    // FT_Set_Pixel_Sizes changes the active size of the face; without this call it would resize
    // another ScaledFace sharing that face.
    FT_Activate_Size(size);
    if (FT_Set_Pixel_Sizes(face->face.get(), static_cast<FT_UInt>(ppem), static_cast<FT_UInt>(ppem)) != 0)
      throw lwhirl::Error("The font size could not be set.");
  }
  // Drops the entry made first, whether or not it was used lately. Fonts still using it hold it
  // shared, so only its reuse ends.
  if (scaled_.size() >= kScaledCacheSize) scaled_.erase(scaled_.begin());
  scaled_.push_back(scaled);
  return scaled;
}

std::shared_ptr<const Font> FontSystem::CreateFont(const LogFont& logFont) {
  std::lock_guard lock(mutex_);
  const std::string requested = logFont.FaceName();
  std::vector<FaceInfo> faces = FindFamily(requested);
  bool substitute = false;
  if (faces.empty()) {
    for (const FontAlias& alias : FontAliases()) {
      if (lwhirl::EqualsNoCase(alias.windowsName, requested)) {
        faces = FindFamily(alias.target);
        break;
      }
    }
  }
  if (faces.empty()) {
    substitute = true;
    if (auto family = FallbackFamily(logFont)) faces = FindFamily(*family);
  }
  if (faces.empty()) throw lwhirl::Error("No scalable font is installed.");

  // Weights from 600 count as bold, so a semi-bold request picks or synthesises a bold face.
  const bool wantBold = logFont.lfWeight >= 600;
  const bool wantItalic = logFont.lfItalic != 0;
  std::shared_ptr<Face> face = OpenFace(PickFace(faces, wantBold, wantItalic));

  // Cell height over the Windows ascent and descent, em height when negative.
  const int cellUnits = face->winAscent + face->winDescent;
  const int upem = face->unitsPerEm;
  // Widened so that negating the most negative height cannot overflow.
  long long height = logFont.lfHeight;
  int ppem;
  if (height > 0)
    ppem = static_cast<int>(std::lround(static_cast<double>(upem) * std::min<long long>(height, kMaxPixels) / cellUnits));
  else if (height < 0)
    ppem = static_cast<int>(std::min<long long>(-height, kMaxPixels));
  else
    ppem = kDefaultEmHeight;
  // A very small height can round to an em of 0, and a cell smaller than the em can push the
  // result above the limit.
  ppem = std::clamp(ppem, 1, kMaxPixels);
  // Rounds ascent and descent separately, as the metrics below do. With 1854 and 434 units in an
  // em of 2048, height 8 first gives em 7 and a cell of 6 + 1 = 7; the loop raises the em to 8 and
  // the cell becomes 7 + 2 = 9.
  auto cellAt = [&](int em) {
    return std::lround(static_cast<double>(face->winAscent) * em / upem) +
           std::lround(static_cast<double>(face->winDescent) * em / upem);
  };
  // The cell is never lower than asked: rounding may have taken the em a pixel too small.
  if (height > 0) {
    while (ppem < kMaxPixels && cellAt(ppem) < std::min<long long>(height, kMaxPixels)) ++ppem;
  }
  const double scale = static_cast<double>(ppem) / upem;

  double xScale = 1.0;
  if (logFont.lfWidth != 0) {
    long long width = std::min<long long>(std::llabs(static_cast<long long>(logFont.lfWidth)), kMaxPixels);
    // The stretch is the wanted width over the natural average width: with 1024 of 2048 units at
    // 20 pixels per em the average is 10 pixels, so lfWidth 5 or -5 gives 0.5.
    xScale = std::clamp(static_cast<double>(width) / (face->avgCharWidth * scale), 1.0 / 4096, 256.0);
  }
  // The added strength grows with the size but is at least one pixel: 1 at 16 pixels per em, 2 at
  // 48. A face that is already bold gets none.
  const int boldPx = wantBold && !face->info.bold ? std::max(1, static_cast<int>(std::lround(ppem / 24.0))) : 0;
  const bool synthItalic = wantItalic && !face->info.italic;

  // The constructor is private and open to FontSystem as a friend, which std::make_shared is not.
  auto font = std::shared_ptr<Font>(new Font());
  font->log_ = logFont;
  font->requested_ = requested;
  font->substitute_ = substitute;
  if (substitute) {
    font->note_ = requested.empty() ? "No font named, using \xBB" + face->info.family + "\xAB."
                                    : "Font \xBB" + requested + "\xAB not found, using \xBB" + face->info.family +
                                          "\xAB instead.";
  }
  // The remainder keeps the sign of the dividend, so a turn is added before the second one: -900
  // becomes 2700, and 4500 becomes 900.
  font->escapement_ = ((logFont.lfEscapement % 3600) + 3600) % 3600;
  font->charsetSlot_ = logFont.lfCharSet == SYMBOL_CHARSET ? 1 : 0;
  // Must happen before the font is handed out, because its users read the glyph table without the
  // lock. OpenFace has already released the lock by now.
  EnsureMapped(*face, font->charsetSlot_);
  font->scaled_ = Scale(face, ppem, xScale, boldPx, synthItalic);

  TextMetric& tm = font->metrics_;
  auto px = [scale](double units) { return static_cast<int>(std::lround(units * scale)); };
  tm.tmAscent = px(face->winAscent);
  tm.tmDescent = px(face->winDescent);
  tm.tmHeight = tm.tmAscent + tm.tmDescent;
  tm.tmInternalLeading = tm.tmHeight - ppem;
  const int hheaTotal = face->hheaAscent - face->hheaDescent;
  // Only the part of the line gap that the Windows cell does not already cover remains. With a
  // cell and an hhea height of 2288 units each and a gap of 67, 16 pixels per em give 0.52,
  // rounded to 1.
  tm.tmExternalLeading = std::max(0, px(face->hheaLineGap - (cellUnits - hheaTotal)));
  tm.tmAveCharWidth = std::max(1, static_cast<int>(std::lround(face->avgCharWidth * scale * xScale)));
  tm.tmMaxCharWidth = std::max(1, static_cast<int>(std::lround(face->maxWidthUnits * scale * xScale)));
  // Synthetic bold reports the bold weight, while a real face reports its own, which may differ
  // from the weight asked for.
  tm.tmWeight = boldPx ? FW_BOLD : face->info.weightClass;
  // Reports the request, not the slant of the chosen face.
  tm.tmItalic = wantItalic ? 1 : 0;
  tm.tmUnderlined = logFont.lfUnderline ? 1 : 0;
  tm.tmStruckOut = logFont.lfStrikeOut ? 1 : 0;
  // The text-metric pitch bit is set for proportional faces.
  const bool fixed = (face->info.pitchAndFamily & 3) == FIXED_PITCH;
  // Bit 1 marks a vector font and bit 2 TrueType outlines, so a proportional sans serif with glyf
  // outlines reports 0x20 | 1 | 2 | 4 = 0x27.
  tm.tmPitchAndFamily = static_cast<std::uint8_t>((face->info.pitchAndFamily & 0xF0) | (fixed ? 0 : 1) | 2 |
                                                  (face->trueTypeOutlines ? 4 : 0));
  tm.tmCharSet = font->charsetSlot_ ? SYMBOL_CHARSET : ANSI_CHARSET;

  // Strokes centred on the positions the font gives, at least one pixel thick.
  font->underlineThickness_ = std::max(1, px(face->underlineThickness));
  // Font units run up and the result runs down, so the sign flips: position -217 and thickness 150
  // give 142 units, 1 pixel below the baseline at 16 pixels per em.
  font->underlineTop_ = px(-face->underlinePosition - face->underlineThickness / 2.0);
  font->strikeoutThickness_ = std::max(1, px(face->strikeoutSize));
  font->strikeoutTop_ = px(-face->strikeoutPosition - face->strikeoutSize / 2.0);
  return font;
}

bool FontSystem::Refresh() {
  std::lock_guard lock(mutex_);
  if (FcConfigUptoDate(fc_->config.get())) return false;
  FcConfig* fresh = FcInitLoadConfigAndFonts();
  // If loading fails, the old configuration and the caches built from it stay in use together.
  if (!fresh) return false;
  fc_->config.reset(fresh);
  // Only the lookups by name are dropped. Opened and scaled faces stay, so existing fonts are not
  // affected.
  families_.clear();
  fallbacks_.clear();
  list_.reset();
  return true;
}

// The first call opens each listed face file to read its names, which is slow; the result is kept
// until Refresh finds a changed configuration.
std::vector<FontFamily> FontSystem::Families() {
  std::lock_guard lock(mutex_);
  if (list_) return *list_;
  FcPatternPtr pattern(FcPatternCreate());
  FcPatternAddBool(pattern.get(), FC_OUTLINE, FcTrue);
  FcObjectSetPtr objects(FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr));
  FcFontSetPtr set(FcFontList(fc_->config.get(), pattern.get(), objects.get()));
  std::map<std::string, std::vector<FaceInfo>> byFamily;
  for (const auto& [file, index] : FaceFiles(set.get())) {
    if (auto info = ReadFaceInfo(file, index))
      byFamily[lwhirl::LowerCase(info->family)].push_back(std::move(*info));
  }

  std::vector<FontFamily> list;
  auto entryFor = [](const std::vector<FaceInfo>& faces) {
    const FaceInfo& regular = PickFace(faces, false, false);
    FontFamily entry;
    entry.name = regular.family;
    entry.pitchAndFamily = regular.pitchAndFamily;
    // One face with a symbol cmap is enough to list the whole family under the symbol character
    // set.
    for (const FaceInfo& f : faces)
      if (f.symbolCmap) entry.charSet = SYMBOL_CHARSET;
    return entry;
  };
  for (auto& [key, faces] : byFamily) {
    SortFaces(faces);
    // Stored under the same lower-case key that FindFamily uses, so a later lookup of a listed
    // family needs no new search.
    families_[key] = faces;
    list.push_back(entryFor(faces));
  }
  for (const FontAlias& alias : FontAliases()) {
    auto target = byFamily.find(lwhirl::LowerCase(alias.target));
    // An alias is listed only if its target is installed and the font it replaces is not, which
    // matches how CreateFont resolves the name.
    if (target == byFamily.end() || byFamily.count(lwhirl::LowerCase(alias.windowsName))) continue;
    FontFamily entry = entryFor(target->second);
    // Has to precede the next line, which overwrites the name of the real family.
    entry.aliasOf = entry.name;
    entry.name = alias.windowsName;
    // The Windows font it stands for is a symbol font.
    if (lwhirl::EqualsNoCase(alias.windowsName, "Symbol")) entry.charSet = SYMBOL_CHARSET;
    list.push_back(std::move(entry));
  }
  std::sort(list.begin(), list.end(), [](const FontFamily& a, const FontFamily& b) {
    std::string la = lwhirl::LowerCase(a.name), lb = lwhirl::LowerCase(b.name);
    // Names that differ only in case fall back to an exact comparison, which keeps the order well
    // defined.
    return la != lb ? la < lb : a.name < b.name;
  });
  list_ = list;
  return list;
}

}  // namespace gdi
