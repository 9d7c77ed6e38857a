/*
 * Filters, recolours, mirrors and turns pictures as 24-bit data, and keeps an editable sequence of
 * these steps for a preview and its target. The editor applies filters and geometry to base_ at
 * once and derives preview_ from it with the current sliders, so slider moves do not add up.
 * Beside this it records a net filter count, a mirror flag and a number of turns. In texture mode
 * Apply hands over the preview; in whole-image mode it replays the record on the picture kept from
 * before the first apply.
 */
#include "tools/alter_bitmap.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "tools/utils.h"

namespace lwhirl {

namespace {

gdi::Bitmap As24(const gdi::Bitmap& picture) {
  return picture.Format() == gdi::PixelFormat::Bgr24 ? picture : picture.Converted(gdi::PixelFormat::Bgr24);
}

gdi::Bitmap Filtered(const gdi::Bitmap& source, bool soften) {
  const gdi::Bitmap src = As24(source);
  const int w = src.Width(), h = src.Height();
  // An empty picture has to leave here, before the remainders by width and height and the corner
  // access below.
  if (src.Empty()) return src;
  gdi::Bitmap out(w, h);
  for (int r = 0; r < h; ++r) {
    // Adding h - 1 instead of subtracting 1 keeps the remainder from going negative: with 10 rows,
    // row 0 has the neighbours 9 and 1. The result goes to a separate bitmap because later pixels
    // still need the unfiltered values.
    const std::uint8_t* rows[3] = {src.Row((r + h - 1) % h), src.Row(r), src.Row((r + 1) % h)};
    std::uint8_t* dst = out.Row(r);
    for (int x = 0; x < w; ++x) {
      const int columns[3] = {3 * ((x + w - 1) % w), 3 * x, 3 * ((x + 1) % w)};
      for (int c = 0; c < 3; ++c) {
        int sum = 0;
        for (const std::uint8_t* row : rows)
          for (int column : columns) sum += row[column + c];
        const int centre = rows[1][columns[1] + c];
        // With a centre of 110 and eight neighbours of 100 the sum is 910: softening gives 101,
        // sharpening (4400 - 800) / 32 = 112. A flat area keeps its value either way, as 40 - 8 =
        // 32.
        const int value = soften ? sum / 9 : (40 * centre - (sum - centre)) / 32;
        dst[3 * x + c] = static_cast<std::uint8_t>(ClampByte(value));
      }
    }
  }
  const std::uint8_t* corner = out.Row(0) + 3 * std::min(1, w - 1);
  // The value is copied out first, because in pictures one or two columns wide the pixel it comes
  // from is itself a corner. A width of 1 falls back to column 0.
  const std::uint8_t value[3] = {corner[0], corner[1], corner[2]};
  for (int r : {0, h - 1})
    for (int x : {0, w - 1}) std::copy(value, value + 3, out.Row(r) + 3 * x);
  return out;
}

}  // namespace

gdi::Bitmap AdjustColours(const gdi::Bitmap& base, const AlterSliders& s) {
  gdi::Bitmap out = As24(base);
  // Neutral sliders skip the integer conversion to HLS and back, which could otherwise shift
  // colours by rounding.
  if (s == AlterSliders{}) return out;
  for (int r = 0; r < out.Height(); ++r) {
    std::uint8_t* p = out.Row(r);
    for (int x = 0; x < out.Width(); ++x, p += 3) {
      // Channels are limited before the conversion: red 240 shifted by 50 enters it as 255. The
      // bytes lie in the order blue, green, red.
      int red = ClampByte(p[2] + s.red), green = ClampByte(p[1] + s.green), blue = ClampByte(p[0] + s.blue);
      int h, l, sat;
      RgbToHls(red, green, blue, h, l, sat);
      HlsToRgb(ClampByte(h + s.hue), ClampByte(l + s.lightness), ClampByte(sat + s.saturation), red, green, blue);
      p[0] = static_cast<std::uint8_t>(blue);
      p[1] = static_cast<std::uint8_t>(green);
      p[2] = static_cast<std::uint8_t>(red);
    }
  }
  return out;
}

gdi::Bitmap SoftenBitmap(const gdi::Bitmap& picture) { return Filtered(picture, true); }
gdi::Bitmap SharpenBitmap(const gdi::Bitmap& picture) { return Filtered(picture, false); }

void MirrorBitmap(gdi::Bitmap& picture) {
  picture = As24(picture);
  const int w = picture.Width();
  for (int r = 0; r < picture.Height(); ++r) {
    std::uint8_t* row = picture.Row(r);
    for (int d = 0; d <= (w - 1) / 2; ++d) std::swap_ranges(row + 3 * d, row + 3 * d + 3, row + 3 * (w - 1 - d));
  }
}

gdi::Bitmap QuarterTurn(const gdi::Bitmap& source) {
  const gdi::Bitmap src = As24(source);
  const int w = src.Width(), h = src.Height();
  gdi::Bitmap out(h, w);
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* in = src.ScanLine(y);
    // In a picture 3 wide and 2 high, the top right pixel (2, 0) lands at the top left, and (0, 0)
    // at column 0 of the last row, 2.
    for (int x = 0; x < w; ++x) std::copy(in + 3 * x, in + 3 * x + 3, out.ScanLine(w - 1 - x) + 3 * y);
  }
  return out;
}

AlterBitmapEditor::AlterBitmapEditor(AlterTarget& target, int previewWidth, int previewHeight)
    : target_(target), previewWidth_(previewWidth), previewHeight_(previewHeight) {
  Reset(false);
}

void AlterBitmapEditor::Reset(bool fromButton) {
  sliders_ = {};
  softenCount_ = 0;
  mirrored_ = false;
  quarterTurns_ = 0;
  if (target_.WholeImage()) {
    target_.RestoreImageSize();
    // From the button every applied edit goes: the effect is rendered afresh.
    if (fromButton) {
      target_.Redraw();
      // Emptied so that the next apply takes the freshly rendered picture as its starting point.
      unedited_ = {};
    }
  }
  base_ = As24(target_.StartPicture(previewWidth_, previewHeight_));
  preview_ = base_;
  applied_ = true;
}

void AlterBitmapEditor::Changed() {
  preview_ = AdjustColours(base_, sliders_);
  applied_ = false;
}

void AlterBitmapEditor::SetSliders(const AlterSliders& sliders) {
  sliders_ = sliders;
  Changed();
}

void AlterBitmapEditor::Soften() {
  ++softenCount_;
  base_ = SoftenBitmap(base_);
  Changed();
}

void AlterBitmapEditor::Sharpen() {
  --softenCount_;
  base_ = SharpenBitmap(base_);
  Changed();
}

void AlterBitmapEditor::Mirror() {
  // The whole image is mirrored before it is turned; a mirror after turns equals the mirror
  // before as many turns the other way.
  mirrored_ = !mirrored_;
  // After one turn a mirror changes the count to 3: mirroring first and turning three times gives
  // the same picture. The remainder keeps 0 at 0.
  quarterTurns_ = (4 - quarterTurns_) % 4;
  MirrorBitmap(base_);
  Changed();
}

void AlterBitmapEditor::Rotate() {
  quarterTurns_ = (quarterTurns_ + 1) % 4;
  base_ = QuarterTurn(base_);
  Changed();
}

void AlterBitmapEditor::Apply() {
  if (!target_.WholeImage()) {
    target_.ApplyTexture(preview_);
    target_.Redraw();
    return;
  }
  if (applied_) return;
  // Every apply replays all operations on the picture as it was before the first one, so
  // applying again after a change does not apply the earlier edits twice.
  if (unedited_.Empty()) unedited_ = As24(target_.Image());
  gdi::Bitmap image = unedited_;
  // The order matters: filters, then the mirror, then the turns that Mirror has counted for this
  // order, and the sliders last. A count of -3 sharpens three times.
  for (int n = 0; n < std::abs(softenCount_); ++n) image = softenCount_ > 0 ? SoftenBitmap(image) : SharpenBitmap(image);
  if (mirrored_) MirrorBitmap(image);
  for (int q = 0; q < quarterTurns_; ++q) image = QuarterTurn(image);
  target_.Image() = AdjustColours(image, sliders_);
  target_.ImageChanged();
  applied_ = true;
}

}  // namespace lwhirl
