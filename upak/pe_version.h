#pragma once
// The product version in the version resource of a PE file (an .exe or .dll), read with our
// own parser: the Windows Installer on this system is a Wine installation, not a library.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace upak {

struct ProductVersion {
  int Major = 0;
  int Minor = 0;
};

// Nothing when the bytes are not a PE file or carry no readable version resource.
std::optional<ProductVersion> ReadProductVersion(std::span<const unsigned char> image);
std::optional<ProductVersion> ReadProductVersionFile(const std::string& path);

}  // namespace upak
