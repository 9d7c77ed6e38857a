/*
 * Gives an editor two interchangeable ways to change the effect: one target replaces a surface's
 * texture inside the engine, the other works on the caller's picture in place. Both hold
 * references, so the engine and picture must outlive them. Redraw and change notices go through
 * callbacks, which may be empty.
 */
#include "engine/alter_targets.h"

#include <algorithm>

#include "gdi/canvas.h"

namespace lwhirl {

// Any non-zero surface number selects surface 1.
TextureAlterTarget::TextureAlterTarget(TVuzuDO& engine, int surface, std::function<void()> redraw)
    : engine_(engine), surface_(surface == 0 ? 0 : 1), redraw_(std::move(redraw)) {}

gdi::Bitmap TextureAlterTarget::StartPicture(int, int) { return engine_.Surface(surface_).Texture; }

void TextureAlterTarget::Redraw() {
  if (redraw_) redraw_();
}

// Stores the texture without rendering; Redraw is a separate call.
void TextureAlterTarget::ApplyTexture(const gdi::Bitmap& texture) {
  TSurface& s = engine_.Surface(surface_);
  s.Kind = 0;
  s.TextureName = kEditedTextureName;
  s.Texture = texture;
}

ImageAlterTarget::ImageAlterTarget(TVuzuDO& engine, gdi::Bitmap& picture, std::function<void()> redraw,
                                   std::function<void()> imageChanged)
    : engine_(engine),
      picture_(picture),
      redraw_(std::move(redraw)),
      imageChanged_(std::move(imageChanged)),
      width_(picture.Width()),
      height_(picture.Height()) {}

gdi::Bitmap ImageAlterTarget::StartPicture(int width, int height) {
  gdi::Bitmap part(std::max(width, 1), std::max(height, 1));
  // The text box counts rows from the bottom; the part starts above its top.
  const int left = std::max(engine_.TextBounds.MinX - 10, 0);
  // With a height of 200 and MaxY of 150, copying starts at row 40.
  const int top = std::max(picture_.Height() - engine_.TextBounds.MaxY - 10, 0);
  gdi::Canvas canvas(part);
  canvas.BitBlt(0, 0, part.Width(), part.Height(), picture_, left, top);
  return part;
}

bool ImageAlterTarget::RestoreImageSize() {
  // Acts only on exactly swapped sides: 300 x 200 that became 200 x 300 is resized back. A square
  // picture shows no swap.
  if (picture_.Width() != height_ || picture_.Height() != width_ || width_ == height_) return false;
  picture_.Resize(width_, height_);
  ImageChanged();
  return true;
}

void ImageAlterTarget::Redraw() {
  if (redraw_) redraw_();
}

void ImageAlterTarget::ImageChanged() {
  if (imageChanged_) imageChanged_();
}

}  // namespace lwhirl
