#pragma once
// JPEG pictures on libjpeg(-turbo).
//
// Decoding gives a Bgr24 bitmap whatever the file holds (grey, YCbCr, RGB, CMYK or YCCK).
// Encoding is baseline and not optimised, from jpeg_set_defaults and jpeg_set_quality with
// the baseline tables, so file sizes compare with those of a stock library; quality runs
// from 1 to 100, 0 and below count as 1. The chroma is halved both ways (4:2:0) below quality
// 90 and kept whole (4:4:4) from 90 on. A corrupt or truncated file is an error, never a
// process exit.
#include <string>

#include "codecs/byte_io.h"
#include "gdi/bitmap.h"

namespace lwhirl::codecs {

// Throws lwhirl::Error "Error reading JPEG image: <reason>".
gdi::Bitmap DecodeJpeg(ByteView data);
gdi::Bitmap ReadJpeg(const std::string& path);

// Throws lwhirl::Error "Error writing JPEG image: <reason>".
Bytes EncodeJpeg(const gdi::Bitmap& picture, int quality);
// Writes atomically: a failure leaves any earlier file untouched.
void WriteJpeg(const std::string& path, const gdi::Bitmap& picture, int quality);

}  // namespace lwhirl::codecs
