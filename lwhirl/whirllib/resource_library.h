#pragma once
// The program's side of the resource library: the handle taken once at start, the counts of
// textures and imprint patterns, named lookups and their decoding, the item strings of the
// picture lists and the pictures they name (":" a library JPEG, "*" a library bitmap,
// anything else a picture file).
//
// The handle comes from the linked libwhirllib.so (a program's entry calls
// OpenProgramResources, app/program_resources.h), or from a pack file or picture folder that
// LWHIRL_WHIRLLIB names (for development, tests and the build-time tools that run before the
// library exists). A handle below 32 means the library is missing: nothing is loaded from it.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gdi/bitmap.h"
#include "whirllib/pak.h"

namespace lwhirl::whirllib {

// What libwhirllib.so exports (whirllib.h), handed over by the program (linked_resources.h).
struct LinkedLibrary {
  std::uint32_t (*GetDLLHandle)();
  std::uint32_t (*GetMaxTextureFromDLL)();
  std::uint32_t (*GetMaxImprintFromDLL)();
  int (*FindResource)(std::uint32_t handle, std::uint32_t type, const char* name, const unsigned char** data,
                      std::uint32_t* size);
};

// The program's own pictures by name, as picture files (PNG); empty when there is none.
using ProgramPictures = std::string_view (*)(std::string_view name);

// Takes the library's handle and keeps it until the next call: from LWHIRL_WHIRLLIB when that
// is set, else from `linked` (null: none). `programPictures` gives the program's own pictures
// (the "ErrorBitmap"). Lends the document layer its lookup of library textures.
void OpenResourceLibrary(const LinkedLibrary* linked, ProgramPictures programPictures = nullptr);

std::uint32_t DllHandle();
bool LibraryLoaded();  // the handle is above 31
// As GetMaxTextureFromDLL and GetMaxImprintFromDLL pack them; 0 while the library is missing.
std::uint32_t MaxTextureFromDll();
std::uint32_t MaxImprintFromDll();
int TextureCount();          // n, the low half of MaxTextureFromDll
int ExtendedImprintCount();  // x, the high half of MaxImprintFromDll
int ImprintCount();          // m, its low half

// A library resource's file bytes, valid until the library is opened again; nothing while the
// library is missing or when it has no such resource. Names match in any case.
std::optional<std::span<const std::uint8_t>> FindResource(ResourceType type, std::string_view name);
// Decoded resources: bitmaps keep their depth (imprint patterns are 1-bit), JPEGs are 24-bit.
// lwhirl::Error when the resource is missing or damaged.
gdi::Bitmap LoadResourceBitmap(std::string_view name);
gdi::Bitmap LoadResourceJpeg(std::string_view name);
// A picture of the program's own, whatever state the library is in. Build-time tools and
// headless tests that hand over none have none.
bool HasProgramBitmap(std::string_view name);
gdi::Bitmap LoadProgramBitmap(std::string_view name);

// The standard item strings: the texture list ":JPG_01" to ":JPG_n"; the imprint list
// "*IMPRINTX_01" to "*IMPRINTX_x", then "*IMPRINT_01" to "*IMPRINT_m"; the simple surface list
// the textures and then "*FARBVERL_01" to "*FARBVERL_15".
std::vector<std::string> TextureItems();
std::vector<std::string> ImprintItems();
std::vector<std::string> SimpleListItems();

// The picture an item string names (step 3 of LoadListTexture, which the lists of styles/
// run). While the library is missing nothing is loaded from it: a ":" item gives an empty
// picture and a "*" item the program's "ErrorBitmap" (empty too where there is none). Throws lwhirl::Error "Error occured
// while reading file." CR and the name for a missing resource or file, or the decoder's
// message for a damaged picture; `bitmap` is then left as it was.
void LoadListPicture(const std::string& item, gdi::Bitmap& bitmap);

}  // namespace lwhirl::whirllib
