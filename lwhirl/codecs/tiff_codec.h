#pragma once
// A small TIFF implementation of our own: uncompressed baseline images only.
//
// The writer stores a 24-bit picture as one RGB strip in a fixed layout: header, the two
// resolutions (87.7 per inch), the bits per sample and a 10-byte software text at offsets
// 8 to 39, the rows from the top at 40, then the 15-entry directory (after a zero byte when
// the image data has odd length, so the directory starts on a word boundary).
//
// The reader follows the directory chain of either byte order and decodes bilevel, 4- and
// 8-bit grey, palette (1, 2, 4 or 8 bits) and 8-bit RGB images; each later image replaces
// the earlier one. Images it cannot show (more samples, planar data, other depths) are
// skipped. Every offset and count is checked against the file before it is used.
#include <string>

#include "codecs/byte_io.h"
#include "gdi/bitmap.h"

namespace lwhirl::codecs {

Bytes EncodeTiff(const gdi::Bitmap& source);
// Writes atomically; throws lwhirl::Error when the file cannot be written.
void WriteTiff(const std::string& file, const gdi::Bitmap& source);
inline void WriteTiffFromPicture(const std::string& file, const gdi::Bitmap& picture) { WriteTiff(file, picture); }

// Decodes into `bitmap` (Mono1 for bilevel, Indexed8 for grey and palette images, Bgr24 for
// RGB) and returns how many images replaced it. Errors carry the reader's texts; a missing
// or malformed file is "<file> is not a valid TIFF file". When an image fails, the bitmap
// holds the images decoded before it.
int ReadTiff(const std::string& file, gdi::Bitmap& bitmap);
// The same from memory; `name` is the file name the messages show.
int DecodeTiff(ByteView data, const std::string& name, gdi::Bitmap& bitmap);

}  // namespace lwhirl::codecs
