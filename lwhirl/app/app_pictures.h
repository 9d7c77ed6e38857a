#pragma once
// The program's own pictures, drawn at build time by app/gen/pictures_gen: the program icon
// in the desktop sizes, the page tab icons, the toolbar and button glyphs, the picture's
// cursors and the error bitmap. Each is a PNG with transparency.
#include <span>
#include <string_view>

namespace lwhirl {

struct AppPicture {
  std::string_view name;  // "MAINICON_48", "TAB_STYLE", "GLYPH_NEW_24", "CURSOR_3" ...
  std::string_view png;
  int hotX = 0, hotY = 0;  // the hot spot of a cursor
};

std::span<const AppPicture> AppPictures();
// The picture of that name; nullptr when there is none.
const AppPicture* FindAppPicture(std::string_view name);

}  // namespace lwhirl
