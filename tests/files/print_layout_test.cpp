/*
 * Tests the millimetre arithmetic of a print layout with no dialog and no printer. A test builds
 * an editor from a stored layout, the picture's size in pixels, the resolution and the page's
 * size, then reads back margins that fill the page. Edits go in two steps: a field is written
 * directly, then the method for that kind of edit brings the other fields into line.
 */
#include "files/print_layout.h"

#include <gtest/gtest.h>

using namespace lwhirl;

namespace {

TPrintLayout Fresh(std::int32_t options) {
  TPrintLayout l;
  l.PrintOptions = options;
  return l;
}

}  // namespace

TEST(PrintLayout, TheOptionsPlaceThePicture) {
  // A 400 x 200 picture on a printable A4 page of 200 x 287 mm, at 96 dpi.
  struct Case {
    // The expected values run left, top, right, bottom, width, height, so across and down they add
    // up to the page: 10 + 106 + 84 = 200 and 10 + 53 + 224 = 287. An odd remainder goes to the
    // bottom: 287 - 100 leaves 187, split into 93 and 94.
    const char* name;
    std::int32_t options;
    PrintMargins expected;
  } cases[] = {
      {"a fresh layout at its screen size", PrintPortrait | PrintKeepAspect, {10, 10, 84, 224, 106, 53}},
      {"full page distorts", PrintFullPage, {0, 0, 0, 0, 200, 287}},
      {"full page keeping the proportions", PrintFullPage | PrintKeepAspect, {0, 10, 0, 177, 200, 100}},
      {"centred", PrintCentred, {47, 117, 47, 117, 106, 53}},
      {"everything", PrintFullPage | PrintKeepAspect | PrintCentred, {0, 93, 0, 94, 200, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrintLayoutEditor editor(Fresh(c.options), 400, 200, 96, 200, 287);
    EXPECT_EQ(editor.m, c.expected);
  }
}

TEST(PrintLayout, ScreenPixelsUseTheFactorOf253298) {
  EXPECT_EQ(ScreenPixelsToMm(400, 96), 106);
  EXPECT_EQ(ScreenPixelsToMm(200, 96), 53);
  // The one width here that tells the factors apart: 1920 / 96 is 20 inches, 506.6 mm with
  // 25.3298, while 400 pixels round to 106 with either.
  EXPECT_EQ(ScreenPixelsToMm(1920, 96), 507);  // not 508 as with 25.4
}

TEST(PrintLayout, EditsDragsAndSteps) {
  TPrintLayout stored;
  stored.PrintLeft = 20;
  stored.PrintTop = 30;
  stored.PrintWidth = 100;
  stored.PrintHeight = 50;
  stored.PrintOptions = PrintKeepAspect;
  PrintLayoutEditor editor(stored, 400, 200, 96, 200, 287);
  EXPECT_EQ(editor.m, (PrintMargins{20, 30, 80, 207, 100, 50}));

  // Steps are percentages of the rounded width, so rounding carries on: 144 gives 172.8, kept as
  // 173, and 80 percent of that is 138.4.
  for (int i = 0; i < 3; ++i) editor.Scale(120);
  EXPECT_EQ(editor.m.width, 173);  // 100, 120, 144, 173
  editor.Scale(80);
  EXPECT_EQ(editor.m.width, 138);

  editor.m.width = 160;
  editor.WidthTyped();
  EXPECT_EQ(editor.m.height, 80);
  // The typed margin stays and the opposite one gives way, with the size kept.
  editor.m.bottom = 7;
  editor.RightOrBottomTyped();
  EXPECT_EQ(editor.m.top, 287 - 7 - 80);
  EXPECT_EQ(editor.m.bottom, 7);

  editor.centred = true;
  // Grabbing the picture ends centring, or the drag could not move it. The pointer's way from the
  // grab, +20 and -5, is added to left 20 and top 200.
  editor.BeginDrag(50, 60);
  EXPECT_FALSE(editor.centred);
  editor.DragTo(70, 55);
  EXPECT_EQ(editor.m.left, 40);
  EXPECT_EQ(editor.m.top, 200 - 5);

  const TPrintLayout kept = editor.Stored();
  PrintLayoutEditor reopened(kept, 400, 200, 96, 200, 287);
  EXPECT_EQ(reopened.m, editor.m);
  EXPECT_EQ(kept.PrintOptions, PrintKeepAspect);

  // Ticking the aspect box derives the height from the width.
  editor.keepAspect = false;
  // Breaks the 2:1 proportion while the aspect flag is off, so that the 80 below can only come
  // from OptionsChanged.
  editor.m.height = 10;
  editor.keepAspect = true;
  editor.OptionsChanged(true);
  EXPECT_EQ(editor.m.height, 80);
}

TEST(PrintLayout, WhichEditsTakeInput) {
  PrintLayoutEditor editor(Fresh(0), 400, 200, 96, 200, 287);
  editor.fullPage = true;
  PrintEditsEnabled e = editor.Enabled();
  EXPECT_FALSE(e.left || e.right || e.width);
  editor.keepAspect = true;
  e = editor.Enabled();
  EXPECT_TRUE(e.left && e.top);
  EXPECT_FALSE(e.bottom || e.height);
  // Centring derives the margins from the size, so only the size remains to be typed.
  editor.fullPage = false;
  editor.centred = true;
  e = editor.Enabled();
  EXPECT_FALSE(e.left || e.right);
  EXPECT_TRUE(e.width && e.height);
}

TEST(PrintLayout, PageAndPreviewGeometry) {
  PrintLayoutEditor editor(Fresh(0), 400, 200, 96, 200, 280);
  // Ten device units to the millimetre here; the result holds edges, not a size: 10 + 106 mm ends
  // at 1160.
  EXPECT_EQ(editor.Target(2000, 2800), (gdi::Rect{100, 100, 1160, 630}));
  EXPECT_EQ(editor.MmToPreviewX(100, 150), 75);
  EXPECT_EQ(editor.PreviewToMmY(105, 210), 140);
  // A page wider than the area takes its width; a tall page its height.
  EXPECT_EQ(FitPagePreview(297, 210, 260, 240, 22), (gdi::Rect{5, 27, 255, 203}));
  // The height of 220 gives 220 * 210 / 297 = 155 wide, centred at (260 - 155) / 2 = 52, both cut
  // down.
  EXPECT_EQ(FitPagePreview(210, 297, 260, 240, 22), (gdi::Rect{52, 16, 207, 236}));

  gdi::Bitmap picture(40, 20), preview(100, 140);
  picture.Fill(gdi::Rgb(255, 0, 0));
  // Half a pixel to the millimetre: the picture covers about 5 to 58 across and 5 to 31 down, so
  // (20, 12) lies inside it and (70, 12) on bare paper.
  editor.DrawPreview(preview, picture);
  EXPECT_EQ(preview.GetPixel(5, 5), gdi::Rgb(0, 0, 0));  // the dotted outline starts on a dot
  EXPECT_EQ(preview.GetPixel(20, 12), gdi::Rgb(255, 0, 0));
  EXPECT_EQ(preview.GetPixel(70, 12), gdi::Rgb(255, 255, 255));
}
