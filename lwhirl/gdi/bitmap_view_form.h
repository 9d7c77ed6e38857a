#pragma once
// The one place where our bitmaps and colours meet Qt's: a 24-bit bottom-up bitmap (blue,
// green, red) becomes a top-down QImage for display and back, and a colour value
// (0x00BBGGRR) becomes a QColor and back.
#include <QColor>
#include <QImage>

#include "gdi/bitmap.h"
#include "gdi/types.h"

namespace gdi {

// Any pixel format; an empty bitmap gives a null image.
QImage ToQImage(const Bitmap& bitmap);
// A 24-bit bitmap of the image, composed over white where it is transparent.
Bitmap FromQImage(const QImage& image);

inline QColor ToQColor(ColorRef c) { return QColor(RValue(c), GValue(c), BValue(c)); }
inline ColorRef FromQColor(const QColor& c) { return Rgb(c.red(), c.green(), c.blue()); }

}  // namespace gdi
