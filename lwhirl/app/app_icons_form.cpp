#include "app/app_icons_form.h"

#include <map>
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

// The cursors are made once; the picture asks for them on every mouse move.
QCursor AppCursor(int number) {
  static std::map<int, QCursor> made;
  if (auto it = made.find(number); it != made.end()) return it->second;
  QCursor cursor = Qt::ArrowCursor;
  switch (number) {
    case 1: cursor = Qt::SizeAllCursor; break;
    case 11: cursor = Qt::SizeFDiagCursor; break;
    case 12: cursor = Qt::SizeBDiagCursor; break;
    default:
      if (const AppPicture* picture = FindAppPicture("CURSOR_" + std::to_string(number)))
        cursor = QCursor(AppPixmap(picture->name), picture->hotX, picture->hotY);
  }
  made.emplace(number, cursor);
  return cursor;
}

}  // namespace lwhirl
