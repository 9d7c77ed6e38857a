// The pictures of documents that file managers show.
#include "app/thumbnail.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "../tools/recording_host.h"
#include "base/error.h"
#include "engine/vuzu_do.h"
#include "files/document.h"
#include "gdi/canvas.h"

using namespace lwhirl;
namespace fs = std::filesystem;

TEST(Thumbnail, ScalingAveragesAndKeepsTheProportions) {
  gdi::Bitmap stripes(40, 20);
  // Columns alternate white and black, so at half size each target pixel covers one of each: (255
  // + 0) / 2 = 127.5, expected as 128.
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) stripes.SetPixel(x, y, x % 2 ? gdi::Rgb(0, 0, 0) : gdi::Rgb(255, 255, 255));
  gdi::Bitmap half = ScaleToFit(stripes, 20);
  ASSERT_EQ(half.Width(), 20);
  ASSERT_EQ(half.Height(), 10);
  EXPECT_EQ(half.GetPixel(7, 3), gdi::Rgb(128, 128, 128));
  gdi::Bitmap small(30, 60);
  // 30 x 60 already fits in 64, so it must come back unchanged, not enlarged.
  EXPECT_EQ(ScaleToFit(small, 64), small);
  // The longer side sets the scale: 60 becomes 12, a fifth, so the width goes from 30 to 6.
  EXPECT_EQ(ScaleToFit(small, 12).Width(), 6);
}

TEST(Thumbnail, ADocumentIsRenderedElseItsPreviewIsShown) {
  RecordingHost host;
  // The process id keeps runs at the same time out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("thumb-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  TVuzuDO e({0, 0, 400, 200});
  e.BGSurface.Color = gdi::Rgb(250, 200, 0);
  gdi::Bitmap picture(400, 200);
  gdi::Canvas canvas(picture);
  // Rendering comes before saving because the save takes the finished picture along with the
  // effect.
  ASSERT_TRUE(e.RecalcAndRender(canvas, false));
  SaveEffectDocument(e, (dir / "a.lwh").string(), picture);
  gdi::Bitmap thumb = DocumentThumbnail((dir / "a.lwh").string(), 128);
  EXPECT_EQ(thumb.Width(), 128);
  EXPECT_EQ(thumb.Height(), 64);
  EXPECT_EQ(thumb.GetPixel(1, 1), gdi::Rgb(250, 200, 0));

  // Guide lines that shape nothing: the stored preview instead.
  e.GuidePoints[GuideTop] = {{5, 5}, {50, 6}, {100, 5}};
  // The bottom line shares the top line's ends and each side line is a single point, leaving
  // almost no height between them.
  e.GuidePoints[GuideBottom] = {{5, 5}, {100, 5}};
  e.GuidePoints[GuideRight] = {{100, 5}, {100, 5}};
  e.GuidePoints[GuideLeft] = {{5, 5}, {5, 5}};
  // The picture is not rendered again, so it still holds the earlier colours.
  SaveEffectDocument(e, (dir / "flat.lwh").string(), picture);
  gdi::Bitmap preview = DocumentThumbnail((dir / "flat.lwh").string(), 256);
  // The preview stays at 200 x 100 although 256 would allow more.
  EXPECT_EQ(preview.Width(), 200);
  EXPECT_EQ(preview.Height(), 100);
  const gdi::ColorRef c = preview.GetPixel(1, 1);
  EXPECT_NEAR(gdi::RValue(c), 250, 8);
  EXPECT_NEAR(gdi::GValue(c), 200, 8);

  EXPECT_THROW(DocumentThumbnail((dir / "missing.lwh").string(), 64), Error);
  fs::remove_all(dir);
}
