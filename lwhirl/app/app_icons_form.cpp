/*
 * Turns the built-in PNG pictures into Qt pixmaps and icons, decoding them afresh on each call.
 */
#include "app/app_icons_form.h"

#include <string>

#include "app/app_pictures.h"

namespace lwhirl {

QPixmap AppPixmap(std::string_view name) {
  const AppPicture* picture = FindAppPicture(name);
  QPixmap pixmap;
  if (picture)
    pixmap.loadFromData(reinterpret_cast<const uchar*>(picture->png.data()), static_cast<uint>(picture->png.size()), "PNG");
  return pixmap;
}

QIcon AppIcon(std::string_view base) {
  QIcon icon;
  // Tab and program names stand as given, others get the glyph prefix: "NEW" collects
  // "GLYPH_NEW_24" and its other sizes.
  const std::string prefix = base.starts_with("TAB_") || base == "MAINICON" ? std::string(base) : "GLYPH_" + std::string(base);
  for (const AppPicture& picture : AppPictures())
    if (picture.name.starts_with(prefix + "_")) icon.addPixmap(AppPixmap(picture.name));
  return icon;
}

}  // namespace lwhirl
