#pragma once
// What the open and save dialogs show beside the file list: the picture of the selected file,
// and how large the current effect picture becomes in each picture format.
#include <string>
#include <vector>

#include "gdi/bitmap.h"

namespace lwhirl {

// An effect document's stored preview (when its byte count is from 10 to 100000), a picture
// file's picture, or a metafile drawn at its size (at most 1024 pixels a side); an empty
// bitmap for anything else, a damaged file included.
gdi::Bitmap LoadFilePreview(const std::string& path);

// The file sizes in kB (bytes / 1024) of the picture as an opaque PNG, a 24-bit BMP, a TIFF,
// and a JPEG of quality 100, 80 and 50, in this order.
std::vector<int> MeasureExportSizes(const gdi::Bitmap& picture);

}  // namespace lwhirl
