// An effect document read into a fresh engine, then rendered once in full and once as the
// draft preview on a small image: what a document holds must never crash, hang or read out of
// bounds anywhere from the reader to the last stage.
#include <cstdint>

#include "base/error.h"
#include "engine/vuzu_do.h"
#include "files/document.h"
#include "fuzz_support.h"
#include "gdi/canvas.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::SilentHost host;
  lwhirl::SetHost(&host);
  const std::string path = fuzz::WriteScratchFile("fuzz.lwh", data, size);
  {
    lwhirl::TVuzuDO engine({0, 0, 96, 64});
    lwhirl::ImageSize stored;
    try {
      lwhirl::LoadEffectDocument(engine, path, stored);
      gdi::Bitmap picture(96, 64);
      gdi::Canvas canvas(picture);
      engine.RecalcAndRender(canvas, false);
      engine.Render(canvas, true);
    } catch (const lwhirl::Error&) {
    } catch (const lwhirl::Abort&) {
    }
  }
  fuzz::ClearTemporaryFolder();
  return 0;
}
