// Applying built-in styles: the given recipes' exact values, the reset every click makes,
// Whirl's colours, the basics' rules, and every style rendering a picture of its own.
#include <gtest/gtest.h>

#include <set>

#include "base/error.h"
#include "style_fixtures.h"
#include "styles/builtin_styles.h"

namespace lwhirl::styles {
namespace {

using gdi::Rgb;
using testing::StyleFixture;

// The values expected of one style at one picture size. Each style has two rows, at heights 200
// and 800, so a length that failed to follow the picture would show in one of them.
struct LengthCase {
  int style, width, height;
  // A frameSize of -1 means that the frame is not checked. A shadowBlur of -1 is different: it is
  // an expected value and stands for no shadow.
  int addPixel, outlineX, outlineY, shadowBlur, shadowX, shadowY, frameSize;
  // An empty list means that this guide line is not checked, not that the line must have no
  // points.
  std::vector<GPoint> top, bottom;
};

// Style units follow the picture height (ties to even); guide points follow the inner area.
const LengthCase kLengths[] = {
    {1, 400, 200, 1, 3, 3, 1, 0, 0, 21, {{53, 74}, {147, 38}, {253, 38}, {347, 74}}, {{53, 163}, {147, 128}, {253, 128}, {347, 163}}},
    {1, 1600, 800, 6, 11, 11, 6, 0, 0, 86, {{213, 294}, {589, 154}, {1011, 154}, {1387, 294}},
     {{213, 653}, {589, 513}, {1011, 513}, {1387, 653}}},
    {2, 400, 200, 8, 0, 0, -1, 0, 0, 20, {}, {}},
    {2, 1600, 800, 31, 0, 0, -1, 0, 0, 81, {}, {}},
    {3, 400, 200, 2, 0, 0, -1, 0, 0, -1, {}, {}},
    {3, 1600, 800, 7, 0, 0, -1, 0, 0, -1, {}, {}},
    {4, 400, 200, 0, 7, 7, 2, 1, -1, 39, {{68, 54}, {324, 54}}, {}},
    {4, 1600, 800, 0, 27, 27, 8, 4, -4, 156, {{274, 217}, {1296, 217}}, {}},
    {7, 400, 200, 0, 0, 0, 1, 13, -13, -1, {{12, 58}, {388, 56}}, {{12, 142}, {388, 140}}},
    {7, 1600, 800, 0, 0, 0, 5, 51, -51, -1, {{48, 231}, {1552, 224}}, {{48, 569}, {1552, 562}}},
    {35, 400, 200, 0, 5, 0, 6, 10, 10, -1, {{16, 23}, {332, 23}}, {{16, 188}, {332, 188}}},
    {35, 1600, 800, 0, 20, 0, 24, 40, 40, -1, {{63, 90}, {1326, 90}}, {{63, 752}, {1326, 752}}},
};

// Each length is rounded for its own picture, so the larger one need not be an exact multiple:
// style 1 adds 1 pixel at height 200 but 6 at 800, not 4.
TEST(BuiltinStyles, GivenRecipesScaleTheirLengthsWithThePicture) {
  for (const LengthCase& c : kLengths) {
    // Without this a failure would not tell which row of the table it belongs to.
    SCOPED_TRACE(::testing::Message() << "style " << c.style << " at " << c.width << "x" << c.height);
    // The fixture is built at the row's size, because ApplyStyle() takes the picture's size from
    // the engine.
    StyleFixture f(c.width, c.height);
    ApplyStyle(f.session, c.style);
    const TVuzuDO& e = f.engine;
    EXPECT_EQ(e.Bevel.BevelAddPixel, c.addPixel);
    EXPECT_EQ(e.Outline.OutlineX, c.outlineX);
    EXPECT_EQ(e.Outline.OutlineY, c.outlineY);
    EXPECT_EQ(e.Shadow.ShadowBlur, c.shadowBlur);
    // Offsets carry a sign: style 7 throws its shadow 13 to the right and 13 up at height 200.
    EXPECT_EQ(e.Shadow.ShadowX, c.shadowX);
    EXPECT_EQ(e.Shadow.ShadowY, c.shadowY);
    // Negative sizes are skipped, so such a row says nothing about the frame.
    if (c.frameSize >= 0) {
      EXPECT_EQ(e.Frame.FrameBGSize, c.frameSize);
    }
    if (!c.top.empty()) {
      EXPECT_EQ(e.GuidePoints[GuideTop], c.top);
    }
    if (!c.bottom.empty()) {
      EXPECT_EQ(e.GuidePoints[GuideBottom], c.bottom);
    }
  }
}

TEST(BuiltinStyles, VoucherSetsEveryGivenValue) {
  StyleFixture f;
  ApplyStyle(f.session, 1);
  const TVuzuDO& e = f.engine;
  EXPECT_EQ(e.Text, "Voucher");
  EXPECT_EQ(e.TextSurface.Kind, 2);
  EXPECT_EQ(e.TextSurface.Color, Rgb(0, 128, 128));
  EXPECT_EQ(e.BGSurface.Color, Rgb(165, 243, 231));
  // The side lines end on the top and bottom lines.
  EXPECT_EQ(e.GuidePoints[GuideLeft].front(), e.GuidePoints[GuideTop].front());
  // The right line is checked at its other end, so two opposite corners of the shape are covered.
  EXPECT_EQ(e.GuidePoints[GuideRight].back(), e.GuidePoints[GuideBottom].back());
  const TBevelGroup& b = e.Bevel;
  EXPECT_TRUE(e.BevelOn());
  // The profile's start. Y counts downwards in thousandths, so 500 here and 0 at the end make an
  // edge that rises from mid height to the top.
  EXPECT_EQ(b.BevelSegments[0].Y, 500);
  EXPECT_EQ(b.BevelSegmentCount, 1);
  EXPECT_EQ(b.BevelSegments[1].X, 1000);
  EXPECT_EQ(b.BevelSegments[1].Y, 0);
  EXPECT_EQ(b.BevelSegments[1].SegmentFill, 0);
  EXPECT_EQ(b.BevelSegments[1].SegmentShape, 1);
  EXPECT_EQ(b.BevelHeight, 180);
  EXPECT_EQ(b.BevelSize, 100);
  EXPECT_EQ(b.BevelAngle, -45);
  EXPECT_EQ(e.Outline.OutlineStyle, 2);
  EXPECT_EQ(e.Outline.OutlinePoints, 20);
  // The intensity has a number format of its own and is converted first.
  EXPECT_DOUBLE_EQ(e.Shadow.ShadowIntensity.ToDouble(), 2.0);
  EXPECT_EQ(e.Shadow.ShadowAngle, 0);
  EXPECT_EQ(e.Shadow.ShadowSize, 100);
  EXPECT_EQ(e.Shadow.ShadowColor, 0u);
  EXPECT_EQ(e.Frame.FrameStyle, 5);
  EXPECT_EQ(e.Frame.FrameIsFrame, 1);
  EXPECT_EQ(e.Frame.FrameBGPoints, 20);
  EXPECT_EQ(e.Frame.FrameHeight, 60);
  EXPECT_EQ(e.Frame.FrameBGColor, Rgb(0, 128, 128));
  EXPECT_EQ(e.HorizontalSpace, 15);
}

TEST(BuiltinStyles, OtherGivenRecipesSetTheirProfilesGradientsAndText) {
  {
    // Each block has a fixture of its own, so no value can be left over from the style before.
    StyleFixture f;
    ApplyStyle(f.session, 2);
    const TBevelGroup& b = f.engine.Bevel;
    EXPECT_EQ(f.engine.Text, "Happy\r\nBirthday!");
    EXPECT_EQ(f.engine.GuidePoints[GuideTop].size(), 20u);
    // ASSERT stops the test here if the count is wrong, as the records read below would then mean
    // nothing.
    ASSERT_EQ(b.BevelSegmentCount, 2);
    EXPECT_EQ(b.BevelSegments[1].X, 500);
    EXPECT_EQ(b.BevelSegments[1].Y, 760);
    EXPECT_EQ(b.BevelSegments[1].SegmentFill, 1);
    EXPECT_EQ(b.BevelSegments[2].Y, 400);
    EXPECT_EQ(b.BevelSegments[2].SegmentShape, 3);
    EXPECT_EQ(f.engine.Frame.FrameStyle, 3);
    EXPECT_EQ(f.engine.Frame.FrameHeight, 50);
    EXPECT_EQ(f.engine.Frame.FrameBGPoints, 28);
  }
  {
    StyleFixture f;
    // Remembered because the recipe switches to a gradient, Kind 1, and must leave the plain
    // colour as it was.
    const TColor before = f.engine.TextSurface.Color;
    ApplyStyle(f.session, 3);
    const TVuzuDO& e = f.engine;
    EXPECT_EQ(e.TextSurface.Kind, 1);
    EXPECT_EQ(e.TextSurface.Color, before);
    EXPECT_EQ(e.TextSurface.VerlaufStyle, 1);
    EXPECT_EQ(e.TextSurface.VerlaufAngle, 45);
    EXPECT_EQ(e.TextSurface.VerlaufCount, 3);
    EXPECT_EQ(e.TextSurface.VerlaufColors[1], Rgb(255, 255, 255));
    EXPECT_EQ(e.Bevel.BevelSegments[1].X, 260);
    EXPECT_EQ(e.Bevel.BevelSegments[1].Y, 150);
    EXPECT_EQ(e.Bevel.BevelSegments[2].SegmentFill, 2);
    EXPECT_EQ(e.Bevel.BevelSegments[2].SegmentColor, Rgb(128, 128, 128));
    EXPECT_EQ(e.Bevel.BevelHeight, 380);
    EXPECT_EQ(e.Bevel.BevelSize, 40);
    EXPECT_EQ(e.Imprint.ImprintOn, 1);
    // The recipe names its picture by position in the content list, so the order of that list
    // matters: here it is entry 14, counted from 0.
    EXPECT_EQ(e.Imprint.ImprintName.Str(), f.session.Content.Imprints[14]);
  }
  {
    StyleFixture f;
    ApplyStyle(f.session, 7);
    const TVuzuDO& e = f.engine;
    EXPECT_EQ(e.TextSurface.Kind, 0);
    // The text and the background take neighbouring entries, 37 and 36, and mixing them up would
    // fail here.
    EXPECT_EQ(e.TextSurface.TextureName.Str(), f.session.Content.Textures[37]);
    EXPECT_EQ(e.BGSurface.TextureName.Str(), f.session.Content.Textures[36]);
    EXPECT_EQ(e.HochTief, 10);
    // The cast to unsigned lets the seed be compared with a hexadecimal constant. The seeds are
    // fixed, so the jitter is the same at each click.
    EXPECT_EQ(static_cast<std::uint32_t>(e.HochTiefSeed), 0x7F8E780Au);
    EXPECT_EQ(static_cast<std::uint32_t>(e.KippSeed), 0x73B17B91u);
    EXPECT_EQ(e.LogFont.FaceName(), "Courier New");
    EXPECT_EQ(e.LogFont.lfPitchAndFamily, 49);
    EXPECT_EQ(e.LogFont.lfWeight, 1000);
    EXPECT_EQ(e.Shadow.ShadowSize, 110);
  }
  {
    StyleFixture f;
    ApplyStyle(f.session, 35);
    const TVuzuDO& e = f.engine;
    // The side lines have three points and bend at half height, 100 of 200. Their ends are those
    // of the top and bottom lines in the table above, (332, 23) and (332, 188).
    EXPECT_EQ(e.GuidePoints[GuideRight], (std::vector<GPoint>{{332, 23}, {388, 100}, {332, 188}}));
    EXPECT_EQ(e.GuidePoints[GuideLeft], (std::vector<GPoint>{{16, 23}, {87, 100}, {16, 188}}));
    EXPECT_EQ(e.TextSurface.VerlaufStyle, 2);
    EXPECT_EQ(e.Shadow.ShadowColor, Rgb(0, 0, 255));
    EXPECT_EQ(e.Shadow.ShadowSize, 80);
  }
}

TEST(BuiltinStyles, EveryClickResetsTheTextSettingsFirst) {
  StyleFixture f;
  ApplyStyle(f.session, 7);  // Courier, spacing and jitter
  // Style 13 has no bevel, so this record is out of use. The reset must clear it all the same, or
  // the value would come back with a later profile.
  f.engine.Bevel.BevelSegments[3].SegmentTransparency = 40;
  f.engine.OutlineInner = 5;
  f.engine.TextFormat = 0x812;
  f.engine.LogFont.lfItalic = 1;
  f.engine.LogFont.lfUnderline = 1;
  f.engine.GuidesShown = 1;
  // This recipe sets none of the values changed above, so whatever is back at its default was put
  // there by the reset.
  ApplyStyle(f.session, 13);  // "Color": a gradient and a shadow only
  const TVuzuDO& e = f.engine;
  EXPECT_EQ(e.LogFont.FaceName(), "Arial");
  EXPECT_EQ(e.LogFont.lfWeight, 1000);
  EXPECT_EQ(e.LogFont.lfPitchAndFamily, 34);
  EXPECT_EQ(e.LogFont.lfItalic, 0);
  EXPECT_EQ(e.LogFont.lfUnderline, 0);
  EXPECT_EQ(e.HorizontalSpace, 0);
  EXPECT_EQ(e.HochTief, 0);
  EXPECT_EQ(e.KippSeed, 0);
  // 2065 is 0x811, and the value set before was 0x812.
  EXPECT_EQ(e.TextFormat, 2065);
  EXPECT_EQ(e.OutlineInner, 0);
  EXPECT_EQ(e.Bevel.BevelSegments[3].SegmentTransparency, 0);
  EXPECT_EQ(e.GuidesShown, 0);
  // The presets 0: no deformation, outline, bevel or frame.
  EXPECT_TRUE(e.GuidesAutomatic());
  EXPECT_EQ(e.Outline.OutlinePoints, 100);
  EXPECT_FALSE(e.BevelOn());
  EXPECT_EQ(e.Frame.FrameStyle, 0);
  // The boxes show the new values; the window refreshes its panels itself.
  EXPECT_EQ(f.session.Boxes.Memo, "Color");
  // The box holds text, so the engine's number is converted before they are compared.
  EXPECT_EQ(f.session.Boxes.FrameSize, std::to_string(e.Frame.FrameBGSize));
  // ApplyStyle() must leave the refresh to its caller, and the hook counts the calls.
  EXPECT_EQ(f.hooks.refreshes, 0);
  ApplyStyle(f.session, 52);  // "maya": guides, bevel and textures, no shadow
  // The blur of -1 switches the shadow off, so nothing of style 13's shadow is left. The reference
  // e still reads the same engine.
  EXPECT_EQ(e.Shadow.ShadowBlur, -1);
}

TEST(BuiltinStyles, TypedTextAndMetafilesSurviveEveryStyle) {
  StyleFixture f;
  // The flag, not the text itself, tells that the user typed something, and it keeps a style's own
  // text out.
  f.session.Boxes.MemoModified = true;
  f.engine.Text = "Mine";
  ApplyStyle(f.session, 3);
  EXPECT_EQ(f.engine.Text, "Mine");

  StyleFixture g;
  // An empty text stays empty in this mode. The third case below starts just as empty but without
  // the mode, and there the style fills in its text.
  g.engine.WmfMode = 2;
  g.engine.Text = "";
  ApplyStyle(g.session, 3);
  EXPECT_EQ(g.engine.Text, "");

  StyleFixture h;
  h.engine.Text = "";
  ApplyStyle(h.session, 3);
  EXPECT_EQ(h.engine.Text, "Tin");
}

TEST(BuiltinStyles, WhirlKeepsTheColoursButDropsTexturesAndGradients) {
  StyleFixture f;
  TVuzuDO& e = f.engine;
  // Kind tells where a surface gets its look: 0 from a texture, 1 from a gradient, 2 from a plain
  // colour.
  e.TextSurface.Kind = 0;
  e.TextSurface.Texture = gdi::Bitmap(4, 4);
  e.TextSurface.Texture.Fill(Rgb(10, 20, 30));
  e.TextSurface.Texture.SetPixel(0, 0, Rgb(200, 100, 50));
  e.BGSurface.Kind = 1;
  e.BGSurface.VerlaufColors[0] = Rgb(1, 2, 3);
  e.Print.PrintLeft = 7;
  e.Print.PrintOptions = 0;
  // Another style goes first, so Whirl is also tried on an engine that has already been through a
  // click.
  ApplyStyle(f.session, 5);
  ApplyStyle(f.session, 0);
  EXPECT_EQ(e.Text, "Whirl");
  EXPECT_EQ(e.TextSurface.Kind, 2);
  EXPECT_EQ(e.BGSurface.Kind, 2);
  // The print settings are back at their defaults as well: the left edge goes from 7 to 0 and the
  // options from 0 to 3.
  EXPECT_EQ(e.Print.PrintLeft, 0);
  EXPECT_EQ(e.Print.PrintOptions, 3);
  EXPECT_TRUE(e.GuidesAutomatic());
  EXPECT_FALSE(e.BevelOn());

  StyleFixture g;
  g.engine.TextSurface.Kind = 0;
  g.engine.TextSurface.Texture = gdi::Bitmap(2, 2);
  // With a single colour in the whole texture there is no doubt which plain colour must come out
  // of it.
  g.engine.TextSurface.Texture.Fill(Rgb(200, 100, 50));
  g.engine.BGSurface.Kind = 1;
  // Of a gradient, the first colour is the one that is kept.
  g.engine.BGSurface.VerlaufColors[0] = Rgb(7, 8, 9);
  ApplyStyle(g.session, 0);
  EXPECT_EQ(g.engine.TextSurface.Color, Rgb(200, 100, 50));
  EXPECT_EQ(g.engine.BGSurface.Color, Rgb(7, 8, 9));

  StyleFixture h;
  // Text and background are alike here, so the text could not be seen. It gets the inverse colour:
  // 255 - 200 = 55, 255 - 100 = 155 and 255 - 50 = 205.
  h.engine.TextSurface.Color = h.engine.BGSurface.Color = Rgb(200, 100, 50);
  ApplyStyle(h.session, 0);
  EXPECT_EQ(h.engine.TextSurface.Color, Rgb(55, 155, 205));
}

TEST(BuiltinStyles, TexturePositionBeyondTheListKeepsThePicture) {
  StyleFixture f;
  // With ten entries the last position is 9, so the recipe's 37 is out of range. That is no error:
  // the surface still turns to textures but keeps the one it has.
  f.session.Content.Textures.resize(10);
  f.engine.TextSurface.Texture = gdi::Bitmap(3, 3);
  f.engine.TextSurface.TextureName = "old";
  ApplyStyle(f.session, 7);  // text texture at position 37
  EXPECT_EQ(f.engine.TextSurface.Kind, 0);
  // The width of 3 marks the picture put in above.
  EXPECT_EQ(f.engine.TextSurface.Texture.Width(), 3);
  EXPECT_EQ(f.engine.TextSurface.TextureName.Str(), "old");
}

TEST(BuiltinStyles, UnreadableTextureFileIsDroppedFromTheList) {
  StyleFixture f;
  // Forty entries make position 37 valid, so the file is really looked for and the reading fails.
  f.session.Content.Textures.assign(40, "/nonexistent/brick.jpg");
  // The background's entry has another name, so the message shows which file was tried first: the
  // text's.
  f.session.Content.Textures[36] = "/nonexistent/cork.jpg";
  try {
    ApplyStyle(f.session, 7);
    // FAIL() returns from the test and throws nothing, so the handler below does not catch it.
    FAIL() << "no error";
  } catch (const Error& error) {
    EXPECT_EQ(std::string(error.what()), "Error occured while reading file.\r/nonexistent/brick.jpg");
  }
  // One entry of the forty is gone, so later clicks find the list one shorter.
  EXPECT_EQ(f.session.Content.Textures.size(), 39u);
  EXPECT_EQ(f.session.Boxes.Memo, "Whirl");  // the rest of the click does not run
}

TEST(BuiltinStyles, GuideParameterListsMustMatch) {
  StyleFixture f;
  // Three x values against two y values leave the last point without a height.
  const int xs[] = {0, 50, 100}, ys[] = {10, 20};
  try {
    SetGuideParameter(f.engine, 0, xs, ys);
    FAIL() << "no error";
  } catch (const Error& error) {
    EXPECT_EQ(std::string(error.what()), "Internal error: SetGuideParameter");
  }
}

TEST(BuiltinStyles, ItemStringsNameThePreviews) {
  // Names count from 1 while positions count from 0, so position 3 gives "Style_ENG_04". Past the
  // last style, from 102 on, the answer is an empty string and not an error.
  const std::pair<int, const char*> cases[] = {{0, "DEFORM_01"},   {1, "Style_ENG_02"}, {3, "Style_ENG_04"},
                                               {4, "Style_005"},   {5, "Style_ENG_06"}, {10, "Style_ENG_11"},
                                               {11, "Style_012"},  {101, "Style_102"},  {102, ""},
                                               {105, ""}};
  for (const auto& [position, name] : cases) EXPECT_EQ(StyleItemString(position), name) << position;
}

// Each style renders, a click on it gives the same picture every time, and no two styles
// give the same picture.
TEST(BuiltinStyles, EveryStyleRendersAPictureOfItsOwn) {
  // Holds the raw bytes of each picture so far. All pictures have the same size, so equal bytes
  // mean equal pictures.
  std::set<std::vector<std::uint8_t>> pictures;
  for (int p = 0; p < StyleCount; ++p) {
    SCOPED_TRACE(p);
    StyleFixture f(200, 100);
    ApplyStyle(f.session, p);
    const gdi::Bitmap first = f.Render();
    // The second click runs on an engine that already holds the style, so a value that the reset
    // misses or that changes from click to click would alter the picture.
    ApplyStyle(f.session, p);
    EXPECT_TRUE(f.Render() == first);
    // emplace() reports false in second when the same bytes are already in the set, which means
    // that an earlier style looks like this one.
    EXPECT_TRUE(pictures.emplace(first.Bits(), first.Bits() + first.ByteSize()).second) << "looks like another";
  }
}

// One window's engine renders style after style, now and then at another picture size, so its
// maps, masks and buffers come from the renders before: each picture and map must be what an
// engine of its own makes of the same effect.
TEST(BuiltinStyles, RendersAfterOtherStylesAndSizesMatchAFreshEngine) {
  const gdi::Extent sizes[] = {{400, 200}, {333, 171}, {640, 240}, {400, 200}};
  StyleFixture kept(400, 200);
  for (int step = 0; step < 48; ++step) {
    // The factor 37 makes the styles jump about instead of following their order: steps 0 and 1
    // give styles 5 and 42.
    const int style = (step * 37 + 5) % StyleCount;
    // True at steps 11, 23, 35 and 47. They lead to 333 x 171, 640 x 240, 400 x 200 and once more
    // 400 x 200, so the last one keeps the size.
    if (step % 12 == 11) {
      const gdi::Extent from{kept.engine.ImageWidth(), kept.engine.ImageHeight()};
      const gdi::Extent to = sizes[(step / 12 + 1) % 4];
      // The size has to change before the style is applied, because a style's lengths are worked
      // out from the picture's height.
      kept.engine.RescaleGuides(from.cx, from.cy, to.cx, to.cy, false, false, true);
    }
    ApplyStyle(kept.session, style);
    const gdi::Bitmap cached = kept.Render();
    // The fresh engine is built at the size the kept one has now, and then gets its effect by
    // copying instead of by a click. Only the history of renders differs between the two.
    StyleFixture fresh(kept.engine.ImageWidth(), kept.engine.ImageHeight());
    fresh.engine.AssignEffect(kept.engine);
    const std::string where = "step " + std::to_string(step) + ", style " + std::to_string(style) + " at " +
                              std::to_string(cached.Width()) + " x " + std::to_string(cached.Height());
    // The fresh engine renders here, and the maps compared below come from this call.
    EXPECT_TRUE(fresh.Render() == cached) << where;
    // The maps too, which the export's transparency reads beyond what the picture shows.
    EXPECT_TRUE(fresh.engine.DistanceMap == kept.engine.DistanceMap) << where;
    EXPECT_TRUE(fresh.engine.NormalMap == kept.engine.NormalMap) << where;
    EXPECT_TRUE(fresh.engine.ShadowMask == kept.engine.ShadowMask) << where;
  }
}

}  // namespace
}  // namespace lwhirl::styles
