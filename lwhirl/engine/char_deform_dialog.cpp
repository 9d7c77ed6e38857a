/*
 * Connects the picture panels of the dialog to the curve editor. Mouse events on a curve panel go
 * to the editor, which draws the band into that panel's bitmap, and the panel shows it again. A
 * finished drag redraws both curves from the engine and then calls the render trigger. The engine
 * is held by reference and must outlive the dialog.
 */
#include "engine/char_deform_dialog.h"

#include "app/texts.h"

namespace lwhirl {

namespace {

TCharDeformForm* current = nullptr;

BitmapViewPanel* Place(QWidget* parent, int left, int top, int width, int height) {
  auto* view = new BitmapViewPanel(parent);
  view->setGeometry(left, top, width, height);
  return view;
}

}  // namespace

bool TCharDeformForm::ShowOnce(TVuzuDO& engine, std::function<void()> recalcAndRender, QWidget* parent) {
  if (current) return false;
  auto* dialog = new TCharDeformForm(engine, std::move(recalcAndRender), parent);
  // Closing deletes the dialog, and its destructor clears the pointer, so that ShowOnce can open
  // the next one.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->show();
  return true;
}

TCharDeformForm* TCharDeformForm::Current() { return current; }

TCharDeformForm::TCharDeformForm(TVuzuDO& engine, std::function<void()> recalcAndRender, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint),
      engine_(engine),
      recalcAndRender_(std::move(recalcAndRender)),
      editor_(engine) {
  current = this;
  setWindowTitle(texts::kCharDeformCaption);
  setModal(false);
  setFixedSize(373, 250);
  // The panels have the sizes of their bitmaps, so mouse positions serve directly as picture
  // pixels.
  TextImage = Place(this, 16, 32, 225, 105);
  YImage = Place(this, 248, 32, 105, 105);
  XImage = Place(this, 16, 144, 225, 89);
  Button1 = new QPushButton(texts::kCharDeformShow, this);
  Button1->setGeometry(280, 208, 75, 25);
  connect(Button1, &QPushButton::clicked, this, &TCharDeformForm::Button1Click);
  Connect(XImage, x_, CurveHorizontal);
  Connect(YImage, y_, CurveVertical);

  // The preview depends on the text and its font, not on the curves, so a drag need not redraw it.
  DrawCharDeformPreview(engine_, text_);
  TextImage->Show(text_);
  ShowCurves();
}

TCharDeformForm::~TCharDeformForm() {
  // A dialog constructed directly may have replaced the pointer, which then must survive this
  // one's end.
  if (current == this) current = nullptr;
}

void TCharDeformForm::Connect(BitmapViewPanel* view, gdi::Bitmap& picture, int curve) {
  view->pressed = [this, view, &picture, curve](QPoint at, Qt::MouseButton button) {
    if (button != Qt::LeftButton || !editor_.Press(curve, {at.x(), at.y()}, picture)) return;
    view->Show(picture);
  };
  view->moved = [this, view, &picture, curve](QPoint at) {
    if (editor_.Dragging()) {
      editor_.Move({at.x(), at.y()}, picture);
      view->Show(picture);
      return;
    }
    const bool over = editor_.HitTest(curve, {at.x(), at.y()}, picture.Width(), picture.Height()) >= 0;
    view->setCursor(over ? Qt::CrossCursor : Qt::ArrowCursor);
  };
  view->released = [this, &picture](QPoint at) {
    // False without a drag, so a release after a missed press renders nothing.
    if (!editor_.Release({at.x(), at.y()}, picture)) return;
    ShowCurves();
    if (recalcAndRender_) recalcAndRender_();
  };
}

void TCharDeformForm::ShowCurves() {
  editor_.DrawCurves(x_, y_);
  XImage->Show(x_);
  YImage->Show(y_);
}

void TCharDeformForm::Button1Click() { ShowCurves(); }

}  // namespace lwhirl
