#pragma once
// The program's own pictures as Qt icons, pixmaps and cursors.
#include <QCursor>
#include <QIcon>
#include <QPixmap>
#include <string_view>

namespace lwhirl {

// The icon of a glyph ("NEW", ...), tab ("TAB_STYLE") or the program ("MAINICON") in every
// size drawn for it.
QIcon AppIcon(std::string_view base);
// One picture by its full name; a null pixmap when there is none.
QPixmap AppPixmap(std::string_view name);
// Registered cursor n (1 to 13): 1, 11 and 12 are the system's sizing cursors, the others
// the program's own; any other number is the arrow.
QCursor AppCursor(int number);

}  // namespace lwhirl
