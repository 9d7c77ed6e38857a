#pragma once
// The program's own pictures as Qt icons and pixmaps (the cursors: RegisteredCursor).
#include <QIcon>
#include <QPixmap>
#include <string_view>

namespace lwhirl {

// The icon of a glyph ("NEW", ...), tab ("TAB_STYLE") or the program ("MAINICON") in every
// size drawn for it.
QIcon AppIcon(std::string_view base);
// One picture by its full name; a null pixmap when there is none.
QPixmap AppPixmap(std::string_view name);

}  // namespace lwhirl
