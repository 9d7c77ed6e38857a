#pragma once
// The logical font record in its 8-bit-character form, laid out byte for byte as documents
// store it: five int32, eight uint8 and a 32-byte face name, 60 bytes in all.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace gdi {

constexpr int LF_FACESIZE = 32;

enum : std::uint8_t {
  ANSI_CHARSET = 0,
  SYMBOL_CHARSET = 2,
};

enum : std::int32_t {
  FW_NORMAL = 400,
  FW_BOLD = 700,
};

struct LogFont {
  std::int32_t lfHeight = 0;
  std::int32_t lfWidth = 0;
  std::int32_t lfEscapement = 0;
  std::int32_t lfOrientation = 0;
  std::int32_t lfWeight = 0;
  std::uint8_t lfItalic = 0;
  std::uint8_t lfUnderline = 0;
  std::uint8_t lfStrikeOut = 0;
  std::uint8_t lfCharSet = 0;
  std::uint8_t lfOutPrecision = 0;
  std::uint8_t lfClipPrecision = 0;
  std::uint8_t lfQuality = 0;
  std::uint8_t lfPitchAndFamily = 0;
  char lfFaceName[LF_FACESIZE] = {};

  // The face name up to its first zero (a full field without a zero gives all 32 bytes).
  std::string FaceName() const { return std::string(lfFaceName, strnlen(lfFaceName, LF_FACESIZE)); }
  // Stores at most 31 characters, always zero-terminated.
  void SetFaceName(std::string_view name) {
    std::memset(lfFaceName, 0, sizeof lfFaceName);
    std::memcpy(lfFaceName, name.data(), name.size() < LF_FACESIZE - 1 ? name.size() : LF_FACESIZE - 1);
  }
};
static_assert(sizeof(LogFont) == 60, "LogFont must match the stored 60-byte layout");

}  // namespace gdi
