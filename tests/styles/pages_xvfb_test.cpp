// The Text and Surface pages in lwhirl itself under a virtual X server: a text typed into the
// memo and a colour clicked on the colour map show on the picture and are saved.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/vuzu_do.h"
#include "files/document.h"
#include "xvfb_support.h"

using namespace lwhirl;
using namespace lwhirl::testing;
namespace fs = std::filesystem;

namespace {

// The pixels of a colour inside the window's part of a screenshot.
int Count(const codecs::PngPixels& shot, int x, int y, int w, int h, TColor color) {
  int n = 0;
  for (int py = y; py < y + h && py < shot.Height; ++py)
    for (int px = x; px < x + w && px < shot.Width; ++px) {
      const std::uint8_t* p = shot.Pixel(px, py);
      if (gdi::Rgb(p[0], p[1], p[2]) == color) ++n;
    }
  return n;
}

}  // namespace

TEST(PagesUnderX, TextAndSurfaceChangeThePicture) {
  for (const char* tool : {"xvfb-run", "xdotool", "import"})
    if (!Found(tool)) GTEST_SKIP() << tool << " is not installed";
  XSession session("lwhirl-pages-x");
  const fs::path home = session.Home(), out = session.Out();
  ASSERT_EQ(session.Run(XVFB_SESSION, LWHIRL_EXE), 0) << Read(out / "session.log") << Read(out / "failure");
  EXPECT_FALSE(fs::exists(out / "failure")) << Read(out / "failure");
  EXPECT_EQ(Read(out / "exit"), "0\n") << Read(out / "program.log");
  for (const char* shot : {"text.png", "surface.png"})
    fs::copy_file(out / shot, fs::path(SHOT_DIR) / (std::string("pages-") + shot),
                  fs::copy_options::overwrite_existing);

  std::istringstream geometry(Read(out / "geometry"));
  int x = 0, y = 0, w = 0, h = 0;
  geometry >> x >> y >> w >> h;
  ASSERT_EQ(w, 640);

  // The document: the typed text, the letters in the clicked colour.
  const fs::path doc = home / "Documents" / "pages.lwh";
  ASSERT_TRUE(fs::exists(doc)) << Read(out / "program.log");
  TVuzuDO back({0, 0, 10, 10});
  ImageSize size{};
  LoadEffectDocument(back, doc.string(), size);
  EXPECT_EQ(back.Text, "Xvfb");
  EXPECT_EQ(back.TextSurface.Kind, 2);
  const TColor picked = back.TextSurface.Color;
  EXPECT_NE(picked, gdi::Rgb(0, 127, 255));

  // The screenshots: the default blue letters of the new text, then the letters in the picked
  // colour and no blue ones left.
  const codecs::PngPixels text = Png(out / "text.png"), surface = Png(out / "surface.png");
  const int blueBefore = Count(text, x, y, w, h, gdi::Rgb(0, 127, 255));
  EXPECT_GT(blueBefore, 2000);
  EXPECT_LT(Count(surface, x, y, w, h, gdi::Rgb(0, 127, 255)), blueBefore / 20);
  EXPECT_GT(Count(surface, x, y, w, h, picked), blueBefore / 2);
}
