#include "app/thumbnail.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/error.h"
#include "codecs/jpeg_codec.h"
#include "engine/vuzu_do.h"
#include "files/document.h"
#include "gdi/canvas.h"

namespace lwhirl {

gdi::Bitmap ScaleToFit(const gdi::Bitmap& picture, int size) {
  const int w = picture.Width(), h = picture.Height();
  if (picture.Empty() || size <= 0 || (w <= size && h <= size)) return picture.Converted(gdi::PixelFormat::Bgr24);
  const double scale = static_cast<double>(size) / std::max(w, h);
  const int tw = std::max(1, static_cast<int>(std::lround(w * scale)));
  const int th = std::max(1, static_cast<int>(std::lround(h * scale)));
  const gdi::Bitmap source = picture.Converted(gdi::PixelFormat::Bgr24);
  gdi::Bitmap out(tw, th);
  for (int ty = 0; ty < th; ++ty) {
    const int y0 = ty * h / th, y1 = std::max(y0 + 1, (ty + 1) * h / th);
    for (int tx = 0; tx < tw; ++tx) {
      const int x0 = tx * w / tw, x1 = std::max(x0 + 1, (tx + 1) * w / tw);
      unsigned long sum[3] = {0, 0, 0};
      for (int y = y0; y < y1; ++y) {
        const std::uint8_t* row = source.ScanLine(y) + x0 * 3;
        for (int x = x0; x < x1; ++x, row += 3)
          for (int c = 0; c < 3; ++c) sum[c] += row[c];
      }
      const unsigned long n = static_cast<unsigned long>(y1 - y0) * (x1 - x0);
      std::uint8_t* px = out.ScanLine(ty) + tx * 3;
      for (int c = 0; c < 3; ++c) px[c] = static_cast<std::uint8_t>((sum[c] + n / 2) / n);
    }
  }
  return out;
}

gdi::Bitmap DocumentThumbnail(const std::string& path, int size) {
  try {
    TVuzuDO engine({0, 0, 400, 200});
    ImageSize picture{400, 200};
    LoadEffectDocument(engine, path, picture);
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
