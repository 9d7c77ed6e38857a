// A metafile of any of the three kinds played onto a small canvas, straight and mirrored.
#include <cstdint>

#include "base/error.h"
#include "codecs/metafile_player.h"
#include "gdi/canvas.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const auto metafile = lwhirl::codecs::Metafile::FromBytes(lwhirl::codecs::Bytes(data, data + size));
    gdi::Bitmap picture(80, 60);
    gdi::Canvas canvas(picture);
    metafile.Play(canvas, {0, 0, 80, 60});
    metafile.Play(canvas, {70, 50, 10, 10});
  } catch (const lwhirl::Error&) {
  }
  return 0;
}
