// One picture decoder, chosen at build time (LWHIRL_FUZZ_DECODER): whatever the file holds,
// it decodes to a picture or throws lwhirl::Error.
#include <cstdint>

#include "base/error.h"
#include "codecs/bmp_codec.h"
#include "codecs/gif_codec.h"
#include "codecs/jpeg_codec.h"
#include "codecs/png_codec.h"
#include "codecs/tiff_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const lwhirl::codecs::ByteView bytes(data, size);
  try {
    gdi::Bitmap picture;
#if LWHIRL_FUZZ_DECODER == 1
    picture = lwhirl::codecs::DecodeBmp(bytes);
#elif LWHIRL_FUZZ_DECODER == 2
    picture = lwhirl::codecs::DecodeGif(bytes);
#elif LWHIRL_FUZZ_DECODER == 3
    picture = lwhirl::codecs::DecodeJpeg(bytes);
#elif LWHIRL_FUZZ_DECODER == 4
    lwhirl::codecs::DecodePngIntoBitmap(bytes, picture);
#elif LWHIRL_FUZZ_DECODER == 5
    lwhirl::codecs::DecodeTiff(bytes, "fuzz.tif", picture);
#else
#error "LWHIRL_FUZZ_DECODER names no decoder"
#endif
  } catch (const lwhirl::Error&) {
  }
  return 0;
}
