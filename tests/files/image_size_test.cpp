/*
 * Checks the arithmetic behind the image size dialog without opening a window: converting and
 * showing units, reading typed numbers, keeping the aspect, warning about memory and storing the
 * choices. The editor holds its size in whole pixels, so a change of unit affects what is shown
 * and how an entry is read, not the size itself. The later tests hand an engine and its bitmap to
 * ResizeEffectPicture, which has to change both together. Cropping and filling start from the
 * engine's text bounds, so the effect is rendered once before it is resized.
 */
#include "files/image_size.h"

#include <gtest/gtest.h>

#include "base/error.h"
#include "gdi/canvas.h"
#include "tools/utils.h"

using namespace lwhirl;

// Whole values are shown without decimals and others with two: 96 pixels give "1" inch, 144 give
// "1.50". The rounding comes before that choice, so 449.996 pixels show as "450" and not "450.00".
TEST(ImageSize, UnitsAndTheirDisplay) {
  struct Case {
    double pixels;
    int unit;
    const char* shown;
  } cases[] = {
      {450, UnitPixel, "450"}, {200, UnitPixel, "200"},  {449.996, UnitPixel, "450"}, {450, UnitCm, "11.87"},
      {200, UnitCm, "5.28"},   {96, UnitInch, "1"},      {144, UnitInch, "1.50"},    {192, UnitCm, "5.07"},
      {96 * 12.5, UnitInch, "12.50"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(FormatSize(PixelsToUnit(c.pixels, c.unit, 96), c.unit), c.shown);
  }
  // The two shown decimals lose a little: 450 pixels show as 11.87 cm, which converts back to
  // 449.873. Rounding to whole pixels is what brings the 450 back.
  EXPECT_NEAR(UnitToPixels(11.87, UnitCm, 96), 449.873, 0.001);
  EXPECT_DOUBLE_EQ(UnitToPixels(2, UnitInch, 96), 192);
}

TEST(ImageSize, EntriesAreDecimalNumbersWithAFullStop) {
  EXPECT_EQ(ParseSizeText("11.87"), 11.87);
  EXPECT_EQ(ParseSizeText(" 900 "), 900);
  // The entry has to be a number as a whole; "12x" is refused rather than read as 12. Blanks
  // around a number are accepted, but blanks alone are not a number.
  for (const char* bad : {"", "11,87", "12x", "abc", " "}) EXPECT_FALSE(ParseSizeText(bad)) << bad;
}

TEST(ImageSize, TheAspectIsThePicturesNotTheEntries) {
  ImageSizeEditor editor(450, 200, 96);
  // The "200" passed along is ignored while the aspect is kept; the height becomes 900 * 200 / 450
  // = 400.
  ASSERT_TRUE(editor.WidthEntered("900", "200", true));
  EXPECT_EQ(editor.HeightText(), "400");
  ASSERT_TRUE(editor.HeightEntered("900", "100", false));  // the box unchecked: only the height
  EXPECT_EQ(editor.WidthText(), "900");
  EXPECT_EQ(editor.Height(), 100);
  EXPECT_FALSE(editor.WidthEntered("9x", "100", true));  // nothing stored
  EXPECT_EQ(editor.Width(), 900);
  editor.unit = UnitCm;
  // The current size is 900 x 100, yet the height follows the original 450:200. So 11.87 cm,
  // rounded to 450 pixels, gives 200 pixels or 5.28 cm, and the "2.64" passed in does not count.
  ASSERT_TRUE(editor.WidthEntered("11.87", "2.64", true));
  EXPECT_EQ(editor.Width(), 450);
  EXPECT_EQ(editor.HeightText(), "5.28");
  editor.unit = UnitPixel;
  EXPECT_EQ(editor.HeightText(), "200");
}

TEST(ImageSize, MemoryWarning) {
  const std::int64_t mb = 1024000;
  const auto warning = MemoryWarningFor(4000, 4000, 100 * mb);
  ASSERT_TRUE(warning);
  EXPECT_EQ(*warning,
            "You need more than 120 MB free memory to create a 4000x4000 image!\rYou have 100 MB free memory now.\r"
            "Each pixel of the image needs 8 bytes:\r4000 Pixel x 4000 Pixel x 8 Bytes = 120 MB free memory!\r\r"
            "Do you want to create the image?");
  // The need is 4000 * 4000 * 8 = 128,000,000 bytes. With 184,320,000 free there is no text at
  // all, which callers can take as nothing to ask.
  EXPECT_FALSE(MemoryWarningFor(4000, 4000, 180 * mb));
}

TEST(ImageSize, SettingsKeepUnitAspectAndScale) {
  SettingsStore store(testing::TempDir() + "image_size_settings.ini");
  // An empty store must read as pixels, the default unit.
  EXPECT_EQ(ImageSizeSettings::Read(store).unit, UnitPixel);
  ImageSizeSettings s{UnitInch, false, true};
  s.Write(store);
  const ImageSizeSettings back = ImageSizeSettings::Read(store);
  EXPECT_EQ(back.unit, UnitInch);
  EXPECT_FALSE(back.keepAspect);
  EXPECT_TRUE(back.scaleText);
  // The file name is fixed, so values left behind would make the first check of the next run read
  // inches instead of the default.
  store.DeleteAll();
}

TEST(ImageSize, TheThreeWaysOfResizing) {
  struct Case {
    const char* name;
    int width, height;
    bool scale, maximize, minimize;
    std::function<void(const TVuzuDO&, const gdi::Bitmap&, const TVuzuDO& before)> check;
  } cases[] = {
      {"the text follows", 800, 400, true, false, false,
       [](const TVuzuDO& e, const gdi::Bitmap& p, const TVuzuDO& b) {
         EXPECT_EQ(p.Width(), 800);
         // Going from 400 x 200 to 800 x 400 doubles both axes, so a guide point's two coordinates
         // double as well.
         EXPECT_EQ(e.GuidePoints[GuideTop][1], (GPoint{2 * b.GuidePoints[GuideTop][1].x, 2 * b.GuidePoints[GuideTop][1].y}));
       }},
      {"the text keeps its place", 500, 300, false, false, false,
       [](const TVuzuDO& e, const gdi::Bitmap& p, const TVuzuDO& b) {
         EXPECT_EQ(p.Height(), 300);
         EXPECT_EQ(e.GuidePoints, b.GuidePoints);
         // The point lies outside the old 400 x 200 area, so its white can only come from the
         // enlargement.
         EXPECT_EQ(p.GetPixel(450, 250), gdi::Rgb(255, 255, 255));  // new background on the right and below
       }},
      {"the picture is cropped to the text", 999, 999, true, false, true,
       [](const TVuzuDO& e, const gdi::Bitmap& p, const TVuzuDO& b) {
         const TextBox& t = b.TextBounds;
         // The requested 999 x 999 is ignored when minimizing; the text box plus one pixel on both
         // sides sets the size.
         EXPECT_EQ(p.Width(), t.MaxX - t.MinX + 2);
         EXPECT_EQ(p.Height(), t.MaxY - t.MinY + 2);
         EXPECT_EQ(e.ImageWidth(), p.Width());
         // The bounds count Y upwards from the bottom of the 200 pixel picture, while guide points
         // count downwards. With a MaxY of 150, the top of the text is at y = 50.
         const int top = 200 - t.MaxY;
         EXPECT_EQ(e.GuidePoints[GuideTop][0],
                   (GPoint{b.GuidePoints[GuideTop][0].x - t.MinX + 1, b.GuidePoints[GuideTop][0].y - top + 1}));
       }},
      {"the text fills the new size", 600, 300, true, true, false,
       [](const TVuzuDO& e, const gdi::Bitmap& p, const TVuzuDO& b) {
         EXPECT_EQ(p.Width(), 600);
         // Both axes are stretched separately to the new size less two margin pixels: 600 - 2 =
         // 598 and 300 - 2 = 298. A point at MinX lands on 0 + 1 = 1, one at MaxX on 598 + 1 =
         // 599.
         const TextBox& t = b.TextBounds;
         const int top = 200 - t.MaxY;
         // The box's corner goes to the margin of one pixel.
         EXPECT_EQ(e.GuidePoints[GuideTop][0].x, ScaleRound(b.GuidePoints[GuideTop][0].x - t.MinX, 598, t.MaxX - t.MinX) + 1);
         EXPECT_EQ(e.GuidePoints[GuideTop][0].y, ScaleRound(b.GuidePoints[GuideTop][0].y - top, 298, t.MaxY - t.MinY) + 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TVuzuDO e({0, 0, 400, 200}), before({0, 0, 400, 200});
    gdi::Bitmap picture(400, 200);
    gdi::Canvas canvas(picture);
    ASSERT_TRUE(e.RecalcAndRender(canvas, false));
    // Resizing alters the engine in place, so the points and bounds the checks compare with are
    // copied now, after rendering has filled them and before the resize.
    before.GuidePoints = e.GuidePoints;
    before.TextBounds = e.TextBounds;
    ResizeEffectPicture(e, picture, c.width, c.height, c.scale, c.maximize, c.minimize);
    c.check(e, picture, before);
  }
}

TEST(ImageSize, ASizeBelowOnePixelChangesNothing) {
  TVuzuDO e({0, 0, 400, 200});
  gdi::Bitmap picture(400, 200);
  const auto lines = e.GuidePoints;
  // Width and height are tested with one bad value apiece, zero and negative. The error has to
  // come before the bitmap or the guide points are touched, or a failed call would leave the two
  // out of step.
  EXPECT_THROW(ResizeEffectPicture(e, picture, 0, 200, true, false, false), Error);
  EXPECT_THROW(ResizeEffectPicture(e, picture, 300, -4, false, false, false), Error);
  EXPECT_EQ(picture.Width(), 400);
  EXPECT_EQ(e.GuidePoints, lines);
}
