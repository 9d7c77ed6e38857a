// The core of the Text and Surface pages: the size box's fixed-size request, the memo's text,
// the boxes read and kept in range, the gradient list, the colour pickers' texts, the
// thumbnails and the texture folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/error.h"
#include "codecs/png_codec.h"
#include "engine/parameters.h"
#include "styles/opacity.h"
#include "styles/presets.h"
#include "styles/surface_page.h"
#include "styles/text_page.h"
#include "styles/texture_lists.h"
#include "style_fixtures.h"

using namespace lwhirl;
using namespace lwhirl::styles;
namespace fs = std::filesystem;

namespace {

struct Effect {
  TVuzuDO engine{{0, 0, 400, 200}};
  StyleSession session{engine, styles::testing::PinnedContent()};
};

}  // namespace

TEST(TextPage, TheSizeBoxRequest) {
  struct Case {
    const char* size;
    bool pending;  // a request is waiting already
    bool made;
    int rightY;  // the right line's first y afterwards
  };
  const Case cases[] = {
      {" 48", false, true, 48}, {"200", false, true, 200},
      {"4", false, true, 1},  // no size: the layout takes the request without one
      {"-30", false, true, 1},  {"99999999", false, true, MaxFontSize()},
      {" 48", true, false, 7},  // a second choice leaves the waiting one
  };
  for (const Case& c : cases) {
    Effect p;
    if (c.pending) {
      for (auto& line : p.engine.GuidePoints) line.assign(2, GPoint{1, 1});
      p.engine.GuidePoints[GuideRight][0] = {1, 7};
    }
    EXPECT_EQ(ApplyFontSizeRule(p.session, c.size), c.made) << c.size;
    EXPECT_TRUE(p.engine.GuidesFixedSize()) << c.size;
    EXPECT_EQ(p.engine.GuidePoints[GuideRight][0], GPoint(1, c.rightY)) << c.size;
  }
  // "Auto" in any case with undeformed text: the guide lines of preset 0.
  Effect p;
  p.engine.GuideStyle = 9;
  EXPECT_FALSE(ApplyFontSizeRule(p.session, "aUTO"));
  EXPECT_EQ(p.engine.GuideStyle, 0);
  EXPECT_THROW(ApplyFontSizeRule(p.session, "big"), Error);
}

TEST(TextPage, TheMemosText) {
  struct Case {
    const char* memo;
    const char* text;  // the engine's afterwards
    const char* box;   // the session's memo box
  };
  const Case cases[] = {
      {"Hello", "Hello", "Hello"},  {"  Hi\nthere \n", "Hi\r\nthere", "  Hi\r\nthere \r\n"},
      {"a\rb", "a\r\nb", "a\r\nb"}, {"   ", "Whirl", "   "},  // blank: the text stays
      {"\t\n", "Whirl", "\t\r\n"},  {"", "Whirl", ""},
  };
  for (const Case& c : cases) {
    Effect p;
    ApplyMemoText(p.session, c.memo);
    EXPECT_EQ(p.engine.Text, c.text) << c.memo;
    EXPECT_EQ(p.session.Boxes.Memo, c.box) << c.memo;
  }
}

TEST(TextPage, TheBoxesInTheirRangesAndTheSeeds) {
  Effect p;
  TextPageBoxes boxes;
  boxes.font = &p.session.Content.Fonts[1];  // Courier New
  boxes.bold = true;
  boxes.alignment = TextAlignment::Right;
  boxes.horizontalSpace = "-250";
  boxes.verticalSpace = " 15";
  boxes.hochTief = "-3";
  boxes.kipp = "120 \u00b0";
  boxes.memo = "Box";
  const std::int32_t kippSeed = p.engine.KippSeed;
  ApplyTextPage(p.session, boxes, TextControl::HochTiefSeed);
  EXPECT_EQ(p.engine.LogFont.FaceName(), "Courier New");
  EXPECT_EQ(p.engine.LogFont.lfPitchAndFamily, 0x31);
  EXPECT_EQ(p.engine.LogFont.lfWeight, 700);
  EXPECT_EQ(p.engine.TextFormat, 0x812);
  EXPECT_EQ(p.engine.HorizontalSpace, -100);
  EXPECT_EQ(p.engine.VerticalSpace, 15);
  EXPECT_EQ(p.engine.HochTief, 0);
  EXPECT_EQ(p.engine.Kipp, 90);
  EXPECT_EQ(p.engine.KippSeed, kippSeed);
  EXPECT_EQ(p.engine.Text, "Box");
  for (StoredGroup g : {StoredGroup::Text, StoredGroup::Guides}) EXPECT_EQ(FirstOutOfRange(p.engine, g), nullptr);

  // A box without digits stops the change there: the boxes after it keep their values.
  boxes.verticalSpace = "lots";
  boxes.kipp = "10";
  EXPECT_THROW(ApplyTextPage(p.session, boxes, TextControl::Style), Error);
  EXPECT_EQ(p.engine.Kipp, 90);
  // No entry (the face is not installed): the face stays.
  boxes.verticalSpace = "0";
  boxes.font = nullptr;
  p.engine.LogFont.SetFaceName("Nonesuch");
  ApplyTextPage(p.session, boxes, TextControl::Style);
  EXPECT_EQ(p.engine.LogFont.FaceName(), "Nonesuch");
  EXPECT_EQ(AlignmentOf(0x813), TextAlignment::Centre);
  EXPECT_EQ(AlignmentOf(0x810), TextAlignment::Left);
  EXPECT_EQ(FindFontEntry(p.session.Content.Fonts, "courier new"), 1);
  EXPECT_EQ(FindFontEntry(p.session.Content.Fonts, "Nonesuch"), -1);
}

TEST(SurfacePage, TheColourPickersTexts) {
  struct Case {
    const char* hex;
    TColor color;
  };
  const TColor current = gdi::Rgb(1, 2, 3);
  const Case cases[] = {{"FF", gdi::Rgb(0, 0, 255)},
                        {"FF0000", gdi::Rgb(255, 0, 0)},
                        {"00ff00", gdi::Rgb(0, 255, 0)},
                        {"", current},
                        {"123456", gdi::Rgb(0x12, 0x34, 0x56)}};
  for (const Case& c : cases) EXPECT_EQ(HexEditColor(c.hex, current), c.color) << c.hex;
  EXPECT_EQ(ColorLabelText(gdi::Rgb(255, 128, 0)), "R 255\rG 128\rB 0");
  EXPECT_EQ(ColorHexText(gdi::Rgb(255, 128, 0)), "FF8000");
}

TEST(SurfacePage, TheGradientList) {
  TVuzuDO e({0, 0, 200, 100});
  TSurface& s = e.TextSurface;
  s.VerlaufCount = 2;
  s.VerlaufColors[0] = 0x111111;
  s.VerlaufColors[1] = 0x222222;
  GradientList list;
  list.Show(s);
  EXPECT_EQ(list.ItemCount(), 3);
  EXPECT_TRUE(list.IsNewItem(2));

  // Two colours: Delete does nothing, a drag over "<new>" is refused.
  list.Select(0);
  EXPECT_FALSE(list.DeleteSelected());
  EXPECT_FALSE(list.DragOver(0, 2));
  EXPECT_TRUE(list.DragOver(0, 1));
  EXPECT_EQ(list.Colors(), (std::vector<TColor>{0x222222, 0x111111}));
  EXPECT_EQ(list.Selected(), 1);

  // Colours picked for "<new>" add to the gradient up to ten, then "<new>" is gone.
  for (int i = 2; i < 10; ++i) {
    list.Select(list.ItemCount() - 1);
    list.PickColor(e, 1, static_cast<TColor>(i));
    EXPECT_EQ(s.VerlaufCount, i + 1);
  }
  EXPECT_EQ(list.ColorCount(), 10);
  EXPECT_FALSE(list.HasNewItem());
  EXPECT_EQ(list.Selected(), 9);
  EXPECT_EQ(e.UndoKind, 11);
  // A picked colour for an existing item replaces it and keeps the selection.
  list.Select(3);
  list.PickColor(e, 1, 0xABCDEF);
  EXPECT_EQ(s.VerlaufColors[3], 0xABCDEFu);
  EXPECT_EQ(list.Selected(), 3);
  EXPECT_TRUE(list.DeleteSelected());
  EXPECT_TRUE(list.HasNewItem());
  list.Reverse();
  list.Apply(e, 1, "3 x", " 20 \u00b0");
  EXPECT_EQ(s.VerlaufCount, 9);
  EXPECT_EQ(s.VerlaufColors[0], 9u);
  EXPECT_EQ(s.VerlaufColors[9], 0u);
  EXPECT_EQ(s.VerlaufRepeat, 3);
  EXPECT_EQ(s.VerlaufAngle, 20);
  list.Apply(e, 1, "500 x", "-999");  // typed past the boxes' items
  EXPECT_EQ(s.VerlaufRepeat, 100);
  EXPECT_EQ(s.VerlaufAngle, -360);

  GradientList one;
  s.VerlaufCount = 1;
  one.Show(s);
  try {
    one.Apply(e, 1, "0 x", "0");
    FAIL();
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(), "Please select more than 2 colors.");
  }
}

TEST(SurfacePage, StylesKindsAndTheSimpleList) {
  TVuzuDO e({0, 0, 200, 100});
  // Style 6 follows the letters' contour: refused for the background, a bevel for the text.
  EXPECT_FALSE(AcceptGradientStyle(e, 0, 6));
  EXPECT_FALSE(e.BevelOn());
  EXPECT_TRUE(AcceptGradientStyle(e, 1, 6));
  EXPECT_TRUE(e.BevelOn());
  EXPECT_FALSE(AcceptGradientStyle(e, 1, 6));
  EXPECT_FALSE(AcceptGradientStyle(e, 1, 0));

  std::vector<std::string> items = styles::testing::PinnedContent().Textures;
  for (int k = 1; k <= GradientPresetCount; ++k) items.push_back("*FARBVERL_" + std::to_string(k));
  // Preset 12: style 5 at 45 degrees, one repetition.
  EXPECT_EQ(ApplySimpleItem(e, 0, items, static_cast<int>(items.size()) - 4), "11");
  EXPECT_EQ(e.BGSurface.Kind, 1);
  EXPECT_EQ(e.BGSurface.VerlaufStyle, 5);
  EXPECT_EQ(e.BGSurface.VerlaufAngle, 45);
  EXPECT_EQ(e.BGSurface.VerlaufRepeat, 1);
  EXPECT_EQ(e.BGSurface.VerlaufColors[0], gdi::Rgb(157, 118, 0));
  // While the library is not open a texture item gives an empty picture and its name.
  EXPECT_EQ(ApplySimpleItem(e, 1, items, 6), "Texture: :JPG_07");
  EXPECT_EQ(e.TextSurface.Kind, 0);

  SetSurfaceKind(e, 1, KindColor, items);
  EXPECT_EQ(e.TextSurface.Kind, 2);
  PickSurfaceColor(e, 0, gdi::Rgb(9, 9, 9));
  EXPECT_EQ(e.UndoKind, 10);
  EXPECT_EQ(e.UndoValue, 0xFFFFFF);
}

TEST(TextureLists, ThumbnailsTileSmallPicturesAndCutLargeOnes) {
  const fs::path dir = fs::temp_directory_path() / ("lwhirl-thumbs-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  auto picture = [&](const char* name, int w, int h) {
    gdi::Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) b.SetPixel(x, y, gdi::Rgb(x, y, 7));
    codecs::WritePngFromPicture((dir / name).string(), b);
    return (dir / name).string();
  };
  std::vector<std::string> items = {picture("small.png", 30, 30), picture("large.png", 200, 100)};
  std::ofstream((dir / "broken.png").string()) << "not a picture";
  items.push_back((dir / "broken.png").string());
  ThumbnailCache cache;
  cache.BuildUpTo(items, 1);
  ASSERT_EQ(cache.Count(), 2);
  const gdi::Bitmap& small = *cache.At(0);
  EXPECT_EQ(small.Width(), 60);
  EXPECT_EQ(small.Height(), 40);
  EXPECT_EQ(small.GetPixel(35, 33), gdi::Rgb(5, 3, 7));  // tiled from the top-left corner
  EXPECT_EQ(cache.At(1)->GetPixel(59, 39), gdi::Rgb(59, 39, 7));
  EXPECT_THROW(cache.BuildUpTo(items, 5), Error);
  EXPECT_EQ(items.size(), 2u);  // the broken picture left the list
  EXPECT_EQ(cache.Count(), 2);

  // The folder's pictures, sorted, whatever the case of their extensions.
  std::ofstream((dir / "notes.txt").string()) << "x";
  fs::rename(dir / "large.png", dir / "A.PNG");
  EXPECT_EQ(FolderPictures(dir.string(), true),
            (std::vector<std::string>{(dir / "A.PNG").string(), (dir / "broken.png").string(),
                                      (dir / "small.png").string()}));
  EXPECT_TRUE(FolderPictures((dir / "none").string(), true).empty());
  fs::remove_all(dir);
}

TEST(TextureLists, TheFolderHistory) {
  const fs::path file = fs::temp_directory_path() / ("lwhirl-history-" + std::to_string(::getpid()) + ".ini");
  TextureFolderHistory history;
  {
    SettingsStore empty(file.string());
    history.Read(empty, "/home/me/pictures");
  }
  EXPECT_EQ(history.Folders(), (std::vector<std::string>{"/home/me/pictures"}));
  for (int i = 0; i < 14; ++i) history.Use("/f/" + std::to_string(i));
  // Opening a folder already in the history moves it to the top, once.
  history.Use("/f/3");
  EXPECT_EQ(history.Folders().front(), "/f/3");
  EXPECT_EQ(std::count(history.Folders().begin(), history.Folders().end(), "/f/3"), 1);
  {
    SettingsStore store(file.string());
    history.Write(store);
  }
  SettingsStore store(file.string());
  TextureFolderHistory back;
  back.Read(store, "/unused");
  EXPECT_EQ(back.Folders().size(), std::size_t(TextureFolderHistory::kKept));
  EXPECT_EQ(back.Folders().front(), "/f/3");
  EXPECT_EQ(store.ReadString("TextureDir", "/f/3", ""), "x");
  EXPECT_EQ(TextureFolderHistory::Caption("/home/me/wood grain"), "Wood grain\t/home/me/wood grain");
  fs::remove(file);
}

TEST(Opacity, TheBoxesTextsAndTheRecords) {
  EXPECT_EQ(OpacityItems().front(), "   0 %");
  EXPECT_EQ(OpacityItems().back(), "100 %");
  EXPECT_EQ(OpacityText(30), " 70 %");
  EXPECT_EQ(OpacityText(100), "  0 %");
  TVuzuDO e({0, 0, 10, 10});
  SetOpacity(e, -1, 130);
  for (const TBevelSegment& s : e.Bevel.BevelSegments) EXPECT_EQ(s.SegmentTransparency, 0);
  SetOpacity(e, 4, -20);
  EXPECT_EQ(e.Bevel.BevelSegments[4].SegmentTransparency, 100);
  EXPECT_EQ(e.Bevel.BevelSegments[3].SegmentTransparency, 0);
}
