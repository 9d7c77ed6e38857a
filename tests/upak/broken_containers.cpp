/*
 * Builds a table of container tails, each spoilt in one place and paired with the exit code
 * expected for it. A valid header and a valid first block are made once, and the cases cut, patch
 * or extend copies of them. Damage in the header gives code 1 or 2, damage from the block count
 * onwards gives 8.
 */
#include "broken_containers.h"

#include <span>

#include "container.h"
#include "test_support.h"

namespace upak_test {

std::string U32Bytes(std::uint32_t value) {
  std::string out;
  upak::AppendU32(out, value);
  return out;
}

std::string BlockOf(const std::string& data, bool deflate) {
  std::span<const unsigned char> bytes(reinterpret_cast<const unsigned char*>(data.data()), data.size());
  return deflate ? upak::DeflatedBlock(bytes) : upak::StoredBlock(bytes);
}

std::vector<BrokenContainer> BrokenContainers() {
  const std::string header = upak::SerialiseHeader(upak::DefaultTexts());
  // A good first block, so that a half-written package would exist when the second fails.
  const std::string start = header + U32Bytes(3) + BlockOf(TextBytes(upak::kMaxBlock), true);
  const std::string deflated = BlockOf(TextBytes(1000), true);
  // The block is taken by value, so the good one stays intact for the next case. Offset 1 skips
  // the type byte and lands on the unpacked length.
  auto patched = [](std::string block, std::size_t at, std::uint32_t value) {
    return block.replace(at, 4, U32Bytes(value));
  };
  std::string badAdler = deflated;
  // A zlib stream ends in its checksum, so one flipped bit there leaves the data readable but the
  // check failing.
  badAdler.back() ^= 0x01;
  // The title and the error text each end in a zero byte; this is the position just behind the
  // second.
  const std::size_t errorTextEnd = header.find('\0', header.find('\0') + 1) + 1;
  return {
      {"marker only once", "", 2},
      {"cut in the title", header.substr(0, 10), 2},
      {"cut behind the error text", header.substr(0, errorTextEnd), 1},
      {"version of one byte",
       header.substr(0, errorTextEnd) + std::string("\0\x02\0Q\0U\0D\0\0", 10) + U32Bytes(0) + '\0', 1},
      {"cut in the block count", header + "\x01\x00", 8},
      {"cut in a block", start + BlockOf("0123456789", false).substr(0, 8), 8},
      {"no end mark", start + BlockOf("tail", false), 8},
      {"unknown block type", start + "\x07" + U32Bytes(4) + "abcd" + '\0', 8},
      {"stored length over 64 KB", start + BlockOf(std::string(65537, 'x'), false) + '\0', 8},
      {"stored length of 4 GB", start + "\x01" + U32Bytes(0xFFFFFFFF) + "abc" + '\0', 8},
      {"packed length over the limit",
       start + "\x02" + U32Bytes(100) + U32Bytes(72090) + std::string(72090, 'x') + '\0', 8},
      {"unpacked length over 64 KB", start + patched(deflated, 1, 65537) + '\0', 8},
      {"stream larger than stated", start + patched(deflated, 1, 999) + '\0', 8},
      {"bad zlib stream", start + "\x02" + U32Bytes(100) + U32Bytes(10) + "not a zlib" + '\0', 8},
      {"bad Adler-32", start + badAdler + '\0', 8},
  };
}

}  // namespace upak_test
