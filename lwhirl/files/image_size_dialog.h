#pragma once
// TImageSizeForm: the size of the effect picture in pixels, centimetres or inches, the text
// scaled with it, fitted to it or the picture cropped to the text.
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <functional>

#include "files/image_size.h"

namespace lwhirl {

// What "&Ok" asks of the main window after the picture got its size.
struct ImageSizeWindow {
  std::function<void()> layoutImage;
  std::function<void()> recalcAndRender;
  std::function<void()> renderIfActive;
  // The free memory in bytes (the system's by default).
  std::function<std::int64_t()> freeMemory;
  // Asks the memory warning; true for Yes (a message box by default).
  std::function<bool(const std::string&)> confirmMemory;
};

class TImageSizeForm : public QDialog {
  Q_OBJECT
 public:
  // `settings` may be null.
  TImageSizeForm(TVuzuDO& engine, gdi::Bitmap& picture, SettingsStore* settings, ImageSizeWindow window,
                 QWidget* parent = nullptr);

  ImageSizeEditor& Editor() { return editor_; }

  QGroupBox *ImageSizeGroupBox, *GroupBox2;
  QLineEdit *WEdit, *HEdit;
  QRadioButton *InPixelRadioButton, *InCmRadioButton, *InZollRadioButton;
  QCheckBox *AspectRatioCheckBox, *ScaleTextCheckBox;
  QToolButton *ImageMinimierenSpeedButton, *TextMaximierenSpeedButton;
  QPushButton *OkButton, *CancelButton;

  void OkButtonClick();
  // The internal size in the checked unit, into both boxes or all but `keep`.
  void ShowInternSize(QLineEdit* keep = nullptr);

 private:
  void WEditKeyUp();
  void HEditKeyUp();
  void Typed(QLineEdit* edit);
  void ImageMinimierenSpeedButtonClick();
  void TextMaximierenSpeedButtonClick();
  void UpdateEnabled();

  TVuzuDO& engine_;
  gdi::Bitmap& picture_;
  SettingsStore* settings_;
  ImageSizeWindow window_;
  ImageSizeEditor editor_;
  QButtonGroup units_;
};

}  // namespace lwhirl
