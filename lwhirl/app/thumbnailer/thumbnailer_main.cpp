// lwhirl-thumbnailer: the picture of an effect document as a PNG, for file managers.
//   lwhirl-thumbnailer [-s SIZE] DOCUMENT.lwh OUT.png
// Exits 0 when the PNG is written, 2 for bad arguments, 1 when the document gives no picture.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/thumbnail.h"
#include "base/error.h"
#include "codecs/png_codec.h"

int main(int argc, char** argv) {
  int size = 256;
  std::string input, output;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-s" && i + 1 < argc) {
      char* end = nullptr;
      const long value = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || value < 1 || value > 4096) {
        std::fprintf(stderr, "lwhirl-thumbnailer: the size must be a number from 1 to 4096\n");
        return 2;
      }
      size = static_cast<int>(value);
    } else if (input.empty()) {
      input = arg;
    } else if (output.empty()) {
      output = arg;
    } else {
      input.clear();
      break;
    }
  }
  if (input.empty() || output.empty()) {
    std::fprintf(stderr, "usage: lwhirl-thumbnailer [-s SIZE] DOCUMENT.lwh OUT.png\n");
    return 2;
  }
  try {
    lwhirl::codecs::WritePng(output, lwhirl::DocumentThumbnail(input, size), lwhirl::codecs::kPngOpaque);
  } catch (const lwhirl::Error& e) {
    std::fprintf(stderr, "lwhirl-thumbnailer: %s\n", e.what());
    return 1;
  }
  return 0;
}
