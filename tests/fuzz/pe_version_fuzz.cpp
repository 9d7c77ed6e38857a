// The product version from a program's version resource, as upak reads it from msi.dll.
#include <cstdint>
#include <span>

#include "pe_version.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  upak::ReadProductVersion(std::span<const unsigned char>(data, size));
  return 0;
}
