#pragma once
// The letter outlines as a metafile: strokes only, black one-pixel pen and light-grey brush,
// in the path's own coordinates. Enhanced metafiles keep the curves; Windows metafiles have
// no curve record, so their curves are flattened into polylines.
#include <string>

#include <cstdint>
#include <vector>

#include "gdi/types.h"

namespace lwhirl::codecs {

enum class MetafileKind { Windows, Enhanced };

// Writes an outline path (points with the platform's point types). An enhanced metafile's
// file name gets the extension ".emf". The control points of the curves get the type 0 in
// `types`, as they are consumed. Returns the name written.
std::string WriteMetafile(const std::vector<gdi::Point>& points, std::vector<std::uint8_t>& types, int imageWidth,
                          int imageHeight, const std::string& fileName, MetafileKind kind);

// The reference screen of the metafile header: 96 pixels per inch.
constexpr int kReferenceScreenWidth = 1920;
constexpr int kReferenceScreenHeight = 1080;

}  // namespace lwhirl::codecs
