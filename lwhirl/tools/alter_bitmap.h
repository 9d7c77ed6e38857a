#pragma once
// Adjusting a picture's colours and geometry: hue, lightness, saturation and the three
// colour channels, softening and sharpening, the mirror and quarter turns; and the editor
// that keeps them on a preview and replays them on what it edits (a texture or the whole
// effect picture).
#include <functional>

#include "gdi/bitmap.h"

namespace lwhirl {

// Slider positions, -200..200 each.
struct AlterSliders {
  int hue = 0, lightness = 0, saturation = 0, red = 0, green = 0, blue = 0;
  friend bool operator==(const AlterSliders&, const AlterSliders&) = default;
};

// Each channel shifted, then hue, lightness and saturation shifted on their 0..255 scale
// (limited, not wrapped). Pictures are 24-bit.
gdi::Bitmap AdjustColours(const gdi::Bitmap& base, const AlterSliders& sliders);
// The 3 x 3 mean, or 40 times the centre less the eight neighbours over 32, of each colour
// byte. The picture wraps round like a tile; the four corners take the new value at column
// 1 of the first row.
gdi::Bitmap SoftenBitmap(const gdi::Bitmap& picture);
gdi::Bitmap SharpenBitmap(const gdi::Bitmap& picture);
// Left to right in every row.
void MirrorBitmap(gdi::Bitmap& picture);
// A quarter turn counter-clockwise: the pixel at column x and row y (from the top) goes to
// column y and row width - 1 - x.
gdi::Bitmap QuarterTurn(const gdi::Bitmap& picture);

// What the editor changes.
class AlterTarget {
 public:
  virtual ~AlterTarget() = default;
  // The whole effect picture (else a texture).
  virtual bool WholeImage() const = 0;
  // The picture a reset starts from: a copy of the texture, or the part of the effect picture
  // around the text, of the given size.
  virtual gdi::Bitmap StartPicture(int width, int height) = 0;
  // The effect picture (whole-image mode).
  virtual gdi::Bitmap& Image() = 0;
  // The effect picture back at the size it had when editing began; true when it changed.
  virtual bool RestoreImageSize() = 0;
  // Renders the effect again.
  virtual void Redraw() = 0;
  // The texture becomes this picture (texture mode).
  virtual void ApplyTexture(const gdi::Bitmap& texture) = 0;
  // The effect picture was changed in place (whole-image mode).
  virtual void ImageChanged() = 0;
};

class AlterBitmapEditor {
 public:
  // The preview has the given size in whole-image mode; a texture is shown whole.
  AlterBitmapEditor(AlterTarget& target, int previewWidth, int previewHeight);

  // Sliders and counts to 0 and the preview from the start picture. From the button, an
  // edited effect picture is rendered again first.
  void Reset(bool fromButton);
  void SetSliders(const AlterSliders& sliders);
  const AlterSliders& Sliders() const { return sliders_; }
  // From the buttons: +1 soften, -1 sharpen on the count, filtering the preview.
  void Soften();
  void Sharpen();
  void Mirror();
  void Rotate();
  // Writes the edit into the target: the texture, or the operations replayed on the whole
  // effect picture (once per change).
  void Apply();

  const gdi::Bitmap& Preview() const { return preview_; }
  int SoftenCount() const { return softenCount_; }
  bool Mirrored() const { return mirrored_; }
  int QuarterTurns() const { return quarterTurns_; }
  bool Applied() const { return applied_; }

 private:
  void Filter(bool soften, gdi::Bitmap& base, gdi::Bitmap& shown);
  void Changed();

  AlterTarget& target_;
  int previewWidth_, previewHeight_;
  AlterSliders sliders_;
  gdi::Bitmap base_;     // what the sliders apply to
  gdi::Bitmap preview_;  // the preview as shown
  gdi::Bitmap unedited_;  // the effect picture before the first apply
  int softenCount_ = 0;
  bool mirrored_ = false;
  int quarterTurns_ = 0;
  bool applied_ = true;
};

}  // namespace lwhirl
