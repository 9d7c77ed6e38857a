#pragma once
// Effect documents (.lwh) and the five partial effect files: byte copies of the engine's
// parameter groups at fixed offsets, then the guide lines, curves, texture, imprint,
// metafile and preview sections.
#include <string>

#include "engine/vuzu_do.h"
#include "gdi/bitmap.h"

namespace lwhirl {

enum PartialEffectKind : int {
  PartialDeform = 0,   // .deform
  PartialBevel = 1,    // .bevel
  PartialColor = 2,    // .color
  PartialShadow = 3,   // .shadow
  PartialOutline = 4,  // .outline
};

struct ImageSize {
  int width = 0;
  int height = 0;
};

// Reads a document into the engine, group by group, and sets `imageSize` from the stored
// size (each dimension only when it is a usable size). Errors are lwhirl::Error with the
// message to show; lwhirl::Abort is a silent abort (a short read the user cancelled).
void LoadEffectDocument(TVuzuDO& engine, const std::string& fileName, ImageSize& imageSize);
// Writes the engine, the picture's size and a preview made from the picture. The file is
// replaced only when everything was written.
void SaveEffectDocument(TVuzuDO& engine, const std::string& fileName, const gdi::Bitmap& picture);

void LoadPartialEffectFile(TVuzuDO& engine, const std::string& fileName, int kind);
void SavePartialEffectFile(TVuzuDO& engine, const std::string& fileName, int kind);

// The JPEG preview of a document (its bytes), for the open dialog; empty when there is none.
std::string ReadDocumentPreview(const std::string& fileName);

}  // namespace lwhirl
