#pragma once
// TCharDeformForm: the modeless dialog of the two character-deformation curves, with a
// preview of the text. One is open at a time.
#include <QDialog>
#include <QPushButton>
#include <functional>

#include "engine/char_deform.h"
#include "tools/bitmap_view_panel.h"

namespace lwhirl {

class TCharDeformForm : public QDialog {
  Q_OBJECT
 public:
  // Opens the dialog for the engine, or does nothing while one is open (false then).
  // `recalcAndRender` is the window's trigger after a curve changed.
  static bool ShowOnce(TVuzuDO& engine, std::function<void()> recalcAndRender, QWidget* parent);
  static TCharDeformForm* Current();

  TCharDeformForm(TVuzuDO& engine, std::function<void()> recalcAndRender, QWidget* parent = nullptr);
  ~TCharDeformForm() override;

  BitmapViewPanel* TextImage;
  BitmapViewPanel* YImage;
  BitmapViewPanel* XImage;
  QPushButton* Button1;

  void Button1Click();

 private:
  void Connect(BitmapViewPanel* view, gdi::Bitmap& picture, int curve);
  void ShowCurves();

  TVuzuDO& engine_;
  std::function<void()> recalcAndRender_;
  CharDeformEditor editor_;
  gdi::Bitmap text_{225, 105}, y_{105, 105}, x_{225, 89};
};

}  // namespace lwhirl
