#pragma once
// Effect documents (.lwh) and the five partial effect files: byte copies of the engine's
// parameter groups at fixed offsets, then the guide lines, curves, texture, imprint,
// metafile and preview sections.
#include <cstdint>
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

// The JPEG preview of a document as stored (its bytes): only the header and the preview section
// are read, never the rest of the document, and the bytes only when there are at most
// `maxBytes` of them.
struct StoredPreview {
  enum Status {
    Found,        // `count` is the section's byte count; `jpeg` holds them unless over the limit
    Unreadable,   // the file cannot be opened or read
    NotDocument,  // too short for a document, or not marked as one
    Damaged,      // the preview offset or its byte count points beyond the file
  } status = Unreadable;
  std::uint32_t count = 0;
  std::string jpeg;
};
StoredPreview ReadStoredPreview(const std::string& fileName, std::uint32_t maxBytes = 0xFFFFFFFFu);
// The JPEG preview of a document (its bytes), for the open dialog; empty when there is none.
std::string ReadDocumentPreview(const std::string& fileName);

}  // namespace lwhirl
