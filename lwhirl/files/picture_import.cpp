/*
 * Turns picture bytes into a bitmap: the kind comes from the leading signature, or from the file
 * name's extension if no signature matches, and picks one decoder. ImportPicture calls
 * ReadPictureFile, which loads the bytes and passes them to DecodePicture with the path as the
 * name. Failures travel up as exceptions, not as return values.
 */
#include "files/picture_import.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>

#include "base/error.h"
#include "base/text_case.h"
#include "codecs/bmp_codec.h"
#include "codecs/gif_codec.h"
#include "codecs/jpeg_codec.h"
#include "codecs/png_codec.h"
#include "codecs/tiff_codec.h"

namespace lwhirl::files {

using namespace codecs;

namespace {

// The length is passed because the TIFF signatures contain a zero byte that would end a C string
// early. Data shorter than the signature fails before memcmp could read past it.
bool StartsWith(ByteView data, const char* magic, std::size_t length) {
  return data.size() >= length && std::memcmp(data.data(), magic, length) == 0;
}

}  // namespace

PictureKind SniffPictureKind(ByteView head) {
  if (StartsWith(head, "\xFF\xD8\xFF", 3)) return PictureKind::Jpeg;
  if (StartsWith(head, "\x89PNG\r\n\x1A\n", 8)) return PictureKind::Png;
  if (StartsWith(head, "GIF87a", 6) || StartsWith(head, "GIF89a", 6)) return PictureKind::Gif;
  if (StartsWith(head, "II*\0", 4) || StartsWith(head, "MM\0*", 4)) return PictureKind::Tiff;
  if (StartsWith(head, "BM", 2)) return PictureKind::Bmp;
  return PictureKind::Unknown;
}

PictureKind PictureKindForExtension(const std::string& path) {
  // The extension includes its dot and is the last one: "a.png.JPG" counts as ".jpg".
  const std::string ext = LowerCase(std::filesystem::path(path).extension().string());
  if (ext == ".jpg" || ext == ".jpeg" || ext == ".jpe" || ext == ".jfif") return PictureKind::Jpeg;
  if (ext == ".png") return PictureKind::Png;
  if (ext == ".gif") return PictureKind::Gif;
  if (ext == ".tif" || ext == ".tiff") return PictureKind::Tiff;
  if (ext == ".bmp" || ext == ".dib" || ext == ".rle") return PictureKind::Bmp;
  return PictureKind::Unknown;
}

gdi::Bitmap DecodePicture(ByteView data, const std::string& name) {
  PictureKind kind = SniffPictureKind(data);
  // A recognised signature wins, so PNG data named "x.bmp" goes to the PNG decoder.
  if (kind == PictureKind::Unknown) kind = PictureKindForExtension(name);
  switch (kind) {
    case PictureKind::Jpeg:
      return DecodeJpeg(data);
    case PictureKind::Png: {
      gdi::Bitmap bitmap;  // transparent parts of the PNG become white
      DecodePngIntoBitmap(data, bitmap);
      return bitmap;
    }
    case PictureKind::Gif:
      return DecodeGif(data);
    case PictureKind::Tiff: {
      gdi::Bitmap bitmap;
      // A result of 0 means no picture was decoded, so the empty bitmap is not returned.
      if (DecodeTiff(data, name, bitmap) == 0) throw Error("<" + name + "> holds no picture this program can show");
      return bitmap;
    }
    case PictureKind::Bmp:
      return DecodeBmp(data);
    case PictureKind::Unknown:
      break;
  }
  throw Error("\"" + name + "\" is not a picture file this program can read");
}

gdi::Bitmap ReadPictureFile(const std::string& path) {
  Bytes bytes;
  if (!LoadFileBytes(path, bytes)) throw Error("Cannot open \"" + path + "\"");
  return DecodePicture(bytes, path);
}

bool ImportPicture(gdi::Bitmap& bitmap, const std::string& path) {
  // Assigned after the read has succeeded; an exception skips the assignment.
  bitmap = ReadPictureFile(path);
  return true;
}

}  // namespace lwhirl::files
