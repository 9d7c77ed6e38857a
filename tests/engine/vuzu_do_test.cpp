/*
 * Checks TVuzuDO without drawing: default values, the byte layout of its field groups, undo and
 * the shared corners of the guide lines. Undo works by exchange: SetUndoRecord keeps the old
 * value, and Undo swaps it with the live one, so a second Undo brings the change back. The record
 * must therefore be taken before the change. Where callbacks or messages matter, a RecordingHost
 * is created before the engine and read afterwards.
 */
#include "engine/vuzu_do.h"

#include <gtest/gtest.h>

#include <cstring>

#include "../tools/recording_host.h"

using namespace lwhirl;
using gdi::Rgb;

namespace {
// Copies the raw object, padding included, so T must be trivially copyable.
template <class T>
std::vector<std::uint8_t> Bytes(const T& value) {
  std::vector<std::uint8_t> out(sizeof(T));
  std::memcpy(out.data(), &value, sizeof(T));
  return out;
}
// Goes through memcpy because the offset need not be aligned for an int32. The caller must keep
// offset + 4 within the vector.
std::int32_t Int32At(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
  std::int32_t v;
  std::memcpy(&v, bytes.data() + offset, 4);
  return v;
}
}  // namespace

TEST(Engine, FreshEngineHoldsTheDefaultEffect) {
  TVuzuDO e({0, 0, 400, 300});
  EXPECT_EQ(e.Text, "Whirl");
  EXPECT_EQ(e.LogFont.FaceName(), "Arial");
  EXPECT_EQ(e.LogFont.lfHeight, 120);
  EXPECT_EQ(e.LogFont.lfWeight, 700);
  EXPECT_EQ(e.LogFont.lfOutPrecision, 7);
  EXPECT_EQ(e.LogFont.lfPitchAndFamily, 0x22);
  EXPECT_EQ(e.TextFormat, 0x0811);
  EXPECT_EQ(e.TextSurface.Color, Rgb(0, 127, 255));
  EXPECT_EQ(e.BGSurface.Color, Rgb(255, 255, 255));
  EXPECT_EQ(e.TextSurface.Kind, 2);
  EXPECT_EQ(e.BGSurface.VerlaufColors[1], 0x00FFFFu);
  EXPECT_TRUE(e.GuidesAutomatic());
  EXPECT_FALSE(e.GuidesFixedSize());
  EXPECT_EQ(e.CenterHandle, (GPoint{200, 150}));
  EXPECT_EQ(e.RotateHandle, (GPoint{200, 37}));
  EXPECT_EQ(e.Shadow.ShadowBlur, -1);
  EXPECT_FALSE(e.BevelOn());
  EXPECT_EQ(e.Outline.OutlinePoints, 100);
  EXPECT_EQ(e.Frame.FrameStyle, 0);
  EXPECT_EQ(e.Print.PrintOptions, 3);
  EXPECT_TRUE(e.DistanceMap.empty());
  EXPECT_EQ(e.ImprintBitmap.Format(), gdi::PixelFormat::Mono1);
  // The points are spread evenly over a span of 1000, so index 4 gives 444 - 500 = -56.
  ASSERT_EQ(e.CharDeformH.size(), 10u);
  EXPECT_EQ(e.CharDeformH[0], (GPoint{-500, 0}));
  EXPECT_EQ(e.CharDeformH[4], (GPoint{-56, 0}));  // round(4000 / 9) - 500
  EXPECT_EQ(e.CharDeformV[9], (GPoint{0, -500}));
}

TEST(Engine, HandlesComeFromTheRectangleSize) {
  // Position plays no part: 101 / 2 gives 50 and 75 / 2 gives 37, fractions dropped. The rotate
  // handle's height fits an eighth of the rectangle, 75 / 8 = 9.
  TVuzuDO e({10, 20, 111, 95});  // 101 x 75
  EXPECT_EQ(e.CenterHandle, (GPoint{50, 37}));
  EXPECT_EQ(e.RotateHandle, (GPoint{50, 9}));
}

TEST(Engine, GroupsHaveTheirStoredByteImages) {
  TVuzuDO e({0, 0, 100, 100});
  // The offsets below pin field order, sizes and packing; inserting or widening a field shifts
  // everything behind it and fails here.
  auto shadow = Bytes(e.Shadow);
  EXPECT_EQ(Int32At(shadow, 8), -1);  // ShadowBlur
  EXPECT_EQ(Int32At(shadow, 12), 40);
  // This real format keeps its exponent in the first byte with a bias of 129, so 1.0 = 2^0 gives
  // 129 = 0x81.
  EXPECT_EQ(shadow[20], 0x81);  // ShadowIntensity 1.0 as a 6-byte real
  auto bevel = Bytes(e.Bevel);
  EXPECT_EQ(Int32At(bevel, 12), 500);  // record 0's Y
  EXPECT_EQ(Int32At(bevel, 312), 140);
  EXPECT_EQ(Int32At(bevel, 328), -45);
  EXPECT_EQ(bevel[332], 1);
  auto surface = Bytes(e.TextSurface.Fields());
  EXPECT_EQ(surface[0], 2);
  EXPECT_EQ(Int32At(surface, 268), static_cast<std::int32_t>(Rgb(0, 127, 255)));
  EXPECT_EQ(Int32At(surface, 284), 2);
  auto frame = Bytes(e.Frame);
  EXPECT_EQ(Int32At(frame, 4), 20);
  EXPECT_EQ(frame[16], 1);
  e.TextSurface.TextureName = "C:\\tex.jpg";
  EXPECT_EQ(Bytes(e.TextSurface.Fields())[8], 10);  // the short string's length byte
}

TEST(Undo, ColourChangeUndoneTwiceReturnsToTheChange) {
  TVuzuDO e({0, 0, 100, 100});
  TColor old = e.TextSurface.Color;
  e.SetUndoRecord(10, 1, static_cast<std::int32_t>(old));
  e.TextSurface.Color = Rgb(1, 2, 3);
  EXPECT_TRUE(e.Undo());
  EXPECT_EQ(e.TextSurface.Color, old);
  EXPECT_TRUE(e.Undo());
  EXPECT_EQ(e.TextSurface.Color, Rgb(1, 2, 3));
}

TEST(Undo, GradientSlotIsRestoredAndReported) {
  struct Host : RecordingHost {
    // Neither -1 is a valid index, so the checks at the end also prove that the callback ran.
    int surface = -1, slot = -1;
    void GradientColorRestored(int s, int k) override {
      surface = s;
      slot = k;
    }
  } host;
  TVuzuDO e({0, 0, 100, 100});
  e.SetUndoRecord(11, 0, 1, static_cast<std::int32_t>(e.BGSurface.VerlaufColors[1]));
  e.BGSurface.VerlaufColors[1] = Rgb(9, 9, 9);
  ASSERT_TRUE(e.Undo());
  EXPECT_EQ(e.BGSurface.VerlaufColors[1], 0x00FFFFu);
  EXPECT_EQ(host.surface, 0);
  EXPECT_EQ(host.slot, 1);
}

TEST(Undo, GuideLineChangeSwapsPointsAndRejoinsTheCorners) {
  TVuzuDO e({0, 0, 100, 100});
  e.GuidePoints[GuideTop] = {{0, 0}, {50, 5}, {100, 0}};
  e.JoinGuides(GuideTop);
  // Kind 1 keeps the whole line, so undo restores the number of points (3 against 2) as well as
  // their places.
  e.SetUndoRecord(1, GuideTop);
  e.GuidePoints[GuideTop] = {{10, 10}, {90, 10}};  // straightened and moved
  e.JoinGuides(GuideTop);
  ASSERT_TRUE(e.Undo());
  EXPECT_EQ(e.GuidePoints[GuideTop].size(), 3u);
  // Undo has to join the corners again after the swap; otherwise the side lines would still start
  // at the moved ends.
  EXPECT_EQ(e.GuidePoints[GuideLeft].front(), (GPoint{0, 0}));
  EXPECT_EQ(e.GuidePoints[GuideRight].front(), (GPoint{100, 0}));
  ASSERT_TRUE(e.Undo());
  EXPECT_EQ(e.GuidePoints[GuideTop], (std::vector<GPoint>{{10, 10}, {90, 10}}));
  EXPECT_EQ(e.GuidePoints[GuideRight].front(), (GPoint{90, 10}));
}

TEST(Undo, GuidePointMoveTwiceReturnsWhereTheMoveLeftIt) {
  TVuzuDO e({0, 0, 100, 100});
  e.GuidePoints[GuideBottom] = {{0, 90}, {50, 90}, {100, 90}};
  // Kind 4 keeps one point, addressed by line and index.
  e.SetUndoRecord(4, GuideBottom, 1);
  e.GuidePoints[GuideBottom][1] = {50, 70};
  ASSERT_TRUE(e.Undo());
  EXPECT_EQ(e.GuidePoints[GuideBottom][1], (GPoint{50, 90}));
  ASSERT_TRUE(e.Undo());
  EXPECT_EQ(e.GuidePoints[GuideBottom][1], (GPoint{50, 70}));
}

TEST(Undo, RandomProfileSwapsRecordsAndCount) {
  TVuzuDO e({0, 0, 100, 100});
  e.SetUndoRecord(9);
  // A nonzero shape in record 0 is what turns the bevel on here, so undoing it must turn the bevel
  // off again.
  e.Bevel.BevelSegments[0].SegmentShape = 1;
  e.Bevel.BevelSegments[1] = {};
  e.Bevel.BevelSegments[1].X = 1000;
  e.Bevel.BevelSegmentCount = 1;
  ASSERT_TRUE(e.Undo());
  EXPECT_FALSE(e.BevelOn());
  EXPECT_EQ(e.Bevel.BevelSegmentCount, 0);
  EXPECT_EQ(e.BevelDirty, 1);
  ASSERT_TRUE(e.Undo());
  EXPECT_TRUE(e.BevelOn());
  EXPECT_EQ(e.Bevel.BevelSegments[1].X, 1000);
}

TEST(Undo, TheProfileOfTenSegmentsComesBackWithItsLastPoint) {
  TVuzuDO e({0, 0, 100, 100});
  e.Bevel.BevelSegmentCount = 10;
  // Ten segments use records 0 to 10. A copy of only ten records would lose the last point and
  // leave its Y at 900.
  for (int i = 1; i <= 10; ++i) e.Bevel.BevelSegments[i].X = i * 100;
  e.Bevel.BevelSegments[10].Y = 300;
  e.SetUndoRecord(9);
  e.Bevel.BevelSegments[10].Y = 900;
  ASSERT_TRUE(e.Undo());
  EXPECT_EQ(e.Bevel.BevelSegments[10].Y, 300);
}

TEST(Undo, UnknownKindsAreReportedAndKindZeroDoesNothing) {
  RecordingHost host;
  TVuzuDO e({0, 0, 100, 100});
  EXPECT_FALSE(e.Undo());
  // A refused kind leaves UndoKind at 0, so a later Undo does nothing.
  e.SetUndoRecord(12);
  EXPECT_EQ(e.UndoKind, 0);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, ">Intern: SetUndoRecord not defined< 12");
  // Set directly, since SetUndoRecord would refuse the kind before Undo could report it.
  e.UndoKind = 77;
  EXPECT_FALSE(e.Undo());
  EXPECT_EQ(host.messages.back().text, ">Undo not defined< 77");
}

TEST(Guides, JoinGuidesSharesEachCorner) {
  TVuzuDO e({0, 0, 100, 100});
  // The side lines run from top to bottom: their first point is shared with the top line and their
  // last with the bottom line. The right line meets the back of both, the left line the front.
  e.GuidePoints[GuideRight] = {{95, 3}, {97, 50}, {96, 99}};
  e.JoinGuides(GuideRight);
  EXPECT_EQ(e.GuidePoints[GuideTop].back(), (GPoint{95, 3}));
  EXPECT_EQ(e.GuidePoints[GuideBottom].back(), (GPoint{96, 99}));
  e.GuidePoints[GuideLeft] = {{1, 2}, {3, 98}};
  e.JoinGuides(GuideLeft);
  EXPECT_EQ(e.GuidePoints[GuideTop].front(), (GPoint{1, 2}));
  EXPECT_EQ(e.GuidePoints[GuideBottom].front(), (GPoint{3, 98}));
  EXPECT_FALSE(e.GuidesAutomatic());
  e.SetGuidesAutomatic();
  EXPECT_TRUE(e.GuidesAutomatic());
}
