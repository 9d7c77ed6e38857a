#pragma once
// The picture of an effect document that file managers show for it.
#include <string>

#include "gdi/bitmap.h"

namespace lwhirl {

// The document rendered at its own picture size in the best quality and scaled down to at most
// `size` pixels a side; when it cannot be rendered, its stored preview scaled the same way.
// Throws lwhirl::Error when the file gives neither.
gdi::Bitmap DocumentThumbnail(const std::string& path, int size);

// The picture scaled to fit a square of `size` pixels, keeping its proportions, each pixel the
// average of the pixels it covers; a picture that fits stays as it is.
gdi::Bitmap ScaleToFit(const gdi::Bitmap& picture, int size);

}  // namespace lwhirl
