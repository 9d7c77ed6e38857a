#pragma once
// TSmartSaverJPGForm: the user picks the JPEG quality while looking at the decoded result and
// its file size; the file last written stays with Save and goes with Cancel.
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <memory>

#include "files/jpeg_preview.h"
#include "tools/bitmap_view_panel.h"

namespace lwhirl {

// Shows the dialog for the picture and the target file (its extension completed) until Save
// or Cancel. An error of the first preview keeps it from opening and reaches the caller.
void SaveJpegWithPreview(const gdi::Bitmap& picture, const std::string& target);

class TSmartSaverJPGForm : public QDialog {
  Q_OBJECT
 public:
  TSmartSaverJPGForm(const gdi::Bitmap& picture, const std::string& target, QWidget* parent = nullptr);

  QScrollArea* ScrollBox1;
  BitmapViewPanel* PreviewImage;
  QSlider* TrackBar1;
  QFrame* Bevel1;
  QLabel *CompressLabel, *InfoLabel, *ValueLabel, *QualityLabel;
  QPushButton *PreviewButton, *SaveButton, *CancelButton;

  // FormShow: sizes the preview, scrolls to the picture's middle and makes the first preview.
  void FormShow();
  void PreviewButtonClick();
  void CancelButtonClick();
  JpegPreview& Preview() { return preview_; }

 protected:
  void reject() override;  // Escape, and a close box the window manager may still draw

 private:
  JpegPreview preview_;
  QSize pictureSize_;
};

}  // namespace lwhirl
