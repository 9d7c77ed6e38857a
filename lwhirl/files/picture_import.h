#pragma once
// Reading any picture file the program accepts (JPEG, PNG, GIF, TIFF, BMP) into a bitmap.
// The decoder is chosen by the file's first bytes, so a JPEG named ".jpeg" or a PNG named
// ".bmp" still loads; only when the content is not recognised does the extension decide.
#include <string>

#include "codecs/byte_io.h"
#include "gdi/bitmap.h"

namespace lwhirl::files {

enum class PictureKind { Unknown, Jpeg, Png, Gif, Tiff, Bmp };

// By the first bytes only.
PictureKind SniffPictureKind(codecs::ByteView head);
// By the extension only, case-insensitively (.jpg .jpeg .jpe .jfif .png .gif .tif .tiff
// .bmp .dib .rle).
PictureKind PictureKindForExtension(const std::string& path);

// Throws lwhirl::Error: "Cannot open ...", "... is not a picture file this program can
// read", or the decoder's own message for a damaged file. `name` is used for the
// extension fallback and in messages.
gdi::Bitmap DecodePicture(codecs::ByteView data, const std::string& name);
gdi::Bitmap ReadPictureFile(const std::string& path);

// Replaces `bitmap` with the file's picture; true on success, throws on failure. A failed
// read leaves the bitmap as it was.
bool ImportPicture(gdi::Bitmap& bitmap, const std::string& path);

}  // namespace lwhirl::files
