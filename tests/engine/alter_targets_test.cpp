/*
 * Checks how edited bitmaps travel between the engine and the alter targets: the texture case
 * sends a rotated bitmap through the editor into the background surface alone, the image case
 * checks the preview crop and the size reset.
 */
#include "engine/alter_targets.h"

#include <gtest/gtest.h>

using namespace lwhirl;

TEST(AlterTargets, AnAppliedTextureIsTheEditedBitmap) {
  TVuzuDO e({0, 0, 100, 50});
  e.BGSurface.Texture = gdi::Bitmap(8, 6);
  int redraws = 0;
  TextureAlterTarget target(e, AlterBackgroundTexture, [&] { ++redraws; });
  AlterBitmapEditor editor(target, 0, 0);
  EXPECT_EQ(editor.Preview().Width(), 8);
  // A quarter turn makes 8 x 6 into 6 x 8, hence the width of 6 after Apply.
  editor.Rotate();
  editor.Apply();
  EXPECT_EQ(e.BGSurface.Kind, 0);
  EXPECT_EQ(e.BGSurface.TextureName.Str(), "EDITBITMAP");
  EXPECT_EQ(e.BGSurface.Texture.Width(), 6);
  EXPECT_EQ(e.TextSurface.TextureName.Str(), "");
  EXPECT_EQ(redraws, 1);
}

TEST(AlterTargets, TheWholeImagePreviewStartsAboveTheText) {
  TVuzuDO e({0, 0, 100, 50});
  gdi::Bitmap picture(100, 50);
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 100; ++x) picture.SetPixel(x, y, gdi::Rgb(x, y, 7));
  e.TextBounds = {30, 5, 90, 35};  // rows from the bottom: the text's top is row 15
  int changes = 0;
  ImageAlterTarget target(e, picture, [] {}, [&] { ++changes; });
  const gdi::Bitmap part = target.StartPicture(20, 10);
  // Red and green hold each pixel's column and row, so the crop spans columns 20 to 39 and rows 5
  // to 14, ending just above the text.
  EXPECT_EQ(part.GetPixel(0, 0), gdi::Rgb(20, 5, 7));
  EXPECT_EQ(part.GetPixel(19, 9), gdi::Rgb(39, 14, 7));
  // An odd number of applied turns leaves the picture 50 x 100; the reset turns its size back.
  picture = gdi::Bitmap(50, 100);
  EXPECT_TRUE(target.RestoreImageSize());
  EXPECT_EQ(picture.Width(), 100);
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(target.RestoreImageSize());
}
