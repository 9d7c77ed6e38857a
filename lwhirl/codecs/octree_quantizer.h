#pragma once
// Colour reduction for palette exports: an octree over the picture's colours, merged from
// the deepest level up until no more than the wanted number of colours remain. Every
// palette colour is the mean of the picture colours it stands for.
#include <vector>

#include "gdi/bitmap.h"

namespace lwhirl::codecs {

// At most `maxColors` (1 to 256) colours for the picture; fewer when it has fewer.
std::vector<gdi::ColorRef> OctreePalette(const gdi::Bitmap& picture, int maxColors);

// The picture as an Indexed8 bitmap whose palette holds at most `maxColors` colours, each
// pixel mapped to the octree colour that represents it.
gdi::Bitmap QuantizeToIndexed8(const gdi::Bitmap& picture, int maxColors = 256);

// The 256-entry palette a picture gets for display on 256-colour screens: the first and
// the last ten entries of the system palette, and between them (entries 10 to 245) up to
// 236 octree colours of the picture (black where the picture has fewer colours).
std::vector<gdi::ColorRef> JpegDisplayPalette(const gdi::Bitmap& picture);

}  // namespace lwhirl::codecs
