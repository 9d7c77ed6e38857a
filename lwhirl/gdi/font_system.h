#pragma once
// The installed fonts: finds faces by their legacy family name (case-insensitive), maps the
// Windows names that documents carry onto the metric-compatible Debian families, falls back
// through fontconfig, lists the scalable families and caches what it has opened.
// One process-wide instance serves the program; tests may make their own.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gdi/font.h"
#include "gdi/logfont.h"

namespace gdi {

namespace detail {
struct Library;
struct Face;
struct ScaledFace;
struct FontConfig;
}  // namespace detail

// What the face table says about one installed face.
struct FaceInfo {
  std::string file;
  int index = 0;
  std::string family;  // legacy family (name ID 1), Windows-1252
  std::string style;   // subfamily (name ID 2)
  bool bold = false;
  bool italic = false;
  int weightClass = 400;
  bool symbolCmap = false;
  std::uint8_t pitchAndFamily = 0;
};

// One entry of the font list.
struct FontFamily {
  std::string name;  // Windows-1252
  std::uint8_t charSet = ANSI_CHARSET;
  std::uint8_t pitchAndFamily = 0;
  std::string aliasOf;  // the installed family behind a Windows name, else empty
  // The value the font list keeps with each name.
  int Object() const { return charSet + 256 * pitchAndFamily; }
};

// The Windows face name and the family that stands in for it.
struct FontAlias {
  const char* windowsName;
  const char* target;
};
const std::vector<FontAlias>& FontAliases();

class FontSystem {
 public:
  FontSystem();
  ~FontSystem();
  FontSystem(const FontSystem&) = delete;
  FontSystem& operator=(const FontSystem&) = delete;

  static FontSystem& Instance();

  // Never fails while any scalable font is installed: an unknown face falls back (see
  // Font::Note). Throws lwhirl::Error when no scalable font at all can be found.
  std::shared_ptr<const Font> CreateFont(const LogFont& logFont);

  // The scalable outline families, one entry per legacy family, with the Windows names of
  // the alias table whose targets are installed, sorted case-insensitively.
  std::vector<FontFamily> Families();

  // Linux sends no font-change message: the font panel calls this when the window becomes
  // active. Rereads the configuration when fonts were added or removed and forgets the
  // family list and lookups; true when anything changed. Fonts already made stay valid.
  bool Refresh();

  // The faces of a legacy family, or of the alias target for a Windows name; empty when
  // neither is installed.
  std::vector<FaceInfo> FamilyFaces(std::string_view name);

 private:
  std::vector<FaceInfo> FindFamily(const std::string& name);
  std::optional<FaceInfo> ReadFaceInfo(const std::string& file, int index);
  std::shared_ptr<detail::Face> OpenFace(const FaceInfo& info);
  std::shared_ptr<detail::ScaledFace> Scale(const std::shared_ptr<detail::Face>& face, int ppem, double xScale,
                                            int boldPx, bool italic);
  std::optional<std::string> FallbackFamily(const LogFont& logFont);
  std::optional<std::string> SubstituteFamily(const LogFont& logFont);

  std::shared_ptr<detail::Library> library_;
  std::unique_ptr<detail::FontConfig> fc_;
  std::mutex mutex_;
  std::map<std::string, std::vector<FaceInfo>> families_;  // by lower-case name
  std::map<std::pair<std::string, int>, std::shared_ptr<detail::Face>> faces_;
  std::map<std::pair<std::string, int>, std::optional<std::string>> fallbacks_;  // by name and pitch
  std::vector<std::shared_ptr<detail::ScaledFace>> scaled_;
  std::optional<std::vector<FontFamily>> list_;
};

}  // namespace gdi
