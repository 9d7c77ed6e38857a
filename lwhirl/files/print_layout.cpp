/*
 * Computes where a picture lies on a printer page, in whole millimetres, and converts that place
 * to device and preview pixels. The methods that change the size or the margins finish with
 * Update, which applies the options and derives right and bottom last; BeginDrag leaves this to
 * the calls that follow it. After Update, left + width + right equals the page width, and likewise
 * downwards, though margins may be negative.
 */
#include "files/print_layout.h"

#include "gdi/canvas.h"
#include "tools/utils.h"

namespace lwhirl {

namespace {

// Integer quotient; a zero divisor gives 0.
int Quotient(std::int64_t a, std::int64_t b) { return b == 0 ? 0 : static_cast<int>(a / b); }

}  // namespace

// For example, 400 pixels at 96 dpi give 400 * 25.3298 / 96 = 105.54, so 106.
int ScreenPixelsToMm(int pixels, int dpi) { return dpi <= 0 ? 0 : Round(pixels * 25.3298 / dpi); }

PrintLayoutEditor::PrintLayoutEditor(const TPrintLayout& stored, int imageWidth, int imageHeight, int dpi,
                                     int pageWidth, int pageHeight)
    : imageWidth_(imageWidth), imageHeight_(imageHeight), pageWidth_(pageWidth), pageHeight_(pageHeight) {
  portrait = (stored.PrintOptions & PrintPortrait) != 0;
  keepAspect = (stored.PrintOptions & PrintKeepAspect) != 0;
  fullPage = (stored.PrintOptions & PrintFullPage) != 0;
  centred = (stored.PrintOptions & PrintCentred) != 0;
  // Zero width and height together mark a layout that was never set; its stored left and top are
  // then ignored.
  if (stored.PrintWidth == 0 && stored.PrintHeight == 0) {
    m.left = m.top = 10;
    m.width = ScreenPixelsToMm(imageWidth, dpi);
    m.height = ScreenPixelsToMm(imageHeight, dpi);
  } else {
    m.left = stored.PrintLeft;
    m.top = stored.PrintTop;
    m.width = stored.PrintWidth;
    m.height = stored.PrintHeight;
  }
  Update();
}

void PrintLayoutEditor::SetPage(int pageWidth, int pageHeight) {
  pageWidth_ = pageWidth;
  pageHeight_ = pageHeight;
  Update();
}

void PrintLayoutEditor::Update() {
  const int W = pageWidth_, H = pageHeight_;
  const std::int64_t w = imageWidth_, h = imageHeight_;
  if (fullPage && !keepAspect) {
    m.width = W;
    m.height = H;
    m.left = 0;
    m.top = 0;
  } else if (fullPage) {
    // Compares the proportions by cross-multiplying: a picture relatively wider than the page
    // fills the width, else the height. A 400 x 300 picture on a 210 x 297 page has 118800 >
    // 63000, so the width is 210 and the height 210 * 300 / 400 = 157.
    if (w * H > W * h) {
      m.left = 0;
      m.width = W;
      m.height = Quotient(std::int64_t{W} * h, w);
    } else {
      m.top = 0;
      m.height = H;
      m.width = Quotient(std::int64_t{H} * w, h);
    }
  }
  // Centring needs the final size, so it follows the full page step; in that example top is (297 -
  // 157) / 2 = 70.
  if (centred) {
    m.left = (W - m.width) / 2;
    m.top = (H - m.height) / 2;
  }
  m.right = W - m.left - m.width;
  m.bottom = H - m.top - m.height;
}

void PrintLayoutEditor::OptionsChanged(bool aspectJustTicked) {
  if (aspectJustTicked) m.height = Quotient(std::int64_t{m.width} * imageHeight_, imageWidth_);
  Update();
}

PrintEditsEnabled PrintLayoutEditor::Enabled() const {
  PrintEditsEnabled e;
  // Full page with the aspect kept pins one of the two and leaves both edits open; Update sets the
  // pinned one back to 0.
  e.left = e.top = !(centred || (fullPage && !keepAspect));
  e.right = e.bottom = !(fullPage || centred);
  e.width = e.height = !fullPage;
  return e;
}

void PrintLayoutEditor::WidthTyped() {
  if (keepAspect) m.height = Quotient(std::int64_t{imageHeight_} * m.width, imageWidth_);
  Update();
}

void PrintLayoutEditor::HeightTyped() {
  if (keepAspect) m.width = Quotient(std::int64_t{imageWidth_} * m.height, imageHeight_);
  Update();
}

// The axis that was not typed comes out unchanged, because its margins already add up to the page.
// With page width 210, width 100 and right 30, left becomes 80.
void PrintLayoutEditor::RightOrBottomTyped() {
  m.left = pageWidth_ - m.right - m.width;
  m.top = pageHeight_ - m.bottom - m.height;
  Update();
}

void PrintLayoutEditor::BeginDrag(int x, int y) {
  fullPage = false;
  centred = false;
  dragX_ = x;
  dragY_ = y;
  dragLeft_ = m.left;
  dragTop_ = m.top;
}

// Measured from the press, so rounding does not add up over many moves: pressed at 50 with left
// 10, a pointer at 65 gives left 25.
void PrintLayoutEditor::DragTo(int x, int y) {
  m.left = x + dragLeft_ - dragX_;
  m.top = y - (dragY_ - dragTop_);
  Update();
}

// Each side is rounded, so a step down and up may not return: 105 goes to 84, then to 101.
void PrintLayoutEditor::Scale(int percent) {
  fullPage = false;
  m.width = Round(m.width * percent / 100.0);
  m.height = Round(m.height * percent / 100.0);
  Update();
}

// Right and bottom are not stored, since Update derives them again.
TPrintLayout PrintLayoutEditor::Stored() const {
  TPrintLayout layout;
  layout.PrintLeft = m.left;
  layout.PrintTop = m.top;
  layout.PrintWidth = m.width;
  layout.PrintHeight = m.height;
  layout.PrintOptions = (portrait ? PrintPortrait : 0) | (keepAspect ? PrintKeepAspect : 0) |
                        (fullPage ? PrintFullPage : 0) | (centred ? PrintCentred : 0);
  return layout;
}

// Converts edges instead of sizes. On a 210 mm page 4960 pixels wide, left 10 gives 10 * 4960 /
// 210 = 236.
gdi::Rect PrintLayoutEditor::Target(int pageWidthPixels, int pageHeightPixels) const {
  auto x = [&](int mm) { return Quotient(std::int64_t{mm} * pageWidthPixels, pageWidth_); };
  auto y = [&](int mm) { return Quotient(std::int64_t{mm} * pageHeightPixels, pageHeight_); };
  return {x(m.left), y(m.top), x(pageWidth_ - m.right), y(pageHeight_ - m.bottom)};
}

int PrintLayoutEditor::MmToPreviewX(int mm, int previewWidth) const {
  return Quotient(std::int64_t{mm} * previewWidth, pageWidth_);
}
int PrintLayoutEditor::MmToPreviewY(int mm, int previewHeight) const {
  return Quotient(std::int64_t{mm} * previewHeight, pageHeight_);
}
int PrintLayoutEditor::PreviewToMmX(int px, int previewWidth) const {
  return Quotient(std::int64_t{px} * pageWidth_, previewWidth);
}
int PrintLayoutEditor::PreviewToMmY(int px, int previewHeight) const {
  return Quotient(std::int64_t{px} * pageHeight_, previewHeight);
}

void PrintLayoutEditor::DrawPreview(gdi::Bitmap& preview, const gdi::Bitmap& picture) const {
  preview.Fill(gdi::Rgb(255, 255, 255));
  const int pw = preview.Width(), ph = preview.Height();
  const gdi::Rect r{MmToPreviewX(m.left, pw), MmToPreviewY(m.top, ph), MmToPreviewX(pageWidth_ - m.right, pw),
                    MmToPreviewY(pageHeight_ - m.bottom, ph)};
  gdi::Canvas canvas(preview);
  if (r.Width() > 0 && r.Height() > 0)
    canvas.StretchBlt(r.left, r.top, r.Width(), r.Height(), picture, 0, 0, picture.Width(), picture.Height());
  canvas.SelectPen(gdi::Pen::Styled(gdi::PS_DOT, gdi::Rgb(0, 0, 0)));
  canvas.SelectBrush(gdi::Brush::Null());
  canvas.SetBkMode(gdi::TRANSPARENT);
  canvas.Rectangle(r.left, r.top, r.right, r.bottom);
}

// In a 284 x 288 area with a 24 pixel button, a 297 x 210 page gets width 274, height 193, left 5
// and top 41; the wide case takes the button height off before centring downwards.
gdi::Rect FitPagePreview(int pageWidth, int pageHeight, int clientWidth, int clientHeight, int buttonHeight) {
  int width, height, top;
  if (std::int64_t{pageWidth} * clientHeight >= std::int64_t{clientWidth} * pageHeight) {
    width = clientWidth - 10;
    height = Quotient(std::int64_t{width} * pageHeight, pageWidth);
    top = (clientHeight - buttonHeight - height - 20) / 2 + 16;
  } else {
    height = clientHeight - 20;
    width = Quotient(std::int64_t{height} * pageWidth, pageHeight);
    top = (clientHeight - height - 20) / 2 + 16;
  }
  const int left = (clientWidth - width - 10) / 2 + 5;
  return {left, top, left + width, top + height};
}

}  // namespace lwhirl
