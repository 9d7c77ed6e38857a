#pragma once
// Containers spoilt in every way the stub must survive, each with the error code it ends in.
#include <cstdint>
#include <string>
#include <vector>

namespace upak_test {

struct BrokenContainer {
  std::string Name;
  std::string Tail;  // what follows the stub's bytes
  int Code;          // 2: no error text yet, 1: the rest of the parse, 8: the unpacking
};
std::vector<BrokenContainer> BrokenContainers();

std::string U32Bytes(std::uint32_t value);
std::string BlockOf(const std::string& data, bool deflate);

}  // namespace upak_test
