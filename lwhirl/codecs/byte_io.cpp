/*
 * Loads a file into memory and reads numbers from byte data in either byte order. Loading reports
 * failure by returning false, while ByteReader throws Error with the text it was given.
 */
#include "codecs/byte_io.h"

#include <cstdio>
#include <memory>

#include "base/error.h"

namespace lwhirl::codecs {

bool PictureSizeAcceptable(long long width, long long height) {
  // The product is tested last, so only sides within the limit are multiplied.
  return width >= 1 && height >= 1 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
         width * height <= kMaxPicturePixels;
}

// A file of exactly limit bytes is accepted. After a false result, out may hold part of the data
// and must not be used.
bool LoadFileBytes(const std::string& path, Bytes& out, std::size_t limit) {
  out.clear();
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, Closer> file(std::fopen(path.c_str(), "rb"));
  if (!file) return false;
  // Read in chunks rather than trusting a size from stat, which may change or be a pipe's.
  constexpr std::size_t kChunk = 1 << 16;
  std::size_t size = 0;
  for (;;) {
    if (size > limit) return false;
    out.resize(size + kChunk);
    std::size_t got = std::fread(out.data() + size, 1, kChunk, file.get());
    size += got;
    // A short read means the end or an error; ferror tells them apart below.
    if (got < kChunk) break;
  }
  if (std::ferror(file.get()) || size > limit) return false;
  out.resize(size);
  return true;
}

void ByteReader::Require(std::uint64_t offset, std::uint64_t count) const {
  if (!Has(offset, count)) Fail();
}

void ByteReader::Fail() const { throw Error(errorText_); }

std::uint16_t ByteReader::U16(std::uint64_t offset) const {
  const std::uint8_t* p = At(offset, 2);
  // The bytes 12 34 read as 0x1234 in big-endian order, else as 0x3412.
  return bigEndian_ ? static_cast<std::uint16_t>(p[0] << 8 | p[1]) : static_cast<std::uint16_t>(p[1] << 8 | p[0]);
}

std::uint32_t ByteReader::U32(std::uint64_t offset) const {
  const std::uint8_t* p = At(offset, 4);
  if (bigEndian_)
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
  return static_cast<std::uint32_t>(p[3]) << 24 | static_cast<std::uint32_t>(p[2]) << 16 |
         static_cast<std::uint32_t>(p[1]) << 8 | p[0];
}

}  // namespace lwhirl::codecs
