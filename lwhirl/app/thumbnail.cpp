/*
 * Gets an effect document's picture from one of two sources in turn: a fresh rendering, then the
 * preview stored in the file. The preview is used whenever rendering throws Error or Abort or
 * returns false.
 */
#include "app/thumbnail.h"

#include "base/error.h"
#include "codecs/jpeg_codec.h"
#include "engine/vuzu_do.h"
#include "files/document.h"
#include "gdi/bitmap_ops.h"
#include "gdi/canvas.h"

namespace lwhirl {

gdi::Bitmap ScaleToFit(const gdi::Bitmap& picture, int size) { return gdi::ShrinkToFit(picture, size, size); }

gdi::Bitmap DocumentThumbnail(const std::string& path, int size) {
  try {
    TVuzuDO engine({0, 0, 400, 200});
    ImageSize picture{400, 200};
    LoadEffectDocument(engine, path, picture);
    // The bitmap and ImageRect both take their size from `picture` after the load, so the two
    // agree.
    gdi::Bitmap rendered(picture.width, picture.height);
    gdi::Canvas canvas(rendered);
    engine.ImageRect = {0, 0, picture.width, picture.height};
    engine.SmoothFont = 1;
    if (engine.RecalcAndRender(canvas, false)) return ScaleToFit(rendered, size);
  } catch (const Error&) {
  } catch (const Abort&) {
  }
  const std::string preview = ReadDocumentPreview(path);
  if (preview.empty()) throw Error("\"" + path + "\" has no picture");
  return ScaleToFit(codecs::DecodeJpeg(codecs::ByteView(reinterpret_cast<const std::uint8_t*>(preview.data()), preview.size())),
                    size);
}

}  // namespace lwhirl
