#pragma once
// Texture names beginning with ":" name a JPEG of the resource library, which sits above the
// document layer. The library's client lends this layer its lookup when the program opens the
// library; until then, and while the library is missing, no library texture is found.
#include <string_view>

#include "codecs/byte_io.h"

namespace lwhirl::files {

// Fills `jpeg` with the JPEG file of a library resource; false when there is none.
using LibraryJpegLookup = bool (*)(std::string_view resourceName, codecs::Bytes& jpeg);

// nullptr withdraws the lookup.
void SetLibraryJpegLookup(LibraryJpegLookup lookup);
// The JPEG file of a texture name such as ":JPG_08"; false for other names or when the
// library has no such texture.
bool FindLibraryJpeg(std::string_view textureName, codecs::Bytes& jpeg);

}  // namespace lwhirl::files
