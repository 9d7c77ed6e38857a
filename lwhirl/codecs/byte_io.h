#pragma once
// Small helpers shared by the picture codecs: bounds-checked reading of little- and
// big-endian values from a file held in memory, appending values to an output buffer,
// loading a whole file, and the size limit every decoder applies before it allocates.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace lwhirl::codecs {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

// Decoded pictures are refused beyond this many pixels, so a hostile header cannot make a
// reader allocate gigabytes (8192 x 8192, 192 MB at 24 bits).
inline constexpr long long kMaxPicturePixels = 1LL << 26;
// Nor beyond this many pixels a side, which keeps every row size well inside an int.
inline constexpr long long kMaxPictureSide = 1LL << 20;
// Files larger than this are not read into memory.
inline constexpr std::size_t kMaxPictureFileBytes = std::size_t{1} << 30;

// True when width x height is a picture size the decoders accept (both at least 1).
bool PictureSizeAcceptable(long long width, long long height);

// Reads the whole file; false when it cannot be opened or read, or exceeds `limit`.
bool LoadFileBytes(const std::string& path, Bytes& out, std::size_t limit = kMaxPictureFileBytes);

// Reads values at absolute offsets; every read is checked against the data's size and a
// read past the end throws lwhirl::Error with the text given at construction.
class ByteReader {
 public:
  ByteReader(ByteView data, std::string errorText, bool bigEndian = false)
      : data_(data), errorText_(std::move(errorText)), bigEndian_(bigEndian) {}

  std::size_t Size() const { return data_.size(); }
  bool BigEndian() const { return bigEndian_; }
  void SetBigEndian(bool big) { bigEndian_ = big; }
  // True when `count` bytes starting at `offset` lie inside the data (overflow-safe).
  bool Has(std::uint64_t offset, std::uint64_t count) const {
    return offset <= data_.size() && count <= data_.size() - offset;
  }
  // Throws unless Has(offset, count).
  void Require(std::uint64_t offset, std::uint64_t count) const;
  const std::uint8_t* At(std::uint64_t offset, std::uint64_t count) const {
    Require(offset, count);
    return data_.data() + offset;
  }

  std::uint8_t U8(std::uint64_t offset) const { return *At(offset, 1); }
  std::uint16_t U16(std::uint64_t offset) const;
  std::uint32_t U32(std::uint64_t offset) const;
  std::int32_t I32(std::uint64_t offset) const { return static_cast<std::int32_t>(U32(offset)); }
  [[noreturn]] void Fail() const;

 private:
  ByteView data_;
  std::string errorText_;
  bool bigEndian_;
};

inline void PutU8(Bytes& out, unsigned value) { out.push_back(static_cast<std::uint8_t>(value)); }
inline void PutU16(Bytes& out, unsigned value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}
inline void PutU32(Bytes& out, std::uint32_t value) {
  PutU16(out, value & 0xFFFF);
  PutU16(out, value >> 16);
}
// Overwrites a little-endian 32-bit value at `offset` (used for fields patched at the end).
inline void PatchU32(Bytes& out, std::size_t offset, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace lwhirl::codecs
