// The values of the Outline, 3D Bevel, Shadow and Frame pages: the outline track bars' scales,
// the step buttons, typed values and box texts, each kept inside the parameter table so that
// a document saved with them reads back.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/error.h"
#include "engine/parameters.h"
#include "files/document.h"
#include "style_fixtures.h"
#include "styles/panel_values.h"
#include "styles/presets.h"

namespace lwhirl::styles {
namespace {

TEST(OutlineScales, FinenessBothWays) {
  // (track position, points) for the way there.
  const std::pair<int, int> there[] = {{0, 100}, {1, 50}, {5, 25}, {10, 12}, {11, 10}, {20, 1}, {-1, 1}, {21, 1}};
  for (auto [p, points] : there) EXPECT_EQ(OutlinePointsForTrack(p), points) << p;
  // (points, position) for the way back, the ends of every band among them.
  const std::pair<int, int> back[] = {{0, 0},  {1, 20}, {10, 11}, {11, 10}, {12, 10}, {13, 9}, {20, 6}, {21, 5},
                                      {25, 5}, {26, 4}, {45, 1}, {50, 1},   {51, 0},   {100, 0}, {-3, 0}};
  for (auto [points, p] : back) EXPECT_EQ(OutlineTrackForPoints(points), p) << points;
  // Every position shows again at its own place.
  for (int p = 0; p <= 20; ++p) EXPECT_EQ(OutlineTrackForPoints(OutlinePointsForTrack(p)), p) << p;
}

TEST(OutlineScales, InnerBackToTheTrack) {
  const std::pair<int, int> back[] = {{2, -1}, {5, -4}, {1, 0}, {0, 0}, {-1, 0}, {-2, 0}, {-3, 1}, {-22, 20}};
  for (auto [inner, p] : back) EXPECT_EQ(OutlineTrackForInner(inner), p) << inner;
  for (int p = -20; p <= 20; ++p) EXPECT_EQ(OutlineTrackForInner(OutlineInnerForTrack(p)), p) << p;
}

struct StepCase {
  int tag;
  int pointsBefore, xBefore;
  int pointsAfter, xAfter;
};

TEST(StepButtons, OutlineStepsFollowTheScalesAndStopAtZero) {
  const StepCase cases[] = {
      {1, 100, 0, 1, 0},  // fineness minus at position 0: the finest
      {2, 1, 0, 1, 0},    // plus at position 20: the finest again
      {2, 100, 0, 50, 0},
      {3, 8, 0, 8, 0},  // X minus stops at 0
      {4, 8, 0, 8, 1},
  };
  for (const StepCase& c : cases) {
    TVuzuDO e({0, 0, 400, 200});
    e.Outline.OutlinePoints = c.pointsBefore;
    e.Outline.OutlineX = c.xBefore;
    StepOutline(e, c.tag);
    EXPECT_EQ(e.Outline.OutlinePoints, c.pointsAfter) << "tag " << c.tag;
    EXPECT_EQ(e.Outline.OutlineX, c.xAfter) << "tag " << c.tag;
  }
  TVuzuDO e({0, 0, 400, 200});
  e.OutlineInner = 5;  // position -4
  StepOutline(e, 8);
  EXPECT_EQ(e.OutlineInner, 4);
  e.Outline.OutlineX = ParameterRange("OutlineX").maximum;
  StepOutline(e, 4);
  EXPECT_EQ(e.Outline.OutlineX, ParameterRange("OutlineX").maximum);
}

TEST(StepButtons, BevelMinusStopsAtZeroPlusPassesTheTrackBars) {
  TVuzuDO e({0, 0, 400, 200});
  e.Bevel.BevelHeight = 0;
  StepBevel(e, 1);
  EXPECT_EQ(e.Bevel.BevelHeight, 0);
  e.Bevel.BevelSize = 100;
  StepBevel(e, 4);
  EXPECT_EQ(e.Bevel.BevelSize, 101);
  e.Bevel.BevelHeight = static_cast<std::int32_t>(ParameterRange("BevelHeight").maximum);
  StepBevel(e, 2);
  EXPECT_EQ(e.Bevel.BevelHeight, ParameterRange("BevelHeight").maximum);
  // The outer width changes the letters' mask.
  e.DistanceMap.assign(10, 1);
  e.BevelDirty = 0;
  StepBevel(e, 6);
  EXPECT_EQ(e.Bevel.BevelAddPixel, 1);
  EXPECT_TRUE(e.DistanceMap.empty());
  EXPECT_EQ(e.BevelDirty, 1);
}

TEST(TypedValues, BevelEditsDropTheirSignsAndClampToTheTable) {
  TVuzuDO e({0, 0, 400, 200});
  e.DistanceMap.assign(10, 1);
  ReadBevelEdits(e, {"300", "80%", "7", "-90\xC2\xB0"});
  EXPECT_EQ(e.Bevel.BevelHeight, 300);
  EXPECT_EQ(e.Bevel.BevelSize, 80);
  EXPECT_EQ(e.Bevel.BevelAddPixel, 7);
  EXPECT_EQ(e.Bevel.BevelAngle, -90);
  EXPECT_TRUE(e.DistanceMap.empty());
  // Past the track bars is allowed, past the table is not.
  ReadBevelEdits(e, {"99999999", "0", "-4", "270"});
  EXPECT_EQ(e.Bevel.BevelHeight, ParameterRange("BevelHeight").maximum);
  EXPECT_EQ(e.Bevel.BevelSize, 0);
  EXPECT_EQ(e.Bevel.BevelAddPixel, 0);
  EXPECT_EQ(e.Bevel.BevelAngle, 180);
  // A lone sign is a number still being typed.
  ReadBevelEdits(e, {"120", "50%", "3", "-"});
  EXPECT_EQ(e.Bevel.BevelAngle, 180);
  // A text that is no number stops the reading; the values before it are kept.
  try {
    ReadBevelEdits(e, {"140", "6x%", "9", "0"});
    FAIL() << "no error";
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(), "'6x' is not a valid integer value");
  }
  EXPECT_EQ(e.Bevel.BevelHeight, 140);
  EXPECT_EQ(e.Bevel.BevelSize, 50);
  EXPECT_EQ(e.Bevel.BevelAddPixel, 3);
}

TEST(TypedValues, OutlineEditsGoThroughTheScales) {
  TVuzuDO e({0, 0, 400, 200});
  ReadOutlineEdits(e, {"11", "12", "-5", "3"});
  EXPECT_EQ(e.Outline.OutlinePoints, 10);
  EXPECT_EQ(e.Outline.OutlineX, 12);
  EXPECT_EQ(e.Outline.OutlineY, 0);
  EXPECT_EQ(e.OutlineInner, -5);
  ReadOutlineEdits(e, {"400", "9999999", "", "-1000000"});
  EXPECT_EQ(e.Outline.OutlinePoints, 1);
  EXPECT_EQ(e.Outline.OutlineX, kMaxLength);
  EXPECT_EQ(e.Outline.OutlineY, 0);
  EXPECT_EQ(e.OutlineInner, 32767);
  EXPECT_THROW(ReadOutlineEdits(e, {"1", "2", "3", "four"}), Error);
}

TEST(ShadowBoxes, ReadInOrderClampedAndSwitchingTheShadowOn) {
  TVuzuDO e({0, 0, 400, 200});
  const TColor teal = gdi::Rgb(0, 128, 128);
  EXPECT_FALSE(ReadShadowBoxes(e, {" 10", "-20", "None", " 40 %", " -60 \xC2\xB0", "150 %"}, teal, ShadowBox::Blur));
  EXPECT_EQ(e.Shadow.ShadowX, 10);
  EXPECT_EQ(e.Shadow.ShadowY, -20);
  EXPECT_EQ(e.Shadow.ShadowBlur, -1);
  EXPECT_NEAR(e.Shadow.ShadowIntensity.ToDouble(), 0.4, 1e-9);
  EXPECT_EQ(e.Shadow.ShadowAngle, -60);
  EXPECT_EQ(e.Shadow.ShadowSize, 150);
  EXPECT_EQ(e.Shadow.ShadowColor, teal);
  // Any other box brings the shadow back, hard.
  EXPECT_TRUE(ReadShadowBoxes(e, {" 10", "-20", "None", " 40 %", " -60 \xC2\xB0", "150 %"}, teal, ShadowBox::X));
  EXPECT_EQ(e.Shadow.ShadowBlur, 0);
  // Typed values beyond what the engine keeps.
  ReadShadowBoxes(e, {"5000000", "-5000000", "-7", "900 %", "720", "99999 %"}, teal, ShadowBox::Size);
  EXPECT_EQ(e.Shadow.ShadowX, kMaxLength);
  EXPECT_EQ(e.Shadow.ShadowY, -kMaxLength);
  EXPECT_EQ(e.Shadow.ShadowBlur, 0);  // -1 at most, which the size box switches on again
  EXPECT_DOUBLE_EQ(e.Shadow.ShadowIntensity.ToDouble(), 3.0);
  EXPECT_EQ(e.Shadow.ShadowAngle, 360);
  EXPECT_EQ(e.Shadow.ShadowSize, 1000);
}

TEST(ShadowBoxes, OnlyAChangedShapeDiscardsTheCachedMask) {
  TVuzuDO e({0, 0, 400, 200});
  e.Shadow.ShadowBlur = 4;
  const ShadowBoxTexts boxes = ShadowBoxesOf(e.Shadow);
  e.ShadowMask.assign(4, 1);
  ShadowBoxTexts opacity = boxes;
  opacity.intensity = " 60 %";
  ReadShadowBoxes(e, opacity, gdi::Rgb(255, 0, 0), ShadowBox::Intensity);
  EXPECT_FALSE(e.ShadowMask.empty());
  // A typed offset that only the colour box's click reads.
  ShadowBoxTexts typed = opacity;
  typed.x = "12";
  ReadShadowBoxes(e, typed, gdi::Rgb(255, 0, 0), ShadowBox::Color);
  EXPECT_TRUE(e.ShadowMask.empty());
  // A box failing after a changed one: the shape changed all the same.
  e.ShadowMask.assign(4, 1);
  ShadowBoxTexts failing = typed;
  failing.y = "7";
  failing.blur = "soft";
  EXPECT_THROW(ReadShadowBoxes(e, failing, 0, ShadowBox::Blur), Error);
  EXPECT_EQ(e.Shadow.ShadowY, 7);
  EXPECT_TRUE(e.ShadowMask.empty());
}

TEST(ShadowBoxes, TextsAsTheItemsWriteThem) {
  TShadowGroup s;
  s.ShadowX = -5;
  s.ShadowBlur = -1;
  s.ShadowIntensity = Real48(0.5);
  s.ShadowAngle = 40;
  s.ShadowSize = 20;
  const ShadowBoxTexts t = ShadowBoxesOf(s);
  EXPECT_EQ(t.x, "-5");
  EXPECT_EQ(t.blur, "None");
  EXPECT_EQ(t.intensity, " 50 %");  // not one of the items
  EXPECT_EQ(t.angle, "  40 \xC2\xB0");
  EXPECT_EQ(t.size, " 20 %");
}

TEST(FrameBoxes, TheSecondBoxByKindWithinTheTable) {
  testing::StyleFixture f;
  TVuzuDO& e = f.engine;
  PanelBoxes boxes;
  boxes.FrameSize = "40";
  boxes.FrameSecond = "999";
  boxes.FrameColor = gdi::Rgb(255, 0, 0);
  e.Frame.FrameIsFrame = 1;
  ReadFrameBoxes(e, boxes);
  EXPECT_EQ(e.Frame.FrameBGSize, 40);
  EXPECT_EQ(e.Frame.FrameHeight, 500);
  EXPECT_EQ(e.Frame.FrameBGColor, gdi::Rgb(255, 0, 0));
  e.Frame.FrameIsFrame = 0;
  ReadFrameBoxes(e, boxes);
  EXPECT_EQ(e.Frame.FrameBGPoints, 999);
  boxes.FrameSize = "50";
  boxes.FrameSecond = "";
  EXPECT_THROW(ReadFrameBoxes(e, boxes), Error);
  EXPECT_EQ(e.Frame.FrameBGSize, 50);
  // The frame presets read the boxes the same way.
  boxes.FrameSecond = "7777";
  f.session.Boxes = boxes;
  ApplyFramePreset(f.session, 6);  // kind 4, a frame whose hidden second box holds the height
  EXPECT_EQ(e.Frame.FrameStyle, 4);
  EXPECT_EQ(e.Frame.FrameHeight, 500);
}

TEST(ColorBoxes, StandardColoursAndTheCustomItem) {
  EXPECT_EQ(ColorBoxItemOf(gdi::Rgb(0, 0, 0)), 0);
  EXPECT_EQ(ColorBoxItemOf(gdi::Rgb(192, 192, 192)), 8);
  EXPECT_EQ(ColorBoxItemOf(gdi::Rgb(255, 255, 255)), 15);
  EXPECT_EQ(ColorBoxItemOf(gdi::Rgb(1, 2, 3)), CustomColorItem);
}

// Extreme typed values on every page end up in a document that opens again.
TEST(TypedValues, ExtremesSaveAndReadBack) {
  testing::PrivateTempFolder temp;
  testing::StyleFixture f;
  TVuzuDO& e = f.engine;
  ReadBevelEdits(e, {"2147483647", "-2147483648", "2147483647", "-2147483648"});
  ReadOutlineEdits(e, {"-2147483648", "2147483647", "2147483647", "2147483647"});
  ReadShadowBoxes(e, {"2147483647", "-2147483648", "2147483647", "2147483647", "2147483647", "-2147483648"}, 0,
                  ShadowBox::Size);
  PanelBoxes boxes;
  boxes.FrameSize = "2147483647";
  boxes.FrameSecond = "-2147483648";
  ReadFrameBoxes(e, boxes);
  for (int i = 0; i < 3; ++i) StepBevel(e, 2 * i + 2);
  for (int tag = 1; tag <= 8; tag += 1) StepOutline(e, tag);
  const std::string path = (std::filesystem::temp_directory_path() / "extremes.lwh").string();
  SaveEffectDocument(e, path, gdi::Bitmap(400, 200));
  TVuzuDO back({0, 0, 400, 200});
  ImageSize size;
  ASSERT_NO_THROW(LoadEffectDocument(back, path, size));
  EXPECT_EQ(back.Bevel.BevelHeight, e.Bevel.BevelHeight);
  EXPECT_EQ(back.Outline.OutlineX, e.Outline.OutlineX);
  EXPECT_EQ(back.Shadow.ShadowX, e.Shadow.ShadowX);
  EXPECT_EQ(back.Frame.FrameBGSize, e.Frame.FrameBGSize);
}

}  // namespace
}  // namespace lwhirl::styles
