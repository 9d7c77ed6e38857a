#pragma once
// Pictures of the texture and imprint lists, named by their item strings: ":" and a JPEG
// resource of the library, "*" and a bitmap resource of it, anything else a picture file.
#include <string>
#include <vector>

#include "engine/groups.h"
#include "gdi/bitmap.h"

namespace lwhirl::styles {

// Loads the picture of item `position` into `bitmap` and the item string (at most 255
// characters) into `name`. False, with nothing changed, when the list has no such item. While
// the resource library is missing a ":" item loads nothing (an empty picture, which the
// engine draws as the surface's plain colour) and a "*" item the program's "ErrorBitmap". A
// picture that cannot be read removes its item from the list, puts "Wrong file: " and the file
// name into the status bar and throws lwhirl::Error "Error occured while reading file." CR path.
bool LoadListTexture(std::vector<std::string>& list, gdi::Bitmap& bitmap, ShortString& name, int position);

}  // namespace lwhirl::styles
