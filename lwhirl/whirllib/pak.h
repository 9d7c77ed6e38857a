#pragma once
// The pack that holds the pictures of the resource library, and of the program's own pictures:
// one little-endian block, embedded into the library or read from a file.
//
//   header, 32 bytes   "WHIRLPAK", u32 version (1), u32 entry count E, u32 n (textures),
//                      u32 x (extended imprint patterns), u32 m (imprint patterns), u32 0
//   E entries, 48 each u32 type (1 bitmap, 2 "JPG"), 32-byte name (upper case, zero-padded,
//                      at most 31 characters), u32 offset, u32 stored size, u32 size (0: the
//                      bytes are stored as they are; else a zlib stream of that many bytes)
//   the data
//
// Entries are sorted by type and then name, so a lookup is a binary search on the upper-cased
// name. Bitmaps are complete BMP files, "JPG" resources complete JPEG files. n, x and m count
// the runs "JPG_01".., "IMPRINTX_01".. and "IMPRINT_01".. (numbers of at least two digits).
//
// This file is also compiled into libwhirllib.so, so it uses nothing but the standard library,
// zlib and the header-only parts of base/.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lwhirl::whirllib {

enum class ResourceType : std::uint32_t { Bitmap = 1, Jpeg = 2 };

inline constexpr std::size_t kPakHeaderSize = 32;
inline constexpr std::size_t kPakEntrySize = 48;
inline constexpr std::size_t kPakNameField = 32;
// Inflated resources are refused beyond this size, whatever a damaged pack claims.
inline constexpr std::uint32_t kPakMaxResourceBytes = 64u << 20;

struct PakCounts {
  std::uint32_t textures = 0;          // n
  std::uint32_t extendedImprints = 0;  // x
  std::uint32_t imprints = 0;          // m
  friend bool operator==(const PakCounts&, const PakCounts&) = default;
};

// The counts as the library's functions return them: n in the low 16 bits; x in the high and
// m in the low 16 bits (each clamped to 16 bits).
std::uint32_t MaxTextureWord(const PakCounts& counts);
std::uint32_t MaxImprintWord(const PakCounts& counts);

// The name of number k of a run: "JPG_" and 7 give "JPG_07".
std::string NumberedName(std::string_view prefix, int number);

// A checked view of a pack held in memory; the memory must outlive the view.
class PakView {
 public:
  struct Entry {
    ResourceType type;
    std::string_view name;
    std::uint32_t offset;
    std::uint32_t storedSize;
    std::uint32_t size;  // 0: stored as is
  };

  // Checks the header, every entry against the data, their order, and that the counts of the
  // header name existing entries; nothing for a damaged or foreign block.
  static std::optional<PakView> Open(std::span<const std::uint8_t> data);

  const PakCounts& Counts() const { return counts_; }
  const std::vector<Entry>& Entries() const { return entries_; }
  // The entry of a name in any case; null when there is none.
  const Entry* Find(ResourceType type, std::string_view name) const;
  // The resource's bytes, inflated when the pack stores them compressed; false when a
  // compressed entry does not inflate to its size.
  bool Extract(const Entry& entry, std::vector<std::uint8_t>& out) const;
  // The bytes as stored, when the entry is not compressed (no copy needed).
  std::span<const std::uint8_t> Stored(const Entry& entry) const {
    return data_.subspan(entry.offset, entry.storedSize);
  }

 private:
  std::span<const std::uint8_t> data_;
  std::vector<Entry> entries_;
  PakCounts counts_;
};

// Collects named pictures and writes a pack of them.
class PakBuilder {
 public:
  // Throws lwhirl::Error for a name that is empty, too long, not plain ASCII or already there
  // (names compare without case).
  void Add(ResourceType type, std::string_view name, std::vector<std::uint8_t> bytes);
  bool Empty() const { return items_.empty(); }
  // The counts the header will carry, from the numbered runs present.
  PakCounts Counts() const;
  // With `compress`, bitmaps are stored compressed where that saves at least an eighth; JPEG
  // files are always stored as they are.
  std::vector<std::uint8_t> Build(bool compress = true) const;

 private:
  struct Item {
    ResourceType type;
    std::string name;  // upper case
    std::vector<std::uint8_t> bytes;
  };
  bool Has(ResourceType type, std::string_view upperName) const;
  std::vector<Item> items_;
};

}  // namespace lwhirl::whirllib
