#pragma once
// The logo resource: a u32 unpacked size, then a zlib stream of a complete bitmap file.
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace upak {

constexpr std::size_t kMaxLogoSize = 1048576;

struct Logo {
  std::vector<unsigned char> File;  // the whole bitmap file
  std::size_t InfoOffset = 14;      // the bitmap info header and colour table
  std::size_t BitsOffset = 0;       // the pixel bits
};

// Nothing when the resource states too much, the stream is broken or yields another size,
// or the result is not a bitmap file whose parts lie inside it.
std::optional<Logo> LoadLogo(std::span<const unsigned char> resource);

}  // namespace upak
