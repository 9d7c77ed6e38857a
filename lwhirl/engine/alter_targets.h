#pragma once
// What the adjustment dialog edits in the effect: the texture of a surface, or the whole
// effect picture.
#include <functional>

#include "engine/vuzu_do.h"
#include "tools/alter_bitmap.h"

namespace lwhirl {

// The dialog's modes: the text surface's texture, the background's, the whole picture.
enum AlterMode : int { AlterTextTexture = 1, AlterBackgroundTexture = 0, AlterWholeImage = -10 };

// An applied texture is kept under this name.
inline constexpr const char* kEditedTextureName = "EDITBITMAP";

class TextureAlterTarget : public AlterTarget {
 public:
  // `redraw` renders the effect (the window's render trigger).
  TextureAlterTarget(TVuzuDO& engine, int surface, std::function<void()> redraw);
  bool WholeImage() const override { return false; }
  gdi::Bitmap StartPicture(int width, int height) override;
  gdi::Bitmap& Image() override { return engine_.Surface(surface_).Texture; }
  bool RestoreImageSize() override { return false; }
  void Redraw() override;
  void ApplyTexture(const gdi::Bitmap& texture) override;
  void ImageChanged() override {}

 private:
  TVuzuDO& engine_;
  int surface_;
  std::function<void()> redraw_;
};

class ImageAlterTarget : public AlterTarget {
 public:
  // `picture` is the shown effect picture; `imageChanged` tells the window it changed (and
  // maybe its size).
  ImageAlterTarget(TVuzuDO& engine, gdi::Bitmap& picture, std::function<void()> redraw,
                   std::function<void()> imageChanged);
  bool WholeImage() const override { return true; }
  // The part that starts 10 pixels left of and above the text's box.
  gdi::Bitmap StartPicture(int width, int height) override;
  gdi::Bitmap& Image() override { return picture_; }
  bool RestoreImageSize() override;
  void Redraw() override;
  void ApplyTexture(const gdi::Bitmap&) override {}
  void ImageChanged() override;

 private:
  TVuzuDO& engine_;
  gdi::Bitmap& picture_;
  std::function<void()> redraw_, imageChanged_;
  int width_, height_;  // the picture's size when editing began
};

}  // namespace lwhirl
