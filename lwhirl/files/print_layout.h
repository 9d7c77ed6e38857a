#pragma once
// Placing the effect picture on a printer page: margins and size in millimetres, the
// options (keep the aspect ratio, use the full page, centre), dragging on a page preview and
// scaling in 20 % steps; the layout is kept in the engine and so in the document.
#include <cstdint>

#include "engine/groups.h"
#include "gdi/bitmap.h"
#include "gdi/types.h"

namespace lwhirl {

enum PrintOption : std::int32_t { PrintPortrait = 1, PrintKeepAspect = 2, PrintFullPage = 4, PrintCentred = 8 };

// Screen pixels to millimetres: round(pixels x 25.3298 / dpi), halves to even.
int ScreenPixelsToMm(int pixels, int dpi);

struct PrintMargins {
  int left = 0, top = 0, right = 0, bottom = 0, width = 0, height = 0;
  friend bool operator==(const PrintMargins&, const PrintMargins&) = default;
};

// Which edits take input.
struct PrintEditsEnabled {
  bool left = true, top = true, right = true, bottom = true, width = true, height = true;
};

class PrintLayoutEditor {
 public:
  // The stored layout, the effect picture's size in pixels, the screen's dots per inch and
  // the printable page in millimetres. A layout never set starts at 10, 10 with the picture's
  // screen size; the options then give the final layout.
  PrintLayoutEditor(const TPrintLayout& stored, int imageWidth, int imageHeight, int dpi, int pageWidth,
                    int pageHeight);

  bool portrait = false, keepAspect = false, fullPage = false, centred = false;
  PrintMargins m;

  int PageWidth() const { return pageWidth_; }
  int PageHeight() const { return pageHeight_; }
  // A new orientation or printer set-up gives a new printable page.
  void SetPage(int pageWidth, int pageHeight);
  // The layout from the options: full page, aspect and centring, then right and bottom.
  void Update();
  // An option changed; ticking "keep aspect" derives the height from the width first.
  void OptionsChanged(bool aspectJustTicked);
  PrintEditsEnabled Enabled() const;
  // A value typed into width or height keeps the aspect ratio when asked to.
  void WidthTyped();
  void HeightTyped();
  // A value typed into right or bottom moves the picture so that its size stays.
  void RightOrBottomTyped();
  // Dragging on the preview (millimetre positions of the press and the pointer) moves the
  // picture; full page and centring are switched off.
  void BeginDrag(int x, int y);
  void DragTo(int x, int y);
  // 80 or 120 percent of the size; full page is switched off.
  void Scale(int percent);
  // The layout to keep in the engine.
  TPrintLayout Stored() const;

  // The rectangle of the picture on the page in device pixels of a page of the given size.
  gdi::Rect Target(int pageWidthPixels, int pageHeightPixels) const;

  // The preview: a white page of the preview's size with the picture stretched into its
  // place and a dotted outline round it.
  void DrawPreview(gdi::Bitmap& preview, const gdi::Bitmap& picture) const;
  // Preview pixels and millimetres, by the preview's size.
  int MmToPreviewX(int mm, int previewWidth) const;
  int MmToPreviewY(int mm, int previewHeight) const;
  int PreviewToMmX(int px, int previewWidth) const;
  int PreviewToMmY(int px, int previewHeight) const;

 private:
  int imageWidth_, imageHeight_;
  int pageWidth_, pageHeight_;
  int dragX_ = 0, dragY_ = 0, dragLeft_ = 0, dragTop_ = 0;
};

// Where the page preview goes in its group's client area (width x height): as wide as it can
// be for a page wider than the area's proportions, else as high, and centred.
gdi::Rect FitPagePreview(int pageWidth, int pageHeight, int clientWidth, int clientHeight, int buttonHeight);

}  // namespace lwhirl
