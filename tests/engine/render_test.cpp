#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "engine/vuzu_do.h"
#include "gdi/canvas.h"

using namespace lwhirl;

namespace {

// The lowest row with ink in the given columns.
int LowestInk(const gdi::Bitmap& b, int x0, int x1) {
  for (int y = b.Height() - 1; y >= 0; --y)
    for (int x = x0; x < x1; ++x)
      if (b.GetPixel(x, y) != gdi::Rgb(255, 255, 255)) return y;
  return -1;
}

std::size_t Colours(const gdi::Bitmap& b) {
  std::set<gdi::ColorRef> seen;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) seen.insert(b.GetPixel(x, y));
  return seen.size();
}

}  // namespace

TEST(Render, DescendersKeepTheirRoomInTheAutomaticBox) {
  // The "W" of a text without descenders sits lower, as its descent is fitted away.
  auto wBottom = [](const char* text) {
    TVuzuDO e({0, 0, 400, 150});
    e.Text = text;
    gdi::Bitmap picture(400, 150);
    gdi::Canvas canvas(picture);
    EXPECT_TRUE(e.RecalcAndRender(canvas, true));
    return LowestInk(picture, e.GuidePoints[GuideTop][0].x, e.GuidePoints[GuideTop][0].x + 40);
  };
  EXPECT_GT(wBottom("Wax"), wBottom("Wag") + 3);
}

TEST(Render, QualityLevelsDrawDifferently) {
  TVuzuDO e({0, 0, 300, 120});
  gdi::Bitmap draft(300, 120), normal(300, 120), smooth(300, 120);
  gdi::Canvas dc(draft), nc(normal), sc(smooth);
  ASSERT_TRUE(e.RecalcAndRender(dc, true));
  e.SmoothFont = 0;
  ASSERT_TRUE(e.RecalcAndRender(nc, false));
  e.SmoothFont = 1;
  ASSERT_TRUE(e.RecalcAndRender(sc, false));
  EXPECT_EQ(Colours(draft), 2u);  // plain black text on white
  EXPECT_EQ(Colours(normal), 2u);  // letters and background, aliased
  EXPECT_GT(Colours(smooth), 2u);  // smoothed edges blend the two
}

TEST(Render, HardShadowUnderLettersOfItsColourHidesTheirComposite) {
  // With the composite skipped, the smoothed letter edges never appear: only the hard
  // shadow's two colours are left. A shadow of another colour lets the letters show.
  auto colours = [](TColor shadowColor) {
    TVuzuDO e({0, 0, 300, 120});
    e.Shadow.ShadowBlur = 0;
    e.Shadow.ShadowAngle = 0;
    e.Shadow.ShadowColor = shadowColor;
    gdi::Bitmap picture(300, 120);
    gdi::Canvas canvas(picture);
    EXPECT_TRUE(e.RecalcAndRender(canvas, false));
    return Colours(picture);
  };
  TVuzuDO defaults({0, 0, 1, 1});
  EXPECT_EQ(colours(defaults.TextSurface.Color), 2u);
  EXPECT_GT(colours(gdi::Rgb(0, 0, 0)), 3u);
}

TEST(Render, SwitchingTheBevelForcesANewMask) {
  TVuzuDO e({0, 0, 300, 120});
  gdi::Bitmap picture(300, 120);
  gdi::Canvas canvas(picture);
  ASSERT_TRUE(e.RecalcAndRender(canvas, false));
  std::size_t before = e.DistanceMap.size();
  e.Bevel.BevelSegments[0].SegmentShape = 1;
  e.Bevel.BevelSegmentCount = 1;
  e.Bevel.BevelSegments[1].SegmentShape = 1;
  e.Bevel.BevelSegments[1].X = 1000;
  e.Bevel.BevelSegments[1].Y = 1000;
  e.BevelDirty = 1;
  e.Render(canvas, false);
  EXPECT_TRUE(e.LastBevelOn);
  EXPECT_FALSE(e.NormalMap.empty());
  EXPECT_GE(e.DistanceMap.size(), before);
}

TEST(Render, StageDumpWritesEveryMap) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("stages-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  ::setenv("LWHIRL_DUMP_STAGES", dir.c_str(), 1);
  TVuzuDO e({0, 0, 120, 60});
  e.EnsureBevel();  // the normal map exists only with a bevel
  gdi::Bitmap picture(120, 60);
  gdi::Canvas canvas(picture);
  ASSERT_TRUE(e.RecalcAndRender(canvas, false));
  ::unsetenv("LWHIRL_DUMP_STAGES");
  for (const char* name : {"1-mask.png", "2-distance-map.png", "3-normal-map.png", "4-composite.png"})
    EXPECT_TRUE(fs::exists(dir / name)) << name;
  fs::remove_all(dir);
}
