// The outline path of the text: laid out into a path at the nominal font height, with the
// automatic and fixed-size guide placement and the resampling for the edge effect.
#include <algorithm>
#include <cstdint>

#include "base/error.h"
#include "engine/vuzu_do.h"
#include "gdi/flatten.h"
#include "gdi/font_system.h"

namespace lwhirl {

bool TVuzuDO::BuildTextPath(gdi::Canvas& canvas, bool measureOnly) {
  if (WmfMode != 0) {
    if (GuidesAutomatic()) AutoPlaceGuides(false, measureOnly);
    PathPoints.clear();
    PathTypes.clear();
    return true;
  }
  const bool fixedSize = GuidesFixedSize();
  const bool automatic = GuidesAutomatic();

  // Nothing is drawn into the image: the text goes into a path and the state is restored.
  canvas.SaveDC();
  canvas.SetBkMode(gdi::TRANSPARENT);
  canvas.BeginPath();
  std::shared_ptr<const gdi::Font> font = gdi::FontSystem::Instance().CreateFont(LogFont);
  canvas.SelectFont(font);
  gdi::Extent size = LayoutText(canvas, false, 0, 0);
  TextWidth = size.cx;
  TextHeight = size.cy;
  if (measureOnly || fixedSize) {
    const gdi::TextMetric& m = font->Metrics();
    TmHeight = m.tmHeight;
    TmDescent = m.tmDescent;
    TmInternalLeading = m.tmInternalLeading;
    TmExternalLeading = m.tmExternalLeading;
    TmLineHeight = m.tmExternalLeading + m.tmHeight;
    // Descenders keep their room when the text is fitted into the automatic box.
    if (!fixedSize && Text.find_first_of("gjpqy") != std::string::npos) TmDescent = 0;
  }
  canvas.EndPath();
  gdi::Path path;
  canvas.GetPath(path);
  canvas.RestoreDC(-1);

  if (automatic)
    AutoPlaceGuides(false, measureOnly);
  else if (fixedSize)
    AutoPlaceGuides(true, measureOnly);
  if (measureOnly) {
    LogFont.lfHeight = 120;
    return true;
  }
  if (Outline.OutlineStyle != 0 || Outline.OutlinePoints != 100) path = gdi::FlattenedPath(path);
  PathPoints = std::move(path.points);
  PathTypes = std::move(path.types);
  if (Outline.OutlinePoints == 100) {
    // The layout of legal parameters lies within a few million pixels; saturated all the same,
    // so that no outline can overflow into the opposite side.
    auto tenths = [](std::int32_t v) {
      return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{v} * 10, INT32_MIN, INT32_MAX));
    };
    for (gdi::Point& p : PathPoints) {
      p.x = tenths(p.x);
      p.y = tenths(p.y);
    }
  } else {
    DensifyPath();
  }
  return true;
}

}  // namespace lwhirl
