// The preset lists: guide formulas at a known size, the spiral input, and the scaled values
// of the outline, bevel, shadow, frame and gradient presets.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <set>

#include "base/error.h"
#include "style_fixtures.h"
#include "styles/presets.h"
#include "tools/random.h"

namespace lwhirl::styles {
namespace {

using gdi::Rgb;
using testing::StyleFixture;
using Line = std::vector<GPoint>;

// One preset applied to the 400 x 200 picture. The side lines have no field here, because the test
// derives them from the first and last points of top and bottom.
struct GuideCase {
  int preset;
  // Passed as the third argument of ApplyGuidePreset. For preset 6 it swaps the two heights: the
  // top starts at 12 instead of 82, while the x values stay at 12 plus thirds of 376, so 12, 137,
  // 263 and 388.
  bool alternative;
  Line top, bottom;
};

// On 400 x 200 the margin is 12, the inner area 376 x 176, 0.4h = 70 and 0.2h = 35.
const GuideCase kGuideCases[] = {
    {1, false, {{12, 82}, {388, 12}}, {{12, 188}, {388, 118}}},
    {2, false, {{12, 65}, {388, 5}}, {{12, 200}, {388, 38}}},
    {6, false, {{12, 82}, {137, 12}, {263, 82}, {388, 12}}, {{12, 188}, {137, 118}, {263, 188}, {388, 118}}},
    {6, true, {{12, 12}, {137, 82}, {263, 12}, {388, 82}}, {{12, 118}, {137, 188}, {263, 118}, {388, 188}}},
    {9, false, {{12, 12}, {200, 82}, {388, 12}}, {{12, 188}, {200, 118}, {388, 188}}},
    {22, false, {{12, 12}, {388, 188}}, {{12, 188}, {388, 12}}},
    {24, false, {{12, 12}, {388, 12}}, {{181, 188}, {219, 188}}},
    {27, false, {{87, 188}, {87, 12}}, {{313, 188}, {313, 12}}},
};

// A new fixture for each case keeps the guides and style of one preset from reaching the next.
TEST(GuidePresets, PointsFollowTheFormulasOfTheInnerArea) {
  for (const GuideCase& c : kGuideCases) {
    SCOPED_TRACE(::testing::Message() << "preset " << c.preset << (c.alternative ? " with Shift" : ""));
    StyleFixture f;
    ApplyGuidePreset(f.session, c.preset, c.alternative);
    const TVuzuDO& e = f.engine;
    EXPECT_EQ(e.GuidePoints[GuideTop], c.top);
    EXPECT_EQ(e.GuidePoints[GuideBottom], c.bottom);
    EXPECT_EQ(e.GuideStyle, c.preset);
    // The left line joins the starts of top and bottom, the right line their ends. For the upright
    // lines of preset 27 that puts "left" along y = 188, from x 87 to 313, so the names follow the
    // text's direction and not the picture's sides.
    EXPECT_EQ(e.GuidePoints[GuideLeft], (Line{c.top.front(), c.bottom.front()}));
    EXPECT_EQ(e.GuidePoints[GuideRight], (Line{c.top.back(), c.bottom.back()}));
    // The handles depend on the picture and not on the lines: preset 2 reaches from y 5 to 200,
    // yet the centre stays at half of 400 x 200.
    EXPECT_EQ(e.CenterHandle, (GPoint{200, 100}));
    EXPECT_EQ(e.RotateHandle, (GPoint{200, 25}));
  }
}

TEST(GuidePresets, CurvesTakeTheirShapeAndShiftVariant) {
  StyleFixture f;
  ApplyGuidePreset(f.session, 7, false);
  // A copy, since the next preset overwrites the engine's line.
  const Line wave = f.engine.GuidePoints[GuideTop];
  ASSERT_EQ(wave.size(), 20u);
  EXPECT_EQ(wave.front().x, 12);
  EXPECT_EQ(wave.back().x, 388);
  ApplyGuidePreset(f.session, 7, true);  // half a wave later: mirrored about the middle height
  // The mirror axis is y = 47, so a point at 12 goes to 82. Both curves are rounded separately,
  // hence the tolerance of 1.
  for (std::size_t i = 0; i < 20; ++i) EXPECT_NEAR(f.engine.GuidePoints[GuideTop][i].y, 2 * (12 + 35) - wave[i].y, 1);

  ApplyGuidePreset(f.session, 15, false);  // half ellipse on the bottom middle, 188 wide and 176 high
  EXPECT_EQ(f.engine.GuidePoints[GuideTop].front(), (GPoint{12, 188}));
  // Twenty points have 19 gaps, so none falls on the top of the arc. Point 10 is just past it: 176
  // * sin(10 pi / 19) rounds to 175, which gives y = 13.
  EXPECT_EQ(f.engine.GuidePoints[GuideTop][10].y, 188 - Round(176 * std::sin(std::numbers::pi * 10 / 19)));
  ApplyGuidePreset(f.session, 15, true);  // with Shift a half circle of the smaller radius
  // The smaller radius is the height of 176, so the half circle runs from 200 - 176 = 24 to 200 +
  // 176 = 376.
  EXPECT_EQ(f.engine.GuidePoints[GuideTop].front(), (GPoint{24, 188}));
  EXPECT_EQ(f.engine.GuidePoints[GuideTop].back(), (GPoint{376, 188}));

  ApplyGuidePreset(f.session, 26, false);  // side lines of four points, ends joined
  EXPECT_EQ(f.engine.GuidePoints[GuideRight],
            (Line{{388, 30}, {350, 91}, {350, 109}, {388, 170}}));
  // The right line moved 338 to the left, not its mirror image: both sides bend towards the left
  // in the middle.
  EXPECT_EQ(f.engine.GuidePoints[GuideLeft], (Line{{50, 30}, {12, 91}, {12, 109}, {50, 170}}));
  // Presets 18, 19, 20 and 26 need an edge effect; a missing one becomes the fine outline.
  EXPECT_EQ(f.engine.Outline.OutlinePoints, 8);
}

TEST(GuidePresets, FlipsTurnEveryPointAndUndoThemselves) {
  StyleFixture f;
  ApplyGuidePreset(f.session, 21, false);
  const auto before = f.engine.GuidePoints;
  ApplyGuidePreset(f.session, 32, false);
  // Preset 32 is a half turn about the picture's centre, x to 400 - x and y to 200 - y. The order
  // of the points stays, so the first point is compared with the first.
  EXPECT_EQ(f.engine.GuidePoints[GuideTop].front(), (GPoint{400 - before[0].front().x, 200 - before[0].front().y}));
  ApplyGuidePreset(f.session, 32, false);
  // The comparison is exact: whole-number points must come back without any rounding drift.
  EXPECT_EQ(f.engine.GuidePoints, before);
  ApplyGuidePreset(f.session, 30, false);
  ApplyGuidePreset(f.session, 30, false);
  EXPECT_EQ(f.engine.GuidePoints, before);
}

TEST(GuidePresets, MetafilesAndTheGeneratorLimitThePresets) {
  StyleFixture f;
  f.engine.WmfMode = 1;
  ApplyGuidePreset(f.session, 4, false);
  EXPECT_TRUE(f.engine.GuidesAutomatic());
  EXPECT_EQ(f.engine.GuideStyle, 0);
  ApplyGuidePreset(f.session, 1, false);
  f.engine.WmfMode = 0;
  ApplyGuidePreset(f.session, 1, false);
  // Without guides of its own at this point, the check after preset 0 would prove nothing.
  ASSERT_FALSE(f.engine.GuidesAutomatic());
  ApplyGuidePreset(f.session, 0, false);
  EXPECT_TRUE(f.engine.GuidesAutomatic());

  // The guides are automatic when this part starts, and each of these presets has to leave them so
  // while the generator runs.
  f.session.GeneratorRunning = true;
  for (int preset : {19, 20, 24, 25, 27, 28}) {
    ApplyGuidePreset(f.session, preset, false);
    EXPECT_TRUE(f.engine.GuidesAutomatic()) << preset;
  }
  EXPECT_EQ(f.hooks.answer, "1,5");  // the generator never asks
}

// An answer for the spiral's input box and the number of points each of the two lines gets from
// it.
struct SpiralCase {
  std::optional<std::string> answer;  // nothing: the input box was cancelled
  int points;                         // 0: refused
};

TEST(GuidePresets, SpiralAsksForCoilsAndRefusesUnusableAnswers) {
  // The counts fit 8 pi points per coil, rounded: 2.5 coils give 62.8, so 63. Comma and point both
  // work as decimal sign, and blanks around the number are ignored. Cancelling gives the 38 points
  // of 1.5 coils, a text without a number the 25 of one coil. 0.01 coils would round to no points
  // and is refused, as is anything tested above 100.
  const SpiralCase cases[] = {
      {"2", 50},  {"2,5", 63}, {"1.5", 38}, {std::nullopt, 38}, {"coils", 25}, {"0", 0},
      {"-1", 0},  {"0,01", 0}, {"101", 0},  {"100", 2513},     {" 3 ", 75},
  };
  for (const SpiralCase& c : cases) {
    SCOPED_TRACE(c.answer.value_or("(cancelled)"));
    StyleFixture f;
    // Gives the refusal something to preserve: afterwards both these points and style 1 must still
    // be there.
    ApplyGuidePreset(f.session, 1, false);
    const auto before = f.engine.GuidePoints;
    f.hooks.answer = c.answer;
    ApplyGuidePreset(f.session, 19, false);
    if (c.points == 0) {
      EXPECT_EQ(f.engine.GuidePoints, before);
      EXPECT_EQ(f.engine.GuideStyle, 1);
      continue;
    }
    ASSERT_EQ(f.engine.GuidePoints[GuideTop].size(), static_cast<std::size_t>(c.points));
    ASSERT_EQ(f.engine.GuidePoints[GuideBottom].size(), static_cast<std::size_t>(c.points));
    // Both coil out from the centre; the bottom runs inside the top.
    const GPoint centre{200, 100};
    // The picture is twice as wide as high, so the vertical offset counts double. That way (100,
    // 0) and (0, 50) from the centre are equally far out, and the outer ends of the lines can be
    // compared whatever their direction.
    auto distance = [&](GPoint p) { return std::hypot(p.x - centre.x, (p.y - centre.y) * 2.0); };
    EXPECT_GT(distance(f.engine.GuidePoints[GuideTop].back()), distance(f.engine.GuidePoints[GuideBottom].back()));
  }
}

TEST(GuidePresets, SpiralFittedToTheTextMeasuresItFirst) {
  StyleFixture f;
  f.engine.Text = "A long line of text";
  ApplyGuidePreset(f.session, 20, false);
  ASSERT_GT(f.engine.TextHeight, 0);
  // Ten points for each text height of width, in whole numbers: a text of 900 x 100 would give 90.
  // The height is asserted first because it is the divisor.
  const int n = f.engine.TextWidth * 10 / f.engine.TextHeight;
  EXPECT_EQ(f.engine.GuidePoints[GuideTop].size(), static_cast<std::size_t>(n));
  // A text much taller than wide still gets a whole turn.
  f.engine.Text = "I\r\nI\r\nI";
  // Drops the measurements of the previous text so that the preset has to measure again.
  f.engine.TextHeight = 0;
  ApplyGuidePreset(f.session, 20, false);
  // A text taller than wide would come out below 10 points by the formula above, so 13 is the
  // lower limit.
  EXPECT_EQ(f.engine.GuidePoints[GuideTop].size(), 13u);
}

TEST(OutlinePresets, ValuesScaleWithThePictureAndTheLineCount) {
  StyleFixture f(400, 400);
  f.session.Boxes.Memo = "one line";
  ApplyOutlinePreset(f.session, 5);
  EXPECT_EQ(f.engine.Outline.OutlineStyle, 2);
  EXPECT_EQ(f.engine.Outline.OutlineX, 45);
  EXPECT_EQ(f.engine.Outline.OutlineY, 4);
  EXPECT_EQ(f.engine.Outline.OutlinePoints, 12);
  // The line count comes from the memo box, not from the engine's text; three lines reduce the
  // offset from 45 to 37.
  f.session.Boxes.Memo = "one\r\ntwo\r\nthree";
  ApplyOutlinePreset(f.session, 5);
  EXPECT_EQ(f.engine.Outline.OutlineX, 37);

  f.session.Boxes.Memo = "one line";
  ApplyOutlinePreset(f.session, 18);
  EXPECT_EQ(f.engine.OutlineInner, -6);
  EXPECT_EQ(f.engine.Outline.OutlineX, 55);  // the current values are scaled again
  ApplyOutlinePreset(f.session, 0);
  EXPECT_EQ(f.engine.Outline.OutlinePoints, 100);
  EXPECT_EQ(f.engine.Outline.OutlineX, 0);
  EXPECT_EQ(f.engine.OutlineInner, 0);

  // Position 0 means no inner line offset. To the right the value is -(position + 2), to the left
  // 1 - position, so 10 gives -12 and -3 gives 4; the values 1, -1 and -2 are skipped.
  const std::pair<int, int> inner[] = {{-3, 4}, {-1, 2}, {0, 0}, {1, -3}, {10, -12}};
  for (auto [track, value] : inner) EXPECT_EQ(OutlineInnerForTrack(track), value) << track;
}

TEST(BevelPresets, OuterWidthFollowsThePictureAndPresetZeroSwitchesOff) {
  StyleFixture f(400, 400);
  // One session takes the presets in turn. The outer width remains 6 each time, so it is set from
  // the picture and does not build up from the preset before.
  for (int p = 1; p < BevelPresetCount; ++p) {
    ApplyBevelPreset(f.session, p);
    EXPECT_TRUE(f.engine.BevelOn()) << p;
    EXPECT_EQ(f.engine.Bevel.BevelAddPixel, 6) << p;
  }
  ApplyBevelPreset(f.session, 16);
  const TBevelGroup& b = f.engine.Bevel;
  // The count leaves out the starting point at index 0, so three segments use the entries 0 to 3.
  ASSERT_EQ(b.BevelSegmentCount, 3);
  EXPECT_EQ(b.BevelSegments[2].X, 600);
  EXPECT_EQ(b.BevelSegments[2].SegmentFill, 1);
  EXPECT_EQ(b.BevelSegments[3].SegmentShape, 3);
  ApplyBevelPreset(f.session, 10);
  EXPECT_EQ(b.BevelHeight, 360);
  EXPECT_EQ(b.BevelSize, 30);
  ApplyBevelPreset(f.session, 0);
  EXPECT_FALSE(f.engine.BevelOn());
  EXPECT_EQ(b.BevelAddPixel, 0);
  EXPECT_EQ(b.BevelHeight, 120);
  EXPECT_EQ(f.engine.BevelDirty, 1);
}

TEST(BevelPresets, RandomProfileHasOneToFiveSegmentsAndStaysOn) {
  std::set<int> counts;
  for (std::uint32_t seed = 1; seed <= 300; ++seed) {
    TVuzuDO e({0, 0, 400, 200});
    RandomSeed = seed;
    MakeRandomBevelProfile(e);
    const TBevelGroup& b = e.Bevel;
    counts.insert(b.BevelSegmentCount);
    // The count is used as an index below, so a value out of range has to end the test here.
    ASSERT_GE(b.BevelSegmentCount, 1);
    ASSERT_LE(b.BevelSegmentCount, 5);
    EXPECT_NE(b.BevelSegments[0].SegmentShape, 0);
    EXPECT_EQ(b.BevelSegments[0].X, 0);
    EXPECT_EQ(b.BevelSegments[0].Y, 500);
    // X runs from 0 at the starting point to 1000 at the last entry, whose index is the count
    // itself.
    EXPECT_EQ(b.BevelSegments[b.BevelSegmentCount].X, 1000);
    for (int i = 1; i <= b.BevelSegmentCount; ++i) {
      EXPECT_LE(b.BevelSegments[i].SegmentFill, 2);
      EXPECT_GE(b.BevelSegments[i].SegmentShape, 1);
      EXPECT_LE(b.BevelSegments[i].SegmentShape, 3);
      EXPECT_LT(b.BevelSegments[i].Y, 1000);
    }
  }
  // The seeds are fixed, so finding all five counts does not depend on chance from run to run.
  EXPECT_EQ(counts, (std::set<int>{1, 2, 3, 4, 5}));
  // The same seed draws the same profile.
  TVuzuDO a({0, 0, 400, 200}), b({0, 0, 400, 200});
  RandomSeed = 77;
  MakeRandomBevelProfile(a);
  // Drawing the first profile moves the shared seed on, so it is set again for the second.
  RandomSeed = 77;
  MakeRandomBevelProfile(b);
  // Compares the whole group byte for byte, entries beyond the count included, so both engines
  // must also start out alike.
  EXPECT_EQ(std::memcmp(&a.Bevel, &b.Bevel, sizeof a.Bevel), 0);
}

TEST(ShadowPresets, OffsetsAndBlurScaleAndTheGlowRestoresTheFill) {
  StyleFixture f(400, 400);
  ApplyShadowPreset(f.session, 3);
  EXPECT_EQ(f.engine.Shadow.ShadowBlur, 20);
  EXPECT_EQ(f.engine.Shadow.ShadowX, 16);
  EXPECT_EQ(f.engine.Shadow.ShadowY, -14);
  // 0.8 has no exact binary form and Real48 keeps fewer digits than a double, hence the tolerance.
  EXPECT_NEAR(f.engine.Shadow.ShadowIntensity.ToDouble(), 0.8, 1e-9);
  ApplyShadowPreset(f.session, 0);
  EXPECT_EQ(f.engine.Shadow.ShadowBlur, -1);
  EXPECT_EQ(f.engine.Shadow.ShadowX, 0);

  // The glow remembers the text's fill only while this page is active. It turns kind 0 into the
  // plain colour 2, lends that colour to the shadow, and the next shadow preset brings kind 0
  // back.
  f.session.ActivePage = Page::Shadow;
  f.engine.TextSurface.Kind = 0;
  f.engine.TextSurface.Color = Rgb(10, 200, 30);
  ApplyShadowPreset(f.session, 11);
  EXPECT_EQ(f.engine.TextSurface.Kind, 2);
  EXPECT_EQ(f.engine.Shadow.ShadowColor, Rgb(10, 200, 30));
  EXPECT_EQ(f.engine.Shadow.ShadowBlur, 20);
  ApplyShadowPreset(f.session, 5);
  EXPECT_EQ(f.engine.TextSurface.Kind, 0);
  EXPECT_EQ(f.engine.Shadow.ShadowAngle, 120);

  // Applied from another page (a style, a variation) the glow leaves the text plain.
  f.session.ActivePage = Page::Style;
  ApplyShadowPreset(f.session, 11);
  ApplyShadowPreset(f.session, 2);
  EXPECT_EQ(f.engine.TextSurface.Kind, 2);
}

TEST(FramePresets, KindsComeFromTheirPositionsAndValuesFromTheBoxes) {
  StyleFixture f;
  ApplyFramePreset(f.session, 6);
  EXPECT_EQ(f.engine.Frame.FrameStyle, 4);
  EXPECT_EQ(f.engine.Frame.FrameIsFrame, 1);
  EXPECT_EQ(f.engine.Frame.FrameBGSize, 30);
  EXPECT_EQ(f.engine.Frame.FrameHeight, 10);

  // Here the value goes from the engine to the box: the 45 replaces the box's text instead of
  // being overwritten by it.
  f.engine.Frame.FrameHeight = 45;
  ApplyFramePreset(f.session, 4);  // "Frame_05": the rounded button shows its own height
  EXPECT_EQ(f.engine.Frame.FrameStyle, 18);
  EXPECT_EQ(f.session.Boxes.FrameSecond, "45");
  EXPECT_EQ(f.engine.Frame.FrameHeight, 45);

  f.session.Boxes.FrameSize = "50";
  f.session.Boxes.FrameColor = Rgb(1, 2, 3);
  f.engine.Frame.FrameBGPoints = 33;
  ApplyFramePreset(f.session, 16);  // "Frame_17": points along the border
  EXPECT_EQ(f.engine.Frame.FrameStyle, 14);
  EXPECT_EQ(f.engine.Frame.FrameIsFrame, 0);
  EXPECT_EQ(f.engine.Frame.FrameBGPoints, 33);
  EXPECT_EQ(f.engine.Frame.FrameBGSize, 50);
  EXPECT_EQ(f.engine.Frame.FrameBGColor, Rgb(1, 2, 3));

  f.session.Boxes.FrameSize = "wide";
  EXPECT_THROW(ApplyFramePreset(f.session, 1), Error);

  // The round trip through every kind also shows that no two kinds share a position in the list.
  for (int kind = 0; kind < FramePresetCount; ++kind) EXPECT_EQ(FrameKindAt(FramePositions[kind]), kind);
}

TEST(FramePresets, ButtonReliefEvensThePictureHeight) {
  StyleFixture odd(300, 301);
  ApplyFramePreset(odd.session, 5);
  EXPECT_EQ(odd.engine.Frame.FrameStyle, 19);
  // An odd height loses one row, 301 to 300; the even picture below keeps its size.
  EXPECT_EQ(odd.engine.ImageHeight(), 300);
  StyleFixture even(300, 300);
  ApplyFramePreset(even.session, 5);
  EXPECT_EQ(even.engine.ImageHeight(), 300);
}

TEST(GradientPresets, SetTheSurfaceFromTheTable) {
  TVuzuDO e({0, 0, 400, 200});
  // The second argument picks the surface, 0 the background and 1 the text. Presets count from 0
  // here but from 1 in their item names, so index 14 is "FARBVERL_15".
  ApplyGradientPreset(e, 0, 11);
  EXPECT_EQ(e.BGSurface.Kind, 1);
  EXPECT_EQ(e.BGSurface.VerlaufStyle, 5);
  EXPECT_EQ(e.BGSurface.VerlaufAngle, 45);
  EXPECT_EQ(e.BGSurface.VerlaufRepeat, 1);
  EXPECT_EQ(e.BGSurface.VerlaufCount, 2);
  EXPECT_EQ(e.BGSurface.VerlaufColors[0], Rgb(157, 118, 0));
  ApplyGradientPreset(e, 1, 5);
  EXPECT_EQ(e.TextSurface.VerlaufCount, 5);
  EXPECT_EQ(e.TextSurface.VerlaufColors[4], Rgb(64, 0, 128));
  EXPECT_EQ(PresetItemName(PresetList::Gradient, 14), "FARBVERL_15");
  EXPECT_EQ(PresetItemName(PresetList::Outline, 0), "Out_01");
}

}  // namespace
}  // namespace lwhirl::styles
