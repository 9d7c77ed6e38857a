#include "whirllib/pak.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <tuple>

#include "base/error.h"
#include "base/text_case.h"

namespace lwhirl::whirllib {

namespace {

constexpr char kMagic[8] = {'W', 'H', 'I', 'R', 'L', 'P', 'A', 'K'};
constexpr std::uint32_t kVersion = 1;

std::uint32_t U32(std::span<const std::uint8_t> data, std::size_t at) {
  return static_cast<std::uint32_t>(data[at]) | static_cast<std::uint32_t>(data[at + 1]) << 8 |
         static_cast<std::uint32_t>(data[at + 2]) << 16 | static_cast<std::uint32_t>(data[at + 3]) << 24;
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// The three numbered runs: their resource type and name prefix.
struct Run {
  ResourceType type;
  const char* prefix;
  std::uint32_t PakCounts::*count;
};
constexpr Run kRuns[] = {
    {ResourceType::Jpeg, "JPG_", &PakCounts::textures},
    {ResourceType::Bitmap, "IMPRINTX_", &PakCounts::extendedImprints},
    {ResourceType::Bitmap, "IMPRINT_", &PakCounts::imprints},
};

bool LessKey(ResourceType ta, std::string_view a, ResourceType tb, std::string_view b) {
  return std::tie(ta, a) < std::tie(tb, b);
}

}  // namespace

std::uint32_t MaxTextureWord(const PakCounts& counts) { return std::min<std::uint32_t>(counts.textures, 0xFFFF); }

std::uint32_t MaxImprintWord(const PakCounts& counts) {
  return std::min<std::uint32_t>(counts.extendedImprints, 0xFFFF) << 16 | std::min<std::uint32_t>(counts.imprints, 0xFFFF);
}

std::string NumberedName(std::string_view prefix, int number) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%.2d", number);
  return std::string(prefix) + digits;
}

std::optional<PakView> PakView::Open(std::span<const std::uint8_t> data) {
  if (data.size() < kPakHeaderSize || std::memcmp(data.data(), kMagic, sizeof kMagic) != 0) return std::nullopt;
  if (U32(data, 8) != kVersion) return std::nullopt;
  const std::uint64_t count = U32(data, 12);
  if (count > (data.size() - kPakHeaderSize) / kPakEntrySize) return std::nullopt;
  PakView view;
  view.data_ = data;
  view.counts_ = {U32(data, 16), U32(data, 20), U32(data, 24)};
  view.entries_.reserve(count);
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::size_t at = kPakHeaderSize + i * kPakEntrySize;
    const std::uint32_t type = U32(data, at);
    if (type != 1 && type != 2) return std::nullopt;
    const char* field = reinterpret_cast<const char*>(data.data() + at + 4);
    const std::size_t length = strnlen(field, kPakNameField);
    if (length == 0 || length == kPakNameField) return std::nullopt;
    std::string_view name(field, length);
    if (name != UpperCase(name)) return std::nullopt;
    Entry e{static_cast<ResourceType>(type), name, U32(data, at + 36), U32(data, at + 40), U32(data, at + 44)};
    if (e.offset > data.size() || e.storedSize > data.size() - e.offset || e.size > kPakMaxResourceBytes)
      return std::nullopt;
    // Strictly ascending: binary search works and no name occurs twice.
    if (!view.entries_.empty() && !LessKey(view.entries_.back().type, view.entries_.back().name, e.type, e.name))
      return std::nullopt;
    view.entries_.push_back(e);
  }
  for (const Run& run : kRuns)
    for (std::uint32_t k = 1; k <= view.counts_.*run.count; ++k)
      if (!view.Find(run.type, NumberedName(run.prefix, static_cast<int>(k)))) return std::nullopt;
  return view;
}

const PakView::Entry* PakView::Find(ResourceType type, std::string_view name) const {
  if (name.empty() || name.size() >= kPakNameField) return nullptr;
  const std::string upper = UpperCase(name);
  auto it = std::lower_bound(entries_.begin(), entries_.end(), upper, [type](const Entry& e, const std::string& key) {
    return LessKey(e.type, e.name, type, key);
  });
  if (it == entries_.end() || it->type != type || it->name != upper) return nullptr;
  return &*it;
}

bool PakView::Extract(const Entry& entry, std::vector<std::uint8_t>& out) const {
  std::span<const std::uint8_t> stored = Stored(entry);
  if (entry.size == 0) {
    out.assign(stored.begin(), stored.end());
    return true;
  }
  out.resize(entry.size);
  uLongf length = entry.size;
  uLong consumed = stored.size();
  if (uncompress2(out.data(), &length, stored.data(), &consumed) != Z_OK || length != entry.size) {
    out.clear();
    return false;
  }
  return true;
}

void PakBuilder::Add(ResourceType type, std::string_view name, std::vector<std::uint8_t> bytes) {
  const bool plain = std::all_of(name.begin(), name.end(), [](char c) { return c > ' ' && c < 127; });
  if (name.empty() || name.size() >= kPakNameField || !plain)
    throw Error("\"" + std::string(name) + "\" cannot name a resource (1 to 31 plain characters)");
  std::string upper = UpperCase(name);
  if (Has(type, upper)) throw Error("The resource \"" + upper + "\" is given twice");
  if (bytes.size() > kPakMaxResourceBytes) throw Error("The resource \"" + upper + "\" is too large");
  items_.push_back({type, std::move(upper), std::move(bytes)});
}

bool PakBuilder::Has(ResourceType type, std::string_view upperName) const {
  return std::any_of(items_.begin(), items_.end(),
                     [&](const Item& i) { return i.type == type && i.name == upperName; });
}

PakCounts PakBuilder::Counts() const {
  PakCounts counts;
  for (const Run& run : kRuns) {
    std::uint32_t k = 0;
    while (Has(run.type, NumberedName(run.prefix, static_cast<int>(k + 1)))) ++k;
    counts.*run.count = k;
  }
  return counts;
}

std::vector<std::uint8_t> PakBuilder::Build(bool compress) const {
  std::vector<const Item*> order;
  for (const Item& i : items_) order.push_back(&i);
  std::sort(order.begin(), order.end(),
            [](const Item* a, const Item* b) { return LessKey(a->type, a->name, b->type, b->name); });

  struct Stored {
    std::vector<std::uint8_t> bytes;
    std::uint32_t size = 0;
  };
  std::vector<Stored> stored;
  for (const Item* i : order) {
    Stored s;
    if (compress && i->type == ResourceType::Bitmap && !i->bytes.empty()) {
      uLongf length = compressBound(i->bytes.size());
      s.bytes.resize(length);
      if (compress2(s.bytes.data(), &length, i->bytes.data(), i->bytes.size(), Z_BEST_COMPRESSION) == Z_OK &&
          length <= i->bytes.size() - i->bytes.size() / 8) {
        s.bytes.resize(length);
        s.size = static_cast<std::uint32_t>(i->bytes.size());
      } else {
        s.bytes.clear();
      }
    }
    if (s.size == 0) s.bytes = i->bytes;
    stored.push_back(std::move(s));
  }

  const PakCounts counts = Counts();
  std::vector<std::uint8_t> out(kMagic, kMagic + sizeof kMagic);
  for (std::uint32_t v : {kVersion, static_cast<std::uint32_t>(order.size()), counts.textures,
                          counts.extendedImprints, counts.imprints, 0u})
    Put32(out, v);
  std::uint64_t offset = kPakHeaderSize + order.size() * kPakEntrySize;
  for (std::size_t k = 0; k < order.size(); ++k) {
    Put32(out, static_cast<std::uint32_t>(order[k]->type));
    char field[kPakNameField] = {};
    std::memcpy(field, order[k]->name.data(), order[k]->name.size());
    out.insert(out.end(), field, field + kPakNameField);
    if (offset + stored[k].bytes.size() > 0xFFFFFFFFu) throw Error("The resource pack would exceed 4 GB");
    Put32(out, static_cast<std::uint32_t>(offset));
    Put32(out, static_cast<std::uint32_t>(stored[k].bytes.size()));
    Put32(out, stored[k].size);
    offset += stored[k].bytes.size();
  }
  for (const Stored& s : stored) out.insert(out.end(), s.bytes.begin(), s.bytes.end());
  return out;
}

}  // namespace lwhirl::whirllib
