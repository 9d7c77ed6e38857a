#pragma once
// The one place where the styles reach the resource library: its counts and its pictures.
#include <string>

#include "gdi/bitmap.h"

namespace lwhirl::styles {

struct LibraryInfo {
  bool loaded = false;
  int textures = 0;          // "JPG_01" ..
  int extendedImprints = 0;  // "IMPRINTX_01" ..
  int imprints = 0;          // "IMPRINT_01" ..
};

LibraryInfo QueryLibrary();

// A library picture by its item string's kind (':' a JPEG resource, '*' a bitmap resource)
// and name. False when the library is not loaded; throws lwhirl::Error when it is loaded but
// cannot give the picture.
bool LoadLibraryPicture(char kind, const std::string& name, gdi::Bitmap& picture);

}  // namespace lwhirl::styles
