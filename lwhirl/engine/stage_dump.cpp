/*
 * Writes intermediate pictures as PNG files into a folder taken from the environment; a byte map
 * is first spread into a grey bitmap, then takes the same route as a picture.
 */
#include "engine/stage_dump.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/error.h"
#include "codecs/png_codec.h"

namespace lwhirl {

namespace {
const char* Folder() {
  const char* folder = std::getenv("LWHIRL_DUMP_STAGES");
  // An empty value counts as unset; otherwise the file path would begin with "/" and point at the
  // root folder.
  return folder && *folder ? folder : nullptr;
}
}  // namespace

bool StageDumpEnabled() { return Folder() != nullptr; }

void DumpStage(const char* name, const gdi::Bitmap& picture) {
  const char* folder = Folder();
  if (!folder || picture.Empty()) return;
  std::string file = std::string(folder) + "/" + name + ".png";
  try {
    gdi::Bitmap colour = picture.Format() == gdi::PixelFormat::Bgr24 ? picture : picture.Converted(gdi::PixelFormat::Bgr24);
    codecs::WritePng(file, colour, codecs::kPngOpaque);
  } catch (const Error& e) {
    std::fprintf(stderr, "lwhirl: cannot dump %s: %s\n", file.c_str(), e.what());
  }
}

void DumpStageMap(const char* name, std::span<const std::uint8_t> map, int width, int height) {
  // Widening before the multiplication keeps large sizes from overflowing int; a longer map
  // passes, its surplus bytes unread.
  if (!Folder() || width <= 0 || height <= 0 || map.size() < static_cast<std::size_t>(width) * height) return;
  gdi::Bitmap grey(width, height);
  for (int r = 0; r < height; ++r) {
    std::uint8_t* row = grey.Row(r);
    const std::uint8_t* source = map.data() + static_cast<std::size_t>(r) * width;
    // Three equal channels make grey: x = 2 fills bytes 6 to 8.
    for (int x = 0; x < width; ++x) row[3 * x] = row[3 * x + 1] = row[3 * x + 2] = source[x];
  }
  DumpStage(name, grey);
}

}  // namespace lwhirl
