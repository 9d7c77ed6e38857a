/*
 * Turns the first image of a GIF into a bitmap through giflib, which pulls its bytes from memory
 * by way of GifReadFn and GifInput. DecodeGif walks the records in file order: an extension may
 * set the transparent index, and the first image descriptor leads to the palette, the size check
 * and the row loop, after which it returns. Failures leave as Error through Fail or FailCode,
 * while the unique_ptr with GifCloser closes the giflib handle on every way out.
 */
#include "codecs/gif_codec.h"

#include <gif_lib.h>

#include <cstring>
#include <memory>
#include <vector>

#include "base/error.h"

namespace lwhirl::codecs {

namespace {

// The bytes belong to the caller of DecodeGif and must outlive the giflib handle; pos stays
// between 0 and size.
struct GifInput {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t pos;
};

// Hands giflib at most what is left: with 10 bytes remaining, a request for 16 returns 10 and the
// next returns 0, which giflib takes as a read error.
int GifReadFn(GifFileType* gif, GifByteType* buffer, int length) {
  auto* in = static_cast<GifInput*>(gif->UserData);
  std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max(length, 0)), in->size - in->pos);
  std::memcpy(buffer, in->data + in->pos, n);
  in->pos += n;
  return static_cast<int>(n);
}

struct GifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};

[[noreturn]] void Fail(const std::string& reason) { throw Error("Error reading GIF image: " + reason); }

[[noreturn]] void FailCode(int code) {
  const char* text = GifErrorString(code);
  Fail(text ? text : "the file is damaged");
}

}  // namespace

gdi::Bitmap DecodeGif(ByteView data) {
  if (data.size() < 6 || std::memcmp(data.data(), "GIF", 3) != 0) Fail("not a GIF file");
  GifInput input{data.data(), data.size(), 0};
  int error = 0;
  std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&input, GifReadFn, &error));
  if (!gif) FailCode(error);

  // -1 matches no pixel index, so without a graphics control block every pixel is drawn.
  int transparent = -1;
  for (;;) {
    GifRecordType record;
    if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR) FailCode(gif->Error);
    if (record == TERMINATE_RECORD_TYPE) Fail("the file holds no image");
    if (record == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR) FailCode(gif->Error);
      if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
        GraphicsControlBlock control;
        if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK) transparent = control.TransparentColor;
      }
      // The sub-blocks must be read to their end, or the next record type would be taken from the
      // middle of the extension.
      while (block) {
        if (DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR) FailCode(gif->Error);
      }
      continue;
    }
    if (record != IMAGE_DESC_RECORD_TYPE) continue;

    // Decoded line by line rather than with the whole-file call, which allocates whatever
    // size the image descriptor claims before reading a byte of it.
    if (DGifGetImageDesc(gif.get()) == GIF_ERROR) FailCode(gif->Error);
    const GifImageDesc& desc = gif->Image;
    const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    if (!map || !map->Colors) Fail("the picture has no colour table");
    long long screenWidth = gif->SWidth, screenHeight = gif->SHeight;
    // Without a usable screen size the picture reaches to the image's far edges: Left 10 and Width
    // 50 give a width of 60.
    if (screenWidth <= 0 || screenHeight <= 0) {
      screenWidth = static_cast<long long>(desc.Left) + desc.Width;
      screenHeight = static_cast<long long>(desc.Top) + desc.Height;
    }
    if (!PictureSizeAcceptable(screenWidth, screenHeight) || desc.Width <= 0 || desc.Height <= 0)
      Fail("unsupported size " + std::to_string(screenWidth) + " x " + std::to_string(screenHeight));
    gdi::Bitmap out(static_cast<int>(screenWidth), static_cast<int>(screenHeight));
    std::vector<GifPixelType> line(static_cast<std::size_t>(desc.Width));

    auto putLine = [&](int row) {
      int y = desc.Top + row;
      if (y < 0 || y >= out.Height()) return;
      std::uint8_t* dst = out.ScanLine(y);
      for (int x = 0; x < desc.Width; ++x) {
        int px = desc.Left + x;
        if (px < 0 || px >= out.Width()) continue;
        int index = line[x];
        if (index == transparent) continue;  // stays white
        // An index beyond the palette is drawn black instead of reading past the table.
        GifColorType c = index < map->ColorCount ? map->Colors[index] : GifColorType{0, 0, 0};
        dst[3 * px] = c.Blue;
        dst[3 * px + 1] = c.Green;
        dst[3 * px + 2] = c.Red;
      }
    };
    if (desc.Interlace) {
      // Rows come in four passes: every 8th from 0, every 8th from 4, every 4th from 2,
      // every 2nd from 1.
      static constexpr int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
      // For a height of 10 the rows arrive as 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
      for (int pass = 0; pass < 4; ++pass)
        for (int row = kStart[pass]; row < desc.Height; row += kStep[pass]) {
          if (DGifGetLine(gif.get(), line.data(), desc.Width) == GIF_ERROR) FailCode(gif->Error);
          putLine(row);
        }
    } else {
      for (int row = 0; row < desc.Height; ++row) {
        if (DGifGetLine(gif.get(), line.data(), desc.Width) == GIF_ERROR) FailCode(gif->Error);
        putLine(row);
      }
    }
    return out;
  }
}

gdi::Bitmap ReadGif(const std::string& path) {
  Bytes bytes;
  if (!LoadFileBytes(path, bytes)) throw Error("Cannot open \"" + path + "\"");
  return DecodeGif(bytes);
}

}  // namespace lwhirl::codecs
