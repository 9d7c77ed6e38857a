#pragma once
// Windows bitmap files (.bmp, .dib, .rle), read and written by our own code.
//
// Reading accepts every header version in use (12-byte core, 40, 52, 56, 64 (OS/2), 108, 124
// bytes), 1, 4, 8, 16, 24 and 32 bits per pixel, RLE8 and RLE4 compression, bit-field
// masks and top-down rows. 1-bit files become Mono1 bitmaps, 4- and 8-bit files Indexed8
// with the file's colour table, deeper files Bgr24 (alpha is dropped).
//
// Writing produces a 14-byte file header, a 40-byte information header and, by depth:
//   1  two-entry colour table (the picture's own when it is Mono1, else black and white)
//   8  colour table of at most 256 entries (the picture's own when it is Indexed8, else
//      an octree palette of the picture)
//   16 5-6-5 bit fields (compression 3 with the three masks after the header)
//   24 blue, green, red
//   32 blue, green, red and a zero byte, no compression
#include <string>

#include "codecs/byte_io.h"
#include "gdi/bitmap.h"

namespace lwhirl::codecs {

// Throws lwhirl::Error with a reason when the data is not a readable bitmap.
gdi::Bitmap DecodeBmp(ByteView data);
gdi::Bitmap ReadBmp(const std::string& path);

// `bitsPerPixel` is 1, 8, 16, 24 or 32; anything else throws lwhirl::Error.
Bytes EncodeBmp(const gdi::Bitmap& picture, int bitsPerPixel);
// Writes atomically: a failure leaves any earlier file untouched.
void WriteBmp(const std::string& path, const gdi::Bitmap& picture, int bitsPerPixel);

// The save dialog's BMP subtypes: 0 device dependent (the screen's 32 bits), 1 24 bits,
// 2 16 bits, 3 256 colours; unknown values fall back to the screen's format.
int BmpBitsForSubtype(int subtype);
void ExportBmp(const std::string& path, const gdi::Bitmap& picture, int subtype);

}  // namespace lwhirl::codecs
