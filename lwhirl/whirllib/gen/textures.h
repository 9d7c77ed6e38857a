#pragma once
// The library's textures "JPG_01".."JPG_n": seamless tiles drawn by recipe, position by
// position (the built-in styles name them by list position, so the order is fixed).
#include <string>
#include <vector>

#include "gdi/bitmap.h"

namespace lwhirl::whirllib::gen {

inline constexpr int kTextureSize = 256;
// At 90 and above the encoder keeps the colour at full resolution, which a tile needs: with
// the chroma halved, the decoder's edge handling leaves a colour step where the tile wraps.
inline constexpr int kTextureJpegQuality = 90;

struct TextureInfo {
  const char* word;  // what it shows, for the gallery and the notes
};

// In list position order: position p is "JPG_" p + 1.
const std::vector<TextureInfo>& Textures();
// The tile at a list position, ready to encode.
gdi::Bitmap DrawTexture(int position);

}  // namespace lwhirl::whirllib::gen
