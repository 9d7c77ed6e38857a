#include "tools/alter_bitmap.h"

#include <gtest/gtest.h>

using namespace lwhirl;

namespace {

gdi::Bitmap Flat(int w, int h, int grey) {
  gdi::Bitmap b(w, h);
  b.Fill(gdi::Rgb(grey, grey, grey));
  return b;
}

int Grey(const gdi::Bitmap& b, int x, int y) { return gdi::RValue(b.GetPixel(x, y)); }

// A picture no turn or mirror maps onto itself: every pixel its own colour.
gdi::Bitmap Numbered(int w, int h) {
  gdi::Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.SetPixel(x, y, gdi::Rgb(10 * x, 10 * y, 100));
  return b;
}

// Edits a picture of its own, showing it whole as the preview.
class PictureTarget : public AlterTarget {
 public:
  explicit PictureTarget(gdi::Bitmap p) : picture(std::move(p)), original(picture) {}
  bool WholeImage() const override { return true; }
  gdi::Bitmap StartPicture(int, int) override { return picture; }
  gdi::Bitmap& Image() override { return picture; }
  bool RestoreImageSize() override {
    if (picture.Width() == original.Width()) return false;
    picture.Resize(original.Width(), original.Height());
    return true;
  }
  void Redraw() override {
    ++redraws;
    picture = original;
  }
  void ApplyTexture(const gdi::Bitmap&) override {}
  void ImageChanged() override { ++changes; }
  gdi::Bitmap picture, original;
  int redraws = 0, changes = 0;
};

}  // namespace

TEST(AlterBitmap, ColourSliders) {
  const gdi::Bitmap grey = Flat(3, 2, 128);
  AlterSliders red;
  red.red = 200;
  const gdi::ColorRef c = AdjustColours(grey, red).GetPixel(1, 1);
  EXPECT_GE(gdi::RValue(c), 250);  // the red channel, not blue
  EXPECT_LT(gdi::BValue(c), 140);
  AlterSliders darker;
  darker.lightness = -200;
  EXPECT_EQ(AdjustColours(grey, darker).GetPixel(0, 0), gdi::Rgb(0, 0, 0));
  EXPECT_TRUE(AdjustColours(grey, {}) == grey);
}

TEST(AlterBitmap, SoftenAndSharpenAnImpulse) {
  gdi::Bitmap b = Flat(5, 5, 100);
  b.SetPixel(2, 2, gdi::Rgb(190, 190, 190));
  const gdi::Bitmap soft = SoftenBitmap(b), sharp = SharpenBitmap(b);
  EXPECT_EQ(Grey(soft, 2, 2), 110);  // (8 * 100 + 190) / 9
  EXPECT_EQ(Grey(soft, 1, 1), 110);
  EXPECT_EQ(Grey(soft, 4, 2), 100);
  EXPECT_EQ(Grey(sharp, 2, 2), 212);  // (40 * 190 - 800) / 32
  EXPECT_EQ(Grey(sharp, 3, 2), 97);   // (4000 - 890) / 32
  EXPECT_TRUE(SharpenBitmap(Flat(4, 3, 77)) == Flat(4, 3, 77));  // a flat area keeps its value
}

TEST(AlterBitmap, FiltersWrapLikeATileAndCornersFollowColumnOne) {
  gdi::Bitmap b = Flat(5, 5, 0);
  b.SetPixel(0, 2, gdi::Rgb(90, 90, 90));  // left edge, middle row
  const gdi::Bitmap soft = SoftenBitmap(b);
  EXPECT_EQ(Grey(soft, 4, 2), 10);  // the right edge is its neighbour
  EXPECT_EQ(Grey(soft, 1, 3), 10);
  EXPECT_EQ(Grey(soft, 2, 2), 0);
  gdi::Bitmap c = Flat(5, 4, 0);
  c.SetPixel(1, 3, gdi::Rgb(90, 90, 90));  // next to the bottom-left corner
  const gdi::Bitmap corners = SoftenBitmap(c);
  const int value = Grey(corners, 1, 3);  // column 1 of the first stored row (the bottom)
  EXPECT_EQ(value, 10);
  for (gdi::Point p : {gdi::Point{0, 0}, gdi::Point{4, 0}, gdi::Point{0, 3}, gdi::Point{4, 3}})
    EXPECT_EQ(Grey(corners, p.x, p.y), value) << p.x << ", " << p.y;
}

TEST(AlterBitmap, MirrorAndQuarterTurn) {
  const gdi::Bitmap b = Numbered(3, 2);
  gdi::Bitmap m = b;
  MirrorBitmap(m);
  EXPECT_EQ(m.GetPixel(0, 1), b.GetPixel(2, 1));
  EXPECT_EQ(m.GetPixel(1, 0), b.GetPixel(1, 0));
  const gdi::Bitmap t = QuarterTurn(b);
  ASSERT_EQ(t.Width(), 2);
  ASSERT_EQ(t.Height(), 3);
  EXPECT_EQ(t.GetPixel(0, 2), b.GetPixel(0, 0));  // counter-clockwise: the top-left goes down
  EXPECT_EQ(t.GetPixel(1, 0), b.GetPixel(2, 1));
}

TEST(AlterBitmapEditor, WholeImageTurnsResetAndApplyOnce) {
  PictureTarget target(Numbered(6, 4));
  AlterBitmapEditor editor(target, 0, 0);
  editor.Rotate();
  editor.Rotate();
  editor.Apply();
  EXPECT_TRUE(target.picture == QuarterTurn(QuarterTurn(target.original)));
  EXPECT_EQ(target.changes, 1);
  editor.Apply();  // nothing changed since
  EXPECT_EQ(target.changes, 1);
  editor.Rotate();
  editor.Apply();  // 270 degrees from the picture before the first apply, not 450
  EXPECT_TRUE(target.picture == QuarterTurn(QuarterTurn(QuarterTurn(target.original))));
  EXPECT_EQ(target.picture.Width(), 4);
  editor.Reset(true);
  EXPECT_EQ(target.redraws, 1);
  EXPECT_TRUE(target.picture == target.original);
  EXPECT_EQ(editor.QuarterTurns(), 0);
}

TEST(AlterBitmapEditor, TheAppliedPictureIsThePreview) {
  PictureTarget target(Numbered(6, 4));
  AlterBitmapEditor editor(target, 0, 0);
  AlterSliders hue;
  hue.hue = 200;
  editor.SetSliders(hue);
  editor.SetSliders({});
  EXPECT_TRUE(editor.Preview() == target.original);  // the sliders never change the base
  editor.Rotate();
  editor.Mirror();  // after a turn
  editor.SetSliders(hue);
  editor.Apply();
  EXPECT_TRUE(target.picture == editor.Preview());

  // A soften and a sharpen leave the count at 0: no filter runs.
  PictureTarget plain(Numbered(6, 4));
  AlterBitmapEditor second(plain, 0, 0);
  second.Soften();
  second.Sharpen();
  EXPECT_EQ(second.SoftenCount(), 0);
  second.Apply();
  EXPECT_TRUE(plain.picture == plain.original);
}
