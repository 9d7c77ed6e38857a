#pragma once
// GIF pictures on giflib: the first image of the file, on a white bitmap of the logical
// screen's size at the image's offset, de-interlaced; transparent pixels stay white.
#include <string>

#include "codecs/byte_io.h"
#include "gdi/bitmap.h"

namespace lwhirl::codecs {

// Throws lwhirl::Error "Error reading GIF image: <reason>".
gdi::Bitmap DecodeGif(ByteView data);
gdi::Bitmap ReadGif(const std::string& path);

}  // namespace lwhirl::codecs
