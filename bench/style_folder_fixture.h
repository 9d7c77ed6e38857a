#pragma once
// A folder of effect documents for the style browser's benchmarks: each one rendered at
// 400 x 200 and saved with its preview, as the window saves them, made once per run.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/vuzu_do.h"
#include "files/document.h"
#include "gdi/canvas.h"

namespace lwhirl::bench {

// Removed when the benchmark program ends.
inline const std::string& StyleFolderOf1000() {
  static const std::string folder = [] {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("lwhirl-bench-styles-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                      ("lwhirl-bench-styles-" + std::to_string(::getpid())),
                                  ec);
    });
    TVuzuDO e({0, 0, 400, 200});
    gdi::Bitmap picture(400, 200);
    gdi::Canvas canvas(picture);
    for (int i = 0; i < 1000; ++i) {
      e.Text = "Style " + std::to_string(i);
      e.BGSurface.Color = gdi::Rgb(i * 37 % 256, i * 91 % 256, i * 13 % 256);
      e.RecalcAndRender(canvas, false);
      SaveEffectDocument(e, (dir / ("style" + std::to_string(i) + ".lwh")).string(), picture);
    }
    return dir.string();
  }();
  return folder;
}

}  // namespace lwhirl::bench
