/*
 * Turns a path into a bitmap to show, choosing the decoder by the lower-cased extension, and
 * separately encodes a picture six ways to report the sizes. The two functions share no state. A
 * standard exception while decoding ends as an empty bitmap, whereas the measuring function lets
 * it through to its caller.
 */
#include "files/file_preview.h"

#include <algorithm>
#include <filesystem>

#include "base/error.h"
#include "base/text_case.h"
#include "codecs/bmp_codec.h"
#include "codecs/jpeg_codec.h"
#include "codecs/metafile_player.h"
#include "codecs/png_codec.h"
#include "codecs/tiff_codec.h"
#include "files/document.h"
#include "files/picture_import.h"
#include "gdi/canvas.h"

namespace lwhirl {

gdi::Bitmap LoadFilePreview(const std::string& path) {
  // The error_code form keeps this check from throwing, as it stands outside the try block.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return {};
  const std::string ext = LowerCase(std::filesystem::path(path).extension().string());
  try {
    if (ext == ".lwh") {
      const std::string preview = ReadDocumentPreview(path);
      if (preview.size() < 10 || preview.size() > 100000) return {};
      return codecs::DecodeJpeg(
          codecs::ByteView(reinterpret_cast<const std::uint8_t*>(preview.data()), preview.size()));
    }
    if (ext == ".wmf" || ext == ".emf") {
      codecs::Metafile metafile = codecs::Metafile::Load(path);
      gdi::Extent size = metafile.Size();
      const int longest = std::max(size.cx, size.cy);
      if (size.cx <= 0 || size.cy <= 0) return {};
      // Shrinks only: 2048 x 1024 gets the scale 0.5 and becomes 1024 x 512. At 5000 x 2 the
      // height would truncate to 0, so each side is held at 1 or more.
      const double scale = longest > 1024 ? 1024.0 / longest : 1.0;
      gdi::Bitmap picture(std::max(1, static_cast<int>(size.cx * scale)), std::max(1, static_cast<int>(size.cy * scale)));
      gdi::Canvas canvas(picture);
      metafile.Play(canvas, {0, 0, picture.Width(), picture.Height()});
      return picture;
    }
    return files::ReadPictureFile(path);
  } catch (const std::exception&) {
    return {};
  }
}

std::vector<int> MeasureExportSizes(const gdi::Bitmap& picture) {
  auto kb = [](const codecs::Bytes& bytes) { return static_cast<int>(bytes.size() / 1024); };
  return {kb(codecs::EncodePng(picture, codecs::kPngOpaque)),
          kb(codecs::EncodeBmp(picture, 24)),
          kb(codecs::EncodeTiff(picture)),
          kb(codecs::EncodeJpeg(picture, 100)),
          kb(codecs::EncodeJpeg(picture, 80)),
          kb(codecs::EncodeJpeg(picture, 50))};
}

}  // namespace lwhirl
