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
  const std::string prefix = base.starts_with("TAB_") || base == "MAINICON" ? std::string(base) : "GLYPH_" + std::string(base);
  for (const AppPicture& picture : AppPictures())
    if (picture.name.starts_with(prefix + "_")) icon.addPixmap(AppPixmap(picture.name));
  return icon;
}

QCursor AppCursor(int number) {
  switch (number) {
    case 1: return Qt::SizeAllCursor;
    case 11: return Qt::SizeFDiagCursor;
    case 12: return Qt::SizeBDiagCursor;
    default: break;
  }
  const AppPicture* picture = FindAppPicture("CURSOR_" + std::to_string(number));
  if (!picture) return Qt::ArrowCursor;
  return QCursor(AppPixmap(picture->name), picture->hotX, picture->hotY);
}

}  // namespace lwhirl
