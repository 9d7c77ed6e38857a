/*
 * Finds textures named with a leading ":" by passing the rest of the name to a lent lookup
 * function.
 */
#include "files/library_textures.h"

namespace lwhirl::files {

namespace {
LibraryJpegLookup lookup = nullptr;
}

void SetLibraryJpegLookup(LibraryJpegLookup l) { lookup = l; }

bool FindLibraryJpeg(std::string_view textureName, codecs::Bytes& jpeg) {
  jpeg.clear();
  if (!lookup || textureName.size() < 2 || textureName[0] != ':') return false;
  return lookup(textureName.substr(1), jpeg);
}

}  // namespace lwhirl::files
