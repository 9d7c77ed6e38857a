#include "whirllib/resource_library.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>

#include "base/error.h"
#include "codecs/bmp_codec.h"
#include "codecs/byte_io.h"
#include "codecs/jpeg_codec.h"
#include "files/library_textures.h"
#include "files/picture_import.h"
#include "whirllib/gradient_presets.h"
#include "whirllib/pak_folder.h"

namespace lwhirl::whirllib {

namespace {

// The handle of a pack that LWHIRL_WHIRLLIB names; any value of 32 or more serves.
constexpr std::uint32_t kOwnPackHandle = 0x4B415057;

// The pack LWHIRL_WHIRLLIB names, held by the client itself, with the compressed entries it
// has inflated so far.
struct OwnPack {
  std::vector<std::uint8_t> bytes;
  std::optional<PakView> view;
  std::map<const PakView::Entry*, std::vector<std::uint8_t>> inflated;

  std::optional<std::span<const std::uint8_t>> Find(ResourceType type, std::string_view name) {
    const PakView::Entry* entry = view ? view->Find(type, name) : nullptr;
    if (!entry) return std::nullopt;
    if (entry->size == 0) return view->Stored(*entry);
    auto it = inflated.find(entry);
    if (it == inflated.end()) {
      std::vector<std::uint8_t> out;
      if (!view->Extract(*entry, out)) return std::nullopt;
      it = inflated.emplace(entry, std::move(out)).first;
    }
    return std::span<const std::uint8_t>(it->second);
  }
};

struct Library {
  std::uint32_t handle = 0;
  std::optional<LinkedLibrary> linked;
  OwnPack own;  // in use when LWHIRL_WHIRLLIB is set
  ProgramPictures program = nullptr;
  std::uint32_t maxTexture = 0;
  std::uint32_t maxImprint = 0;
  // Build-time tools render from several threads; lookups may inflate entries.
  std::mutex mutex;
};

Library& TheLibrary() {
  static Library library;
  return library;
}

// The pack a path names: a pack file, or a folder of pictures packed in memory.
std::vector<std::uint8_t> PackFromPath(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    // A folder that cannot be read is a missing library, like a damaged pack.
    PakBuilder builder;
    try {
      AddPictures(builder, path);
    } catch (const Error&) {
      return {};
    }
    return builder.Build(false);
  }
  codecs::Bytes bytes;
  if (!codecs::LoadFileBytes(path, bytes)) return {};
  return bytes;
}

bool LookupJpeg(std::string_view name, codecs::Bytes& jpeg) {
  auto bytes = FindResource(ResourceType::Jpeg, name);
  if (!bytes) return false;
  jpeg.assign(bytes->begin(), bytes->end());
  return true;
}

[[noreturn]] void ReadFailure(const std::string& name) { throw Error("Error occured while reading file.\r" + name); }

}  // namespace

void OpenResourceLibrary(const LinkedLibrary* linked, ProgramPictures programPictures) {
  Library& lib = TheLibrary();
  std::lock_guard<std::mutex> lock(lib.mutex);
  lib.handle = lib.maxTexture = lib.maxImprint = 0;
  lib.linked.reset();
  lib.own = OwnPack();
  lib.program = programPictures;

  if (const char* path = std::getenv("LWHIRL_WHIRLLIB"); path && *path) {
    lib.own.bytes = PackFromPath(path);
    lib.own.view = PakView::Open(lib.own.bytes);
    if (lib.own.view) {
      lib.handle = kOwnPackHandle;
      lib.maxTexture = MaxTextureWord(lib.own.view->Counts());
      lib.maxImprint = MaxImprintWord(lib.own.view->Counts());
    }
  } else if (linked) {
    lib.linked = *linked;
    lib.handle = linked->GetDLLHandle();
    if (lib.handle > 31) {
      lib.maxTexture = linked->GetMaxTextureFromDLL();
      lib.maxImprint = linked->GetMaxImprintFromDLL();
    }
  }
  files::SetLibraryJpegLookup(&LookupJpeg);
}

std::uint32_t DllHandle() { return TheLibrary().handle; }
bool LibraryLoaded() { return DllHandle() > 31; }
std::uint32_t MaxTextureFromDll() { return TheLibrary().maxTexture; }
std::uint32_t MaxImprintFromDll() { return TheLibrary().maxImprint; }
int TextureCount() { return static_cast<int>(MaxTextureFromDll() & 0xFFFF); }
int ExtendedImprintCount() { return static_cast<int>(MaxImprintFromDll() >> 16); }
int ImprintCount() { return static_cast<int>(MaxImprintFromDll() & 0xFFFF); }

std::optional<std::span<const std::uint8_t>> FindResource(ResourceType type, std::string_view name) {
  Library& lib = TheLibrary();
  std::lock_guard<std::mutex> lock(lib.mutex);
  if (lib.handle <= 31) return std::nullopt;
  if (lib.own.view) return lib.own.Find(type, name);
  if (!lib.linked) return std::nullopt;
  const unsigned char* data = nullptr;
  std::uint32_t size = 0;
  if (!lib.linked->FindResource(lib.handle, static_cast<std::uint32_t>(type), std::string(name).c_str(), &data,
                                &size))
    return std::nullopt;
  return std::span<const std::uint8_t>(data, size);
}

gdi::Bitmap LoadResourceBitmap(std::string_view name) {
  auto bytes = FindResource(ResourceType::Bitmap, name);
  if (!bytes) ReadFailure("*" + std::string(name));
  return codecs::DecodeBmp(*bytes);
}

gdi::Bitmap LoadResourceJpeg(std::string_view name) {
  auto bytes = FindResource(ResourceType::Jpeg, name);
  if (!bytes) ReadFailure(":" + std::string(name));
  return codecs::DecodeJpeg(*bytes);
}

bool HasProgramBitmap(std::string_view name) {
  const ProgramPictures program = TheLibrary().program;
  return program && !program(name).empty();
}

gdi::Bitmap LoadProgramBitmap(std::string_view name) {
  const ProgramPictures program = TheLibrary().program;
  const std::string_view file = program ? program(name) : std::string_view();
  if (file.empty()) ReadFailure(std::string(name));
  return files::DecodePicture({reinterpret_cast<const std::uint8_t*>(file.data()), file.size()}, std::string(name));
}

std::vector<std::string> TextureItems() {
  std::vector<std::string> items;
  for (int k = 1; k <= TextureCount(); ++k) items.push_back(":" + NumberedName("JPG_", k));
  return items;
}

std::vector<std::string> ImprintItems() {
  std::vector<std::string> items;
  for (int k = 1; k <= ExtendedImprintCount(); ++k) items.push_back("*" + NumberedName("IMPRINTX_", k));
  for (int k = 1; k <= ImprintCount(); ++k) items.push_back("*" + NumberedName("IMPRINT_", k));
  return items;
}

std::vector<std::string> SimpleListItems() {
  std::vector<std::string> items = TextureItems();
  for (int k = 1; k <= kGradientPresetCount; ++k) items.push_back("*" + NumberedName("FARBVERL_", k));
  return items;
}

void LoadListPicture(const std::string& item, gdi::Bitmap& bitmap) {
  gdi::Bitmap picture;
  if (!item.empty() && item[0] == ':') {
    if (LibraryLoaded()) picture = LoadResourceJpeg(std::string_view(item).substr(1));
  } else if (!item.empty() && item[0] == '*') {
    if (LibraryLoaded())
      picture = LoadResourceBitmap(std::string_view(item).substr(1));
    else if (HasProgramBitmap("ErrorBitmap"))
      picture = LoadProgramBitmap("ErrorBitmap");
  } else {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(item, ec)) ReadFailure(item);
    picture = files::ReadPictureFile(item);
    if (picture.Empty()) ReadFailure(item);
  }
  bitmap = std::move(picture);
}

}  // namespace lwhirl::whirllib
