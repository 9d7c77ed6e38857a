// libwhirllib.so: the resource library. Its pictures are one pack embedded at build time
// (whirllib_pak, see pak.h); the library checks it once and answers lookups from it.
#include "whirllib/whirllib.h"

#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "whirllib/pak.h"

extern "C" const unsigned char whirllib_pak[];
extern "C" const unsigned char whirllib_pak_end[];

namespace {

using lwhirl::whirllib::PakView;
using lwhirl::whirllib::ResourceType;

// Any value of 32 or more serves as the handle; this one reads "WHRL".
constexpr std::uint32_t kHandle = 0x4C524857;

struct Library {
  std::optional<PakView> pak;
  std::mutex mutex;
  // Compressed entries, inflated once; the map's nodes never move, so their bytes stay put.
  std::map<const PakView::Entry*, std::vector<std::uint8_t>> inflated;

  Library()
      : pak(PakView::Open({whirllib_pak, static_cast<std::size_t>(whirllib_pak_end - whirllib_pak)})) {}
};

Library& TheLibrary() {
  static Library library;
  return library;
}

}  // namespace

extern "C" {

uint32_t GetDLLHandle(void) { return TheLibrary().pak ? kHandle : 0; }

uint32_t GetMaxTextureFromDLL(void) {
  const Library& lib = TheLibrary();
  return lib.pak ? lwhirl::whirllib::MaxTextureWord(lib.pak->Counts()) : 0;
}

uint32_t GetMaxImprintFromDLL(void) {
  const Library& lib = TheLibrary();
  return lib.pak ? lwhirl::whirllib::MaxImprintWord(lib.pak->Counts()) : 0;
}

int WhirlFindResource(uint32_t handle, uint32_t type, const char* name, const unsigned char** data, uint32_t* size) {
  Library& lib = TheLibrary();
  if (handle != kHandle || !lib.pak || !name || !data || !size || (type != 1 && type != 2)) return 0;
  const PakView::Entry* entry = lib.pak->Find(static_cast<ResourceType>(type), name);
  if (!entry) return 0;
  if (entry->size == 0) {
    *data = lib.pak->Stored(*entry).data();
    *size = entry->storedSize;
    return 1;
  }
  std::lock_guard<std::mutex> lock(lib.mutex);
  auto it = lib.inflated.find(entry);
  if (it == lib.inflated.end()) {
    std::vector<std::uint8_t> bytes;
    if (!lib.pak->Extract(*entry, bytes)) return 0;
    it = lib.inflated.emplace(entry, std::move(bytes)).first;
  }
  *data = it->second.data();
  *size = static_cast<uint32_t>(it->second.size());
  return 1;
}

}  // extern "C"
