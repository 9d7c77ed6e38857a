// A partial effect file (its kind in the first byte) read into a fresh engine, then rendered
// once on a small image.
#include <cstdint>

#include "base/error.h"
#include "engine/vuzu_do.h"
#include "files/document.h"
#include "fuzz_support.h"
#include "gdi/canvas.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::SilentHost host;
  lwhirl::SetHost(&host);
  if (size < 1) return 0;
  const int kind = data[0] % 5;
  const std::string path = fuzz::WriteScratchFile("fuzz.part", data + 1, size - 1);
  lwhirl::TVuzuDO engine({0, 0, 96, 64});
  try {
    lwhirl::LoadPartialEffectFile(engine, path, kind);
    gdi::Bitmap picture(96, 64);
    gdi::Canvas canvas(picture);
    engine.RecalcAndRender(canvas, false);
  } catch (const lwhirl::Error&) {
  } catch (const lwhirl::Abort&) {
  }
  return 0;
}
