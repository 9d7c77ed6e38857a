/*
 * Unpacks the logo resource into a bitmap file in memory and checks its header offsets against the
 * stated size before handing it out.
 */
#include "logo.h"

#include <zlib.h>

namespace upak {

namespace {

std::size_t U32At(const unsigned char* p) {
  return static_cast<std::size_t>(p[0]) | static_cast<std::size_t>(p[1]) << 8 |
         static_cast<std::size_t>(p[2]) << 16 | static_cast<std::size_t>(p[3]) << 24;
}

}  // namespace

std::optional<Logo> LoadLogo(std::span<const unsigned char> resource) {
  if (resource.size() < 4) return std::nullopt;
  std::size_t size = U32At(resource.data());
  // 54 bytes are the bitmap file header and the smallest info header accepted, so the fixed
  // offsets read below stay inside the file.
  if (size > kMaxLogoSize || size < 14 + 40) return std::nullopt;
  Logo logo;
  logo.File.resize(size);
  uLongf unpacked = size;
  uLong packed = resource.size() - 4;
  if (uncompress2(logo.File.data(), &unpacked, resource.data() + 4, &packed) != Z_OK || unpacked != size)
    return std::nullopt;
  const unsigned char* f = logo.File.data();
  if (f[0] != 'B' || f[1] != 'M') return std::nullopt;
  logo.BitsOffset = U32At(f + 10);
  std::size_t infoSize = U32At(f + 14);
  if (infoSize < 40 || 14 + infoSize > logo.BitsOffset || logo.BitsOffset >= size) return std::nullopt;
  return logo;
}

}  // namespace upak
