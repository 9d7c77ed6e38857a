#pragma once
// Exporting the effect as a picture file of the save dialog's types, through the engine's
// render route where the export needs the pipeline's working image.
#include <functional>
#include <optional>
#include <string>

#include "engine/vuzu_do.h"
#include "gdi/canvas.h"

namespace lwhirl {

// The save dialog's filter indexes.
enum ExportType : int { ExportBmp = 2, ExportJpeg = 3, ExportPng = 4, ExportTiff = 5, ExportMetafile = 6 };

struct ExportOptions {
  int option = 0;                    // BMP subtype, PNG transparent area, metafile enhanced flag
  std::optional<TColor> chosenColor;  // PNG option 3
  int jpegQuality = 80;
};

// The interactive program has the user pick the JPEG quality while looking at the result,
// and writes the file itself; it lends the export that step. Without one, the export writes
// at ExportOptions::jpegQuality.
using JpegSaver = std::function<void(const gdi::Bitmap& picture, const std::string& file)>;
void SetJpegSaver(JpegSaver saver);

// Writes the effect shown on `canvas` (its picture) to `file`. The render route renders in
// full quality whatever the display quality is, so the export point is always reached.
// Returns the name written (an enhanced metafile's extension becomes ".emf").
std::string ExportPicture(TVuzuDO& engine, gdi::Canvas& canvas, const std::string& file, int type,
                          const ExportOptions& options = {});

}  // namespace lwhirl
