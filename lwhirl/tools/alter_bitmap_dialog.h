#pragma once
// TAlterBmpForm: changes the colours and geometry of a texture or of the whole effect
// picture, on a preview, and applies or saves the result.
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <array>
#include <functional>
#include <memory>

#include "engine/alter_targets.h"
#include "tools/bitmap_view_panel.h"

namespace lwhirl {

class TAlterBmpForm : public QDialog {
  Q_OBJECT
 public:
  // `mode` is AlterTextTexture, AlterBackgroundTexture or AlterWholeImage; `redraw` renders
  // the effect, `imageChanged` shows a changed effect picture (its size may change too).
  TAlterBmpForm(int mode, TVuzuDO& engine, gdi::Bitmap& picture, std::function<void()> redraw,
                std::function<void()> imageChanged, QWidget* parent = nullptr);

  AlterBitmapEditor& Editor() { return *editor_; }

  QScrollArea* ScrollBox1;
  BitmapViewPanel* AlterTextureImage;
  // Hue, brightness, saturation, red, green, blue, with the boxes of their positions.
  std::array<QSlider*, 6> TrackBars{};
  std::array<QLineEdit*, 6> Edits{};
  QPushButton *WeicherButton, *SchaerferButton, *DrehenButton, *SpiegelnButton, *ResetAlterButton,
      *SaveAlterTextureButton, *OkButton, *CancelButton, *ApplyButton;

  void TrackBarChange(int tag);
  void ResetAlterButtonClick();
  void ApplyButtonClick();
  // Writes the picture shown (the effect picture in whole-image mode) as BMP, or as JPEG of
  // quality 90 with the second filter; the extension follows the filter.
  void SaveAs(const QString& fileName, int filterIndex);

 private:
  void SaveAlterTextureButtonClick();
  void ShowPreview();
  QString ModeCaption() const;

  int mode_;
  std::unique_ptr<AlterTarget> target_;
  std::unique_ptr<AlterBitmapEditor> editor_;
};

}  // namespace lwhirl
