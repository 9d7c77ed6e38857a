#pragma once
// Pictures from disk into a pack: the folder form of the library (BITMAP/NAME.bmp and
// JPG/NAME.jpg under one folder, as the generators write it and LWHIRL_WHIRLLIB may name) or
// single picture files, typed by their extension.
#include <string>

#include "whirllib/pak.h"

namespace lwhirl::whirllib {

// A folder adds every .bmp of its BITMAP folder and every .jpg of its JPG folder; a file adds
// itself (.bmp a bitmap, .jpg or .jpeg a "JPG" resource). The resource name is the file name
// without its extension. Throws lwhirl::Error naming what cannot be read.
void AddPictures(PakBuilder& builder, const std::string& path);

}  // namespace lwhirl::whirllib
