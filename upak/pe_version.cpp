/*
 * Walks the headers of a PE image held in memory to reach its product version. Control runs from
 * the DOS header through the COFF and optional headers to the section table, then down three
 * levels of the resource tree to the fixed block of the version resource. Bytes yields nothing for
 * a read outside the image, and the walk turns that into an empty result. The addresses of the
 * resource tree and of the version data are relative to the loaded image, so RvaToOffset must
 * translate them with the section table, which is therefore read first.
 */
#include "pe_version.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

namespace upak {

namespace {

constexpr std::uint32_t kVersionResourceType = 16;
constexpr std::uint32_t kFixedInfoSignature = 0xFEEF04BD;
constexpr std::uint32_t kSubdirectoryBit = 0x80000000u;
// Files larger than this are not the system's installer library.
constexpr std::size_t kMaxImage = 256u << 20;

// Bounds-checked little-endian reads; every offset comes from the file.
class Bytes {
 public:
  explicit Bytes(std::span<const unsigned char> data) : data_(data) {}
  std::optional<std::uint32_t> U16(std::uint64_t at) const { return Get(at, 2); }
  std::optional<std::uint32_t> U32(std::uint64_t at) const { return Get(at, 4); }
  std::size_t Size() const { return data_.size(); }

 private:
  std::optional<std::uint32_t> Get(std::uint64_t at, int n) const {
    // The subtraction follows the test of `at`, so it cannot wrap, and `at + n` is not formed
    // because it could overflow. In 10 bytes, U32(6) reads the last four and U32(7) gives nothing.
    if (at > data_.size() || data_.size() - at < static_cast<std::uint64_t>(n)) return std::nullopt;
    std::uint32_t v = 0;
    // Starts with the highest byte, so the file bytes 4D 5A become 0x5A4D.
    for (int i = n - 1; i >= 0; --i) v = v << 8 | data_[at + i];
    return v;
  }
  std::span<const unsigned char> data_;
};

struct Section {
  std::uint32_t VirtualAddress, VirtualSize, RawSize, RawOffset;
};

std::optional<std::uint64_t> RvaToOffset(const std::vector<Section>& sections, std::uint32_t rva) {
  for (const Section& s : sections) {
    std::uint64_t span = std::max(s.VirtualSize, s.RawSize);
    if (rva >= s.VirtualAddress && rva - s.VirtualAddress < span) {
      std::uint64_t delta = rva - s.VirtualAddress;
      // Beyond the raw data a section exists only in memory, so there is no file position to
      // return. With VirtualAddress 0x1000, RawSize 0x200 and RawOffset 0x400, address 0x1010 maps
      // to 0x410 and 0x1300 to nothing.
      if (delta >= s.RawSize) return std::nullopt;
      return static_cast<std::uint64_t>(s.RawOffset) + delta;
    }
  }
  return std::nullopt;
}

// The OffsetToData of the entry of a resource directory that matches `id`, or of its first
// entry when `id` is empty.
std::optional<std::uint32_t> FindEntry(const Bytes& in, std::uint64_t base, std::uint32_t directory,
                                       std::optional<std::uint32_t> id) {
  std::uint64_t at = base + directory;
  auto named = in.U16(at + 12);
  auto numbered = in.U16(at + 14);
  if (!named || !numbered) return std::nullopt;
  // Named entries and numbered ones lie in one array, named first, so the sum covers both.
  std::uint32_t count = *named + *numbered;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint64_t entry = at + 16 + 8ull * i;
    auto name = in.U32(entry);
    auto offset = in.U32(entry + 4);
    if (!name || !offset) return std::nullopt;
    // With the high bit set the field points to a string instead of holding an id; such an entry
    // matches only when no id is asked for.
    if (!id || (!(*name & kSubdirectoryBit) && *name == *id)) return offset;
  }
  return std::nullopt;
}

bool KeyIsVersionInfo(const Bytes& in, std::uint64_t at) {
  static constexpr char kKey[] = "VS_VERSION_INFO";
  // sizeof includes the closing zero, so the 16th character must be zero and a longer key with the
  // same start is refused.
  for (std::size_t i = 0; i < sizeof kKey; ++i) {
    auto c = in.U16(at + 2 * i);
    if (!c || *c != static_cast<unsigned char>(kKey[i])) return false;
  }
  return true;
}

}  // namespace

std::optional<ProductVersion> ReadProductVersion(std::span<const unsigned char> image) {
  Bytes in(image);
  // An empty optional compares unequal to a number, so a file too short for the field fails here
  // too.
  if (in.U16(0) != 0x5A4Du) return std::nullopt;  // "MZ"
  auto peAt = in.U32(0x3C);
  if (!peAt || in.U32(*peAt) != 0x00004550u) return std::nullopt;  // "PE\0\0"
  std::uint64_t coff = *peAt + 4ull;
  auto sectionCount = in.U16(coff + 2);
  auto optionalSize = in.U16(coff + 16);
  if (!sectionCount || !optionalSize) return std::nullopt;
  std::uint64_t optional = coff + 20;
  auto magic = in.U16(optional);
  std::uint64_t dirCountAt, dirsAt;
  if (magic == 0x10Bu) {
    dirCountAt = optional + 92;
    dirsAt = optional + 96;
  } else if (magic == 0x20Bu) {
    // The 64-bit form of the header has wider fields, which puts its directories 16 bytes further
    // on.
    dirCountAt = optional + 108;
    dirsAt = optional + 112;
  } else {
    return std::nullopt;
  }
  auto dirCount = in.U32(dirCountAt);
  // The resource directory is the third entry of 8 bytes, so three must be present and their 24
  // bytes must lie inside the optional header.
  if (!dirCount || *dirCount < 3 || dirsAt + 24 > optional + *optionalSize) return std::nullopt;
  auto resourceRva = in.U32(dirsAt + 16);
  if (!resourceRva || *resourceRva == 0) return std::nullopt;

  std::vector<Section> sections;
  std::uint64_t table = optional + *optionalSize;
  for (std::uint32_t i = 0; i < *sectionCount; ++i) {
    std::uint64_t s = table + 40ull * i;
    auto va = in.U32(s + 12), vs = in.U32(s + 8), rs = in.U32(s + 16), ro = in.U32(s + 20);
    if (!va || !vs || !rs || !ro) return std::nullopt;
    sections.push_back({*va, *vs, *rs, *ro});
  }
  auto base = RvaToOffset(sections, *resourceRva);
  if (!base) return std::nullopt;

  // type -> name -> language -> data entry
  std::optional<std::uint32_t> node = FindEntry(in, *base, 0, kVersionResourceType);
  for (int level = 0; level < 2; ++level) {
    // The high bit tells a further directory from a leaf. Both passes take the first entry, so the
    // first name and the first language win.
    if (!node || !(*node & kSubdirectoryBit)) return std::nullopt;
    node = FindEntry(in, *base, *node & ~kSubdirectoryBit, std::nullopt);
  }
  if (!node || (*node & kSubdirectoryBit)) return std::nullopt;
  auto dataRva = in.U32(*base + *node);
  auto dataSize = in.U32(*base + *node + 4);
  if (!dataRva || !dataSize) return std::nullopt;
  auto info = RvaToOffset(sections, *dataRva);
  if (!info || *info > in.Size() || in.Size() - *info < *dataSize) return std::nullopt;

  // VS_VERSIONINFO: three words, the key, padding to 32 bits, then the fixed file info.
  auto valueLength = in.U16(*info + 2);
  // The 40 bytes are 6 for the words, 32 for the key with its zero and 2 of padding; 52 is the
  // size of the fixed block.
  if (!valueLength || *valueLength < 52 || *dataSize < 40 + 52 || !KeyIsVersionInfo(in, *info + 6))
    return std::nullopt;
  std::uint64_t fixed = *info + 40;
  if (in.U32(fixed) != kFixedInfoSignature) return std::nullopt;
  auto productMs = in.U32(fixed + 16);
  if (!productMs) return std::nullopt;
  // The high word is the major number: 0x00040005 gives 4 and 5.
  return ProductVersion{static_cast<int>(*productMs >> 16), static_cast<int>(*productMs & 0xFFFF)};
}

std::optional<ProductVersion> ReadProductVersionFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::vector<unsigned char> image;
  char chunk[65536];
  // The last, short read sets the fail state but still delivers bytes; gcount keeps that tail from
  // being lost.
  while (file.read(chunk, sizeof chunk) || file.gcount() > 0) {
    image.insert(image.end(), chunk, chunk + file.gcount());
    if (image.size() > kMaxImage) return std::nullopt;
  }
  return ReadProductVersion(image);
}

}  // namespace upak
